"""How close each way of making a GFX picture comes to the photograph.

For every photograph: the GFX picture that each method makes, its preview by
gfx2bmp (what the ATARI shows, each pixel two wide), and the photograph
fitted to the preview's size by averaging its light over each pixel's area.
Both are blurred a little in linear light (a Gaussian of BLUR_SIGMA preview
pixels, the eye at a distance, which blends a dither's pattern) and compared
in OKLab: the figure is the mean distance, in hundredths of OKLab's unit (L
runs from 0 to 100). Called by bench/picture_quality.sh.
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image, ImageOps

BLUR_SIGMA = 1.0
# The line-colour picture's error against the four-colour default's.
LINES_GOAL = 0.7
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def linear(srgb):
    c = srgb / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def oklab(lin):
    m1 = np.array([[0.4122214708, 0.5363325363, 0.0514459929],
                   [0.2119034982, 0.6806995451, 0.1073969566],
                   [0.0883024619, 0.2817188376, 0.6299787005]])
    m2 = np.array([[0.2104542553, 0.7936177850, -0.0040720468],
                   [1.9779984951, -2.4285922050, 0.4505937099],
                   [0.0259040371, 0.7827717662, -0.8086757660]])
    return np.cbrt(lin @ m1.T) @ m2.T


def blurred(lin):
    radius = int(3 * BLUR_SIGMA + 0.5)
    x = np.arange(-radius, radius + 1)
    kernel = np.exp(-x * x / (2 * BLUR_SIGMA ** 2))
    kernel /= kernel.sum()
    out = lin
    for axis in (0, 1):
        padded = np.pad(out, [(radius, radius) if a == axis else (0, 0) for a in range(3)],
                        mode="reflect")
        out = sum(kernel[k] * np.take(padded, range(k, k + out.shape[axis]), axis=axis)
                  for k in range(len(kernel)))
    return out


def fitted_linear(photo, width, height):
    """The photograph's light averaged over each of width x height areas."""
    lin = linear(np.asarray(photo, dtype=np.float64))
    channels = [Image.fromarray(lin[:, :, c].astype(np.float32), "F").resize(
        (width, height), Image.BOX) for c in range(3)]
    return np.stack([np.asarray(c, dtype=np.float64) for c in channels], axis=2)


def error(photo, preview_rgb):
    height, width = preview_rgb.shape[:2]
    reference = fitted_linear(photo, width, height)
    shown = linear(preview_rgb.astype(np.float64))
    difference = oklab(blurred(reference)) - oklab(blurred(shown))
    return 100 * np.sqrt((difference ** 2).sum(axis=2)).mean()


def run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def preview(binary, gfx, work):
    """The preview's pixels, cut to the picture (without pic2gfx's margins)."""
    run(os.path.join(binary, "gfx2bmp"), gfx, os.path.join(work, "preview.bmp"))
    rgb = np.asarray(Image.open(os.path.join(work, "preview.bmp")).convert("RGB"))
    return rgb


def crop(rgb, place):
    left, top, width, height = place
    return rgb[top:top + height, 2 * left:2 * (left + width)]


def place_picture(width, height, gfx_width=160, gfx_height=192):
    """pic2gfx's fitting (src/picture/fitting.cpp): left, top, width, height."""
    box_width = 2 * gfx_width
    fitted_width, fitted_height = gfx_width, gfx_height
    if width * gfx_height >= height * box_width:
        fitted_height = max(1, (2 * height * box_width + width) // (2 * width))
    else:
        fitted_width = max(1, (width * gfx_height + height) // (2 * height))
    return ((gfx_width - fitted_width) // 2, (gfx_height - fitted_height) // 2,
            fitted_width, fitted_height)


def atari_colours():
    source = open(os.path.join(ROOT, "src/formats/atari_colours.cpp")).read()
    return [tuple(int(v, 16) for v in m)
            for m in re.findall(r"\{0x(..), 0x(..), 0x(..)\}", source)]


def write_gfx(path, values, registers):
    height, width = values.shape
    row_size = (width + 3) // 4
    padded = np.zeros((height, row_size * 4), dtype=np.uint8)
    padded[:, :width] = values
    packed = (padded[:, 0::4] << 6 | padded[:, 1::4] << 4 | padded[:, 2::4] << 2 |
              padded[:, 3::4]).astype(np.uint8)
    header = b"GFX\x0f" + width.to_bytes(2, "little") + height.to_bytes(2, "little") + \
        bytes(registers) + bytes(5)
    open(path, "wb").write(header + packed.tobytes())


def imagemagick_four(fitted, work):
    """The four colours ImageMagick's -colors 4 chooses, as 8-bit red, green,
    blue. txt: shows each channel in the parentheses at the quantum's own
    depth (fractions of 65535 on a Q16 build), so the colours are read from
    its #RRGGBB field, and checked against the distinct colours of the
    reduced picture itself, read by Pillow."""
    quantized = os.path.join(work, "im-quantized.png")
    run("convert", fitted, "-colors", "4", "-depth", "8", quantized)
    text = subprocess.run(["convert", quantized, "-unique-colors", "-depth", "8", "txt:-"],
                          check=True, capture_output=True, text=True).stdout
    listed = sorted(tuple(int(m[k:k + 2], 16) for k in (0, 2, 4))
                    for m in re.findall(r"\s#([0-9A-Fa-f]{6})\s", text))
    shown = sorted(c for _, c in Image.open(quantized).convert("RGB").getcolors(1 << 24))
    if listed != shown or len(shown) != 4:
        sys.exit("bench: ImageMagick's four colours were not read: txt: gives %s, the "
                 "picture holds %s" % (listed, shown))
    return shown


def imagemagick_gfx(photo_path, work, colours):
    """-colors 4 chooses four colours, each taken to the nearest of the
    ATARI's (in OKLab), and -remap dithers the picture onto them."""
    fitted = os.path.join(work, "im-fitted.png")
    run("convert", photo_path, "-auto-orient", "-resize", "320x192", "-resize", "50%x100%",
        fitted)
    found = imagemagick_four(fitted, work)
    table = np.array(colours, dtype=np.float64)
    table_lab = oklab(linear(table))
    registers = []
    for colour in found:
        distance = ((table_lab - oklab(linear(np.array(colour, dtype=np.float64)))) ** 2).sum(1)
        order = np.argsort(distance, kind="stable")
        value = next(int(v) & 0xFE for v in order if int(v) & 0xFE not in registers)
        registers.append(value)
    palette = Image.new("RGB", (4, 1))
    for k, value in enumerate(registers):
        palette.putpixel((k, 0), colours[value])
    palette.save(os.path.join(work, "im-four.png"))
    remapped = os.path.join(work, "im-remapped.png")
    run("convert", fitted, "-dither", "FloydSteinberg", "-remap",
        os.path.join(work, "im-four.png"), remapped)
    rgb = np.asarray(Image.open(remapped).convert("RGB"))
    values = np.zeros(rgb.shape[:2], dtype=np.uint8)
    placed = np.zeros(rgb.shape[:2], dtype=bool)
    for k, value in enumerate(registers):
        here = (rgb == np.array(colours[value])).all(axis=2)
        values[here] = k
        placed |= here
    if not placed.all():
        sys.exit("bench: ImageMagick's -remap left colours other than its four")
    gfx = os.path.join(work, "im.gfx")
    write_gfx(gfx, values, registers)
    return gfx


def readme_recipe(name):
    readme = open(os.path.join(ROOT, "README.md")).read()
    at = readme.index("<!-- recipe: %s -->\n" % name)
    fence = readme.index("```", at)
    start = readme.index("\n", fence) + 1
    return readme[start:readme.index("\n```", start)]


def main():
    binary, photos = sys.argv[1], sys.argv[2:]
    colours = atari_colours()
    methods = ["pic2gfx", "--dither=ordered", "--dither=none", "pillow+picquad",
               "imagemagick", "--lines"]
    print("%-18s" % "photograph" + "".join("%17s" % m for m in methods))
    missed = 0
    lines_missed = 0
    worst_ratio = 0.0
    totals = [0.0] * len(methods)
    with tempfile.TemporaryDirectory() as work:
        for photo_path in photos:
            photo = ImageOps.exif_transpose(Image.open(photo_path)).convert("RGB")
            place = place_picture(*photo.size)
            row = []
            for option in ("", "--dither=ordered", "--dither=none"):
                gfx = os.path.join(work, "pic2gfx.gfx")
                run(os.path.join(binary, "pic2gfx"), *([option] if option else []), photo_path,
                    gfx)
                row.append(error(photo, crop(preview(binary, gfx, work), place)))
            # The README's Pillow recipe as it stands, then picquad.
            os.symlink(os.path.abspath(photo_path), os.path.join(work, "photo.jpg"))
            open(os.path.join(work, "recipe.py"), "w").write(readme_recipe("pillow"))
            run("/usr/bin/python3", "recipe.py", cwd=work)
            os.remove(os.path.join(work, "photo.jpg"))
            run(os.path.join(binary, "picquad"), "picture.bmp", "picquad.gfx", cwd=work)
            row.append(error(photo, preview(binary, os.path.join(work, "picquad.gfx"), work)))
            row.append(error(photo, preview(binary, imagemagick_gfx(photo_path, work, colours),
                                            work)))
            gfl = os.path.join(work, "pic2gfx.gfl")
            run(os.path.join(binary, "pic2gfx"), "--lines", photo_path, gfl)
            lines = error(photo, crop(preview(binary, gfl, work), place))
            ratio = lines / row[0]
            worst_ratio = max(worst_ratio, ratio)
            lines_missed += ratio > LINES_GOAL
            best = min(row)
            ok = row[0] == best
            missed += not ok
            row.append(lines)
            totals = [t + e for t, e in zip(totals, row)]
            print("%-18s" % os.path.basename(photo_path)[:18] +
                  "".join("%17.2f" % e for e in row) + " (%.2fx)" % ratio +
                  ("" if ok else "  MISSED"))
    print("%-18s" % "mean" + "".join("%17.2f" % (t / len(photos)) for t in totals))
    print("goal: pic2gfx's default has the smallest error on every photograph: %s" %
          ("ok" if missed == 0 else "MISSED on %d" % missed))
    print("goal: --lines at most %.1fx the default's error on every photograph: %s (worst %.2fx)" %
          (LINES_GOAL, "ok" if lines_missed == 0 else "MISSED on %d" % lines_missed,
           worst_ratio))


if __name__ == "__main__":
    main()
