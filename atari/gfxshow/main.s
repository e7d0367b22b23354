; GFXSHOW: asks for a GFX file, shows the picture, and asks again; an empty
; name goes back to DOS.

        .include "common.inc"
        .export start

        .code
start:
ask:    lda #<prompt
        ldx #>prompt
        jsr ask_file_name
        bcs to_dos
        jsr open_for_reading
        bcs cannot_open
        jsr close_file
        jmp ask
cannot_open:
        jsr report_error
        jmp ask
to_dos: jmp (DOSVEC)

; The status in Y as a message.
.proc report_error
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

        .rodata
prompt: .byte ATEOL, "GFX picture (empty: DOS)? ", 0
