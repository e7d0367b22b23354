; A short listing written on the PC

        org $2000
start   lda #$22
        sta 710
        jmp start

        run start
