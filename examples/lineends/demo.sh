# Line ends: a PC listing goes to the ATARI and back, and a BASIC listing
# written on the ATARI becomes PC text.
"$BIN/to9b" ../examples/lineends/listing.asm listing.a8t
"$BIN/from9b" listing.a8t listing.pc
"$BIN/from9b" ../examples/lineends/hello.lst hello.txt
