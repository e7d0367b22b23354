; The rows of a picture that a self-running file loaded, made into the lines
; GFXSHOW shows: pure logic over the memory.
;
; gfx2xex writes the rows as the GFX file holds them, one after the other
; from `buffer`. A picture as wide as the screen or wider is shown from them
; as they are: its lines are its rows. A narrower one is shown from 40-byte
; lines, each a row centred to the pixel, as load_rows makes them from a
; file; here each row moves into its line in place, the last row first. Line
; r starts at buffer + 40 r, at or after row r (buffer + row_size r), and the
; rows before r end before line r starts, so no row is overwritten before it
; has moved.

        .include "gfxshow.inc"

        .zeropage
row:    .res 2                  ; the row being moved
line:   .res 2                  ; its line
source: .res 2                  ; row - margin_bytes: (source),y is the row's
                                ; byte y - margin_bytes

        .bss
rows_left: .res 2
row_end: .res 1                 ; where the row ends in its line

        .code

; Makes the loaded rows the picture's lines, as plan_memory has placed them.
.proc lay_out_rows
        lda narrow
        bne narrow_rows
        rts
narrow_rows:
        ; Just past the last row, and just past the last line.
        lda picture_height
        sta factor_a
        sta rows_left
        lda picture_height+1
        sta factor_a+1
        sta rows_left+1
        lda row_size
        sta factor_b
        lda #0
        sta factor_b+1
        jsr multiply
        clc
        lda buffer
        adc product
        sta row
        lda buffer+1
        adc product+1
        sta row+1
        clc
        lda buffer
        adc pixels_size
        sta line
        lda buffer+1
        adc pixels_size+1
        sta line+1
        clc
        lda margin_bytes
        adc row_size
        sta row_end

next:   lda rows_left
        ora rows_left+1
        beq done
        sec                     ; back one row and one line
        lda row
        sbc row_size
        sta row
        bcs :+
        dec row+1
:       sec
        lda line
        sbc #SCREEN_BYTES
        sta line
        bcs :+
        dec line+1
:       sec
        lda row
        sbc margin_bytes
        sta source
        lda row+1
        sbc #0
        sta source+1
        ; The line from its right end: the background right of the row, the
        ; row, the background left of it. A byte is written only above every
        ; byte of the row still to be read, and so never over one.
        ldy #SCREEN_BYTES - 1
byte:   lda #0
        cpy row_end
        bcs put                 ; right of the row
        cpy margin_bytes
        bcc put                 ; left of it
        lda (source),y
put:    sta (line),y
        dey
        bpl byte
        clc
        lda line
        adc margin_bytes
        pha
        lda line+1
        adc #0
        tax
        pla
        jsr shift_row
        lda rows_left
        bne :+
        dec rows_left+1
:       dec rows_left
        jmp next
done:   rts
.endproc
