; The start of a program in sim65: sim65's header, the stacks, the command
; line, and the exit with the code that `main` returns.

        .include "sim65.inc"
        .import __MAIN_START__, __SOFT_STACK_TOP__
        .exportzp soft_stack

SIM65_HEADER_VERSION = 2
SIM65_CPU_6502 = 0
SIM65_ARGUMENTS = $FFF8          ; sim65's call that hands over the command line

        .zeropage
; The soft stack: sim65's calls take their arguments from it, as cc65's C
; functions do.
soft_stack: .res 2

        .segment "EXEHDR"
        .byte "sim65", SIM65_HEADER_VERSION, SIM65_CPU_6502, soft_stack
        .addr __MAIN_START__, startup

        .bss
argument_count: .res 1
arguments: .res 2

        .code
startup:
        ldx #$FF
        txs
        cld
        lda #<__SOFT_STACK_TOP__
        sta soft_stack
        lda #>__SOFT_STACK_TOP__
        sta soft_stack+1
        ; The words go below the soft stack's top, their addresses to
        ; `arguments`; the count comes back in A.
        lda #<arguments
        ldx #>arguments
        jsr SIM65_ARGUMENTS
        sta argument_count
        jsr main
        jmp host_exit
