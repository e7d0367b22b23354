# The entry of every DOS program of the suite.
#
# DOS enters a .COM with CS = DS = ES = SS = the PSP's segment, and our .EXE
# header asks for the same. The start code keeps exactly 64 KB (a .COM is
# given all free memory, which blocks taken later need), puts the stack at
# the top of the segment, zeroes .bss and hands over to C++. A .COM given
# less than 64 KB ends at once with the failure line for memory.
#
# The compiled code is 16-bit code with 32-bit operands: it addresses the
# stack through ESP and returns with a 32-bit ret, so the top half of ESP is
# cleared and C++ is entered with calll.

        .code16
        .section .text.start, "ax", @progbits
        .globl  _start
_start:
        cld
        movw    %cs, %ax
        movw    %ax, %ds
        # The size of the program's memory block, from its control block in
        # the paragraph below the PSP. A .COM may be given less than 64 KB:
        # the top of the segment is then not the program's, not even for the
        # stack of a DOS call.
        decw    %ax
        movw    %ax, %es
        movw    %es:3, %bx
        movw    %cs, %ax
        movw    %ax, %es
        cmpw    $0x1000, %bx
        jb      .Lsmall_block

        # Keep 64 KB (0x1000 paragraphs) from the PSP on.
        movb    $0x4A, %ah
        movw    $0x1000, %bx
        int     $0x21
        jc      .Lno_memory

        cli
        movw    %cs, %ax
        movw    %ax, %ss
        movl    $__stack_top, %esp
        sti

        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb

        xorl    %ebp, %ebp
        calll   suite_dos_start
        # suite_dos_start never returns.

.Lsmall_block:
        # Too small: the failure line, on a stack at the top of the block.
        cli
        movw    %cs, %ax
        movw    %ax, %ss
        shlw    $4, %bx
        subw    $2, %bx
        movzwl  %bx, %esp
        sti
.Lno_memory:
        movb    $0x09, %ah
        movw    $.Lno_memory_line, %dx
        int     $0x21
        movw    $0x4CCB, %ax            # exit code 203: not enough memory
        int     $0x21

        .section .rodata.start, "a", @progbits
.Lno_memory_line:
        .ascii  "Runtime error 203 at 0009:0000.\r\n$"

# The break interrupt (int 23h), which DOS calls for Ctrl-C and Ctrl-Break
# inside one of its calls, on the program's stack with the registers of that
# call: DS may be another segment then (a far copy). The handler either ends
# the program or notes the break and returns, and DOS goes on with its call.
        .section .text.break_entry, "ax", @progbits
        .globl  suite_dos_break_entry
suite_dos_break_entry:
        pushal
        pushw   %ds
        pushw   %es
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cld
        calll   suite_dos_on_break
        popw    %es
        popw    %ds
        popal
        iret

        .section .note.GNU-stack, "", @progbits
