; LPTSEND: asks for a file, sends it through the cable to the PC, and asks
; again; an empty name goes back to DOS.
;
; While a file goes, the screen shows its name and size, the bytes sent and
; a bar; the count and the bar are written straight into the screen's
; memory (progress.s) at the three rows kept for them:
;
;     File: D1:DATA.BIN
;     Size: 5000 bytes
;     Sent: 1024
;     [######..........................]
;     ESC or BREAK stops                   <- the notice line

        .include "common.inc"
        .include "lptsend.inc"
        .export start

ROW             = 40            ; bytes of screen memory a row
COUNT_COLUMN    = 8             ; after the left margin and "Sent: "
BAR_COLUMN      = 3             ; after the margin and "["
NOTICE_COLUMN   = 2

        .code
start:  print_text {ATEOL, "LPTSEND: a file to the PC by the cable", ATEOL}
ask:    lda #<prompt
        ldx #>prompt
        jsr ask_file_name
        bcs to_dos
        jsr measure_source
        bcc measured
        jsr report_file_error
        jmp ask
to_dos: jmp (DOSVEC)

measured:
        jsr draw_transfer_screen
        jsr send_source
        cmp #SENT
        beq sent_all
        cmp #STOPPED
        beq stopped
        tya                     ; READ_FAILED, the status in Y
        pha
        print_text "Read error "
        pla
        jsr print_byte
        print_text " after "
        jsr print_sent
        print_text {" bytes.", ATEOL}
        jmp left_waiting
stopped:
        print_text "Stopped after "
        jsr print_sent
        print_text " of "
        jsr print_size
        print_text {" bytes.", ATEOL}
left_waiting:
        print_text {"The PC is left waiting: end lptrecv", ATEOL, "there with ESC.", ATEOL}
        jmp ask
sent_all:
        print_text "Sent "
        jsr print_sent
        print_text {" bytes.", ATEOL}
        jmp ask

; The name, the size and the rows of the count, the bar and the notice;
; the cells of these are found from the cursor's row once everything is
; printed, whatever scrolling the printing took.
.proc draw_transfer_screen
        print_text "File: "
        jsr print_file_name
        print_text {ATEOL, "Size: "}
        jsr print_size
        print_text {" bytes", ATEOL, "Sent:", ATEOL}
        print_text {"[                                ]", ATEOL, ATEOL}
        lda #3
        ldy #COUNT_COLUMN
        jsr cell_address
        sta count_cells
        stx count_cells+1
        lda #2
        ldy #BAR_COLUMN
        jsr cell_address
        sta bar_cells
        stx bar_cells+1
        lda #1
        ldy #NOTICE_COLUMN
        jsr cell_address
        sta notice_cells
        stx notice_cells+1
        rts
.endproc

; The screen memory of column Y of the row A rows above the cursor's, in A/X.
.proc cell_address
        sta rows_up
        sty column
        sec
        lda ROWCRS
        sbc rows_up
        sta address             ; row * 40 = row * 8 + row * 32
        lda #0
        sta address+1
        asl address
        asl address
        asl address             ; row * 8 (under 256)
        lda address
        sta eight_rows
        asl address
        rol address+1
        asl address
        rol address+1           ; row * 32
        clc
        lda address
        adc eight_rows
        sta address
        bcc add_screen
        inc address+1
add_screen:
        clc
        lda address
        adc column
        sta address
        bcc add_start
        inc address+1
add_start:
        clc
        lda address
        adc SAVMSC
        pha
        lda address+1
        adc SAVMSC+1
        tax
        pla
        rts
.endproc

.proc print_sent
        lda sent
        sta number
        lda sent+1
        sta number+1
        lda sent+2
        sta number+2
        lda #0
        sta number+3
        jmp print_decimal
.endproc

.proc print_size
        lda file_size
        sta number
        lda file_size+1
        sta number+1
        lda file_size+2
        sta number+2
        lda #0
        sta number+3
        jmp print_decimal
.endproc

.proc print_byte
        sta number
        lda #0
        sta number+1
        sta number+2
        sta number+3
        jmp print_decimal
.endproc

        .rodata
prompt: .byte ATEOL, "File to send (empty: DOS)? ", 0

        .bss
rows_up: .res 1
column: .res 1
address: .res 2
eight_rows: .res 1
