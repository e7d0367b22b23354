; The loader's sounds: a file of the disk played by SMPPLAY's player.

        .include "smpplay.inc"
        .include "loader.inc"

        .bss
probe:  .res 1

        .code

; An SMP or DIG sound, as SMPPLAY plays it: as much of the file as the
; memory up to MEMTOP holds, then the menu again.
.proc play_sound
        print_text {ATCLR}
        jsr print_chosen_name
        print_text {ATEOL}
        jsr format_of_name
        sta sample_format
        lda chosen
        jsr open_entry
        lda #<sample_memory
        sta load_address
        lda #>sample_memory
        sta load_address+1
        lda #0
        sta load_more
        jsr top_of_free_memory
        sec
        sbc #<sample_memory
        sta count
        txa
        sbc #>sample_memory
        sta count+1
        lda #<sample_memory
        ldx #>sample_memory
        jsr read_bytes
        lda count
        sta load_size
        lda count+1
        sta load_size+1
        bcc full
        cpy #STATUS_EOF
        beq whole
failed: jmp report_read_fault
full:   lda #1                  ; memory is full: does the file go on?
        sta count
        lda #0
        sta count+1
        lda #<probe
        ldx #>probe
        jsr read_bytes
        bcc more
        cpy #STATUS_EOF
        beq whole
        bne failed
more:   inc load_more
whole:  jsr read_sample_file
        bcs problem
        jsr tell_what_plays
        jsr machine_is_pal
        jsr play_samples
        bcc done
        jsr tell_where_stopped
done:   rts
problem:
        cmp #PROBLEM_NO_MARK
        beq not_sample
        cmp #PROBLEM_SHORT
        bne nothing
        print_text {ATCLR, "File too short: "}
        jmp name_and_wait
not_sample:
        print_text {ATCLR, "Not a sample file: "}
        jmp name_and_wait
nothing:
        print_text {ATCLR, "Nothing to play: "}
        jmp name_and_wait
.endproc

