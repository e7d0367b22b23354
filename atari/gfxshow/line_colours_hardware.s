; The colour registers of every line of a line-colour picture (GFL): one
; display-list interrupt, on the last blank line above the picture, runs a
; kernel through the picture's lines: for each it loads two registers'
; values, waits for the horizontal blank (WSYNC) and writes them, then the
; other two; after the last line the background is the screen's again. Where each write lands on its line was measured in atari800
; (src/formats/line_picture.h holds the table that the converter and the
; preview keep to; tests/atari/line_colours_test.cpp takes the screenshot
; that checks it). An interrupt on every line would not do: mode E's lines
; are one scan line high, so the next line's interrupt comes while the
; last one's handler still writes.
;
; The kernel takes the processor for the picture's lines; the program runs
; in the rest of the frame, and the keyboard's interrupt waits until then.

        .include "atari.inc"

        .export line_count, plane_size, point_line_colours
        .export start_line_colours, stop_line_colours

        .bss
line_count: .res 1              ; the picture's lines on the screen, 1 to 192
plane_size: .res 2              ; the distance from one register's values to the next's
saved_dli: .res 2

        .code

; The kernel: the table's four planes are read at the addresses that
; point_line_colours writes into its loads, by the line's index.
.proc line_interrupt
        pha
        txa
        pha
        tya
        pha
        ldx #0
line:
load_playfield0:
        lda $FFFF,x
load_playfield1:
        ldy $FFFF,x
        sta WSYNC
        sta COLPF0
        sty COLPF1
load_background:
        lda $FFFF,x
        sta COLBK
load_playfield2:
        lda $FFFF,x
        sta COLPF2
        inx
        cpx line_count
        bne line
        ; below the picture, the background of the screen again
        sta WSYNC
        lda COLOR4
        sta COLBK
        pla
        tay
        pla
        tax
        pla
        rti
.endproc

; The first shown line's COLBK is at A (low), X (high); each further
; register's values lie plane_size bytes after the last's.
.proc point_line_colours
        sta line_interrupt::load_background+1
        stx line_interrupt::load_background+2
        clc
        adc plane_size
        sta line_interrupt::load_playfield0+1
        txa
        adc plane_size+1
        sta line_interrupt::load_playfield0+2
        tax
        lda line_interrupt::load_playfield0+1
        clc
        adc plane_size
        sta line_interrupt::load_playfield1+1
        txa
        adc plane_size+1
        sta line_interrupt::load_playfield1+2
        tax
        lda line_interrupt::load_playfield1+1
        clc
        adc plane_size
        sta line_interrupt::load_playfield2+1
        txa
        adc plane_size+1
        sta line_interrupt::load_playfield2+2
        rts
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
