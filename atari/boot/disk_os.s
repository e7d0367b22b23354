; The disk's files read through the OS's SIO, sector by sector, with no DOS:
; the directory, and a file's bytes along its chain. read_bytes keeps the
; ways of atari/common's CIO files (count, the status in Y, C on an error,
; STATUS_EOF at the end), so GFXSHOW's loading reads a file of the disk as
; it reads one through CIO. A chain that leaves the disk, carries another
; file's number or counts more bytes than a sector holds is STATUS_CHAIN.

        .include "common.inc"
        .include "loader.inc"

SIO_DRIVE       = $31           ; the disk drive's bus identifier
SIO_RECEIVE     = $40           ; DSTATS: data comes to the computer
SIO_TIMEOUT     = 7             ; seconds

        .zeropage
count:          .res 2
entry_pointer:  .res 2
sector_address: .res 2
target:         .res 2          ; where read_bytes puts its bytes

        .segment "SCRATCH"
directory:      .res DIRECTORY_SECTORS * SECTOR_BYTES

        .bss
entry_copy:     .res ENTRY_SIZE
sector_buffer:  .res LARGEST_SECTOR
data_size:      .res 1
file_number:    .res 1
next_sector:    .res 2          ; the chain's next; 0 after the last
left:           .res 1          ; bytes of sector_buffer not yet taken
taken:          .res 1          ; where they start
wanted:         .res 2
got:            .res 2
highest_sector: .res 2          ; the highest sector a link may name

        .code

; Reads sector A/X (low, high) to sector_address: 128 bytes for sectors 1-3
; and on a disk of 128-byte sectors (through DSKINV, the OS's disk handler),
; else data_size + 3 (through SIO itself, since the 400/800's DSKINV reads
; 128 bytes only).
.proc read_sector
        sta DAUX1
        stx DAUX2
        lda sector_address
        sta DBUFLO
        lda sector_address+1
        sta DBUFHI
        lda #1
        sta DUNIT
        lda #SIO_READ
        sta DCOMND
        lda data_size
        cmp #SECTOR_BYTES - 3
        bne by_sio
        ; 128-byte sectors: the OS's disk handler, with its own timeout
        jsr DSKINV
        ldy DSTATS
        cpy #$80
        rts
by_sio: lda #SIO_DRIVE
        sta DDEVIC
        lda #SIO_RECEIVE
        sta DSTATS
        lda #SIO_TIMEOUT
        sta DTIMLO
        ldy #SECTOR_BYTES
        lda #0
        cpx #0
        bne by_density
        ldx DAUX1
        cpx #4
        bcc size
by_density:
        ldy data_size
        iny
        iny
        iny
        bne size
        lda #1                  ; 256
size:   sty DBYTLO
        sta DBYTHI
        jsr SIOV
        ldy DSTATS
        cpy #$80
        rts
.endproc

; The directory's 8 sectors into `directory`; also takes the density from
; the boot record's field of a sector's data bytes.
.proc read_directory
        lda BOOT_LOAD + 17
        sta data_size
        lda #<directory
        sta sector_address
        lda #>directory
        sta sector_address+1
        lda #<DIRECTORY_SECTOR
next:   ldx #>DIRECTORY_SECTOR  ; the same for all 8
        pha
        jsr read_sector
        pla
        bcs done
        pha
        clc
        lda sector_address
        adc #SECTOR_BYTES
        sta sector_address
        bcc :+
        inc sector_address+1
:       pla
        clc
        adc #1
        cmp #<(DIRECTORY_SECTOR + DIRECTORY_SECTORS)
        bne next
        clc
done:   rts
.endproc

; Entry A (0-63) of `directory` into entry_copy; X 0, Y taken.
.proc copy_entry
        sta entry_pointer
        lda #0
        sta entry_pointer+1
        ldy #4                  ; x 16: up to 1008, past a byte
times:  asl entry_pointer
        rol entry_pointer+1
        dey
        bne times
        clc
        lda entry_pointer
        adc #<directory
        sta entry_pointer
        lda entry_pointer+1
        adc #>directory
        sta entry_pointer+1
        ldy #ENTRY_SIZE - 1
copy:   lda (entry_pointer),y
        sta entry_copy,y
        dey
        bpl copy
        ldx #0
        rts
.endproc

; Entry A (0-63) of `directory`: its file is read from its first byte on.
.proc open_entry
        sta file_number
        jsr copy_entry
        lda entry_copy+ENTRY_FIRST,x
        sta next_sector
        lda entry_copy+ENTRY_FIRST+1,x
        sta next_sector+1
        lda #0
        sta left
        ; A link names sectors up to 719, or 1023 on DOS 2.5's disk, whose
        ; files above 719 are marked so.
        lda #<719
        sta highest_sector
        lda #>719
        sta highest_sector+1
        lda entry_copy+ENTRY_FLAGS,x
        and #FLAG_IN_USE
        bne :+
        lda #<1023
        sta highest_sector
        lda #>1023
        sta highest_sector+1
:       rts
.endproc

; Reads `count` bytes of the open file to A/X; `count` is then the bytes
; read, fewer at the end (status STATUS_EOF, C set).
.proc read_bytes
        sta target
        stx target+1
        lda count
        sta wanted
        lda count+1
        sta wanted+1
        lda #0
        sta got
        sta got+1
more:   lda wanted
        ora wanted+1
        beq done
        lda left
        bne take
        jsr next_of_chain
        bcs failed
        lda left
        bne take
        ldy #STATUS_EOF
        bne ended
take:   ldx taken
        ldy #0
        lda sector_buffer,x
        sta (target),y
        inc taken
        dec left
        inc target
        bne :+
        inc target+1
:       inc got
        bne :+
        inc got+1
:       lda wanted
        bne :+
        dec wanted+1
:       dec wanted
        jmp more
done:   ldy #STATUS_OK
ended:  lda got
        sta count
        lda got+1
        sta count+1
        cpy #$80
        rts
failed: sty wanted              ; the status, kept over the count's copy
        lda got
        sta count
        lda got+1
        sta count+1
        ldy wanted
        sec
        rts
.endproc

; The chain's next sector into sector_buffer, its bytes in `left`; none
; (left 0, C clear) after the last. C set and Y the status on a fault.
.proc next_of_chain
        lda next_sector
        ora next_sector+1
        bne read
        clc
        rts
read:   lda next_sector+1       ; within the sectors of files
        cmp highest_sector+1
        bcc inside
        bne broken
        lda highest_sector
        cmp next_sector
        bcc broken
inside: lda #<sector_buffer
        sta sector_address
        lda #>sector_buffer
        sta sector_address+1
        lda next_sector
        ldx next_sector+1
        jsr read_sector
        bcs failed
        ldx data_size
        lda sector_buffer,x     ; file number and the next's bits 9-8
        lsr a
        lsr a
        cmp file_number
        bne broken
        lda sector_buffer,x
        and #$03
        sta next_sector+1
        lda sector_buffer+1,x
        sta next_sector
        lda sector_buffer+2,x
        cmp data_size
        beq fits
        bcs broken
fits:   sta left
        lda #0
        sta taken
        clc
        rts
broken: ldy #STATUS_CHAIN
        sec
failed: rts
.endproc
