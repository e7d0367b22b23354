; DISKREAD: reads the disk in D1: through the OS's own disk handler (DSKINV),
; with no DOS, and writes what it read to H:DISK.OUT:
;
;     the VTOC, sector 360                          128 bytes
;     the second VTOC, sector 1024, when the first  128 bytes
;     counts more than 707 sectors (DOS 2.5)
;     the first directory sector, 361               128 bytes
;     then for every entry of that sector that is a file (not deleted, and
;     in use: bit 6, or DOS 2.5's 0x03 of a file with sectors above 719):
;       the entry                                    16 bytes
;       the data bytes of its sectors, in the order of the chain: each
;       sector's last byte says how many of its first 125 are the file's,
;       and bits 1-0 of byte 125 with byte 126 name the next sector (0 ends)
;
; So the test sees the disk as the ATARI's OS reads it, sector by sector
; through SIO. It then shows "DISK READ", or "DISK ERROR" and the status
; when a sector could not be read (H:DISK.OUT then ends there), and waits.

        .include "common.inc"
        .export start

SECTOR_SIZE     = 128
DATA_SIZE       = 125           ; data bytes of a sector of a file
LINK_BYTE       = 125           ; file number (bits 7-2), next sector (bits 1-0)
NEXT_LOW_BYTE   = 126
COUNT_BYTE      = 127
ENTRY_SIZE      = 16
ENTRY_IN_USE    = $40
ENTRY_HIGH_FILE = $03
FIRST_SECTOR    = 3             ; offset of an entry's first sector
MOST_SECTORS    = 1040          ; a chain longer than the disk is cut here

        .zeropage
entry:  .res 1                  ; offset of the entry in the directory sector
buffer: .res 2                  ; the bytes read_sector and write_buffer work on

        .bss
vtoc:   .res SECTOR_SIZE
directory: .res SECTOR_SIZE
sector_buffer: .res SECTOR_SIZE
sector: .res 2                  ; the sector to read next
left:   .res 2                  ; sectors the chain may still take

        .rodata
out_name: .byte "H:DISK.OUT", ATEOL

        .code
; Points `buffer` at `address`.
.macro  use_buffer address
        lda #<address
        sta buffer
        lda #>address
        sta buffer+1
.endmacro

start:  jsr open_output
        use_buffer vtoc
        lda #<360
        ldx #>360
        jsr read_sector
        bcs failed
        lda #SECTOR_SIZE
        jsr write_buffer
        lda vtoc+2              ; the total: more than 707 only on DOS 2.5
        cmp #>708
        bcc directory_next
        bne second_vtoc
        lda vtoc+1
        cmp #<708
        bcc directory_next
second_vtoc:
        use_buffer sector_buffer
        lda #<1024
        ldx #>1024
        jsr read_sector
        bcs failed
        lda #SECTOR_SIZE
        jsr write_buffer
directory_next:
        use_buffer directory
        lda #<361
        ldx #>361
        jsr read_sector
        bcs failed
        lda #SECTOR_SIZE
        jsr write_buffer
        lda #0
        sta entry
each_entry:
        ldx entry
        lda directory,x
        bmi next_entry          ; deleted
        and #ENTRY_IN_USE
        bne in_use
        lda directory,x         ; DOS 2.5's mark of a file above sector 719
        and #ENTRY_HIGH_FILE
        cmp #ENTRY_HIGH_FILE
        bne next_entry
in_use: jsr write_entry
        jsr write_chain
        bcs failed
next_entry:
        lda entry
        clc
        adc #ENTRY_SIZE
        sta entry
        cmp #SECTOR_SIZE
        bne each_entry
        jsr close_output
        print_text {"DISK READ", ATEOL}
        jmp idle
failed: tya
        pha
        jsr close_output
        print_text "DISK ERROR "
        pla
        sta number
        lda #0
        sta number+1
        sta number+2
        sta number+3
        jsr print_decimal
        print_text {ATEOL}
idle:   jmp idle

; The 16 bytes of the entry at `entry` of the directory sector.
.proc write_entry
        lda #<directory
        clc
        adc entry
        sta buffer
        lda #>directory
        adc #0
        sta buffer+1
        lda #ENTRY_SIZE
        jmp write_buffer
.endproc

; The data of the chain that starts at the entry's first sector; C set, with
; the status in Y, when a sector could not be read.
.proc write_chain
        ldx entry
        lda directory+FIRST_SECTOR,x
        sta sector
        lda directory+FIRST_SECTOR+1,x
        sta sector+1
        lda #<MOST_SECTORS
        sta left
        lda #>MOST_SECTORS
        sta left+1
        use_buffer sector_buffer
next:   lda sector
        ldx sector+1
        jsr read_sector
        bcs done
        lda sector_buffer+COUNT_BYTE
        cmp #DATA_SIZE + 1
        bcc counted
        lda #DATA_SIZE          ; never more than the sector holds
counted:
        jsr write_buffer
        lda sector_buffer+LINK_BYTE
        and #$03
        sta sector+1
        lda sector_buffer+NEXT_LOW_BYTE
        sta sector
        ora sector+1
        beq ended
        lda left
        bne count_down
        dec left+1
count_down:
        dec left
        lda left
        ora left+1
        bne next
ended:  clc
done:   rts
.endproc

; Reads sector A (low), X (high) of D1: into `buffer`; C set, with the
; status in Y, when SIO reports an error.
.proc read_sector
        sta DAUX1
        stx DAUX2
        lda buffer
        sta DBUFLO
        lda buffer+1
        sta DBUFHI
        lda #$31                ; the disk drive's bus identifier
        sta DDEVIC
        lda #1
        sta DUNIT
        lda #'R'
        sta DCOMND
        jsr DSKINV
        ldy DSTATS
        cpy #$80
        rts
.endproc

; Writes the first A bytes of `buffer` to the output; none for 0 (a length
; of 0 would make CIO write the byte in A).
.proc write_buffer
        ldx buffer
        stx ICBAL+FILE_IOCB
        ldx buffer+1
        stx ICBAH+FILE_IOCB
        cmp #0
        beq done
        sta ICBLL+FILE_IOCB
        lda #0
        sta ICBLH+FILE_IOCB
        lda #PUTCHR
        sta ICCOM+FILE_IOCB
        ldx #FILE_IOCB
        jsr CIOV
done:   rts
.endproc

.proc open_output
        ldx #FILE_IOCB
        lda #<out_name
        sta ICBAL,x
        lda #>out_name
        sta ICBAH,x
        lda #OPNOT
        sta ICAX1,x
        lda #0
        sta ICAX2,x
        lda #OPEN
        sta ICCOM,x
        jmp CIOV
.endproc

.proc close_output
        ldx #FILE_IOCB
        lda #CLOSE
        sta ICCOM,x
        jmp CIOV
.endproc
