; The boot sector of every disk atrdisk makes without its loader: one line
; on the screen (within the editor's 38 columns), that the disk holds no
; DOS, and nothing more. It boots as DOS does: its init address points
; DOSVEC at the message and raises MEMLO over the sector, so RESET, or
; BASIC's DOS command, shows the line again.

        .include "atari.inc"
        .include "boot_record.inc"

        .segment "BOOT"

        boot_record 1, init, booted

; The sector is in place: the boot went well.
booted: clc
        rts

.proc init
        lda #<show
        sta DOSVEC
        lda #>show
        sta DOSVEC+1
        lda #<sector_end
        sta MEMLO
        lda #>sector_end
        sta MEMLO+1
        rts
.endproc

; The line on a clear screen, then a wait that lasts. The OS opens the
; editor on IOCB 0 before the boot and again on RESET.
.proc show
        ldx #0
        lda #PUTREC
        sta ICCOM
        lda #<message
        sta ICBAL
        lda #>message
        sta ICBAH
        lda #message_end - message
        sta ICBLL
        stx ICBLH
        jsr CIOV
wait:   jmp wait
.endproc

message:
        .byte ATCLR, "ATARI PC suite: no DOS on this disk."
message_end:
sector_end:
