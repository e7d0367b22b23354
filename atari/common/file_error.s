; A failed file operation as one line for the user.

        .include "common.inc"

        .code

; The CIO status in Y: "File not found", or "Disk error" and the number.
.proc print_file_error
        cpy #STATUS_NOT_FOUND
        bne other
        print_text {"File not found", ATEOL}
        rts
other:  sty number
        lda #0
        sta number+1
        sta number+2
        print_text "Disk error "
        jsr print_decimal
        print_text {ATEOL}
        rts
.endproc
