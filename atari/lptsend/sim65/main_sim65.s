; LPTSEND in sim65: sends the file named on the command line,
;
;     sim65 LPTSEND.SIM FILE
;
; through the bridge of port.inc, and ends with the exit code
;
;     0  sent          1  stopped by the keys
;     2  the file could not be opened or read
;     3  no file named
;
; The screen is three rows of memory of its own; its cells go to the host
; at the end, whatever the end.

        .include "lptsend.inc"
        .include "port.inc"
        .include "sim65.inc"
        .import send_to_bridge

EXIT_NOT_READ   = 2
EXIT_NO_NAME    = 3
ROW             = 40

        .bss
screen: .res 3 * ROW
outcome: .res 1

        .code

.proc main
        lda #EXIT_NO_NAME
        sta outcome
        lda argument_count
        cmp #2
        bcc report
        lda #EXIT_NOT_READ
        sta outcome
        jsr measure_source
        bcs report
        lda #<screen
        ldx #>screen
        sta count_cells
        stx count_cells+1
        lda #<(screen + ROW)
        ldx #>(screen + ROW)
        sta bar_cells
        stx bar_cells+1
        lda #<(screen + 2 * ROW)
        ldx #>(screen + 2 * ROW)
        sta notice_cells
        stx notice_cells+1
        jsr send_source
        sta outcome             ; SENT, STOPPED and READ_FAILED are the exit codes
report: lda #BRIDGE_END
        jsr send_to_bridge
        lda #<screen
        ldx #>screen
        ldy #8
        jsr send_cells
        lda #<(screen + ROW)
        ldx #>(screen + ROW)
        ldy #BAR_CELLS
        jsr send_cells
        lda #<(screen + 2 * ROW)
        ldx #>(screen + 2 * ROW)
        ldy #NOTICE_CELLS
        jsr send_cells
        lda outcome
        rts
.endproc

; Y cells from A/X on to the host.
.proc send_cells
        sta host_buffer
        stx host_buffer+1
        lda #HOST_STANDARD_OUTPUT
        sta host_descriptor
        lda #0
        sta host_descriptor+1
        tya
        ldx #0
        jmp host_write
.endproc
