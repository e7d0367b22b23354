; GFXSHOW's hardware: the display list and colours through the OS's shadow
; registers, which its vertical blank copies to ANTIC and GTIA, and the
; keyboard and joystick through the OS's CH and STICK0.

        .include "gfxshow.inc"

        .bss
; The editor's screen, as it was before the picture.
saved_list: .res 2
saved_dma: .res 1
saved_colours: .res 5           ; COLOR0 to COLOR4

        .code

; Waits for the next vertical blank: the shadow registers are then copied
; no earlier than one frame later, never half-written.
.proc wait_frame
        lda RTCLOK+2
wait:   cmp RTCLOK+2
        beq wait
        rts
.endproc

; Shows the display list with the header's colour registers: GFX value 0
; is the background (COLBK), values 1 to 3 are COLPF0 to COLPF2.
.proc show_picture
        jsr wait_frame
        lda SDLSTL
        sta saved_list
        lda SDLSTL+1
        sta saved_list+1
        lda SDMCTL
        sta saved_dma
        ldx #4
save:   lda COLOR0,x
        sta saved_colours,x
        dex
        bpl save
        lda lines
        bne line_colours
        lda header+COLOUR_OFFSET
        sta COLOR4
        lda header+COLOUR_OFFSET+1
        sta COLOR0
        lda header+COLOUR_OFFSET+2
        sta COLOR1
        lda header+COLOUR_OFFSET+3
        sta COLOR2
        jmp list
line_colours:                   ; the kernel sets each line's; black around them
        lda #0
        sta COLOR4
        jsr start_line_colours
list:   lda display_list
        sta SDLSTL
        lda display_list+1
        sta SDLSTL+1
        lda #DMA_NORMAL_PLAYFIELD
        sta SDMCTL
        rts
.endproc

; The editor's screen and colours again.
.proc show_text
        lda lines
        beq frame
        jsr stop_line_colours
frame:  jsr wait_frame
        lda saved_list
        sta SDLSTL
        lda saved_list+1
        sta SDLSTL+1
        lda saved_dma
        sta SDMCTL
        ldx #4
restore:
        lda saved_colours,x
        sta COLOR0,x
        dex
        bpl restore
        rts
.endproc

; A key pressed or the joystick pushed, as MOVE_ bits or LEAVE (ESC); 0 for
; none. The cursor keys count with or without SHIFT and CONTROL.
.proc read_move
        lda #0
        sta ATRACT              ; the colours stay while a picture is looked at
        lda CH
        cmp #KEYCODE_NONE
        beq stick
        ldx #KEYCODE_NONE
        stx CH
        and #KEYCODE_WITHOUT_SHIFT_CONTROL
        ldx #KEYS - 1
find:   cmp key_codes,x
        beq found
        dex
        bpl find
        lda #0
        rts
found:  lda key_moves,x
        rts
stick:  lda STICK0
        eor #$0F                ; the stick's bits are 0 where it is pushed
        and #$0F
        rts
.endproc

KEYCODE_WITHOUT_SHIFT_CONTROL = $3F
KEYS = 5
        .rodata
key_codes:
        .byte KEYCODE_UP & KEYCODE_WITHOUT_SHIFT_CONTROL
        .byte KEYCODE_DOWN & KEYCODE_WITHOUT_SHIFT_CONTROL
        .byte KEYCODE_LEFT & KEYCODE_WITHOUT_SHIFT_CONTROL
        .byte KEYCODE_RIGHT & KEYCODE_WITHOUT_SHIFT_CONTROL
        .byte KEYCODE_ESC
key_moves:
        .byte MOVE_UP, MOVE_DOWN, MOVE_LEFT, MOVE_RIGHT, LEAVE
