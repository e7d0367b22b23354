; What the three viewers of a picture (GFXSHOW, the self-running picture and
; the boot loader) do alike around the window's logic: follow the keys and
; the joystick until ESC, and say how much memory a picture too large for
; it needs.

        .include "gfxshow.inc"

        .code

; Moves the window a frame at a time as the cursor keys and the joystick
; say, until ESC.
.proc follow_moves
look:   jsr wait_frame
        jsr read_move
        beq look
        bmi leave
        jsr move_window
        bcc look
        jsr build_display_list
        bne look                ; it leaves Z clear
leave:  rts
.endproc

; The end of the line that refuses a picture too large for memory:
; "<need> bytes, <free> free".
.proc print_memory
        ldx #3
need_digits:
        lda need,x
        sta number,x
        dex
        bpl need_digits
        jsr print_decimal       ; leaves number 0, so free takes its low 2 bytes
        print_text " bytes, "
        ldx #1
free_digits:
        lda free,x
        sta number,x
        dex
        bpl free_digits
        jsr print_decimal
        lda #<free_text         ; print_text's jsr and rts in one jmp
        ldx #>free_text
        jmp print
.endproc

        .rodata
free_text: .byte " free", ATEOL, 0
