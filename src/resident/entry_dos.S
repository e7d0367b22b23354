# The interrupt entries of the resident tools.
#
# The timer (int 8) and DOS's idle interrupt (int 28h) can strike while any
# program runs, on its stack and with its segment registers. Each entry saves
# every register, 32-bit halves included, switches to a stack of its own in
# the tool's segment (the compiled code assumes SS = DS = ES = CS) and calls
# C++ with a 32-bit call. The idle entry can be interrupted by the timer, so
# the two have separate stacks; an entry struck again while its stack is in
# use (a tick held back until the previous one was ended at the interrupt
# controller) hands the interrupt straight on instead.
#
# The critical-error and break handlers are installed only around a dump:
# a failing disk makes the dump's DOS call fail, and a break never ends the
# interrupted program in the tool's name.

        .code16

        .section .text.resident_entry, "ax", @progbits

# Calls \handler on the stack ending at \stack with every register saved,
# DS = ES = SS = CS, and \busy set while it runs.
        .macro  call_on_own_stack busy, saved_ss, saved_esp, stack, handler
        movb    $1, %cs:\busy
        pushal
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movw    %ss, %cs:\saved_ss
        movl    %esp, %cs:\saved_esp
        movw    %cs, %ax
        movw    %ax, %ss
        movl    $\stack, %esp
        movw    %ax, %ds
        movw    %ax, %es
        cld
        calll   \handler
        movw    %cs:\saved_ss, %ss
        movl    %cs:\saved_esp, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popal
        movb    $0, %cs:\busy
        .endm

# The timer's handler passes the tick on itself.
        .globl  resident_timer_entry
resident_timer_entry:
        cmpb    $0, %cs:timer_busy
        jne     .Ltimer_chain
        call_on_own_stack timer_busy, timer_saved_ss, timer_saved_esp, timer_stack_top, resident_timer_tick
        iret
.Ltimer_chain:
        ljmp    *%cs:resident_previous_timer

# The idle interrupt is handed on after the handler.
        .globl  resident_idle_entry
resident_idle_entry:
        cmpb    $0, %cs:idle_busy
        jne     .Lidle_chain
        call_on_own_stack idle_busy, idle_saved_ss, idle_saved_esp, idle_stack_top, resident_dos_idle
.Lidle_chain:
        ljmp    *%cs:resident_previous_idle

# Int 24h: answer every critical error with "fail" (AL = 3), so the DOS
# call that met it returns an error to the dump.
        .globl  resident_critical_error_entry
resident_critical_error_entry:
        movb    $3, %al
        iret

# Int 23h: a break during a dump is ignored.
        .globl  resident_break_entry
resident_break_entry:
        iret

        .section .bss.resident_entry, "aw", @nobits
        .balign 4
        # The handlers that were installed before: offset, then segment.
        .globl  resident_previous_timer
resident_previous_timer:
        .skip   4
        .globl  resident_previous_idle
resident_previous_idle:
        .skip   4
timer_saved_esp:
        .skip   4
idle_saved_esp:
        .skip   4
timer_saved_ss:
        .skip   2
idle_saved_ss:
        .skip   2
timer_busy:
        .skip   1
idle_busy:
        .skip   1

        .balign 4
        .skip   2048
timer_stack_top:
        .skip   2048
idle_stack_top:

        .section .note.GNU-stack, "", @progbits
