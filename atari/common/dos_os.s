; Whether a DOS is there to go back to.
;
; At power-up the OS points DOSVEC at an entry of its own, in its ROM: atari800's
; built-in OS leaves $E49B there, as a program started by the emulator's -run
; finds it (measured), and a loader that runs a file without a DOS (an SD-card
; drive's, the emulator's) leaves it so. A DOS, booted from a disk or a
; cartridge, puts its own entry there, below the OS's ROM; JMP (DOSVEC) then
; goes back to it.

        .include "common.inc"

        .code

; C set when DOSVEC points below the OS's ROM: a DOS is there.
.proc dos_is_there
        lda #>(OS_ROM - 1)
        cmp DOSVEC+1            ; C set when DOSVEC's page is at most $BF
        rts
.endproc
