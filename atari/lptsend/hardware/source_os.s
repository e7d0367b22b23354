; The file on the ATARI: the name asked for (file_name), read through CIO
; into the free memory above the program.

        .include "common.inc"
        .include "lptsend.inc"
        .import program_end

        .bss
source_buffer: .res 2
source_size: .res 2
source_count: .res 2

        .code

; The buffer: from the first page boundary after the program to MEMTOP.
.proc source_open
        lda #0
        sta source_buffer
        ldx #>program_end
        lda #<program_end
        beq aligned
        inx
aligned:
        stx source_buffer+1
        sec
        lda MEMTOP
        sbc source_buffer
        sta source_size
        lda MEMTOP+1
        sbc source_buffer+1
        sta source_size+1
        jmp open_for_reading
.endproc

; The end of the file is no failure: it is a read of fewer bytes.
.proc source_read
        lda source_size
        sta count
        lda source_size+1
        sta count+1
        lda source_buffer
        ldx source_buffer+1
        jsr read_bytes
        lda count
        sta source_count
        lda count+1
        sta source_count+1
        cpy #STATUS_EOF
        beq read
        cpy #$80
        rts
read:   clc
        rts
.endproc

.proc source_close
        jmp close_file
.endproc
