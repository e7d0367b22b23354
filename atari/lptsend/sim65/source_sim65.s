; The file in sim65: the one the command line names, read through the host
; into a buffer of 1 KB, smaller than the files of the tests, so that they
; take the way of a file larger than the ATARI's free memory too.

        .include "lptsend.inc"
        .include "sim65.inc"

BUFFER_SIZE     = 1024
NAME_WORD       = 2             ; argv[1]: the file's name
STATUS_NOT_OPENED = 170         ; the ATARI's "file not found"
STATUS_NOT_READ = 163           ; and one of its read errors

        .zeropage
name:   .res 2

        .data
source_buffer: .addr buffer
source_size: .word BUFFER_SIZE

        .bss
source_count: .res 2
descriptor: .res 2
buffer: .res BUFFER_SIZE

        .code

.proc source_open
        lda arguments
        sta name
        lda arguments+1
        sta name+1
        ldy #NAME_WORD + 1
        lda (name),y
        tax
        dey
        lda (name),y
        jsr host_open
        cpx #HOST_FAILED
        beq failed
        sta descriptor
        stx descriptor+1
        clc
        rts
failed: ldy #STATUS_NOT_OPENED
        sec
        rts
.endproc

.proc source_read
        jsr use_descriptor
        lda source_buffer
        sta host_buffer
        lda source_buffer+1
        sta host_buffer+1
        lda source_size
        ldx source_size+1
        jsr host_read
        cpx #HOST_FAILED
        beq failed
        sta source_count
        stx source_count+1
        clc
        rts
failed: ldy #STATUS_NOT_READ
        sec
        rts
.endproc

.proc source_close
        jsr use_descriptor
        jmp host_close
.endproc

.proc use_descriptor
        lda descriptor
        sta host_descriptor
        lda descriptor+1
        sta host_descriptor+1
        rts
.endproc
