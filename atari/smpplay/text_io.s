; The editor and file side of an ATARI program, all through CIO: texts and
; numbers on the screen, a file name typed at a prompt, and one file read
; whole into memory.
;
; IOCB 0 is the screen editor the OS leaves open; IOCB 1 is used for the file.

        .include "atari.inc"
        .include "text_io.inc"


FILE_IOCB       = $10           ; IOCB 1, as the index CIO takes in X
LINE_MAX        = 120           ; the editor's logical line is 3 x 40
DEVICE_PREFIX_SIZE = 3          ; "D1:"
CIO_END_OF_FILE = 136

        .segment "ZEROPAGE"
num:            .res 3          ; 24-bit dividend, quotient, printed number
divisor:        .res 2
remainder:      .res 2
text_ptr:       .res 2

        .segment "BSS"
line:           .res LINE_MAX + 1
; The name as CIO takes it: device, name, end of line.
file_name:      .res DEVICE_PREFIX_SIZE + LINE_MAX + 1
load_address:   .res 2          ; where the file goes
load_limit:     .res 2          ; how many bytes fit there
load_size:      .res 2          ; bytes read into memory
load_more:      .res 1          ; non-zero: the file goes on past what fitted
io_status:      .res 1          ; CIO status of the failed call
probe:          .res 1
digits:         .res 8

        .segment "CODE"

; Writes the zero-terminated text at A (low), X (high) to the screen.
.proc print_text
        sta     text_ptr
        stx     text_ptr+1
        ldy     #0
@length:
        lda     (text_ptr),y
        beq     @put
        iny
        bne     @length
@put:
        tya
        beq     @done
        ldx     #0
        sta     ICBLL,x
        lda     #0
        sta     ICBLH,x
        lda     text_ptr
        sta     ICBAL,x
        lda     text_ptr+1
        sta     ICBAH,x
        lda     #PUTCHR
        sta     ICCOM,x
        jsr     CIOV
@done:
        rts
.endproc

; The text at A/X, then the end of the line.
.proc print_line
        jsr     print_text
        ; fall through
.endproc
.proc print_eol
        lda     #ATEOL
        ; fall through
.endproc
; Writes the one character in A.
.proc print_char
        tay
        lda     #0
        sta     ICBLL           ; a length of 0: CIO writes A
        sta     ICBLH
        lda     #PUTCHR
        sta     ICCOM
        tya
        ldx     #0
        jmp     CIOV
.endproc

; num := num / divisor, remainder := num mod divisor. The divisor must be
; below 32768, so that the shifted remainder fits 16 bits.
.proc divide24
        lda     #0
        sta     remainder
        sta     remainder+1
        ldx     #24
@bit:
        asl     num
        rol     num+1
        rol     num+2
        rol     remainder
        rol     remainder+1
        lda     remainder
        sec
        sbc     divisor
        tay
        lda     remainder+1
        sbc     divisor+1
        bcc     @next
        sta     remainder+1
        sty     remainder
        inc     num
@next:
        dex
        bne     @bit
        rts
.endproc

; Writes num (24 bits) in decimal, no leading zeros; num is used up.
.proc print_number
        lda     #10
        sta     divisor
        lda     #0
        sta     divisor+1
        ldx     #0
@digit:
        txa
        pha
        jsr     divide24
        pla
        tax
        lda     remainder
        ora     #'0'
        sta     digits,x
        inx
        lda     num
        ora     num+1
        ora     num+2
        bne     @digit
@put:
        dex
        txa
        pha
        lda     digits,x
        jsr     print_char
        pla
        tax
        bne     @put
        rts
.endproc

; Writes num, a count of hundredths, as units, a point and two decimals.
.proc print_hundredths
        lda     #100
        sta     divisor
        lda     #0
        sta     divisor+1
        jsr     divide24
        lda     remainder
        pha
        jsr     print_number
        lda     #'.'
        jsr     print_char
        pla
        ldx     #'0' - 1
@tens:
        inx
        sec
        sbc     #10
        bcs     @tens
        adc     #10 + '0'
        pha
        txa
        jsr     print_char
        pla
        jmp     print_char
.endproc

; Shows the prompt at A/X and reads a line into file_name, with "D1:" in
; front when the name names no device (no colon as its second or third
; character). Returns with carry set when the line was empty.
.proc read_file_name
        jsr     print_text
        ldx     #0
        lda     #<line
        sta     ICBAL,x
        lda     #>line
        sta     ICBAH,x
        lda     #LINE_MAX + 1
        sta     ICBLL,x
        lda     #0
        sta     ICBLH,x
        lda     #GETREC
        sta     ICCOM,x
        jsr     CIOV
        bpl     @got
        ; BREAK, or a line too long: nothing usable was typed.
        jsr     print_eol
        lda     #0
        beq     @length_known
@got:
        ; The count includes the end of line when there is one.
        ldy     ICBLL
        dey
        lda     line,y
        cmp     #ATEOL
        beq     @trim
        iny
@trim:
        tya
@length_known:
        tay
@trim_blank:
        cpy     #0
        beq     @empty
        lda     line-1,y
        cmp     #' '
        bne     @skip_leading
        dey
        bne     @trim_blank
@empty:
        sec
        rts

@skip_leading:
        sty     end_of_name
        ldy     #0
@leading:
        lda     line,y
        cmp     #' '
        bne     @name_start
        iny
        bne     @leading
@name_start:
        sty     start_of_name
        ; A colon within the first three characters ends a device name.
        ldx     #0
        iny
        jsr     colon_at_y
        beq     @copy
        iny
        jsr     colon_at_y
        beq     @copy
@prefix:
        lda     device_prefix,x
        sta     file_name,x
        inx
        cpx     #DEVICE_PREFIX_SIZE
        bne     @prefix
@copy:
        ldy     start_of_name
@copy_char:
        cpy     end_of_name
        beq     @terminate
        lda     line,y
        sta     file_name,x
        inx
        iny
        bne     @copy_char
@terminate:
        lda     #ATEOL
        sta     file_name,x
        clc
        rts

        .segment "BSS"
start_of_name:  .res 1
end_of_name:    .res 1
        .segment "RODATA"
device_prefix:  .byte "D1:"
        .segment "CODE"

; Z set when the character at Y, inside the name, is a colon.
colon_at_y:
        cpy     end_of_name
        bcs     @outside
        lda     line,y
        cmp     #':'
        rts
@outside:
        lda     #1              ; clears Z
        rts
.endproc

; Reads the file named in file_name into memory at load_address, at most
; load_limit bytes. Leaves the count read in load_size and in load_more
; whether the file holds more. Returns with carry set and the CIO status in
; io_status when the file could not be opened or read.
.proc load_file
        jsr     close_file
        lda     #<file_name
        sta     ICBAL,x
        lda     #>file_name
        sta     ICBAH,x
        lda     #OPNIN
        sta     ICAX1,x
        lda     #0
        sta     ICAX2,x
        sta     load_more
        sta     load_size
        sta     load_size+1
        lda     #OPEN
        jsr     call_file
        bmi     @failed

        lda     load_address
        sta     ICBAL,x
        lda     load_address+1
        sta     ICBAH,x
        lda     load_limit
        sta     ICBLL,x
        lda     load_limit+1
        sta     ICBLH,x
        lda     #GETCHR
        jsr     call_file
        lda     ICBLL,x
        sta     load_size
        lda     ICBLH,x
        sta     load_size+1
        cpy     #CIO_END_OF_FILE
        beq     @close
        tya
        bmi     @failed

        ; Memory is full: one byte more tells whether the file was cut.
        lda     #<probe
        sta     ICBAL,x
        lda     #>probe
        sta     ICBAH,x
        lda     #1
        sta     ICBLL,x
        lda     #0
        sta     ICBLH,x
        lda     #GETCHR
        jsr     call_file
        cpy     #CIO_END_OF_FILE
        beq     @close
        tya
        bmi     @failed
        inc     load_more
@close:
        jsr     close_file
        clc
        rts
@failed:
        sty     io_status
        jsr     close_file
        sec
        rts
.endproc

; Closes IOCB 1; returns with X indexing it.
.proc close_file
        lda     #CLOSE
        ; fall through
.endproc
; Runs the command in A on IOCB 1; returns with X indexing it and the
; status in Y and the N flag.
.proc call_file
        ldx     #FILE_IOCB
        sta     ICCOM,x
        jsr     CIOV
        ldx     #FILE_IOCB
        cpy     #0
        rts
.endproc
