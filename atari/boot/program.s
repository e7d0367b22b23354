; The loader's programs: a binary-load file (XEX, COM) of the disk loaded
; and run as DOS does. Each segment is $FFFF (before the first, and
; allowed before any), its first and last address, its bytes; INITAD
; ($02E2) written by a segment is called once the segment is in, RUNAD
; ($02E0) once the file is. A program that returns (RTS) comes back to the
; menu, and so does one that jumps through DOSVEC. A segment that would
; load over the loader (its code, the variables it loads with, or its zero
; page) is refused before a byte of it is read, with the addresses.

        .include "common.inc"
        .include "loader.inc"

        .import __ZP_START__, __ZP_LAST__, __SCRATCH_RUN__

        .bss
segment_first:  .res 2
segment_last:   .res 2
words:          .res 4          ; a segment's header as read

        .code

.proc run_program
        print_text {ATCLR}
        jsr print_chosen_name
        print_text {ATEOL}
        lda chosen
        jsr open_entry
        lda #<no_address
        sta RUNAD
        lda #>no_address
        sta RUNAD+1
        jsr read_word
        jcs short
        jsr is_marker
        jne not_binary
each:   lda #<no_address
        sta INITAD
        lda #>no_address
        sta INITAD+1
        jsr read_word           ; the first address, or the end of the file
        bcc first
        cpy #STATUS_EOF
        jne failed
        lda count
        jne short               ; a lone byte after the last segment
        jmp run
first:  jsr is_marker
        beq each
        lda words
        sta segment_first
        lda words+1
        sta segment_first+1
        jsr read_word
        jcs short
        lda words
        sta segment_last
        lda words+1
        sta segment_last+1
        ; last - first + 1 bytes; a last below the first is no segment
        sec
        lda segment_last
        sbc segment_first
        sta count
        lda segment_last+1
        sbc segment_first+1
        sta count+1
        jcc not_binary
        inc count
        bne :+
        inc count+1
:       jsr overlaps_loader
        jcs overlaps
        lda segment_first
        ldx segment_first+1
        jsr read_bytes
        jcs failed_or_short
        lda INITAD
        cmp #<no_address
        bne init
        lda INITAD+1
        cmp #>no_address
        jeq each
init:   jsr call_init
        jmp each

run:    lda RUNAD
        cmp #<no_address
        bne :+
        lda RUNAD+1
        cmp #>no_address
        beq done
:       jsr call_run
done:   rts

failed_or_short:
        cpy #STATUS_EOF
        beq short
failed: jmp report_read_fault
short:  print_text {"File too short: "}
        jmp name_and_wait
not_binary:
        print_text {"Not a binary-load file: "}
        jmp name_and_wait
overlaps:
        print_text "Loads over the loader: $"
        lda segment_first+1
        ldx segment_first
        jsr print_hex
        print_text "-$"
        lda segment_last+1
        ldx segment_last
        jsr print_hex
        print_text {ATEOL, "(the loader: $0700-$"}
        lda #>(__SCRATCH_RUN__ - 1)
        ldx #<(__SCRATCH_RUN__ - 1)
        jsr print_hex
        print_text {"): "}
        jmp name_and_wait
.endproc

; The next two bytes of the file into words, words+1; C set and Y the
; status when they are not there.
.proc read_word
        lda #2
        sta count
        lda #0
        sta count+1
        lda #<words
        ldx #>words
        jmp read_bytes
.endproc

; Z set when words holds $FFFF.
.proc is_marker
        lda words
        and words+1
        cmp #$FF
        rts
.endproc

; C set when segment_first to segment_last meets the loader's zero page or
; its memory from BOOT_LOAD up to SCRATCH.
.proc overlaps_loader
        lda #<__ZP_START__
        ldx #>__ZP_START__
        ldy #<__ZP_LAST__
        sty limit
        ldy #>__ZP_LAST__
        sty limit+1
        jsr meets
        bcs done
        lda #<BOOT_LOAD
        ldx #>BOOT_LOAD
        ldy #<(__SCRATCH_RUN__ - 1)
        sty limit
        ldy #>(__SCRATCH_RUN__ - 1)
        sty limit+1
        ; falls through to meets
meets:  ; C set when first <= limit and last >= A/X
        sta low
        stx low+1
        lda limit
        cmp segment_first
        lda limit+1
        sbc segment_first+1
        bcc done                ; limit < first: below the segment
        lda segment_last
        cmp low
        lda segment_last+1
        sbc low+1               ; C set when last >= low
done:   rts
.endproc

; A (high), X (low) as four hexadecimal digits.
.proc print_hex
        stx low
        jsr byte
        lda low
byte:   pha
        lsr a
        lsr a
        lsr a
        lsr a
        jsr digit
        pla
        and #$0F
digit:  tay
        lda hex_digits,y
        sta hex_text
        lda #0
        sta hex_text+1
        lda #<hex_text
        ldx #>hex_text
        jmp print
.endproc

.proc call_init
        jmp (INITAD)
.endproc

.proc call_run
        jmp (RUNAD)
.endproc

; What INITAD and RUNAD hold until a segment writes them.
no_address:
        rts

        .bss
limit:  .res 2
low:    .res 2
hex_text: .res 2                ; a digit, 0

        .rodata
hex_digits: .byte "0123456789ABCDEF"
