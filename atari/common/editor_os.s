; The editor (E:) through CIO: the texts and numbers the programs print. It
; is open on EDITOR_IOCB from the boot on, so nothing here opens it.

        .include "common.inc"

        .zeropage
number: .res 4
text_pointer: .res 2

        .bss
text_end: .res 1

        .code

; Prints the text at A (low), X (high) up to its ending 0 on the screen;
; ATEOL in it starts a new line.
.proc print
        ldy #0
        ; falls through to print_up_to
.endproc

; Prints the text at A/X up to the byte in Y, which is left out.
.proc print_up_to
        sty text_end
        sta text_pointer
        stx text_pointer+1
        sta ICBAL+EDITOR_IOCB
        stx ICBAH+EDITOR_IOCB
        ldy #0
length: lda (text_pointer),y
        cmp text_end
        beq found
        iny
        bne length
found:  tya
        beq done                ; a length of 0 would mean one byte in A
        sta ICBLL+EDITOR_IOCB
        lda #0
        sta ICBLH+EDITOR_IOCB
        lda #PUTCHR
        sta ICCOM+EDITOR_IOCB
        ldx #EDITOR_IOCB
        jsr CIOV
done:   rts
.endproc

.proc print_decimal
        jsr decimal_digits
        lda #<digits
        ldx #>digits
        jmp print
.endproc
