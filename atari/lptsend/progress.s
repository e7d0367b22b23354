; The count of bytes sent and the progress bar, written straight into the
; screen's memory (ANTIC's internal character codes) at the cells that the
; program's screen keeps for them, so that drawing them costs no call of
; the OS.
;
; The bar has BAR_CELLS cells; cell k (from 1) fills once k/BAR_CELLS of
; the file has gone, that is when sent >= ceil(k * size / BAR_CELLS). The
; marks are stepped through without a division: each is the one before
; plus size / BAR_CELLS, and one more whenever the remainders, size mod
; BAR_CELLS each, pass a multiple of BAR_CELLS (the sum starts at
; BAR_CELLS - 1, which makes the quotient round up).

        .include "common.inc"
        .include "lptsend.inc"

BAR_SHIFT       = 5             ; BAR_CELLS = 1 << BAR_SHIFT
COUNT_CELLS     = 8             ; the digits of 16,777,215, the largest count
SCREEN_BLANK    = $00           ; internal codes: a blank,
SCREEN_DOT      = $0E           ; '.', a part of the bar still to go,
SCREEN_FILLED   = $80           ; an inverse blank, a part that went

        .zeropage
cells:  .res 2                  ; where the cells being written start

        .bss
count_cells: .res 2
bar_cells: .res 2
notice_cells: .res 2
step:   .res 3                  ; size / BAR_CELLS
step_remainder: .res 1          ; size mod BAR_CELLS
remainders: .res 1              ; the remainders' sum, mod BAR_CELLS
next_mark: .res 3               ; the count at which the next cell fills
filled: .res 1                  ; cells filled
drawn:  .res 3                  ; the count as last drawn

        .code

.proc start_progress
        lda file_size
        and #BAR_CELLS - 1
        sta step_remainder
        lda file_size
        sta step
        lda file_size+1
        sta step+1
        lda file_size+2
        sta step+2
        ldx #BAR_SHIFT
shift:  lsr step+2
        ror step+1
        ror step
        dex
        bne shift
        lda #0
        sta next_mark
        sta next_mark+1
        sta next_mark+2
        sta filled
        lda #BAR_CELLS - 1
        sta remainders
        jsr step_mark
        lda bar_cells
        sta cells
        lda bar_cells+1
        sta cells+1
        lda #SCREEN_DOT
        ldy #BAR_CELLS - 1
empty:  sta (cells),y
        dey
        bpl empty
        jmp show_progress
.endproc

.proc update_progress
        lda sent
        cmp drawn
        bne show_progress
        lda sent+1
        cmp drawn+1
        bne show_progress
        lda sent+2
        cmp drawn+2
        bne show_progress
        rts
.endproc

.proc show_progress
        lda sent
        sta drawn
        sta number
        lda sent+1
        sta drawn+1
        sta number+1
        lda sent+2
        sta drawn+2
        sta number+2
        lda #0
        sta number+3
        jsr decimal_digits
        lda count_cells
        sta cells
        lda count_cells+1
        sta cells+1
        ldy #0
digit:  lda digits,y
        beq blanks
        jsr screen_code
        sta (cells),y
        iny
        bne digit
blanks: lda #SCREEN_BLANK
blank:  cpy #COUNT_CELLS
        bcs bar
        sta (cells),y
        iny
        bne blank

bar:    lda bar_cells
        sta cells
        lda bar_cells+1
        sta cells+1
fill:   ldy filled
        cpy #BAR_CELLS
        bcs done
        lda sent                ; sent >= next_mark?
        cmp next_mark
        lda sent+1
        sbc next_mark+1
        lda sent+2
        sbc next_mark+2
        bcc done
        lda #SCREEN_FILLED
        sta (cells),y
        inc filled
        jsr step_mark
        jmp fill
done:   rts
.endproc

; next_mark: the count at which the next cell fills.
.proc step_mark
        clc
        lda remainders
        adc step_remainder
        cmp #BAR_CELLS
        and #BAR_CELLS - 1
        sta remainders          ; C: the remainders passed a multiple
        lda next_mark
        adc step
        sta next_mark
        lda next_mark+1
        adc step+1
        sta next_mark+1
        lda next_mark+2
        adc step+2
        sta next_mark+2
        rts
.endproc

; The text at A/X (ATASCII, ending in 0) on the notice line, the rest of the
; line blank.
.proc show_notice
        sta text
        stx text+1
        lda notice_cells
        sta cells
        lda notice_cells+1
        sta cells+1
        ldy #0
copy:   lda (text),y
        beq blanks
        jsr screen_code
        sta (cells),y
        iny
        cpy #NOTICE_CELLS
        bcc copy
        rts
blanks: lda #SCREEN_BLANK
blank:  sta (cells),y
        iny
        cpy #NOTICE_CELLS
        bcc blank
        rts
.endproc

; ATASCII in A as ANTIC's internal code: 32-95 move down to 0-63, 0-31 up
; to 64-95, 96-127 stay; bit 7 (inverse video) is kept.
.proc screen_code
        pha
        and #$7F
        cmp #$20
        bcc control
        cmp #$60
        bcs same
        sbc #$20 - 1            ; C clear here: 1 less
        sta converted
        jmp put_back
control:
        adc #$40
        sta converted
        jmp put_back
same:   sta converted
put_back:
        pla
        and #$80
        ora converted
        rts
.endproc

        .zeropage
text:   .res 2
        .bss
converted: .res 1
