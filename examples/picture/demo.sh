# Pictures: a 160 x 96 sunset and a 37 x 21 badge stored from the top with a
# short colour table become four-colour GFX files, and the GFX files become
# previews of what the ATARI shows for them.
"$BIN/picquad" ../examples/picture/sunset.bmp sunset.gfx
"$BIN/picquad" ../examples/picture/badge.bmp badge.gfx
"$BIN/gfx2bmp" sunset.gfx sunset-atari.bmp
"$BIN/gfx2bmp" badge.gfx badge-atari.bmp
