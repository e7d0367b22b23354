; The suite's boot loader, which `atrdisk create --boot` and `atrdisk boot`
; write into the boot sectors and the sectors after them (the OS's boot
; loads them all, as the boot record's count says). With no DOS, it reads
; the disk's DOS 2 directory through the OS's SIO and shows a menu of its
; files; a key shows a GFX picture (GFXSHOW's display, its moving window
; for a larger one), plays an SMP or DIG sound (SMPPLAY's player), shows an
; ATARI text a screen at a time, or loads and runs a binary-load program as
; DOS does, and comes back to the menu.

        .include "gfxshow.inc"
        .include "loader.inc"

PAGE_FILES      = 20            ; files on a page of the menu, keys A to T

        .import __BOOT_SECTORS__

        .segment "BOOT"

        boot_record <__BOOT_SECTORS__, init, booted

; Every sector is in place: the boot went well.
booted: clc
        rts

; DOSVEC leads to the menu, over the loader's memory, as DOS leads to DUP.
.proc init
        lda #<menu
        sta DOSVEC
        lda #>menu
        sta DOSVEC+1
        lda #<program_end
        sta MEMLO
        lda #>program_end
        sta MEMLO+1
        rts
.endproc

        .segment "SCRATCH"
files:          .res ENTRIES    ; the entries that are files, in order
file_count:     .res 1
page_first:     .res 1          ; the first file of the page shown
key_index:      .res 1

        .bss
chosen:         .res 1          ; the entry chosen

        .code

.proc menu
        ldx #$FF                ; whatever led here: a program's JMP (DOSVEC)
        txs
        jsr open_editor
        jsr read_directory
        bcc read
        sty status
        print_text {ATCLR, "The directory cannot be read: "}
        ldy status
        jsr print_status
        jsr wait_for_key
        jmp menu
read:   jsr find_files
        lda #0
        sta page_first
page:   jsr show_page
choose: jsr wait_for_key_code
        cmp #KEYCODE_SPACE_BAR
        bne letter
        clc
        lda page_first
        adc #PAGE_FILES
        cmp file_count
        bcc :+
        lda #0
:       sta page_first
        jmp page
letter: ldx #PAGE_FILES - 1
find:   cmp letter_keys,x
        beq found
        dex
        bpl find
        bmi choose
found:  txa
        clc
        adc page_first
        cmp file_count
        bcs choose
        tax
        lda files,x
        sta chosen
        jsr open_chosen
        jmp page
.endproc

; The numbers of the directory's entries that are files into `files`, up to
; the first entry never used.
.proc find_files
        lda #0
        sta file_count
        tay                     ; the entry's number
each:   tya
        pha
        jsr copy_entry
        pla
        tay
        lda entry_copy+ENTRY_FLAGS
        beq done
        bmi next                ; deleted
        and #FLAG_IN_USE
        bne file
        lda entry_copy+ENTRY_FLAGS
        and #FLAGS_HIGH_FILE
        cmp #FLAGS_HIGH_FILE
        bne next
file:   tya
        ldx file_count
        sta files,x
        inc file_count
next:   iny
        cpy #ENTRIES
        bne each
done:   rts
.endproc

; The page of the menu from page_first: a line a file, its key, name, kind
; and sectors.
.proc show_page
        print_text {ATCLR, "ATARI PC suite: the disk's files", ATEOL, ATEOL}
        lda file_count
        bne some
        print_text {"No files on this disk.", ATEOL}
        rts
some:   lda #0
        sta key_index
line:   clc
        lda page_first
        adc key_index
        cmp file_count
        bcs keys
        tax
        lda files,x
        jsr show_entry
        inc key_index
        lda key_index
        cmp #PAGE_FILES
        bne line
keys:   print_text {ATEOL, "A key shows its file"}
        lda file_count
        cmp #PAGE_FILES + 1
        bcc end
        print_text {"; SPACE: more"}
end:    rts                     ; no ATEOL: the last row, not scrolled away
.endproc

; One line of the menu: entry A, with the letter of key_index.
.proc show_entry
        pha
        ldx key_index
        lda letter_texts,x
        sta entry_line
        lda #' '
        sta entry_line+1
        pla
        jsr entry_offset
        ldy #0
name:   lda entry_copy+ENTRY_NAME,x
        sta entry_line+2,y
        inx
        iny
        cpy #8
        bne name
        lda #' '
        sta entry_line+2,y
ext:    lda entry_copy+ENTRY_NAME,x
        sta entry_line+3,y
        inx
        iny
        cpy #11
        bne ext
        lda #0
        sta entry_line+3,y
        lda #<entry_line
        ldx #>entry_line
        jsr print
        jsr kind_of_entry_at
        asl a
        tax
        lda kind_names,x
        pha
        lda kind_names+1,x
        tax
        pla
        jsr print
        ldx offset
        lda entry_copy+ENTRY_SECTORS,x
        sta number
        lda entry_copy+ENTRY_SECTORS+1,x
        sta number+1
        lda #0
        sta number+2
        sta number+3
        jsr print_decimal
        print_text {ATEOL}
        rts
.endproc

; Entry A into entry_copy, X its offset there (0), kept in `offset` too.
.proc entry_offset
        jsr copy_entry
        stx offset
        rts
.endproc

; The kind of the entry at `offset`, from its extension: KIND_*.
.proc kind_of_entry_at
        ldy #0
each:   ldx offset
        lda entry_copy+ENTRY_NAME+8,x
        cmp kind_extensions,y
        bne next
        lda entry_copy+ENTRY_NAME+9,x
        cmp kind_extensions+1,y
        bne next
        lda entry_copy+ENTRY_NAME+10,x
        cmp kind_extensions+2,y
        bne next
        lda kind_extensions+3,y
        rts
next:   iny
        iny
        iny
        iny
        cpy #KIND_EXTENSIONS_SIZE
        bne each
        lda #KIND_OTHER
        rts
.endproc

; Opens the file of entry `chosen` the way its kind asks.
.proc open_chosen
        lda chosen
        jsr entry_offset
        jsr kind_of_entry_at
        cmp #KIND_PICTURE
        bne not_picture
        jmp show_gfx
not_picture:
        cmp #KIND_SOUND
        bne not_sound
        jmp play_sound
not_sound:
        cmp #KIND_PROGRAM
        bne not_program
        jmp run_program
not_program:
        cmp #KIND_TEXT
        bne not_text
        jmp read_text
not_text:
        print_text {ATCLR, "Not shown: "}
        jmp name_and_wait
.endproc

; The editor opened anew on IOCB 0: the text screen, whatever a program
; left on it.
.proc open_editor
        ldx #EDITOR_IOCB
        lda #CLOSE
        sta ICCOM,x
        jsr CIOV
        ldx #EDITOR_IOCB
        lda #OPEN
        sta ICCOM,x
        lda #<editor_name
        sta ICBAL,x
        lda #>editor_name
        sta ICBAH,x
        lda #OPNIN | OPNOT
        sta ICAX1,x
        lda #0
        sta ICAX2,x
        jmp CIOV
.endproc

; The chosen file's name, and a key back to the menu.
.proc name_and_wait
        jsr print_chosen_name
        print_text {ATEOL, ATEOL, "A key: back to the menu", ATEOL}
        jmp wait_for_key
.endproc

; The chosen file's name, NAME.EXT, into file_name (ended by ATEOL, as
; SMPPLAY's format_of_name reads it) and onto the screen.
.proc print_chosen_name
        lda chosen
        jsr entry_offset
        ldy #0
name:   lda entry_copy+ENTRY_NAME,x
        jsr keep
        inx
        txa
        sec
        sbc offset
        cmp #8
        bne name
        lda entry_copy+ENTRY_NAME,x
        cmp #' '
        beq end                 ; no extension
        lda #'.'
        jsr keep
ext:    lda entry_copy+ENTRY_NAME,x
        jsr keep
        inx
        txa
        sec
        sbc offset
        cmp #11
        bne ext
end:    lda #ATEOL
        sta file_name,y
        lda #<file_name
        ldx #>file_name
        ldy #ATEOL
        jmp print_up_to
keep:   cmp #' '
        beq :+
        sta file_name,y
        iny
:       rts
.endproc

; A GFX picture, as GFXSHOW shows it, until ESC.
.proc show_gfx
        lda chosen
        jsr open_entry
        lda #0
        ldx #HEADER_SIZE - 1
clear:  sta header,x
        dex
        bpl clear
        lda #HEADER_SIZE
        sta count
        lda #0
        sta count+1
        lda #<header
        ldx #>header
        jsr read_bytes
        bcc whole
        cpy #STATUS_EOF
        jne failed
whole:  jsr check_header
        bcs not_gfx
        lda count
        cmp #HEADER_SIZE
        bne too_short
        jsr top_of_free_memory
        jsr place_display_list
        jsr plan_memory
        bcs too_large
        jsr load_rows
        bcs failed

        jsr start_view
        jsr build_display_list
        jsr show_picture
        jsr follow_moves
        jmp show_text

not_gfx:
        print_text {ATCLR, "Not a GFX file: "}
        jmp name_and_wait
too_short:
        print_text {ATCLR, "File too short: "}
        jmp name_and_wait
too_large:
        print_text {ATCLR, "Too large for memory: "}
        jsr print_chosen_name
        print_text {ATEOL}
        jsr print_memory
        print_text {ATEOL, "A key: back to the menu", ATEOL}
        jmp wait_for_key
failed: jmp report_read_fault
.endproc

; A read that went wrong (status in Y): its line, the file's name, a key.
.proc report_read_fault
        cpy #STATUS_CHAIN
        bne not_chain
        print_text {ATCLR, "Broken chain of sectors: "}
        jmp name_and_wait
not_chain:
        cpy #STATUS_EOF
        bne not_short
        print_text {ATCLR, "File too short: "}
        jmp name_and_wait
not_short:
        sty status
        print_text {ATCLR, "Disk error "}
        ldy status
        jsr print_status
        print_text ": "
        jmp name_and_wait
.endproc

; The status in Y as a number.
.proc print_status
        sty number
        lda #0
        sta number+1
        sta number+2
        sta number+3
        jmp print_decimal
.endproc

; Waits for a key and takes it: its code without SHIFT and CONTROL in A.
.proc wait_for_key_code
        lda #KEYCODE_NONE
        sta CH
wait:   lda CH
        cmp #KEYCODE_NONE
        beq wait
        ldx #KEYCODE_NONE
        stx CH
        and #$3F
        rts
.endproc

        .bss
offset:         .res 1
status:         .res 1
entry_line:     .res 16         ; "A NAME     EXT", 0
file_name:      .res 13         ; "NAME.EXT", ATEOL

        .rodata
editor_name:    .byte "E:", ATEOL
KEYCODE_SPACE_BAR       = $21
; The keys A to T, and their letters.
letter_keys:
        .byte $3F, $15, $12, $3A, $2A, $38, $3D, $39, $0D, $01
        .byte $05, $00, $25, $23, $08, $0A, $2F, $28, $3E, $2D
letter_texts:
        .byte "ABCDEFGHIJKLMNOPQRST"

KIND_PICTURE    = 0
KIND_SOUND      = 1
KIND_TEXT       = 2
KIND_PROGRAM    = 3
KIND_OTHER      = 4
; An extension and its kind.
kind_extensions:
        .byte "GFX", KIND_PICTURE
        .byte "GFL", KIND_PICTURE
        .byte "SMP", KIND_SOUND
        .byte "DIG", KIND_SOUND
        .byte "A8T", KIND_TEXT
        .byte "XEX", KIND_PROGRAM
        .byte "COM", KIND_PROGRAM
KIND_EXTENSIONS_SIZE = * - kind_extensions
kind_names:
        .word picture_name, sound_name, text_name, program_name, other_name
picture_name:   .byte "  picture  ", 0
sound_name:     .byte "  sound    ", 0
text_name:      .byte "  text     ", 0
program_name:   .byte "  program  ", 0
other_name:     .byte "  file     ", 0
