; What went wrong with a file, said in one line with the file's name.

        .include "common.inc"

        .code

; Y: the CIO status of the open or read that failed. "File not found: H:X",
; "No such device: Q:X", or "Disk error 138: P:" for any other status.
.proc report_file_error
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
