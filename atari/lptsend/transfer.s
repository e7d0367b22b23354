; The transfer: the file's bytes through the cable, four groups a byte, the
; least significant pair first, and one end marker after the last byte.
;
; Each group goes through the handshake drawn as a table, steps 0 to 7, in
; the PC's src/lptrecv/receive_protocol.h; the step numbers here are that
; table's. Step 0 is waited for once, before the first group
; (wait_for_the_pc): every group ends at step 7 with D4 high, so the next
; one begins at step 1. The end marker leaves out step 1; its group lines
; are low.
;
; There is no time limit. The waits for D4 are tight loops of 11 cycles a
; read (X counts the reads since D4 last fell), so the sender answers the PC
; within some 6 microseconds, 9 with the screen's DMA; every 256th read
; that finds no change looks at the keys and, when the wait is long, brings
; the screen up to date.

        .include "lptsend.inc"
        .include "port.inc"
        .macpack longbranch

; The count and the bar are drawn when the count passes a multiple of
; 1024 (4 of the count's middle byte): drawing costs some 7,000 cycles,
; 2.5 per cent of the 290,000 that 1024 bytes take even with a PC that
; answers at once. While the PC is slow the screen is also brought up to
; date (when the count has moved) after 32 times 256 reads of D4 that found
; no change within one group: some 90,000 cycles, 50 ms, of waiting for
; each drawing.
DRAW_EVERY_PAGES = 4
DRAW_AFTER_LONG_WAITS = 32

        .zeropage
source: .res 2                  ; the next byte to send
left:   .res 2                  ; minus the bytes of the block still to send
shifted: .res 1                 ; the byte being sent, its sent groups shifted out
sent:   .res 3

        .bss
file_size: .res 3
whole:  .res 1                  ; not 0 when the first read took the whole file
long_waits: .res 1              ; runs of 256 reads that found no change, counted round
status: .res 1                  ; of a read that failed

        .code

; Reads the file through once for its size. A file that fits the buffer is
; then there whole and is sent from memory; a larger one is read again as it
; is sent.
.proc measure_source
        jsr source_open
        bcs failed
        lda #0
        sta file_size
        sta file_size+1
        sta file_size+2
        lda #1
        sta whole
read:   jsr source_read
        bcs failed_open
        clc
        lda file_size
        adc source_count
        sta file_size
        lda file_size+1
        adc source_count+1
        sta file_size+1
        bcc counted
        inc file_size+2
counted:
        lda source_count        ; fewer than the buffer holds: the end
        cmp source_size
        lda source_count+1
        sbc source_size+1
        bcc done
        lda #0
        sta whole
        jmp read
done:   jsr source_close
        clc
        rts
failed_open:
        sty status
        jsr source_close
        ldy status
        sec
failed: rts
.endproc

; Takes the port, sends the file and the end marker, and lets the port go.
.proc send_source
        lda #0
        sta sent
        sta sent+1
        sta sent+2
        sta long_waits
        jsr start_progress
        lda #<stop_hint
        ldx #>stop_hint
        jsr show_notice
        jsr take_port
        jsr wait_for_the_pc
        jcs stopped
        lda whole
        beq in_blocks
        lda source_buffer
        sta source
        lda source_buffer+1
        sta source+1
        lda file_size
        sta left
        lda file_size+1
        sta left+1
        jsr send_block
        bcs stopped
        jmp end_marker

in_blocks:
        jsr source_open
        bcs read_failed
next_block:
        jsr source_read
        bcs read_failed_open
        lda source_buffer
        sta source
        lda source_buffer+1
        sta source+1
        lda source_count
        sta left
        lda source_count+1
        sta left+1
        jsr send_block
        bcs stopped_open
        lda source_count        ; a full buffer: there may be more
        cmp source_size
        lda source_count+1
        sbc source_size+1
        bcs next_block
        jsr source_close

end_marker:
        lda #END_PHASE          ; from step 2 on, group lines low
        jsr present
        bcs stopped
        jsr release_port
        jsr show_progress
        lda #SENT
        rts

read_failed_open:
        sty status
        jsr source_close
        ldy status
read_failed:
        sty status
        jsr release_port
        jsr show_progress
        ldy status
        lda #READ_FAILED
        rts

stopped_open:
        jsr source_close
stopped:
        jsr release_port
        jsr show_progress
        lda #STOPPED
        rts
.endproc

; Step 0 of the first group: D4 high. A receiver that has taken the lines
; for an end marker while nothing drove them (they float high) holds D4 low
; and waits for a phase that would end its transfer empty; it must be
; started again, and the notice says so.
.proc wait_for_the_pc
        read_d4
        bne ready
        lda #<not_ready
        ldx #>not_ready
        jsr show_notice
        ldx #0
wait:   read_d4
        bne ready_now
        dex
        bne wait
        jsr waiting
        bcc wait
        rts
ready_now:
        lda #<stop_hint
        ldx #>stop_hint
        jsr show_notice
ready:  clc
        rts
.endproc

; The `left` bytes from `source` on; C set when the user stopped.
.proc send_block
        sec                     ; left = -left: counted up to 0
        lda #0
        sbc left
        sta left
        lda #0
        sbc left+1
        sta left+1
        ora left
        beq done
        ldx #0
next:   ldy #0
        lda (source),y
        sta shifted
        jsr send_group          ; bits 0-1
        bcs stopped
        lsr shifted
        lsr shifted
        lda shifted
        jsr send_group          ; bits 2-3
        bcs stopped
        lsr shifted
        lsr shifted
        lda shifted
        jsr send_group          ; bits 4-5
        bcs stopped
        lsr shifted
        lsr shifted
        lda shifted
        jsr send_group          ; bits 6-7
        bcs stopped
        inc source
        bne counted_source
        inc source+1
counted_source:
        inc sent
        bne counted
        inc sent+1
        bne every_page
        inc sent+2
every_page:
        lda sent+1
        and #DRAW_EVERY_PAGES - 1
        bne counted
        jsr show_progress
        jsr stop_requested      ; ESC is seen even when the PC never waits
        bcs stopped
        ldx #0
counted:
        inc left
        bne next
        inc left+1
        bne next
done:   clc
stopped:
        rts
.endproc

; One group: the value in bits 0-1 of A (the other bits are ignored).
; C set when the user stopped.
.proc send_group
        and #GROUP_LINES
        put_lines               ; step 1: the group lines first, with phase 0x00
        ora #DATA_PHASE
        ; falls through to present
.endproc

; Shows the phase and the lines in A (phase 0x10 or 0x18) and goes through
; the handshake, steps 2 to 7. X counts the reads of D4 since it last fell.
.proc present
        put_lines               ; step 2
wait_low:                       ; step 3, until D4 falls (step 4)
        read_d4
        beq answer
        dex
        bne wait_low
        jsr waiting
        bcc wait_low
        rts
answer: tax                     ; A = 0: the count starts again
        lda #ANSWER_PHASE
        put_lines               ; step 5: phase 0x08
wait_high:                      ; step 6, until D4 rises
        read_d4
        bne done
        dex
        bne wait_high
        jsr waiting
        bcc wait_high
        rts
done:   clc                     ; step 7
        rts
.endproc

; 256 reads of D4 found no change: the keys, and now and then the screen.
; X is 0 again; C set when the user stopped.
.proc waiting
        jsr stop_requested
        bcs done
        inc long_waits
        lda long_waits
        and #DRAW_AFTER_LONG_WAITS - 1
        bne go_on
        jsr update_progress
go_on:  ldx #0
        clc
done:   rts
.endproc

        .rodata
not_ready: .byte "PC not ready: (re)start lptrecv", 0
stop_hint: .byte "ESC or BREAK stops", 0
