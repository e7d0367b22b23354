; Files through CIO, the OS's one way to every device, and the file names
; asked for in the editor (E:).
;
; Every file routine returns the CIO status in Y, with C set when it is an
; error (128 or more).

        .include "common.inc"

        .zeropage
count:  .res 2

        .code

.proc print_file_name
        lda #<file_name
        ldx #>file_name
        ldy #ATEOL
        jmp print_up_to
.endproc

; Prints the prompt at A/X and reads a line into file_name; C set when the
; line was empty, else the name is completed with the default device. A line
; too long for the name, or one ended with BREAK, is asked for again.
.proc ask_file_name
        sta prompt
        stx prompt+1
ask:    lda prompt
        ldx prompt+1
        jsr print
        lda #<file_name
        sta ICBAL+EDITOR_IOCB
        lda #>file_name
        sta ICBAH+EDITOR_IOCB
        lda #FILE_NAME_SIZE - 3
        sta ICBLL+EDITOR_IOCB
        lda #0
        sta ICBLH+EDITOR_IOCB
        lda #GETREC
        sta ICCOM+EDITOR_IOCB
        ldx #EDITOR_IOCB
        jsr CIOV
        cpy #TRUNCATED_RECORD
        beq too_long
        cpy #$80
        bcs ask
        lda file_name
        cmp #ATEOL
        beq empty
        jsr complete_file_name
        clc
        rts
empty:  sec
        rts
too_long:                       ; CIO has read the rest of the line
        print_text {"Name too long", ATEOL}
        jmp ask
.endproc
TRUNCATED_RECORD = 137

; Opens file_name for reading on FILE_IOCB.
.proc open_for_reading
        jsr close_file          ; in case it was left open
        ldx #FILE_IOCB
        lda #<file_name
        sta ICBAL,x
        lda #>file_name
        sta ICBAH,x
        lda #OPNIN
        sta ICAX1,x
        lda #0
        sta ICAX2,x
        lda #OPEN
        sta ICCOM,x
        jmp call_cio
.endproc

; Reads `count` bytes from FILE_IOCB to A (low), X (high); `count` is then
; the number of bytes read, fewer at the end of the file (status EOF).
.proc read_bytes
        ldy count
        bne some
        ldy count+1
        bne some
        ldy #STATUS_OK          ; nothing to read: a length of 0 means one byte
        clc
        rts
some:   ldy #FILE_IOCB
        sta ICBAL,y
        txa
        sta ICBAH,y
        lda count
        sta ICBLL,y
        lda count+1
        sta ICBLH,y
        lda #GETCHR
        sta ICCOM,y
        ldx #FILE_IOCB
        jsr CIOV
        lda ICBLL+FILE_IOCB
        sta count
        lda ICBLH+FILE_IOCB
        sta count+1
        jmp status
.endproc

.proc close_file
        ldx #FILE_IOCB
        lda #CLOSE
        sta ICCOM,x
        ; falls through to call_cio
.endproc

; CIO on the IOCB in X; the status in Y, C set on an error.
.proc call_cio
        jsr CIOV
        ; falls through to status
.endproc
.proc status
        cpy #$80
        rts
.endproc

        .bss
prompt: .res 2
