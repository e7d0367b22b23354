; SMPPLAY: plays an SMP or a DIG sample file through the ATARI's sound.
;
; Asks for a file name ("D1:" in front of a name without a device), takes
; the format from its extension, loads the file into the free memory above
; the program and plays it; then asks again. An empty name returns to DOS.

        .include "atari.inc"
        .include "text_io.inc"
        .include "sample_file.inc"
        .include "player.inc"

        .export start

; The samples go from the end of the program up to MEMTOP.
free_start = sample_memory

        .segment "BSS"
shown_samples:  .res 3          ; the number the next texts show

        .segment "CODE"

start:
        lda     #<banner
        ldx     #>banner
        jsr     print_text
ask:
        lda     #<prompt
        ldx     #>prompt
        jsr     read_file_name
        bcc     @named
        jmp     (DOSVEC)
@named:
        jsr     format_of_name
        cmp     #FORMAT_OTHER
        bne     @format_known
        lda     #<wrong_extension
        ldx     #>wrong_extension
        jmp     tell
@format_known:
        sta     sample_format

        lda     #<free_start
        sta     load_address
        lda     #>free_start
        sta     load_address+1
        sec
        lda     MEMTOP
        sbc     #<(free_start - 1)
        sta     load_limit
        lda     MEMTOP+1
        sbc     #>(free_start - 1)
        sta     load_limit+1
        jsr     load_file
        bcc     @loaded
        jsr     tell_io_error
        jmp     ask
@loaded:
        jsr     read_sample_file
        bcc     @play
        asl     a
        tax
        lda     problem_texts-2,x
        pha
        lda     problem_texts-1,x
        tax
        pla
        jmp     tell

@play:
        jsr     tell_what_plays
        jsr     machine_is_pal
        jsr     play_samples
        bcc     @finished
        lda     #<stopped_after
        ldx     #>stopped_after
        jsr     print_text
        ldx     #2
@copy:
        lda     played_samples,x
        sta     shown_samples,x
        dex
        bpl     @copy
        jsr     print_samples_and_time
        lda     #<full_stop
        ldx     #>full_stop
        jsr     print_line
@finished:
        jsr     print_eol
        jmp     ask

; Prints the line at A/X and asks again.
tell:
        jsr     print_line
        jsr     print_eol
        jmp     ask

; "Playing [the first] N samples" / "at R Hz, S.SS s. Any key stops."
.proc tell_what_plays
        lda     play_cut
        beq     @whole
        lda     #<cut_text
        ldx     #>cut_text
        jsr     print_line
        lda     #<playing_first
        ldx     #>playing_first
        bne     @say                    ; (always)
@whole:
        lda     #<playing
        ldx     #>playing
@say:
        jsr     print_text
        lda     play_count
        asl     a
        sta     shown_samples
        lda     play_count+1
        rol     a
        sta     shown_samples+1
        lda     #0
        rol     a
        sta     shown_samples+2
        jsr     print_samples
        jsr     print_eol
        lda     #<at_text
        ldx     #>at_text
        jsr     print_text
        lda     rate_hz
        sta     num
        lda     rate_hz+1
        sta     num+1
        lda     #0
        sta     num+2
        jsr     print_number
        lda     #<hz_text
        ldx     #>hz_text
        jsr     print_text
        jsr     print_time
        lda     #<any_key_text
        ldx     #>any_key_text
        jmp     print_line
.endproc

; "N samples, S.SS s" for shown_samples.
.proc print_samples_and_time
        jsr     print_samples
        lda     #<comma_text
        ldx     #>comma_text
        jsr     print_text
        ; fall through
.endproc
; "S.SS s" for shown_samples.
.proc print_time
        jsr     shown_to_num
        jsr     hundredths_of
        jsr     print_hundredths
        lda     #<seconds_text
        ldx     #>seconds_text
        jmp     print_text
.endproc

; "N samples" for shown_samples.
.proc print_samples
        jsr     shown_to_num
        jsr     print_number
        lda     #<samples_text
        ldx     #>samples_text
        jmp     print_text
.endproc

.proc shown_to_num
        ldx     #2
@copy:
        lda     shown_samples,x
        sta     num,x
        dex
        bpl     @copy
        rts
.endproc

; "Cannot read NAME" and the CIO error, by name for the usual ones.
.proc tell_io_error
        lda     #<cannot_read
        ldx     #>cannot_read
        jsr     print_text
        ldx     #0
@name:
        lda     file_name,x
        cmp     #ATEOL
        beq     @named
        txa
        pha
        lda     file_name,x
        jsr     print_char
        pla
        tax
        inx
        bne     @name
@named:
        jsr     print_eol
        lda     #<error_text
        ldx     #>error_text
        jsr     print_text
        lda     io_status
        sta     num
        lda     #0
        sta     num+1
        sta     num+2
        jsr     print_number
        ldx     #0
@find:
        lda     error_names,x
        beq     @unnamed
        cmp     io_status
        beq     @found
        inx
        inx
        inx
        bne     @find
@found:
        lda     error_names+1,x
        pha
        lda     error_names+2,x
        tax
        pla
        jsr     print_text
@unnamed:
        jsr     print_eol
        jmp     print_eol
.endproc

        .segment "RODATA"

banner:
        .byte   "SMPPLAY plays .SMP and .DIG sample", ATEOL
        .byte   "files. Any key stops playing; an", ATEOL
        .byte   "empty name goes back to DOS.", ATEOL, ATEOL, 0
prompt:         .byte   "Sample file: ", 0
wrong_extension:
        .byte   "Only .SMP and .DIG files can be", ATEOL
        .byte   "played.", 0
cut_text:       .byte   "Longer than free memory: cut.", 0
playing:        .byte   "Playing ", 0
playing_first:  .byte   "Playing the first ", 0
samples_text:   .byte   " samples", 0
at_text:        .byte   "at ", 0
hz_text:        .byte   " Hz, ", 0
comma_text:     .byte   ", ", 0
seconds_text:   .byte   " s", 0
any_key_text:   .byte   ". Any key stops.", 0
stopped_after:  .byte   "Stopped after ", 0
full_stop:      .byte   ".", 0
cannot_read:    .byte   "Cannot read ", 0
error_text:     .byte   "Error ", 0

problem_texts:
        .addr   too_short, no_mark, rate_zero, no_samples
too_short:      .byte   "The file is shorter than its header.", 0
no_mark:        .byte   "Not a sample file: no DIG at its", ATEOL
                .byte   "start.", 0
rate_zero:      .byte   "Its rate byte is 0: nothing to play.", 0
no_samples:     .byte   "The file holds no samples.", 0

; CIO status, then the text after the number.
error_names:
        .byte   130
        .addr   no_device
        .byte   138
        .addr   no_answer
        .byte   144
        .addr   device_error
        .byte   160
        .addr   bad_drive
        .byte   165
        .addr   bad_name
        .byte   170
        .addr   not_found
        .byte   0
no_device:      .byte   ": no such device.", 0
no_answer:      .byte   ": the device does not answer.", 0
device_error:   .byte   ": device or disk error.", 0
bad_drive:      .byte   ": no such drive.", 0
bad_name:       .byte   ": bad file name.", 0
not_found:      .byte   ": file not found.", 0
