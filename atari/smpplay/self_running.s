; SMPRUN: the code of a self-running sound, which smp2xex and dig2xex put
; into a binary-load file before the sound: the sample file itself (its
; header and the sample bytes that play) is loaded at sample_memory, its
; format and size into sample_facts, and RUNAD points here. It plays the
; sound as soon as it is loaded, as SMPPLAY does, and says so on the screen;
; any key stops it. At its end, or once stopped, it goes back to DOS where
; there is one; without one (an SD-card drive's loader, an emulator's) a key
; plays it again.
;
; The makers write only sounds that fit a 64 KB ATARI with BASIC off; on a
; machine with less free memory the first part plays, as SMPPLAY plays a
; file longer than its memory.

        .include "smpplay.inc"
        .export start
        .export sample_facts
        ; The end of what a self-running file may load on a 64 KB ATARI with
        ; BASIC off: the samples may take all memory up to MEMTOP.
        .export samples_top_64k = MEMTOP_64K + 1
        ; The formats as sample_facts names them.
        .export format_smp = FORMAT_SMP, format_dig = FORMAT_DIG

        .bss
; Loaded by the file: FORMAT_SMP or FORMAT_DIG, then the bytes the sample
; file takes at sample_memory (low byte first).
sample_facts:
facts_format: .res 1
facts_size: .res 2

        .code
start:  lda facts_format
        sta sample_format
        lda #<sample_memory
        sta load_address
        lda #>sample_memory
        sta load_address+1
        ; As much of the file as the memory up to MEMTOP holds.
        jsr top_of_free_memory
        sec
        sbc #<sample_memory
        sta load_size
        txa
        sbc #>sample_memory
        sta load_size+1
        lda #0
        sta load_more
        lda load_size
        cmp facts_size
        lda load_size+1
        sbc facts_size+1
        bcc cut                 ; less room than the file takes
        lda facts_size
        sta load_size
        lda facts_size+1
        sta load_size+1
        jmp read
cut:    inc load_more
read:   jsr read_sample_file    ; a file that smp2xex or dig2xex found good

play:   jsr tell_what_plays
        jsr machine_is_pal
        jsr play_samples
        bcc played
        jsr tell_where_stopped
played: jsr dos_is_there
        bcs to_dos
        print_text {"Any key plays it again", ATEOL}
        jsr wait_for_key
        jmp play
to_dos: jmp (DOSVEC)
