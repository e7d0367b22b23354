; Keys through the OS: its keyboard interrupt keeps the code of the last key
; pressed in CH until a program takes it.

        .include "common.inc"

        .code

; Waits for a key pressed from now on and takes it: a key pressed before is
; forgotten.
.proc wait_for_key
        lda #KEYCODE_NONE
        sta CH
wait:   lda CH
        cmp #KEYCODE_NONE
        beq wait
        lda #KEYCODE_NONE
        sta CH
        rts
.endproc
