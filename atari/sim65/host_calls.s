; sim65's calls to the host. Each is a JSR to its address in the last page,
; where sim65 does the host's work and returns; the arguments are those of
; the C functions of the same names, the last in A/X, the others on the soft
; stack.

        .include "sim65.inc"
        .importzp soft_stack

HOST_OPEN  = $FFF4
HOST_CLOSE = $FFF5
HOST_READ  = $FFF6
HOST_WRITE = $FFF7
HOST_EXIT  = $FFF9

O_RDONLY = $01                  ; cc65's open() flag
OPEN_ARGUMENT_BYTES = 4         ; open() is variadic: Y says how many bytes it took

        .zeropage
host_descriptor: .res 2
host_buffer: .res 2

        .bss
count:  .res 2

        .code

; open(name, O_RDONLY) for the name at A/X.
.proc host_open
        pha
        txa
        pha
        jsr make_room_for_two_words
        ldy #3                  ; the name, pushed first, above the flags
        pla
        sta (soft_stack),y
        dey
        pla
        sta (soft_stack),y
        dey
        lda #0
        sta (soft_stack),y
        dey
        lda #O_RDONLY
        sta (soft_stack),y
        ldy #OPEN_ARGUMENT_BYTES
        jmp HOST_OPEN
.endproc

.proc host_read
        jsr push_descriptor_and_buffer
        jmp HOST_READ
.endproc

.proc host_write
        jsr push_descriptor_and_buffer
        jmp HOST_WRITE
.endproc

.proc host_close
        lda host_descriptor
        ldx host_descriptor+1
        jmp HOST_CLOSE
.endproc

.proc host_exit
        ldx #0
        jmp HOST_EXIT
.endproc

; The descriptor and the buffer on the soft stack, the count in A/X kept.
.proc push_descriptor_and_buffer
        sta count
        stx count+1
        jsr make_room_for_two_words
        ldy #3                  ; the descriptor, the first argument, above
        lda host_descriptor+1
        sta (soft_stack),y
        dey
        lda host_descriptor
        sta (soft_stack),y
        dey
        lda host_buffer+1
        sta (soft_stack),y
        dey
        lda host_buffer
        sta (soft_stack),y
        lda count
        ldx count+1
        rts
.endproc

.proc make_room_for_two_words
        lda soft_stack
        sec
        sbc #4
        sta soft_stack
        bcs done
        dec soft_stack+1
done:   rts
.endproc
