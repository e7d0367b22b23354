/* The layout of a DOS program of the suite: code, data and stack share one
 * 64 KB segment that starts with the PSP, so the image begins at 0x100.
 *
 *     0x0000  PSP (built by DOS)
 *     0x0100  .text, .rodata, .init_array, .data    (the file's contents)
 *             .bss                                  (zeroed by the start code)
 *             free
 *     0xFFFE  stack, growing down
 *
 * A .COM is the image alone. An .EXE is the same image behind the 32-byte
 * header below, with CS = SS = the PSP's segment (0xFFF0 paragraphs relative
 * to the load segment), IP = 0x100 and SP = 0xFFFE, and a memory request of
 * exactly the rest of the 64 KB, so the memory above stays free for blocks.
 */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

/* Room kept free for the stack below the top of the segment. */
__stack_reserve = DEFINED(__stack_reserve) ? __stack_reserve : 0x2000;

SECTIONS
{
    /* MZ header fields, all 16-bit, low byte first:
     *
     *     0x00  "MZ"                     0x10  initial SP
     *     0x02  bytes in the last page   0x12  checksum (unused)
     *     0x04  pages of 512 bytes       0x14  initial IP
     *     0x06  relocations (none)       0x16  initial CS, relative
     *     0x08  header paragraphs        0x18  offset of the relocations
     *     0x0A  minimum extra paragraphs 0x1A  overlay number
     *     0x0C  maximum extra paragraphs 0x1C  (padding to 32 bytes)
     *     0x0E  initial SS, relative
     */
    .mz_header 0xE0 : AT(0xE0) {
        SHORT(0x5A4D)
        SHORT(__exe_file_size % 512)
        SHORT((__exe_file_size + 511) / 512)
        SHORT(0)
        SHORT(2)
        SHORT(__exe_extra_paragraphs)
        SHORT(__exe_extra_paragraphs)
        SHORT(0xFFF0)
        SHORT(0xFFFE)
        SHORT(0)
        SHORT(0x100)
        SHORT(0xFFF0)
        SHORT(0x1C)
        SHORT(0)
        LONG(0)
    }

    .text 0x100 : AT(0x100) {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) }
    __image_end = .;

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }

    __exe_file_size = 32 + (__image_end - 0x100);
    __exe_extra_paragraphs = (0x10000 - __image_end + 15) / 16;
    __stack_top = 0xFFFE;

    /DISCARD/ : {
        *(.comment)
        *(.note*)
        *(.eh_frame*)
        *(.fini_array*)
        *(.dtors*)
    }

    ASSERT(__bss_end <= 0x10000 - __stack_reserve,
           "the program does not fit in one 64 KB segment with its stack")
}
