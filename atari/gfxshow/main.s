; GFXSHOW: asks for a GFX file ("D1:" in front of a name without a device),
; shows its picture in ANTIC mode E (160 x 192, four colours) until ESC, and
; asks again; RETURN alone goes back to DOS.
;
; A picture smaller than the screen is centred. A larger one is seen through
; a window of 160 x 192 that the cursor keys or the joystick move a line up
; or down, or 4 pixels left or right, at a time. Whatever goes wrong with a
; file is said in a line, and the prompt comes back.

        .include "gfxshow.inc"
        .export start

        .code
start:  print_text {"GFXSHOW: GFX pictures in graphics 15", ATEOL}
        print_text {"Cursor keys or joystick: move picture", ATEOL}
        print_text {"ESC: back here; RETURN alone: to DOS", ATEOL}

ask:    lda #<prompt
        ldx #>prompt
        jsr ask_file_name
        bcc open
        jmp (DOSVEC)

open:   jsr open_for_reading
        bcs cannot_open
        jsr read_header
        bcs failed
        jsr check_header
        jcs not_gfx
        lda count
        cmp #HEADER_SIZE
        jne too_short
        jsr top_of_free_memory
        jsr place_display_list
        jsr plan_memory
        jcs too_large
        jsr load_rows
        jcs failed
        jsr close_file

        jsr start_view
        jsr build_display_list
        jsr show_picture
        jsr follow_moves
        jsr show_text
        jmp ask

failed: cpy #STATUS_EOF         ; a read that ended early or went wrong
        beq too_short
cannot_open:
        sty status
        jsr close_file
        ldy status
        jsr report_file_error
        jmp ask
not_gfx:
        jsr close_file
        print_text "Not a GFX file: "
        jmp name_and_ask
too_short:
        jsr close_file
        print_text "File too short: "
        jmp name_and_ask
too_large:
        jsr close_file
        print_text "Too large for memory: "
        jsr print_file_name
        print_text {ATEOL}
        jsr print_memory
        jmp ask
name_and_ask:
        jsr print_file_name
        print_text {ATEOL}
        jmp ask

; The header into `header`, what the file lacks of it left 0; C set on an
; error other than the end of the file, else `count` is the bytes read.
.proc read_header
        lda #0
        ldx #HEADER_SIZE - 1
clear:  sta header,x
        dex
        bpl clear
        lda #HEADER_SIZE
        sta count
        lda #0
        sta count+1
        lda #<header
        ldx #>header
        jsr read_bytes
        bcc done
        cpy #STATUS_EOF
        beq done                ; C is set: clear it
        rts
done:   clc
        rts
.endproc

        .bss
status: .res 1

        .rodata
prompt: .byte ATEOL, "GFX file? ", 0
