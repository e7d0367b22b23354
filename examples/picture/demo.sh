# Pictures: a 160 x 96 sunset and a 37 x 21 badge stored from the top with a
# short colour table become four-colour GFX files, and the GFX files become
# previews of what the ATARI shows for them; pic2gfx makes the sunset a
# picture of the whole screen in four colours of its own.
"$BIN/picquad" ../examples/picture/sunset.bmp sunset.gfx
"$BIN/picquad" ../examples/picture/badge.bmp badge.gfx
"$BIN/gfx2bmp" sunset.gfx sunset-atari.bmp
"$BIN/gfx2bmp" badge.gfx badge-atari.bmp
"$BIN/pic2gfx" ../examples/picture/sunset.bmp sunset-pic2gfx.gfx
"$BIN/gfx2bmp" sunset-pic2gfx.gfx sunset-pic2gfx-atari.bmp
