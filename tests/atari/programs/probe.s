; PROBE: the harness's own check. It says "PROBE READY", and for every key
; shows its key code as the border's colour, writes it to AUDC1 and prints
; "KEY" and the code in decimal.

        .include "common.inc"
        .export start

        .code
start:  print_text {"PROBE READY", ATEOL}
        lda #KEYCODE_NONE
        sta CH
wait:   lda CH
        cmp #KEYCODE_NONE
        beq wait
        sta COLOR4
        sta AUDC1
        sta number
        lda #KEYCODE_NONE
        sta CH
        lda #0
        sta number+1
        sta number+2
        sta number+3
        print_text "KEY "
        jsr print_decimal
        print_text {ATEOL}
        jmp wait
