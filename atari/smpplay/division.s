; Division for SMPPLAY's durations and delays.

        .include "smpplay.inc"

        .zeropage
dividend:  .res 3               ; 24 bits, low byte first; the quotient after
divisor:   .res 2
remainder: .res 2

        .code

; dividend := dividend / divisor, remainder := dividend mod divisor. Long
; division a bit at a time; the divisor must be below 32768, so that the
; remainder shifted left still fits 16 bits.
.proc divide
        lda #0
        sta remainder
        sta remainder+1
        ldx #24
shift:  asl dividend
        rol dividend+1
        rol dividend+2
        rol remainder
        rol remainder+1
        lda remainder
        sec
        sbc divisor
        tay
        lda remainder+1
        sbc divisor+1
        bcc next
        sta remainder+1
        sty remainder
        inc dividend            ; the quotient's bit, shifted in as 0
next:   dex
        bne shift
        rts
.endproc
