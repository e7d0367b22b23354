# Parallel-port receiver: without a cable, lptrecv_sim (built with the
# tests) plays the ATARI and sends program.lst, an ATARI text with 155 line
# ends, through the real receive protocol; the receiver saves it as the
# first free atari.NNN. With standard input not a terminal it writes plain
# lines and does not wait for a key.
if [ -x "$BIN/lptrecv_sim" ]; then
    "$BIN/lptrecv_sim" ../examples/lptrecv/program.lst </dev/null
else
    echo "lptrecv_sim is built with the tests; without it there is nothing to send"
fi
