; LINECOL: a picture whose every line changes every colour register, for
; measuring where on a line each change lands. Line y's registers are
; ((y + 4v) & 15) x 16 + 2 + 2v for GFX value v, so from line to line all
; four change. The whole screen shows GFX value 0 first; each key shows the
; next value (1, 2, 3, then 0 again) on every pixel. It writes "LINECOL
; READY" once the picture shows.

        .include "common.inc"
        .export start
        .import line_count, plane_size, point_line_colours, start_line_colours

LINES           = 192
SCREEN_SIZE     = 40 * LINES

; The display list is built on a 1 KB boundary, the screen on a 4 KB one:
; every byte the same, so ANTIC's wrap at 4 KB does not show.
list    = $3C00
screen  = $4000

        .code
start:  lda #$00
        jsr fill
        ; the tables
        ldx #0
table:  txa
        and #15
        asl a
        asl a
        asl a
        asl a
        ora #2
        sta line_colour_tables,x
        txa
        clc
        adc #4
        and #15
        asl a
        asl a
        asl a
        asl a
        ora #4
        sta line_colour_tables + LINES,x
        txa
        clc
        adc #8
        and #15
        asl a
        asl a
        asl a
        asl a
        ora #6
        sta line_colour_tables + 2 * LINES,x
        txa
        clc
        adc #12
        and #15
        asl a
        asl a
        asl a
        asl a
        ora #8
        sta line_colour_tables + 3 * LINES,x
        inx
        cpx #LINES
        bne table

        ; the display list: 24 blank lines, the last asking for the
        ; interrupt that sets every line's registers, then 192 mode lines
        ldx #0
        lda #DL_BLK8
        sta list
        sta list+1
        lda #DL_BLK8 | DL_DLI
        sta list+2
        lda #DL_MAP160x1x4 | DL_LMS
        sta list+3
        lda #<screen
        sta list+4
        lda #>screen
        sta list+5
        lda #DL_MAP160x1x4
lines:  sta list+6,x
        inx
        cpx #LINES - 2
        bne lines
        lda #DL_MAP160x1x4
        sta list+6,x
        lda #DL_JVB
        sta list+7,x
        lda #<list
        sta list+8,x
        lda #>list
        sta list+9,x

        lda RTCLOK+2
wait:   cmp RTCLOK+2
        beq wait
        lda #<list
        sta SDLSTL
        lda #>list
        sta SDLSTL+1
        lda #DMA_NORMAL_PLAYFIELD
        sta SDMCTL
        lda #LINES
        sta line_count
        sta plane_size
        lda #0
        sta plane_size+1
        lda #<line_colour_tables
        ldx #>line_colour_tables
        jsr point_line_colours
        jsr start_line_colours
        print_text {"LINECOL READY", ATEOL}
        lda #KEYCODE_NONE
        sta CH
idle:   lda #0
        sta ATRACT
        lda CH
        cmp #KEYCODE_NONE
        beq idle
        lda #KEYCODE_NONE
        sta CH
        lda pattern
        clc
        adc #$55
        jsr fill
        jmp idle

; Every byte of the screen A: four pixels of one value.
.proc fill
        sta pattern
        ldx #0
byte:
        .repeat ::SCREEN_SIZE / 256, page
        sta ::screen + page * 256,x
        .endrepeat
        inx
        bne byte
        rts
.endproc

        .bss
pattern: .res 1
; The registers of every line, one register's after the other's, as a GFL
; file keeps them.
line_colour_tables: .res 4 * LINES
