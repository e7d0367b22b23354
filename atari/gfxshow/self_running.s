; GFXRUN: the code of a self-running picture, which gfx2xex puts into a
; binary-load file before the picture: the GFX header is loaded into
; `header`, the rows from program_end on (see rows_in_memory.s), a
; line-colour picture's table right after its lines, and RUNAD points here. It shows the picture as soon as it is loaded, as GFXSHOW
; does: centred, or through the window that the cursor keys and the
; joystick move. ESC goes back to DOS where there is one; without one (an
; SD-card drive's loader, an emulator's) the picture stays.
;
; gfx2xex writes only pictures that fit a 64 KB ATARI with BASIC off; on a
; machine with less free memory the picture is refused here, as GFXSHOW
; refuses it, and a key goes back to DOS.

        .include "gfxshow.inc"
        .export start

        .code
start:  jsr check_header        ; gfx2xex wrote a GFX or GFL header of mode 15
        jsr top_of_free_memory
        jsr place_display_list
        jsr plan_memory
        bcs too_large
        jsr lay_out_rows

        jsr start_view
        jsr build_display_list
        jsr show_picture
look:   jsr follow_moves
        jsr dos_is_there
        bcc look                ; nowhere to go: the picture stays
        jsr show_text
        jmp (DOSVEC)

too_large:
        print_text {"Too large for memory:", ATEOL}
        jsr print_memory
        jsr dos_is_there
        bcc stay
        jsr wait_for_key
        jmp (DOSVEC)
stay:   jmp stay
