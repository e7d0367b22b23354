; Arithmetic beyond the 6502's 8-bit adds.

        .include "common.inc"

        .bss
factor_a: .res 2
factor_b: .res 2
product: .res 4
multiplier: .res 2

        .code

; factor_a * factor_b -> product (4 bytes, low first): shift and add, a bit
; of factor_b at a time from the lowest; the factors are kept.
.proc multiply
        lda factor_b
        sta multiplier
        lda factor_b+1
        sta multiplier+1
        lda #0
        sta product+2
        sta product+3
        ldx #16
next:   lsr multiplier+1
        ror multiplier
        bcc shift
        clc                     ; the upper half gains factor_a
        lda product+2
        adc factor_a
        sta product+2
        lda product+3
        adc factor_a+1
        sta product+3
shift:  ror product+3           ; the carry of the add comes in at the top
        ror product+2
        ror product+1
        ror product
        dex
        bne next
        rts
.endproc
