; The SMP and DIG files as SMPPLAY reads them: which format a name gives,
; where the samples lie and how many there are, and how long one lasts.
; Nothing here touches the hardware.
;
;     SMP                               DIG
;     0   3   "DIG"                     0   3   "DIG"
;     3   13  name                      3   16  name
;     16  2   length word               19  2   length word
;     18  1   rate byte                 21  1   rate byte
;     19  n   sample bytes, never 0     22  n   sample bytes, any value
;     19+n 1  end byte 0                (every byte up to the file's end)
;
; A byte holds two 4-bit samples: in SMP the first is the high nibble, in
; DIG the low one. The rate is the rate byte x 124 samples a second. The
; length word counts the recording's bytes before packing, modulo 65536,
; so it says nothing certain about the file and is not read.

        .include "atari.inc"
        .include "text_io.inc"
        .include "sample_file.inc"


SMP_HEADER_SIZE = 19
DIG_HEADER_SIZE = 22
RATE_UNIT       = 124           ; Hz per step of the rate byte

        .segment "ZEROPAGE"
scan:           .res 2

        .segment "BSS"
sample_format:  .res 1
play_start:     .res 2          ; the first sample byte
play_count:     .res 2          ; how many sample bytes to play
play_cut:       .res 1          ; non-zero: the file did not fit in memory
rate_byte:      .res 1
rate_hz:        .res 2
header_end:     .res 2

        .segment "RODATA"
header_size:    .byte SMP_HEADER_SIZE, DIG_HEADER_SIZE
extensions:     .byte "SMP", "DIG"

        .segment "CODE"

; The format that file_name's extension names: FORMAT_SMP or FORMAT_DIG,
; in either letter case, or FORMAT_OTHER. Returns it in A.
.proc format_of_name
        ; The extension follows the last point; the name ends at the EOL.
        ldx     #$FF
        ldy     #0
@scan:
        lda     file_name,y
        cmp     #ATEOL
        beq     @ended
        cmp     #'.'
        bne     @next
        tya
        tax
@next:
        iny
        bne     @scan
@ended:
        inx                     ; the extension's first character
        beq     @other          ; no point at all
        stx     ext_at
        tya
        sec
        sbc     ext_at
        cmp     #3
        bne     @other

        ldy     #0              ; the extension to try, x 3
@try:
        ldx     ext_at
        lda     #3
        sta     left
@letter:
        lda     file_name,x
        and     #$DF            ; upper case
        cmp     extensions,y
        bne     @mismatch
        inx
        iny
        dec     left
        bne     @letter
        tya
        cmp     #3
        beq     @smp
        lda     #FORMAT_DIG
        rts
@smp:
        lda     #FORMAT_SMP
        rts
@mismatch:
        iny
        dec     left
        bne     @mismatch
        cpy     #6
        bne     @try
@other:
        lda     #FORMAT_OTHER
        rts

        .segment "BSS"
ext_at:         .res 1
left:           .res 1
        .segment "CODE"
.endproc

; Finds the samples of the file loaded at load_address (load_size bytes,
; load_more telling whether it was cut) in sample_format. Sets play_start,
; play_count, play_cut, rate_byte and rate_hz; returns with carry clear, or
; with carry set and a PROBLEM_ code in A.
.proc read_sample_file
        ldx     sample_format
        lda     load_address
        clc
        adc     header_size,x
        sta     play_start
        lda     load_address+1
        adc     #0
        sta     play_start+1

        lda     load_size
        sec
        sbc     header_size,x
        sta     play_count
        lda     load_size+1
        sbc     #0
        sta     play_count+1
        bcs     @long_enough
        lda     #PROBLEM_SHORT
        sec
        rts
@long_enough:
        lda     load_address
        sta     scan
        lda     load_address+1
        sta     scan+1
        ldy     #2
@mark:
        lda     (scan),y
        cmp     dig_mark,y
        bne     @no_mark
        dey
        bpl     @mark

        ; The rate byte is the header's last byte.
        lda     play_start
        sec
        sbc     #1
        sta     scan
        lda     play_start+1
        sbc     #0
        sta     scan+1
        ldy     #0
        lda     (scan),y
        sta     rate_byte
        beq     @rate_zero
        jsr     compute_rate_hz

        lda     load_more
        sta     play_cut
        lda     sample_format
        cmp     #FORMAT_SMP
        bne     @count_known
        jsr     find_end_byte
@count_known:
        lda     play_count
        ora     play_count+1
        beq     @empty
        clc
        rts

@no_mark:
        lda     #PROBLEM_NO_MARK
        sec
        rts
@rate_zero:
        lda     #PROBLEM_RATE_0
        sec
        rts
@empty:
        lda     #PROBLEM_EMPTY
        sec
        rts
.endproc

        .segment "RODATA"
dig_mark:       .byte "DIG"
        .segment "CODE"

; SMP ends at the first byte 0. When none was loaded, every loaded byte is
; played: the file was cut (play_cut) or it lacks its end byte.
.proc find_end_byte
        lda     play_start
        sta     scan
        lda     play_start+1
        sta     scan+1
        ldx     play_count+1    ; whole pages left
        ldy     #0
@page:
        cpx     #0
        beq     @last_page
@byte:
        lda     (scan),y
        beq     @found
        iny
        bne     @byte
        inc     scan+1
        dex
        jmp     @page
@last_page:
        cpy     play_count
        beq     @none
        lda     (scan),y
        beq     @found
        iny
        bne     @last_page
@found:
        ; play_count := scan + y - play_start
        tya
        clc
        adc     scan
        sta     scan
        bcc     @subtract
        inc     scan+1
@subtract:
        lda     scan
        sec
        sbc     play_start
        sta     play_count
        lda     scan+1
        sbc     play_start+1
        sta     play_count+1
        lda     #0
        sta     play_cut        ; the file ends in memory
@none:
        rts
.endproc

; rate_hz := rate_byte x 124.
.proc compute_rate_hz
        lda     #0
        sta     rate_hz
        sta     rate_hz+1
        ldx     rate_byte
@add:
        lda     rate_hz
        clc
        adc     #RATE_UNIT
        sta     rate_hz
        bcc     @next
        inc     rate_hz+1
@next:
        dex
        bne     @add
        rts
.endproc

; num := how long num samples last at rate_hz, in hundredths of a second.
; Below 167,773 samples (more than memory holds) the product fits 24 bits.
.proc hundredths_of
        lda     #100
        jsr     multiply24
        lda     rate_hz
        sta     divisor
        lda     rate_hz+1
        sta     divisor+1
        jmp     divide24
.endproc

; num := num x A; the product must fit 24 bits.
.proc multiply24
        sta     factor
        ldx     #2
@copy:
        lda     num,x
        sta     part,x
        lda     #0
        sta     num,x
        dex
        bpl     @copy
        ldx     #8
@bit:
        asl     num
        rol     num+1
        rol     num+2
        asl     factor
        bcc     @next
        lda     num
        clc
        adc     part
        sta     num
        lda     num+1
        adc     part+1
        sta     num+1
        lda     num+2
        adc     part+2
        sta     num+2
@next:
        dex
        bne     @bit
        rts

        .segment "BSS"
factor:         .res 1
part:           .res 3
        .segment "CODE"
.endproc
