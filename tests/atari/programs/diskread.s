; DISKREAD: reads the disk in D1: through the OS's own serial I/O (SIOV),
; with no DOS, and writes what it read to H:DISK.OUT:
;
;     the first 128 bytes of the VTOC, sector 360
;     the second VTOC, sector 1024, when the first  128 bytes
;     counts more than 707 sectors (DOS 2.5)
;     the first 128 bytes of the first directory sector, 361
;     then for every entry of that sector that is a file (not deleted, and
;     in use: bit 6, or DOS 2.5's 0x03 of a file with sectors above 719):
;       the entry                                    16 bytes
;       the data bytes of its sectors, in the order of the chain: each
;       sector's last byte says how many of its first 125 (253 in a sector
;       of 256 bytes) are the file's, and bits 1-0 of the byte after the
;       data with the next byte name the next sector (0 ends)
;
; The drive's status says the sectors' size: a double-density disk (bit 5
; of its first byte) has sectors of 256 bytes from sector 4 on. The OS's
; DSKINV asks for 128 bytes a sector whatever the disk has, so the sectors
; are read through SIOV with their size. So the test sees the disk as the
; ATARI's OS reads it, sector by sector through SIO. It then shows "DISK
; READ", or "DISK ERROR" and the status when a sector could not be read
; (H:DISK.OUT then ends there), and waits.

        .include "common.inc"
        .export start

SECTOR_SIZE     = 128           ; what is written of the VTOC and the directory
LARGEST_SECTOR  = 256
LINK_SIZE       = 3             ; after the data: file number (bits 7-2) and next
                                ; sector (bits 1-0), its low byte, the count
STATUS_DOUBLE   = $20           ; in the drive's first status byte
ENTRY_SIZE      = 16
ENTRY_IN_USE    = $40
ENTRY_HIGH_FILE = $03
FIRST_SECTOR    = 3             ; offset of an entry's first sector
MOST_SECTORS    = 1040          ; a chain longer than the disk is cut here

        .zeropage
entry:  .res 1                  ; offset of the entry in the directory sector
buffer: .res 2                  ; the bytes read_sector and write_buffer work on

        .bss
vtoc:   .res LARGEST_SECTOR
directory: .res LARGEST_SECTOR
sector_buffer: .res LARGEST_SECTOR
status: .res 4                  ; the drive's status
sector_high: .res 1             ; the high byte of the sectors' size: 0 or 1
data_size: .res 1               ; data bytes of a sector of a file: 125 or 253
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
        jsr read_density
        bcc read_vtoc
        jmp failed
read_vtoc:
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
        ldy data_size
        lda sector_buffer+2,y   ; the count
        cmp data_size
        bcc counted
        beq counted
        lda data_size           ; never more than the sector holds
counted:
        jsr write_buffer
        ldy data_size
        lda sector_buffer,y
        and #$03
        sta sector+1
        lda sector_buffer+1,y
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

; Asks the drive for its status and notes the sectors' size; C set, with
; the status in Y, when SIO reports an error.
.proc read_density
        use_buffer status
        lda #0
        sta DAUX1
        sta DAUX2
        lda #4
        ldx #0
        ldy #'S'
        jsr call_sio
        bcs done
        lda #0
        sta sector_high
        lda #128 - LINK_SIZE
        sta data_size
        lda status
        and #STATUS_DOUBLE
        beq single
        inc sector_high
        lda #256 - LINK_SIZE
        sta data_size
single: clc
done:   rts
.endproc

; Reads sector A (low), X (high) of D1: into `buffer`; C set, with the
; status in Y, when SIO reports an error.
.proc read_sector
        sta DAUX1
        stx DAUX2
        lda #<SECTOR_SIZE       ; 128 or 256 bytes
        ldx sector_high
        beq short
        lda #0
short:  ldy #'R'
        jmp call_sio
.endproc

; Command Y of the disk drive, A (low) and X (high) bytes from the drive
; into `buffer` (DAUX1-2 set by the caller); C set, with the status in Y,
; when SIO reports an error.
.proc call_sio
        sta DBYTLO
        stx DBYTHI
        sty DCOMND
        lda buffer
        sta DBUFLO
        lda buffer+1
        sta DBUFHI
        lda #$31                ; the disk drive's bus identifier
        sta DDEVIC
        lda #1
        sta DUNIT
        lda #$40                ; bytes come from the drive
        sta DSTATS
        lda #7                  ; seconds before SIO gives up
        sta DTIMLO
        jsr SIOV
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
