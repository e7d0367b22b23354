# Assembler source: a character set becomes quoted and numeric DB lines, a
# text becomes a TAS file of fixed-width DB lines.
"$BIN/srcquote" ../examples/asmsource/charset.bin charset.asm
"$BIN/srcbytes" ../examples/asmsource/charset.bin charset.db
"$BIN/srclines" ../examples/asmsource/title.asm title.tas
