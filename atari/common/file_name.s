; File names as the user types them: a name without a device is on D1:.

        .include "common.inc"

        .bss
; The name, ending in ATEOL: room for the typed name and a "D1:" before it.
file_name: .res FILE_NAME_SIZE

        .rodata
default_device: .byte "D1:"
DEVICE_SIZE = 3

        .code

; Puts "D1:" in front of file_name unless it starts with a device: a letter
; and a colon, or a letter, a digit and a colon ("H:", "D2:"). The name was
; typed with at most FILE_NAME_SIZE - 4 characters, so it still fits.
.proc complete_file_name
        lda file_name+1
        cmp #':'
        beq done
        cmp #ATEOL              ; one letter: what follows is an older name's
        beq prefix
        lda file_name+2
        cmp #':'
        beq done
prefix:
        ldy #FILE_NAME_SIZE - 1 - DEVICE_SIZE
move:   lda file_name,y         ; from the end, so nothing is overwritten
        sta file_name+DEVICE_SIZE,y
        dey
        bpl move
        ldy #DEVICE_SIZE - 1
device: lda default_device,y
        sta file_name,y
        dey
        bpl device
done:   rts
.endproc
