; The window onto the picture, and the display list that shows it: pure
; logic over the picture's lines and the memory at the top.
;
; ANTIC reads the display list, which may not cross a 1 KB boundary, and then
; each mode line's 40 bytes, which may not cross a 4 KB boundary (its address
; counter wraps there). So every mode line loads its own address, and a line
; whose 40 bytes would cross a 4 KB boundary is shown from a copy in one of
; the spare lines:
;
;     the top of free memory, rounded down to a 1 KB boundary
;     display list      DISPLAY_LIST_SIZE bytes, ending on that boundary
;     spare lines       SPARE_LINES x 40 bytes
;     the picture       from the end of the program up
;
; The display list: 24 blank lines as the OS has them, one blank line for
; each line above a picture lower than the screen, a mode E line with its
; address for each line shown, and the jump back that waits for the next
; frame.

        .include "gfxshow.inc"

; 3 x 8 blank lines, up to 192 mode lines of 3 bytes, the jump.
DISPLAY_LIST_SIZE = 3 + 3 * SCREEN_LINES + 3
MODE_LINE       = DL_LMS | DL_MAP160x1x4
; Below $C000 and above the program there are at most nine 4 KB boundaries
; for a line to cross, and a spare line that would cross one itself is
; passed over.
SPARE_LINES     = 10

; Where the spare lines start on a 64 KB ATARI with BASIC off: the first
; byte the picture may not take there, and so the end of what a
; self-running file may load.
        .export picture_top_64k = ((MEMTOP_64K + 1) & $FC00) - DISPLAY_LIST_SIZE - SPARE_LINES * SCREEN_BYTES

        .zeropage
list_pointer: .res 2
source: .res 2
target: .res 2

        .bss
display_list: .res 2
first_spare: .res 2
next_spare: .res 2
spares_left: .res 1
window_row: .res 2              ; the picture's row at the top of the screen
window_byte: .res 2             ; the byte of the row at its left edge
last_row: .res 2                ; the largest window_row
last_byte: .res 2               ; the largest window_byte
top_blank: .res 1               ; blank lines above a low picture
shown_lines: .res 1
lines_left: .res 1
line:   .res 2                  ; the address of the next line shown
moves:  .res 1
moved:  .res 1

        .code

; Places the display list and the spare lines below A (low), X (high), the
; first byte above free memory; A/X is then the first byte they take.
.proc place_display_list
        txa
        and #$FC                ; down to a 1 KB boundary
        sec
        sbc #>DISPLAY_LIST_SIZE
        tax
        lda #0
        sec
        sbc #<DISPLAY_LIST_SIZE
        sta display_list
        bcs no_borrow
        dex
no_borrow:
        stx display_list+1
        sec
        sbc #<(SPARE_LINES * SCREEN_BYTES)
        sta first_spare
        txa
        sbc #>(SPARE_LINES * SCREEN_BYTES)
        sta first_spare+1
        tax
        lda first_spare
        rts
.endproc

; The window at the top left of the picture, and how far it can move.
.proc start_view
        lda #0
        sta window_row
        sta window_row+1
        sta window_byte
        sta window_byte+1
        sta last_row
        sta last_row+1
        sta last_byte
        sta last_byte+1
        sta top_blank
        lda picture_height+1
        bne tall
        lda picture_height
        cmp #SCREEN_LINES
        bcs tall
        sta shown_lines         ; lower than the screen: centred
        lda #SCREEN_LINES
        sec
        sbc picture_height
        lsr a
        sta top_blank
        jmp across
tall:   lda #SCREEN_LINES
        sta shown_lines
        lda picture_height
        sec
        sbc #SCREEN_LINES
        sta last_row
        lda picture_height+1
        sbc #0
        sta last_row+1
across: lda narrow
        bne done
        lda row_size            ; wider: 40 bytes of each row at a time
        sec
        sbc #SCREEN_BYTES
        sta last_byte
        lda row_size+1
        sbc #0
        sta last_byte+1
done:   rts
.endproc

; Moves the window a line up or down and 4 pixels (a byte) left or right, as
; the bits of A say, as far as the picture goes; C set when it moved.
.proc move_window
        sta moves
        lda #0
        sta moved
        lda moves
        and #MOVE_UP
        beq down
        lda window_row
        ora window_row+1
        beq down
        lda window_row
        bne :+
        dec window_row+1
:       dec window_row
        inc moved
down:   lda moves
        and #MOVE_DOWN
        beq left
        lda window_row
        cmp last_row
        lda window_row+1
        sbc last_row+1
        bcs left                ; at the last row already
        inc window_row
        bne :+
        inc window_row+1
:       inc moved
left:   lda moves
        and #MOVE_LEFT
        beq right
        lda window_byte
        ora window_byte+1
        beq right
        lda window_byte
        bne :+
        dec window_byte+1
:       dec window_byte
        inc moved
right:  lda moves
        and #MOVE_RIGHT
        beq done
        lda window_byte
        cmp last_byte
        lda window_byte+1
        sbc last_byte+1
        bcs done
        inc window_byte
        bne :+
        inc window_byte+1
:       inc moved
done:   lda moved
        cmp #1                  ; C set when it moved
        rts
.endproc

; Writes the display list of the window. Z is clear on return: emit's
; pointer past the list is never 0.
.proc build_display_list
        lda display_list
        sta list_pointer
        lda display_list+1
        sta list_pointer+1
        lda first_spare
        sta next_spare
        lda first_spare+1
        sta next_spare+1
        lda #SPARE_LINES
        sta spares_left

        lda #DL_BLK8
        jsr emit
        jsr emit
        jsr emit
        ldx top_blank
        beq colours
blank:  lda #DL_BLK1
        jsr emit
        dex
        bne blank

colours:                        ; a line-colour picture: the kernel's interrupt
        lda lines               ; on the last blank line
        beq first_line
        lda shown_lines
        beq first_line
        lda list_pointer
        sec
        sbc #1
        sta target
        lda list_pointer+1
        sbc #0
        sta target+1
        ldy #0
        lda (target),y
        ora #DL_DLI
        sta (target),y
        jsr point_at_window

first_line:                     ; buffer + window_row * stride + window_byte
        lda window_row
        sta factor_a
        lda window_row+1
        sta factor_a+1
        lda stride
        sta factor_b
        lda stride+1
        sta factor_b+1
        jsr multiply
        clc
        lda product
        adc window_byte
        sta line
        lda product+1
        adc window_byte+1
        sta line+1
        clc
        lda line
        adc buffer
        sta line
        lda line+1
        adc buffer+1
        sta line+1

        lda shown_lines
        sta lines_left
        beq jump
next:   lda line
        sta source
        lda line+1
        sta source+1
        jsr keep_within_4k
        lda #MODE_LINE
        jsr emit
        lda source
        jsr emit
        lda source+1
        jsr emit
        clc
        lda line
        adc stride
        sta line
        lda line+1
        adc stride+1
        sta line+1
        dec lines_left
        bne next

jump:   lda #DL_JVB
        jsr emit
        lda display_list
        jsr emit
        lda display_list+1
        jmp emit
.endproc

; The kernel at the line table's values of the window's first line.
.proc point_at_window
        lda shown_lines
        sta line_count
        lda picture_height
        sta plane_size
        lda picture_height+1
        sta plane_size+1
        clc
        lda buffer
        adc pixels_size
        sta target
        lda buffer+1
        adc pixels_size+1
        sta target+1
        clc
        lda target
        adc window_row
        tay
        lda target+1
        adc window_row+1
        tax
        tya
        jmp point_line_colours
.endproc

; A into the display list.
.proc emit
        ldy #0
        sta (list_pointer),y
        inc list_pointer
        bne done
        inc list_pointer+1
done:   rts
.endproc

; C set when the 40 bytes from the address in A (low), X (high) cross a 4 KB
; boundary: they start in its last 39 bytes.
.proc crosses_4k
        cmp #<($1000 - SCREEN_BYTES + 1)
        txa
        and #$0F
        sbc #>($1000 - SCREEN_BYTES + 1) ; 0 or more only from $xFD9 on
        rts
.endproc

; When the line at `source` crosses a 4 KB boundary, copies it into the next
; spare line and points `source` there. Without a spare line left it stays
; (only a picture far larger than memory could get there).
.proc keep_within_4k
        lda source
        ldx source+1
        jsr crosses_4k
        bcc done
find:   lda spares_left
        beq done
        dec spares_left
        lda next_spare
        sta target
        ldx next_spare+1
        stx target+1
        clc
        adc #SCREEN_BYTES
        sta next_spare
        bcc :+
        inc next_spare+1
:       lda target
        jsr crosses_4k
        bcs find
        ldy #SCREEN_BYTES - 1
copy:   lda (source),y
        sta (target),y
        dey
        bpl copy
        lda target
        sta source
        lda target+1
        sta source+1
done:   rts
.endproc
