# POLLSNAP's two pieces of real-mode machinery: the int 21h hook that sees
# the child's first keyboard poll, and the call that runs the child.
#
# The hook runs on the child's stack with the child's segments. For the one
# poll it acts on, it saves every register, moves to a stack of its own in
# this program's segment (the compiled code assumes SS = DS = CS), calls
# pollsnap_at_first_poll with calll, and then goes back and hands the call
# on to DOS untouched. Every other call goes straight on to DOS.

        .code16

        .section .text.pollsnap, "ax", @progbits

# The new int 21h vector points here.
        .globl  pollsnap_hook
pollsnap_hook:
        cmpb    $0x06, %ah              # direct console I/O ...
        jne     .Lchain
        cmpb    $0xFF, %dl              # ... asked for input
        jne     .Lchain
        cmpb    $0, %cs:pollsnap_armed
        je      .Lchain
        movb    $0, %cs:pollsnap_armed

        pushal
        pushw   %ds
        pushw   %es
        movw    %ss, %cs:.Lchild_ss
        movl    %esp, %cs:.Lchild_esp
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        cli
        movw    %ax, %ss
        movl    $pollsnap_stack_top, %esp
        sti
        cld
        xorl    %ebp, %ebp
        calll   pollsnap_at_first_poll
        cli
        movw    %cs:.Lchild_ss, %ss
        movl    %cs:.Lchild_esp, %esp
        sti
        popw    %es
        popw    %ds
        popal

.Lchain:
        # jmp far word [cs:pollsnap_old_vector], spelt out: the assembler's
        # 16-bit mode would otherwise take a far pointer of 32-bit offset.
        .byte   0x2E, 0xFF, 0x2E
        .word   pollsnap_old_vector

# std::uint16_t pollsnap_execute(const char* program, void* parameters)
# (regparm: EAX = the program's name, EDX = the parameter block)
# Runs the program (int 21h function 4B00h); returns its exit code as DOS
# function 4Dh gives it, or 0xFFFF when DOS could not start it.
        .globl  pollsnap_execute
pollsnap_execute:
        pushal
        pushw   %ds
        pushw   %es
        movw    %ss, %cs:.Lparent_ss
        movl    %esp, %cs:.Lparent_esp
        movl    %edx, %ebx
        movl    %eax, %edx
        movw    $0x4B00, %ax
        int     $0x21
        # Older DOS versions keep nothing but CS:IP through a child's run.
        cli
        movw    %cs:.Lparent_ss, %ss
        movl    %cs:.Lparent_esp, %esp
        sti
        popw    %es
        popw    %ds
        jc      .Lnot_started
        movb    $0x4D, %ah
        int     $0x21
        movzbl  %al, %eax
        jmp     .Ldone
.Lnot_started:
        movl    $0xFFFF, %eax
.Ldone:
        movl    %eax, %cs:.Lresult
        popal
        movl    %cs:.Lresult, %eax
        retl

        .section .data.pollsnap, "aw", @progbits
        .globl  pollsnap_armed
pollsnap_armed:
        .byte   0
        .globl  pollsnap_old_vector
        .balign 2
pollsnap_old_vector:
        .word   0, 0
.Lchild_ss:
        .word   0
.Lchild_esp:
        .long   0
.Lparent_ss:
        .word   0
.Lparent_esp:
        .long   0
.Lresult:
        .long   0

        .section .bss.pollsnap, "aw", @nobits
        .balign 4
        .space  2048
pollsnap_stack_top:

        .section .note.GNU-stack, "", @progbits
