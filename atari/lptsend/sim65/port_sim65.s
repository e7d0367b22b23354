; The cable and the keys of the sender as bytes to and from the host (the
; table is in port.inc).

        .include "lptsend.inc"
        .include "port.inc"
        .include "sim65.inc"
        .export send_to_bridge

        .bss
message: .res 1
answer: .res 1
kept:   .res 3                  ; A, X and Y across a call of the host

        .code

.proc take_port
        lda #NO_LINES
        jsr bridge_put_lines
        lda #BRIDGE_OUTPUTS
        jmp send_to_bridge
.endproc

.proc release_port
        lda #BRIDGE_INPUTS
        jmp send_to_bridge
.endproc

.proc bridge_put_lines
        sta kept
        stx kept+1
        sty kept+2
        jsr send_to_bridge
        ldx kept+1
        ldy kept+2
        lda kept
        rts
.endproc

.proc bridge_read_d4
        stx kept+1
        sty kept+2
        lda #BRIDGE_READ_TRIG0
        jsr ask_bridge
        ldx kept+1
        ldy kept+2
        lda answer
        rts
.endproc

.proc stop_requested
        lda #BRIDGE_READ_KEYS
        jsr ask_bridge
        lda answer
        cmp #1                  ; C set for 1
        rts
.endproc

; The byte in A to the host.
.proc send_to_bridge
        sta message
        lda #<message
        sta host_buffer
        lda #>message
        sta host_buffer+1
        lda #HOST_STANDARD_OUTPUT
        jsr set_descriptor
        lda #1
        ldx #0
        jmp host_write
.endproc

; The byte in A to the host, and its answer in `answer`.
.proc ask_bridge
        jsr send_to_bridge
        lda #<answer
        sta host_buffer
        lda #>answer
        sta host_buffer+1
        lda #HOST_STANDARD_INPUT
        jsr set_descriptor
        lda #1
        ldx #0
        jmp host_read
.endproc

.proc set_descriptor
        sta host_descriptor
        lda #0
        sta host_descriptor+1
        rts
.endproc
