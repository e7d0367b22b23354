# Sound: a short 8-bit mono WAV becomes an SMP and a DIG file.
"$BIN/sndpack" ../examples/sound/chirp.wav chirp.smp
"$BIN/sndnybl" ../examples/sound/chirp.wav chirp.dig
