; The memory the OS leaves to programs.

        .include "common.inc"

        .code

; A/X: the first byte above the memory the OS leaves to programs (MEMTOP
; is its last byte).
.proc top_of_free_memory
        lda MEMTOP
        clc
        adc #1
        pha
        lda MEMTOP+1
        adc #0
        tax
        pla
        rts
.endproc
