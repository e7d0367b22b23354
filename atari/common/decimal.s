; Decimal numbers for messages: a 32-bit value as its digits.

        .include "common.inc"

        .bss
; Up to 10 digits of 4,294,967,295, then the ending 0.
digits: .res 11
remainder: .res 1

        .code

; number (4 bytes, low first) -> digits, a text without leading zeros
; ("0" for zero). number is 0 afterwards.
.proc decimal_digits
        ldx #0                  ; digits made, last first
next:   jsr divide_by_ten
        pha
        inx
        lda number
        ora number+1
        ora number+2
        ora number+3
        bne next
        ldy #0
copy:   pla
        ora #'0'
        sta digits,y
        iny
        dex
        bne copy
        lda #0
        sta digits,y
        rts
.endproc

; number / 10 -> number; the remainder in A. Long division a bit at a time:
; the remainder takes the bits from the top as they are shifted out.
.proc divide_by_ten
        lda #0
        sta remainder
        ldy #32
shift:  asl number
        rol number+1
        rol number+2
        rol number+3
        rol remainder
        lda remainder
        cmp #10
        bcc zero
        sbc #10
        sta remainder
        inc number              ; the quotient's bit, shifted in as 0
zero:   dey
        bne shift
        lda remainder
        rts
.endproc
