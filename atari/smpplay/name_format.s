; Which format a file's name gives SMPPLAY: its extension, .SMP or .DIG.
; Nothing here touches the OS or the chips.

        .include "smpplay.inc"

        .bss
extension_at:   .res 1
letters_left:   .res 1

        .rodata
extensions:     .byte "SMP", "DIG"      ; in FORMAT_ order

        .code

; The format that file_name's extension names, in either letter case:
; FORMAT_SMP, FORMAT_DIG or FORMAT_OTHER in A.
.proc format_of_name
        ldx #$FF                ; the last point, none yet
        ldy #0
scan_name:
        lda file_name,y
        cmp #ATEOL
        beq ended
        cmp #'.'
        bne next
        tya
        tax
next:   iny
        bne scan_name
ended:  inx                     ; the extension's first character
        beq other               ; no point
        stx extension_at
        tya
        sec
        sbc extension_at
        cmp #3
        bne other

        ldy #0                  ; the extension tried, x 3
try:    ldx extension_at
        lda #3
        sta letters_left
letter: lda file_name,x
        and #$DF                ; upper case
        cmp extensions,y
        bne mismatch
        inx
        iny
        dec letters_left
        bne letter
        tya                     ; matched: 3 for SMP, 6 for DIG
        cmp #3
        beq smp
        lda #FORMAT_DIG
        rts
smp:    lda #FORMAT_SMP
        rts
mismatch:
        iny
        dec letters_left
        bne mismatch
        cpy #6
        bne try
other:  lda #FORMAT_OTHER
        rts
.endproc
