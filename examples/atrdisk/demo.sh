# ATR disk image: the ATARI text, a picture and a sample made above go onto
# a disk of DOS 2.0S, which an emulator takes as a drive, and come back from
# it byte for byte. It runs last, since it takes what the others made.
"$BIN/atrdisk" create disk.atr listing.a8t sunset.gfx chirp.smp
"$BIN/atrdisk" list disk.atr
mkdir -p from-disk
"$BIN/atrdisk" extract disk.atr -C from-disk
# The same files on a disk that boots by itself into the menu of its files,
# for an emulator's drive 1 or a real ATARI's drive emulator.
"$BIN/atrdisk" create --boot boot.atr listing.a8t sunset.gfx chirp.smp
