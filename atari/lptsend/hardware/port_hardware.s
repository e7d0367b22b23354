; The cable's port on the ATARI (the table is in port.inc), and the keys
; that stop a transfer.

        .include "common.inc"
        .include "lptsend.inc"

PACTL_DIRECTION = $04           ; PACTL bit 2: 0 = PORTA reaches the direction register
CABLE_OUTPUTS   = $0F           ; bits 0-3 out, bits 4-7 in
ALL_INPUTS      = $00
BREAK_PRESSED   = $00           ; BRKKEY after BREAK
BREAK_NOT_PRESSED = $80

        .code

; The output register first, while every bit is still an input, so that the
; lines go from floating high straight to low (phase 0x00) when they become
; outputs. Keys pressed before the transfer are forgotten.
.proc take_port
        lda #NO_LINES
        sta PORTA
        lda #CABLE_OUTPUTS
        jsr set_direction
        lda #KEYCODE_NONE
        sta CH
        lda #BREAK_NOT_PRESSED
        sta BRKKEY
        rts
.endproc

.proc release_port
        lda #ALL_INPUTS
        ; falls through to set_direction
.endproc

; Port A's direction register to A, and PORTA back to the data.
.proc set_direction
        tax
        lda PACTL
        and #<~PACTL_DIRECTION
        sta PACTL
        stx PORTA
        ora #PACTL_DIRECTION
        sta PACTL
        rts
.endproc

; ESC (with or without SHIFT and CONTROL) or BREAK; any other key is taken
; and forgotten, so that it does not turn up at the next prompt.
.proc stop_requested
        lda BRKKEY
        beq break
        lda CH
        cmp #KEYCODE_NONE
        beq none
        ldx #KEYCODE_NONE
        stx CH
        and #KEYCODE_PLAIN
        cmp #KEYCODE_ESC
        beq stop
none:   clc
        rts
break:  lda #BREAK_NOT_PRESSED
        sta BRKKEY
stop:   sec
        rts
.endproc
KEYCODE_PLAIN   = $3F           ; the key without SHIFT and CONTROL
