; What SMPPLAY says of the sound: how many samples play, at what rate and
; for how long, and where a key stopped them.

        .include "smpplay.inc"

        .zeropage
shown_samples: .res 3           ; the number the next texts show

        .code

; "Stopped after N samples, S.SS s", for the samples played_samples says
; were begun.
.proc tell_where_stopped
        ldx #2
copy:   lda played_samples,x
        sta shown_samples,x
        dex
        bpl copy
        print_text "Stopped after "
        jsr print_samples_and_time
        print_text {ATEOL}
        rts
.endproc

; "Playing [the first] N samples" / "at R Hz, S.SS s; any key stops".
.proc tell_what_plays
        lda play_cut
        beq whole
        print_text {"Longer than free memory: cut", ATEOL, "Playing the first "}
        jmp counted
whole:  print_text "Playing "
counted: lda play_count
        asl a
        sta shown_samples
        lda play_count+1
        rol a
        sta shown_samples+1
        lda #0
        rol a
        sta shown_samples+2
        jsr print_samples
        print_text {ATEOL, "at "}
        lda rate_hz
        ldx rate_hz+1
        jsr print_small
        print_text " Hz, "
        jsr print_time
        print_text {"; any key stops", ATEOL}
        rts
.endproc

; "N samples, S.SS s" for shown_samples.
.proc print_samples_and_time
        jsr print_samples
        print_text ", "
        ; falls through to print_time
.endproc

; "S.SS s" for shown_samples.
.proc print_time
        ldx #2
copy:   lda shown_samples,x
        sta dividend,x
        dex
        bpl copy
        jsr hundredths_of
        lda #100
        sta divisor
        lda #0
        sta divisor+1
        jsr divide
        ldx #dividend
        jsr print_24_bits
        ; The hundredths, two digits.
        lda remainder
        ldx #'0' - 1
tens:   inx
        sec
        sbc #10
        bcs tens
        adc #10 + '0'
        stx hundredths
        sta hundredths+1
        print_text "."
        lda #<hundredths
        ldx #>hundredths
        jsr print
        print_text " s"
        rts

        .bss
hundredths: .res 3              ; two digits and the ending 0
        .code
.endproc

; "N samples" for shown_samples.
.proc print_samples
        ldx #shown_samples
        jsr print_24_bits
        print_text " samples"
        rts
.endproc

; Prints A/X (low, high) in decimal.
.proc print_small
        sta number
        stx number+1
        lda #0
        sta number+2
        sta number+3
        jmp print_decimal
.endproc

; Prints the 24-bit number at zero page X in decimal.
.proc print_24_bits
        lda 0,x
        sta number
        lda 1,x
        sta number+1
        lda 2,x
        sta number+2
        lda #0
        sta number+3
        jmp print_decimal
.endproc
