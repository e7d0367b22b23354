; The loader's texts: an ATARI text (.A8T, lines ending in ATEOL) of the
; disk on the editor's screen, 22 rows at a time; SPACE shows the next,
; ESC goes back to the menu, and so does a key after the last.

        .include "common.inc"
        .include "loader.inc"

PAGE_ROWS       = 22            ; rows of text on a screen, the prompt below
ROW_COLUMNS     = 38            ; the editor's row, between its margins

        .bss
character:      .res 1
rows:           .res 1
columns:        .res 1

        .code

.proc read_text
        lda chosen
        jsr open_entry
page:   print_text {ATCLR}
        lda #0
        sta rows
        sta columns
next:   lda #1
        sta count
        lda #0
        sta count+1
        lda #<character
        ldx #>character
        jsr read_bytes
        bcc shown
        cpy #STATUS_EOF
        beq ended
        jmp report_read_fault
shown:  lda character
        jsr put_character
        lda character
        cmp #ATEOL
        beq new_row
        inc columns
        lda columns
        cmp #ROW_COLUMNS
        bne next
new_row:
        lda #0
        sta columns
        inc rows
        lda rows
        cmp #PAGE_ROWS
        bne next
        print_text "SPACE: more; ESC: the menu"
        jsr wait_for_key_code
        cmp #KEYCODE_ESC
        bne page
        rts
ended:  print_text {ATEOL, "End of "}
        jmp name_and_wait
.endproc

; A onto the editor's screen, as the text has it.
.proc put_character
        pha
        lda #PUTCHR
        sta ICCOM+EDITOR_IOCB
        lda #0                  ; a length of 0: the byte in A
        sta ICBLL+EDITOR_IOCB
        sta ICBLH+EDITOR_IOCB
        pla
        ldx #EDITOR_IOCB
        jmp CIOV
.endproc
