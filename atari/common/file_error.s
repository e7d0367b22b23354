; A file that could not be opened or read, as one line for the user.

        .include "common.inc"

        .code

; The CIO status in Y and the name: "File not found: D1:X.GFX", "No such
; device: ...", or "Disk error" and the number.
.proc print_file_error
        cpy #STATUS_NOT_FOUND
        beq not_found
        cpy #NONDEV
        beq no_device
        sty number
        lda #0
        sta number+1
        sta number+2
        sta number+3
        print_text "Disk error "
        jsr print_decimal
        print_text ": "
        jmp name
not_found:
        print_text "File not found: "
        jmp name
no_device:
        print_text "No such device: "
name:   jsr print_file_name
        print_text {ATEOL}
        rts
.endproc
