; The colour registers of every line of a line-colour picture (GFL): one
; display-list interrupt, on the last blank line above the picture, runs a
; kernel through the picture's lines: for each it loads two registers'
; values, waits for the horizontal blank (WSYNC) and writes them, then the
; other two. Where each write lands on its line was measured in atari800
; (src/formats/line_picture.h holds the table that the converter and the
; preview keep to; tests/atari/line_colours_test.cpp takes the screenshot
; that checks it). An interrupt on every line would not do: mode E's lines
; are one scan line high, so the next line's interrupt comes while the
; last one's handler still writes.
;
; The kernel takes the processor for the picture's lines; the program runs
; in the rest of the frame, and the keyboard's interrupt waits until then.

        .include "atari.inc"

        .export line_colour_tables, line_count, start_line_colours, stop_line_colours

LINES           = 192

        .bss
; The registers of lines 0 to 191: COLBK, COLPF0, COLPF1, COLPF2.
line_colour_tables:
background: .res LINES
playfield0: .res LINES
playfield1: .res LINES
playfield2: .res LINES
line_count: .res 1              ; the picture's lines on the screen, 1 to 192
saved_dli: .res 2

        .code

.proc line_interrupt
        pha
        txa
        pha
        tya
        pha
        ldx #0
line:   lda playfield0,x
        ldy playfield1,x
        sta WSYNC
        sta COLPF0
        sty COLPF1
        lda background,x
        sta COLBK
        lda playfield2,x
        sta COLPF2
        inx
        cpx line_count
        bne line
        pla
        tay
        pla
        tax
        pla
        rti
.endproc


; Takes over the display-list interrupt.
.proc start_line_colours
        lda VDSLST
        sta saved_dli
        lda VDSLST+1
        sta saved_dli+1
        lda #<line_interrupt
        sta VDSLST
        lda #>line_interrupt
        sta VDSLST+1
        lda #NMI_DLI_VBI
        sta NMIEN
        rts
.endproc

; Gives them back.
.proc stop_line_colours
        lda #NMI_VBI
        sta NMIEN
        lda saved_dli
        sta VDSLST
        lda saved_dli+1
        sta VDSLST+1
        rts
.endproc

; NMIEN: the OS enables the vertical blank alone.
NMI_VBI         = $40
NMI_DLI_VBI     = $C0
