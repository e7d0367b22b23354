; The picture's header and where the picture goes in memory: pure logic over
; the header's bytes and the memory's bounds.

        .include "gfxshow.inc"

        .bss
header: .res HEADER_SIZE
row_size: .res 2                ; bytes of a row in the file
stride: .res 2                  ; bytes of a line in memory
picture_height = header+HEIGHT_OFFSET
narrow: .res 1                  ; not 0 when narrower than the screen
margin_bytes: .res 1            ; a narrow picture: where its rows start
shift_pixels: .res 1            ; ... and how many pixels further right
need:   .res 4                  ; bytes the picture takes in memory
lines:  .res 1
pixels_size: .res 2
buffer: .res 2                  ; where it goes
free:   .res 2                  ; bytes there are from `buffer`

        .rodata
magic:  .byte GFX_MAGIC
line_magic: .byte LINE_MAGIC

        .code

; Checks the header: C set when it is not a GFX picture of mode 15 or a
; line-colour picture whose table follows its rows. Else works out the rows'
; sizes, the lines' places and the bytes needed (a line-colour picture's
; table with them).
.proc check_header
        lda #0
        sta lines
        ldx #.strlen(GFX_MAGIC) - 1
compare:
        lda header,x
        cmp magic,x
        bne line_picture
        dex
        bpl compare
        jmp mode
line_picture:
        ldx #.strlen(LINE_MAGIC) - 1
compare_lines:
        lda header,x
        cmp line_magic,x
        jne not_gfx
        dex
        bpl compare_lines
        dec lines
        lda header+LINE_REGISTERS_OFFSET
        cmp #LINE_REGISTERS
        jne not_gfx
mode:   lda header+MODE_OFFSET
        cmp #GFX_MODE
        jne not_gfx

        ; (width + 3) / 4, with the carry of the add as the 17th bit
        clc
        lda header+WIDTH_OFFSET
        adc #PIXELS_PER_BYTE - 1
        sta row_size
        lda header+WIDTH_OFFSET+1
        adc #0
        ror a
        ror row_size
        lsr a
        ror row_size
        sta row_size+1

        lda #0
        sta narrow
        sta margin_bytes
        sta shift_pixels
        lda row_size
        sta stride
        lda row_size+1
        sta stride+1
        lda header+WIDTH_OFFSET+1
        bne sizes               ; 256 pixels or more
        lda header+WIDTH_OFFSET
        cmp #SCREEN_WIDTH
        bcs sizes
        ; narrower: the first pixel at (160 - width) / 2, in 40-byte lines
        dec narrow
        lda #SCREEN_WIDTH
        sec
        sbc header+WIDTH_OFFSET
        lsr a
        tax
        and #PIXELS_PER_BYTE - 1
        sta shift_pixels
        txa
        lsr a
        lsr a
        sta margin_bytes
        lda #SCREEN_BYTES
        sta stride
        lda #0
        sta stride+1

sizes:  lda lines
        beq pixels
        jsr check_table
        bcs not_gfx
pixels: lda stride
        sta factor_a
        lda stride+1
        sta factor_a+1
        lda picture_height
        sta factor_b
        lda picture_height+1
        sta factor_b+1
        jsr multiply
        ldx #3
copy:   lda product,x
        sta need,x
        dex
        bpl copy
        lda need
        sta pixels_size
        lda need+1
        sta pixels_size+1
        lda lines
        beq done
        ldx #LINE_REGISTERS     ; and the table: 4 bytes a line
table:  clc
        lda need
        adc picture_height
        sta need
        lda need+1
        adc picture_height+1
        sta need+1
        bcc :+
        inc need+2
:       dex
        bne table
done:   clc
        rts
not_gfx:
        sec
        rts
.endproc

; C set unless the line table's offset is HEADER_SIZE + row_size x height.
.proc check_table
        lda row_size
        sta factor_a
        lda row_size+1
        sta factor_a+1
        lda picture_height
        sta factor_b
        lda picture_height+1
        sta factor_b+1
        jsr multiply
        clc
        lda product
        adc #HEADER_SIZE
        sta product
        ldx #1
carry:  lda product,x
        adc #0
        sta product,x
        inx
        cpx #4
        bne carry
        ldx #3
compare:
        lda product,x
        cmp header+LINE_TABLE_OFFSET,x
        bne wrong
        dex
        bpl compare
        clc
        rts
wrong:  sec
        rts
.endproc

; Where the picture goes: from the end of the program up to A (low), X
; (high), the first byte it may not use. C set when `need` is more than
; `free`.
.proc plan_memory
        sec
        sbc #<program_end
        sta free
        txa
        sbc #>program_end
        sta free+1
        bcs some
        lda #0                  ; less memory than the program's own
        sta free
        sta free+1
some:   lda #<program_end
        sta buffer
        lda #>program_end
        sta buffer+1
        lda need+2
        ora need+3
        bne too_large
        lda need                ; need - free - 1 borrows when need <= free
        clc
        sbc free
        lda need+1
        sbc free+1
        rts                     ; C clear: fits; set: too large
too_large:
        sec
        rts
.endproc

        .zeropage
row_pointer: .res 2

        .bss
clear_left: .res 2
shift_bytes: .res 1
bits_left: .res 1

        .code

; Clears the `need` bytes from `buffer`: the margins of a narrow picture's
; lines are its background.
.proc clear_buffer
        lda buffer
        sta row_pointer
        lda buffer+1
        sta row_pointer+1
        lda need
        sta clear_left
        lda need+1
        sta clear_left+1
        ldy #0
next:   lda clear_left
        ora clear_left+1
        beq done
        tya
        sta (row_pointer),y
        inc row_pointer
        bne :+
        inc row_pointer+1
:       lda clear_left
        bne :+
        dec clear_left+1
:       dec clear_left
        jmp next
done:   rts
.endproc

; Moves the row of a narrow picture just read to A (low), X (high) the
; shift_pixels further right that centre it. The bits shifted out at the
; right are the 0 of the row's unused pixels or of the margin.
.proc shift_row
        sta row_pointer
        stx row_pointer+1
        lda shift_pixels
        asl a
        sta bits_left
        beq done
        ; the row and the byte after it, as far as the line goes
        lda #SCREEN_BYTES
        sec
        sbc margin_bytes
        cmp row_size
        beq :+
        bcc :+
        lda row_size
        clc
        adc #1
:       sta shift_bytes
one_bit:
        ldy #0
        clc
        ldx shift_bytes
byte:   lda (row_pointer),y
        ror a
        sta (row_pointer),y
        iny
        dex
        bne byte
        dec bits_left
        bne one_bit
done:   rts
.endproc
