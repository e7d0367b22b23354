; Plays 4-bit samples through POKEY channel 1 in volume-only mode: each
; sample s is held in AUDC1 as $10 + s for one sample period.
;
; The period is counted in CPU cycles. While playing, nothing else may take
; the CPU: interrupts are masked, NMIs are off (no vertical blank, no
; keyboard IRQ) and ANTIC's screen DMA is off, so that of each scan line's
; 114 cycles only ANTIC's 9 memory-refresh cycles are lost, the same on
; every line. The CPU then runs 105 / 114 of the machine's clock (1,773,447
; Hz on PAL, 1,789,772.5 Hz on NTSC), and a sample byte, two samples, takes
;
;     2 x clock x 105 / (114 x rate byte x 124)   CPU cycles,
;
; kept to 1/256 of a cycle by adding one cycle whenever a fraction summed
; once a byte runs over. The loop itself is a fixed number of cycles (no
; branch that is taken only sometimes, no page crossed); two delays made of
; a counted loop and a clock slide, patched for the file's rate, make up
; the rest. Each sample lasts within a cycle of the exact period, also at
; the highest rate, 31,620 Hz (52 cycles). Leaving a page costs some 40
; cycles once in 512 samples, 0.1 % at that rate and less below it.
;
; Keys are read from POKEY and GTIA directly. Afterwards the screen, the
; interrupts and the sound registers are as the OS keeps them: DMACTL from
; its shadow, IRQEN from POKMSK, the vertical blank NMI on, and AUDC1 back
; to 0, the OS's quiet state.

        .include "smpplay.inc"

AUDC_VOLUME_ONLY = $10
SKSTAT_KEY_UP   = $04           ; clear while a key is held
CONSOL_KEYS     = $07           ; a bit clear while its key is held
IRQ_BREAK       = $80
NMI_VBI         = $40

; The CPU cycles of a sample byte, x 256, at rate byte 1.
PAL_BYTE_CYCLES_X256  = 6744518
NTSC_BYTE_CYCLES_X256 = 6806605

; Cycles of the loop outside the two delays: from the first sample's write
; to the second's, and from the second's to the next byte's first.
FIRST_SAMPLE_WORK  = 31
SECOND_SAMPLE_WORK = 25
; A delay lasts 5 L + 1287 (H - 1) + 16 + S cycles: L and H its two counts
; (1 to 256, 1 to 255), S 2 to 13 from where it enters the clock slide.
DELAY_MIN       = 23
DELAY_OUTER     = 1287
SLIDE_LENGTH    = 12

; The level tables start on a page, so that reading them never costs the
; extra cycle of a page crossed; the samples are loaded after them.
level_tables    = (program_end + $FF) & $FF00
first_level     = level_tables
second_level    = level_tables + $100
sample_memory   = level_tables + $200

        .zeropage
sample_ptr:     .res 2          ; the page being played, indexed by Y
current:        .res 1          ; the byte being played
fraction_sum:   .res 1
outer:          .res 1          ; a delay's outer count
delay_cycles:   .res 2          ; a delay being worked out

        .bss
final_page:     .res 1          ; the page of the last sample byte
final_stop:     .res 1          ; Y after the last byte: 0 for a whole page
played_samples: .res 3

        .code

; Carry set on a PAL machine: GTIA's PAL register reads %xxxx0001 there
; and %xxxx1111 on NTSC.
.proc machine_is_pal
        lda PAL
        and #$0E
        bne @ntsc
        sec
        rts
@ntsc:
        clc
        rts
.endproc

; A delay of the cycles set by set_delays: an outer count, an inner count
; in X, then a jump into a clock slide of CMP instructions. Its three
; operands are patched; `name`_outer, _inner and _entry label them.
.macro delay name
        .ident(.concat(.string(name), "_outer")) = * + 1
        lda #1
        sta outer
        .ident(.concat(.string(name), "_inner")) = * + 1
        ldx #1
:       dex
        bne :-
        .assert >* = >:-, error, "a delay's inner loop crosses a page"
        dec outer
        bne :-
        .assert >* = >:-, error, "a delay's outer loop crosses a page"
        .ident(.concat(.string(name), "_entry")) = * + 1
        jmp .ident(.concat(.string(name), "_slide"))
        ; Entered at byte k of 12, the slide takes 13 - k cycles: pairs
        ; of $C9 are CMP #$C9, $C9 $C5 is CMP #$C5, $C5 $EA is CMP $EA
        ; and a lone $EA is NOP.
.ident(.concat(.string(name), "_slide")):
        .byte $C9, $C9, $C9, $C9, $C9, $C9, $C9, $C9, $C9, $C9, $C5, $EA
.endmacro

; Plays play_count sample bytes from play_start in sample_format at
; rate_byte; carry set on entry for a PAL machine. Returns with carry set
; when a key stopped it, and in played_samples how many samples it began.
.proc play_samples
        jsr set_delays
        jsr build_levels
        jsr set_pages
        jsr wait_for_no_key
        lda #$80
        sta fraction_sum

        sei
        lda #0
        sta NMIEN
        sta DMACTL
        sta IRQEN
        lda #IRQ_BREAK
        sta IRQEN
        ldy play_start
        jmp next_byte
stop_by_key:
        jmp key_held            ; (out of a branch's reach)

        ; From here to the next byte the cycles are counted: see the
        ; *_SAMPLE_WORK constants.
next_byte:
        lda (sample_ptr),y      ; 5
        sta current             ; 3
        tax                     ; 2
        lda first_level,x       ; 4
        sta AUDC1               ; 4
        lda SKSTAT              ; 4
        and #SKSTAT_KEY_UP      ; 2
        beq stop_by_key         ; 2
        clc                     ; 2
        lda fraction_sum        ; 3
fraction = * + 1
        adc #0                  ; 2
        sta fraction_sum        ; 3
        bcs :+                  ; 2, or 3 when it runs over
:
        delay first_delay
        ldx current             ; 3
        lda second_level,x      ; 4
        sta AUDC1               ; 4
        delay second_delay
        iny                     ; 2
stop = * + 1
        cpy #0                  ; 2
        bne next_byte           ; 3
        .assert >* = >next_byte, error, "the byte loop crosses a page"

        ; A page is done, or all of them.
        lda sample_ptr+1
        cmp final_page
        beq finished
        inc sample_ptr+1
        ldx #0
        lda sample_ptr+1
        cmp final_page
        bne not_last
        ldx final_stop
not_last:
        stx stop
        lda CONSOL
        and #CONSOL_KEYS
        cmp #CONSOL_KEYS
        bne key_at_page_end
        bit IRQST
        bpl key_at_page_end
        jmp next_byte

finished:
        lda play_count
        ldx play_count+1
        jsr set_played_samples
        jsr quiet_machine
        clc
        rts

key_at_page_end:
        dec sample_ptr+1
        ldy #$FF                ; the page's last byte
key_held:
        ; The key is seen after the byte's first sample began: the bytes
        ; before it, sample_ptr + Y - play_start, and one sample more.
        tya
        clc
        adc sample_ptr
        tay
        lda sample_ptr+1
        adc #0
        tax
        tya
        sec
        sbc play_start
        tay
        txa
        sbc play_start+1
        tax
        tya
        jsr set_played_samples
        inc played_samples
        jsr quiet_machine
        jsr wait_for_no_key
        sec
        rts
.endproc

; played_samples := twice the sample bytes in A/X (low, high).
.proc set_played_samples
        asl a
        sta played_samples
        txa
        rol a
        sta played_samples+1
        lda #0
        rol a
        sta played_samples+2
        rts
.endproc

; AUDC1 back to 0, the screen and the interrupts back on.
.proc quiet_machine
        lda #0
        sta AUDC1
        sta IRQEN               ; drops a BREAK pressed while playing
        lda POKMSK
        sta IRQEN
        lda SDMCTL
        sta DMACTL
        lda #NMI_VBI
        sta NMIEN
        cli
        rts
.endproc

; Where the bytes lie: the loop reads page sample_ptr at Y, from play_start
; to play_start + play_count.
.proc set_pages
        lda #0
        sta sample_ptr
        lda play_start+1
        sta sample_ptr+1
        ; The end, and the page of the last byte.
        lda play_start
        clc
        adc play_count
        sta final_stop
        lda play_start+1
        adc play_count+1
        ldx final_stop
        bne @partial
        sec
        sbc #1                  ; a whole last page
@partial:
        sta final_page
        lda #0
        ldx sample_ptr+1
        cpx final_page
        bne @more_pages
        lda final_stop
@more_pages:
        sta play_samples::stop
        rts
.endproc

; Works out delay_cycles for the delay `name` and patches its operands.
.macro patch_delay name
        jsr count_delay
        lda outer
        sta play_samples::.ident(.concat(.string(name), "_outer"))
        stx play_samples::.ident(.concat(.string(name), "_inner"))
        tya
        clc
        adc #<play_samples::.ident(.concat(.string(name), "_slide"))
        sta play_samples::.ident(.concat(.string(name), "_entry"))
        lda #>play_samples::.ident(.concat(.string(name), "_slide"))
        adc #0
        sta play_samples::.ident(.concat(.string(name), "_entry")) + 1
.endmacro

; Patches the two delays and the fraction for rate_byte; carry set for PAL.
.proc set_delays
        ; dividend := the cycles of a byte x 256.
        ldx #2
        bcc @ntsc
        ldx #5
@ntsc:
        ldy #2
@copy:
        lda byte_cycles_x256,x
        sta dividend,y
        dex
        dey
        bpl @copy
        lda rate_byte
        sta divisor
        lda #0
        sta divisor+1
        jsr divide
        lda dividend
        sta play_samples::fraction

        ; The first delay: half a byte less the first sample's work, at
        ; least the shortest delay.
        lda dividend+2
        lsr a
        sta delay_cycles+1
        lda dividend+1
        ror a
        sec
        sbc #FIRST_SAMPLE_WORK
        sta delay_cycles
        bcs :+
        dec delay_cycles+1
:       lda     delay_cycles+1
        bne @first_known
        lda delay_cycles
        cmp #DELAY_MIN
        bcs @first_known
        lda #DELAY_MIN
        sta delay_cycles
@first_known:
        ; The second: the rest of the byte.
        lda dividend+1
        sec
        sbc delay_cycles
        sta dividend+1
        lda dividend+2
        sbc delay_cycles+1
        sta dividend+2
        lda dividend+1
        sec
        sbc #FIRST_SAMPLE_WORK + SECOND_SAMPLE_WORK
        sta dividend+1
        bcs :+
        dec dividend+2
:
        patch_delay first_delay
        lda dividend+1
        sta delay_cycles
        lda dividend+2
        sta delay_cycles+1
        patch_delay second_delay
        rts
.endproc

; The counts of a delay of delay_cycles (at least DELAY_MIN) cycles:
; H = 1 + (D - 23) / 1287 in outer; of the rest E, L = 1 + min(E / 5, 255)
; in X (256 as 0); and in Y where to enter the slide, 11 - (E - 5 (L - 1)).
.proc count_delay
        lda delay_cycles
        sec
        sbc #DELAY_MIN
        sta delay_cycles
        bcs :+
        dec delay_cycles+1
:       lda     #1
        sta outer
@outer:
        lda delay_cycles
        sec
        sbc #<DELAY_OUTER
        tay
        lda delay_cycles+1
        sbc #>DELAY_OUTER
        bcc @outer_known
        sta delay_cycles+1
        sty delay_cycles
        inc outer
        bne @outer
@outer_known:
        ldx #0
@inner:
        cpx #255
        beq @inner_known
        lda delay_cycles
        sec
        sbc #5
        tay
        lda delay_cycles+1
        sbc #0
        bcc @inner_known
        sta delay_cycles+1
        sty delay_cycles
        inx
        bne @inner
@inner_known:
        inx
        lda #SLIDE_LENGTH - 1
        sec
        sbc delay_cycles
        tay
        rts
.endproc

        .rodata
byte_cycles_x256:
        .faraddr NTSC_BYTE_CYCLES_X256
        .faraddr PAL_BYTE_CYCLES_X256
        .code

; The AUDC1 values: SMP plays a byte's high nibble first, DIG its low one.
.proc build_levels
        ldx #0
@level:
        txa
        and #$0F
        ora #AUDC_VOLUME_ONLY
        sta second_level,x
        txa
        lsr a
        lsr a
        lsr a
        lsr a
        ora #AUDC_VOLUME_ONLY
        sta first_level,x
        inx
        bne @level
        lda sample_format
        cmp #FORMAT_DIG
        bne @done
@swap:
        lda first_level,x
        ldy second_level,x
        sta second_level,x
        tya
        sta first_level,x
        inx
        bne @swap
@done:
        rts
.endproc

; Waits until no key is held (the RETURN that started playing, the key that
; stopped it), and forgets a key the OS had already taken.
.proc wait_for_no_key
@held:
        lda SKSTAT
        and #SKSTAT_KEY_UP
        beq @held
        lda CONSOL
        and #CONSOL_KEYS
        cmp #CONSOL_KEYS
        bne @held
        lda #KEYCODE_NONE
        sta CH
        rts
.endproc
