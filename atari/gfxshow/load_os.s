; The picture's rows from the open file into its lines, through CIO.

        .include "gfxshow.inc"

        .bss
wanted: .res 2
rows_left: .res 2
row_address: .res 2

        .code

; Reads the rows after the header, and a line-colour picture's table after
; its lines; C set on an error, with the CIO status in Y (STATUS_EOF when
; the file ends before the last row or the table's end).
.proc load_rows
        jsr load_lines
        bcs failed
        lda lines
        beq done
        sec
        lda need
        sbc pixels_size
        sta wanted
        lda need+1
        sbc pixels_size+1
        sta wanted+1
        clc
        lda buffer
        adc pixels_size
        tay
        lda buffer+1
        adc pixels_size+1
        tax
        tya
        jmp read_wanted
done:   clc
failed: rts
.endproc

.proc load_lines
        lda narrow
        bne by_row
        ; A wider picture's rows are its lines, read at one go.
        lda pixels_size
        sta wanted
        lda pixels_size+1
        sta wanted+1
        lda buffer
        ldx buffer+1
        jmp read_wanted

by_row: jsr clear_buffer
        clc
        lda buffer
        adc margin_bytes
        sta row_address
        lda buffer+1
        adc #0
        sta row_address+1
        lda picture_height
        sta rows_left
        lda picture_height+1
        sta rows_left+1
next:   lda rows_left
        ora rows_left+1
        beq done
        lda row_size
        sta wanted
        lda #0
        sta wanted+1
        lda row_address
        ldx row_address+1
        jsr read_wanted
        bcs failed
        lda row_address
        ldx row_address+1
        jsr shift_row
        clc
        lda row_address
        adc #SCREEN_BYTES
        sta row_address
        bcc :+
        inc row_address+1
:       lda rows_left
        bne :+
        dec rows_left+1
:       dec rows_left
        jmp next
done:   clc
failed: rts
.endproc

; Reads `wanted` bytes to A/X; C set unless all of them came.
.proc read_wanted
        ldy wanted
        sty count
        ldy wanted+1
        sty count+1
        jsr read_bytes
        bcc read
        cpy #STATUS_EOF
        bne failed              ; an error of the disk or the device
read:   lda count
        cmp wanted
        bne short
        lda count+1
        cmp wanted+1
        bne short
        clc
        rts
short:  ldy #STATUS_EOF
        sec
failed: rts
.endproc
