; SMPPLAY: asks for an SMP or a DIG file, loads it into the free memory
; above the program, plays it, and asks again; an empty name goes back to
; DOS. The extension says which format the file is.

        .include "smpplay.inc"
        .export start

        .zeropage
shown_samples: .res 3           ; the number the next texts show

        .bss
io_status: .res 1
probe:     .res 1

        .code
start:  print_text {"SMPPLAY: SMP and DIG samples on POKEY", ATEOL}
        print_text {"Any key stops; RETURN alone: to DOS", ATEOL}

ask:    lda #<prompt
        ldx #>prompt
        jsr ask_file_name
        bcc named
        jmp (DOSVEC)
named:  jsr format_of_name
        cmp #FORMAT_OTHER
        bne format_known
        print_text "Not .SMP or .DIG: "
        jsr print_file_name
        print_text {ATEOL}
        jmp ask
format_known:
        sta sample_format
        jsr load_sample_file
        bcc loaded
        jsr report_file_error
        jmp ask
loaded: jsr read_sample_file
        bcc play
        jsr report_problem
        jmp ask

play:   jsr tell_what_plays
        jsr machine_is_pal
        jsr play_samples
        bcc ask
        ldx #2
copy:   lda played_samples,x
        sta shown_samples,x
        dex
        bpl copy
        print_text "Stopped after "
        jsr print_samples_and_time
        print_text {ATEOL}
        jmp ask

; Opens file_name and reads it into sample_memory, as much as there is room
; for up to MEMTOP; sets load_address, load_size and load_more. C set and the
; CIO status in Y when it could not be opened or read.
.proc load_sample_file
        lda #<sample_memory
        sta load_address
        lda #>sample_memory
        sta load_address+1
        lda #0
        sta load_more
        sta load_size
        sta load_size+1
        jsr open_for_reading
        bcs failed
        ; Room for MEMTOP + 1 - sample_memory bytes.
        lda MEMTOP
        sec
        sbc #<(sample_memory - 1)
        sta count
        lda MEMTOP+1
        sbc #>(sample_memory - 1)
        sta count+1
        lda #<sample_memory
        ldx #>sample_memory
        jsr read_bytes
        lda count
        sta load_size
        lda count+1
        sta load_size+1
        cpy #STATUS_EOF
        beq whole
        bcs failed
        ; Memory is full: one byte more tells whether the file goes on.
        lda #1
        sta count
        lda #0
        sta count+1
        lda #<probe
        ldx #>probe
        jsr read_bytes
        cpy #STATUS_EOF
        beq whole
        bcs failed
        inc load_more
whole:  jsr close_file
        clc
        rts
failed: sty io_status
        jsr close_file
        ldy io_status
        sec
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

; The problem in A that read_sample_file found, and the file's name.
.proc report_problem
        cmp #PROBLEM_SHORT
        bne not_short
        print_text "File too short: "
        jmp name
not_short:
        cmp #PROBLEM_NO_MARK
        bne not_unmarked
        print_text "Not a sample file: "
        jmp name
not_unmarked:
        cmp #PROBLEM_RATE_0
        bne not_rate_0
        print_text "Rate 0, nothing to play: "
        jmp name
not_rate_0:
        print_text "No samples: "
name:   jsr print_file_name
        print_text {ATEOL}
        rts
.endproc

        .rodata
; Short enough that a typed name does not run onto the next line.
prompt: .byte ATEOL, "Play (empty: DOS)? ", 0
