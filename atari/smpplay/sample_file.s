; The SMP and DIG files as SMPPLAY reads them: which format a name gives,
; where the samples lie and how many there are, how long they last. Nothing
; here touches the OS or the chips.
;
;     SMP                               DIG
;     0   3   "DIG"                     0   3   "DIG"
;     3   13  name                      3   16  name
;     16  2   length word               19  2   length word
;     18  1   rate byte                 21  1   rate byte
;     19  n   sample bytes, never 0     22  n   sample bytes, any value
;     19+n 1  end byte 0                    (up to the file's end)
;
; A byte holds two 4-bit samples: in SMP the first is the high nibble, in
; DIG the low one. They play at the rate byte x 124 samples a second. The
; length word counts the recording's bytes before packing, modulo 65536,
; so it says nothing sure about the file and is not read.

        .include "smpplay.inc"

SMP_HEADER_SIZE = 19
DIG_HEADER_SIZE = 22
RATE_UNIT       = 124           ; Hz per step of the rate byte

        .zeropage
scan:   .res 2

        .bss
sample_format:  .res 1
load_address:   .res 2          ; where the file was loaded
load_size:      .res 2          ; how many of its bytes
load_more:      .res 1          ; non-zero: the file goes on past them
play_start:     .res 2          ; the first sample byte
play_count:     .res 2          ; how many sample bytes to play
play_cut:       .res 1          ; non-zero: the samples go on past them
rate_byte:      .res 1
rate_hz:        .res 2
extension_at:   .res 1
letters_left:   .res 1

        .rodata
header_size:    .byte SMP_HEADER_SIZE, DIG_HEADER_SIZE
extensions:     .byte "SMP", "DIG"      ; in FORMAT_ order
mark:           .byte "DIG"

        .code

; The format that file_name's extension names, in either letter case:
; FORMAT_SMP, FORMAT_DIG or FORMAT_OTHER in A.
.proc format_of_name
        ldx #$FF                ; the last point, none yet
        ldy #0
scan_name:
        lda file_name,y
        cmp #ATEOL
        beq ended
        cmp #'.'
        bne next
        tya
        tax
next:   iny
        bne scan_name
ended:  inx                     ; the extension's first character
        beq other               ; no point
        stx extension_at
        tya
        sec
        sbc extension_at
        cmp #3
        bne other

        ldy #0                  ; the extension tried, x 3
try:    ldx extension_at
        lda #3
        sta letters_left
letter: lda file_name,x
        and #$DF                ; upper case
        cmp extensions,y
        bne mismatch
        inx
        iny
        dec letters_left
        bne letter
        tya                     ; matched: 3 for SMP, 6 for DIG
        cmp #3
        beq smp
        lda #FORMAT_DIG
        rts
smp:    lda #FORMAT_SMP
        rts
mismatch:
        iny
        dec letters_left
        bne mismatch
        cpy #6
        bne try
other:  lda #FORMAT_OTHER
        rts
.endproc

; Finds the samples of the file at load_address (load_size bytes, load_more
; set when it was cut) in sample_format. Sets play_start, play_count,
; play_cut, rate_byte and rate_hz and returns with C clear; or returns with
; C set and a PROBLEM_ code in A.
.proc read_sample_file
        ldx sample_format
        lda load_address
        clc
        adc header_size,x
        sta play_start
        lda load_address+1
        adc #0
        sta play_start+1
        lda load_size
        sec
        sbc header_size,x
        sta play_count
        lda load_size+1
        sbc #0
        sta play_count+1
        bcs long_enough
        lda #PROBLEM_SHORT
        sec
        rts

long_enough:
        lda load_address
        sta scan
        lda load_address+1
        sta scan+1
        ldy #2
compare_mark:
        lda (scan),y
        cmp mark,y
        bne no_mark
        dey
        bpl compare_mark

        ; The rate byte is the header's last.
        ldy header_size,x
        dey
        lda (scan),y
        sta rate_byte
        beq rate_zero
        jsr compute_rate_hz

        lda load_more
        sta play_cut
        lda sample_format
        cmp #FORMAT_SMP
        bne counted
        jsr find_end_byte
counted:
        lda play_count
        ora play_count+1
        beq empty
        clc
        rts

no_mark:
        lda #PROBLEM_NO_MARK
        sec
        rts
rate_zero:
        lda #PROBLEM_RATE_0
        sec
        rts
empty:  lda #PROBLEM_EMPTY
        sec
        rts
.endproc

; SMP ends at its first byte 0: play_count becomes the bytes before it, and
; the file is whole. Without one in memory every loaded byte plays: the file
; was cut (play_cut) or it lacks its end byte.
.proc find_end_byte
        lda play_start
        sta scan
        lda play_start+1
        sta scan+1
        ldx play_count+1        ; whole pages
        ldy #0
page:   cpx #0
        beq last_page
byte:   lda (scan),y
        beq found
        iny
        bne byte
        inc scan+1
        dex
        jmp page
last_page:
        cpy play_count
        beq none
        lda (scan),y
        beq found
        iny
        bne last_page
found:  ; play_count := scan + Y - play_start
        tya
        clc
        adc scan
        sta scan
        bcc subtract
        inc scan+1
subtract:
        lda scan
        sec
        sbc play_start
        sta play_count
        lda scan+1
        sbc play_start+1
        sta play_count+1
        lda #0
        sta play_cut
none:   rts
.endproc

; rate_hz := rate_byte x 124.
.proc compute_rate_hz
        lda #0
        sta rate_hz
        sta rate_hz+1
        ldx rate_byte
add:    lda rate_hz
        clc
        adc #RATE_UNIT
        sta rate_hz
        bcc next
        inc rate_hz+1
next:   dex
        bne add
        rts
.endproc

; dividend := how long `dividend` samples last at rate_hz, in hundredths
; of a second: (samples / 2) x 200, and 100 more for an odd one, over the
; rate. Memory holds fewer than 131,072 samples, so that fits 24 bits.
.proc hundredths_of
        lda dividend+2
        lsr a
        lda dividend+1
        ror a
        sta factor_a+1
        lda dividend
        ror a
        sta factor_a
        php                     ; C: an odd sample
        lda #200
        sta factor_b
        lda #0
        sta factor_b+1
        jsr multiply
        plp
        lda #0
        bcc even
        lda #100
even:   adc product
        sta dividend
        lda product+1
        adc #0
        sta dividend+1
        lda product+2
        adc #0
        sta dividend+2
        lda rate_hz
        sta divisor
        lda rate_hz+1
        sta divisor+1
        jmp divide
.endproc
