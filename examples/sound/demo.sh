# Sound: a short 8-bit mono WAV becomes an SMP and a DIG file, and each of
# them a WAV recording of what the ATARI plays for it; snd2smp makes an SMP
# of the same recording made ready for four bits.
"$BIN/sndpack" ../examples/sound/chirp.wav chirp.smp
"$BIN/sndnybl" ../examples/sound/chirp.wav chirp.dig
"$BIN/smp2wav" chirp.smp chirp-smp-atari.wav
"$BIN/dig2wav" chirp.dig chirp-dig-atari.wav
"$BIN/snd2smp" ../examples/sound/chirp.wav chirp-snd2smp.smp
"$BIN/smp2wav" chirp-snd2smp.smp chirp-snd2smp-atari.wav
