# Sound: a short 8-bit mono WAV becomes an SMP and a DIG file, and each of
# them a WAV recording of what the ATARI plays for it.
"$BIN/sndpack" ../examples/sound/chirp.wav chirp.smp
"$BIN/sndnybl" ../examples/sound/chirp.wav chirp.dig
"$BIN/smp2wav" chirp.smp chirp-smp-atari.wav
"$BIN/dig2wav" chirp.dig chirp-dig-atari.wav
