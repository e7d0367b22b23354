; SMPPLAY: asks for an SMP or a DIG file, loads it into the free memory
; above the program, plays it, and asks again; an empty name goes back to
; DOS. The extension says which format the file is.

        .include "smpplay.inc"
        .export start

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
        jsr tell_where_stopped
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
