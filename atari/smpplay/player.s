; Plays 4-bit samples through POKEY channel 1 in volume-only mode: each
; sample s is held in AUDC1 as $10 + s for one sample period.
;
; The period comes from a POKEY timer, not from counting cycles: channels 3
; and 4 joined into one 16-bit counter clocked at the CPU's 1.79 MHz (on a
; PAL machine 1.77 MHz) count it down, and the loop waits for timer 4's flag
; in IRQST before each write. The timer keeps counting while the loop works,
; so the loop's own time, and any cycle the CPU loses to ANTIC, never adds
; up: the rate is the timer's, one cycle in at least 57, within 0.9 %.
;
; While playing, nothing else may take the CPU for longer than a period:
; interrupts are masked and NMIs off (no vertical blank, no keyboard IRQ),
; and ANTIC's screen DMA is off, because in a text mode it can take 80 of a
; scan line's 114 cycles and the loop needs about 45 per sample at the
; highest rate. Keys are read from POKEY and GTIA directly. Afterwards the
; screen, the interrupts and the sound registers are as the OS keeps them:
; DMACTL from its shadow, IRQEN from POKMSK, the vertical blank NMI on, and
; every register written here back to 0, the OS's quiet state.

        .include "atari.inc"
        .include "sample_file.inc"
        .include "text_io.inc"
        .include "player.inc"


AUDC_VOLUME_ONLY = $10
AUDCTL_JOINED_3_4_FAST = $28    ; channel 3 at 1.79 MHz, 3 and 4 joined
; A joined pair clocked at 1.79 MHz divides by its AUDF value + 7.
JOINED_TIMER_EXTRA = 7
IRQ_BREAK       = $80
IRQ_TIMER_4     = $04
SKSTAT_KEY_UP   = $04           ; clear while a key is held
CONSOL_KEYS     = $07           ; a bit clear while its key is held
NMI_VBI         = $40

        .segment "ZEROPAGE"
sample_ptr:     .res 2          ; the page being played, indexed by Y
saved_y:        .res 1

        .segment "BSS"
; The AUDC1 value of each byte's first and second sample.
first_level:    .res 256
second_level:   .res 256
pages_left:     .res 1
played_count:   .res 2          ; sample bytes played, for a stop by a key

        .segment "CODE"

; Carry set on a PAL machine: GTIA's PAL register reads %xxxx0001 there
; and %xxxx1111 on NTSC.
.proc machine_is_pal
        lda     PAL
        and     #$0E
        bne     @ntsc
        sec
        rts
@ntsc:
        clc
        rts
.endproc

; Waits for timer 4's flag, writes X to AUDC1 and clears the flag,
; keeping BREAK's.
.macro next_sample
:       lda     IRQST
        and     #IRQ_TIMER_4
        bne     :-
        stx     AUDC1
        lda     #IRQ_BREAK
        sta     IRQEN
        lda     #IRQ_BREAK | IRQ_TIMER_4
        sta     IRQEN
.endmacro

; Plays play_count sample bytes from play_start in sample_format, one
; sample every `divisor` CPU cycles. Returns with carry set when a key
; stopped it, and played_count bytes played.
.proc play_samples
        jsr     build_levels
        jsr     wait_for_no_key

        ; The last page ends the bytes: the first starts at Y = -count mod
        ; 256, the pointer that much below the first byte.
        lda     play_count
        eor     #$FF
        clc
        adc     #1
        sta     saved_y
        lda     play_start
        sec
        sbc     saved_y
        sta     sample_ptr
        lda     play_start+1
        sbc     #0
        sta     sample_ptr+1
        lda     play_count+1
        ldx     play_count
        beq     @whole_pages
        clc
        adc     #1
@whole_pages:
        sta     pages_left

        sei
        lda     #0
        sta     NMIEN
        sta     DMACTL
        sta     IRQEN
        sta     AUDC3
        sta     AUDC4
        lda     #AUDCTL_JOINED_3_4_FAST
        sta     AUDCTL
        lda     divisor
        sec
        sbc     #JOINED_TIMER_EXTRA
        sta     AUDF3
        lda     divisor+1
        sbc     #0
        sta     AUDF4
        sta     STIMER
        lda     #IRQ_BREAK | IRQ_TIMER_4
        sta     IRQEN
        ldy     saved_y

        ; About 90 cycles a byte, two samples.
@byte:
        lda     (sample_ptr),y
        sty     saved_y
        tay
        ldx     first_level,y
        next_sample
        ldx     second_level,y
        next_sample
        ldy     saved_y
        lda     SKSTAT
        and     #SKSTAT_KEY_UP
        beq     @key
        iny
        bne     @byte
        ; Once a page: BREAK and the console keys.
        inc     sample_ptr+1
        lda     CONSOL
        and     #CONSOL_KEYS
        cmp     #CONSOL_KEYS
        bne     @key_at_page_end
        bit     IRQST
        bpl     @key_at_page_end
        dec     pages_left
        bne     @byte

        ; The last sample is held for its whole period too.
@hold_last:
        lda     IRQST
        and     #IRQ_TIMER_4
        bne     @hold_last
        lda     play_count
        sta     played_count
        lda     play_count+1
        sta     played_count+1
        jsr     quiet_machine
        clc
        rts

@key_at_page_end:
        dec     sample_ptr+1
        ldy     #$FF            ; the page's last byte
@key:
        ; played_count := sample_ptr + Y + 1 - play_start
        sec                     ; the + 1
        tya
        adc     sample_ptr
        sta     played_count
        lda     sample_ptr+1
        adc     #0
        sta     played_count+1
        lda     played_count
        sec
        sbc     play_start
        sta     played_count
        lda     played_count+1
        sbc     play_start+1
        sta     played_count+1
        jsr     quiet_machine
        jsr     wait_for_no_key
        sec
        rts
.endproc

; Sound registers back to 0, the screen and interrupts back on.
.proc quiet_machine
        lda     #0
        sta     AUDC1
        sta     AUDC3
        sta     AUDC4
        sta     AUDF3
        sta     AUDF4
        sta     AUDCTL
        sta     IRQEN           ; drops a BREAK pressed while playing
        lda     POKMSK
        sta     IRQEN
        lda     SDMCTL
        sta     DMACTL
        lda     #NMI_VBI
        sta     NMIEN
        cli
        rts
.endproc

; The AUDC1 values: SMP plays a byte's high nibble first, DIG its low one.
.proc build_levels
        ldx     #0
@level:
        txa
        and     #$0F
        ora     #AUDC_VOLUME_ONLY
        sta     second_level,x
        txa
        lsr     a
        lsr     a
        lsr     a
        lsr     a
        ora     #AUDC_VOLUME_ONLY
        sta     first_level,x
        inx
        bne     @level
        lda     sample_format
        cmp     #FORMAT_DIG
        bne     @done
@swap:
        lda     first_level,x
        ldy     second_level,x
        sta     second_level,x
        tya
        sta     first_level,x
        inx
        bne     @swap
@done:
        rts
.endproc

; Waits until no key is held (the RETURN that started playing, the key that
; stopped it), and forgets a key the OS had already taken.
.proc wait_for_no_key
@held:
        lda     SKSTAT
        and     #SKSTAT_KEY_UP
        beq     @held
        lda     CONSOL
        and     #CONSOL_KEYS
        cmp     #CONSOL_KEYS
        bne     @held
        lda     #KEY_NONE
        sta     CH
        rts
.endproc
