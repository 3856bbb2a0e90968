"""The steps by which scripts/measure/picture-quality and scripts/measure/font-ssim measure how close the
Mikrosha's screen comes to a photograph: the screen made and drawn dot by dot by the command line, the photograph
read, turned into linear light and fitted to the same dots by area averaging, both blurred by a character cell, and
the figures that compare them (SSIM, tone error, structure).

The scripts import it from their own folder, which Python puts first on the module path when it runs them.
"""
import subprocess
import sys
from pathlib import Path

import numpy
from PIL import Image
from scipy import ndimage
from skimage import io
from skimage.color import rgba2rgb
from skimage.metrics import structural_similarity
from skimage.transform import resize_local_mean

ROOT = Path(__file__).resolve().parents[2]
DATA = Path("/usr/lib/python3/dist-packages/skimage/data")
DEFAULT_CLI = ROOT / "build" / "dev" / "src" / "cli" / "mikropic-cli"

# The screen as `preview --scale 1` draws it: 78 x 30 cells of 6 dots by 10 lines; the 128 x 50 picture area
# starts 8 cells from the left and 3 rows from the top; a block pixel is 3 dots by 5 lines.
CELL_DOTS, CELL_LINES = 6, 10
AREA_LEFT, AREA_TOP = 8 * CELL_DOTS, 3 * CELL_LINES
AREA_WIDTH, AREA_HEIGHT = 128, 50
PIXEL_DOTS, PIXEL_LINES = 3, 5
AREA_DOTS, AREA_LINES = AREA_WIDTH * PIXEL_DOTS, AREA_HEIGHT * PIXEL_LINES
LIT_SHARE = 0.8  # 8 of every 10 lines carry the glyph: the most light a row of the normal display gives

# How red, green and blue add up to luminance: sRGB's own (Rec. 709) weights, and skimage rgb2gray's for CRT
# phosphors, by which scripts/measure/picture-quality measures (the sRGB ones move its figures in the last digit now
# and then).
SRGB_WEIGHTS = numpy.array([0.2126, 0.7152, 0.0722])
CRT_WEIGHTS = numpy.array([0.2125, 0.7154, 0.0721])


def linear(coded):
    """sRGB-coded values from 0 to 1 as linear light from 0 to 1."""
    return numpy.where(coded <= 0.04045, coded / 12.92, ((coded + 0.055) / 1.055) ** 2.4)


def coded(light):
    """Linear light as sRGB-coded values from 0 to 1, clipped to that range."""
    light = numpy.clip(light, 0, 1)
    return numpy.where(light <= 0.0031308, light * 12.92, 1.055 * light ** (1 / 2.4) - 0.055)


def luminance(rgb, weights=SRGB_WEIGHTS):
    """The luminance of linear red, green and blue (the last axis)."""
    return rgb @ weights


def read_photo(path, over_white=True):
    """The photograph as 8-bit RGB: a grey one as three equal channels; a transparent one over white, or without
    over_white its stored colours, transparency ignored."""
    picture = io.imread(path)
    if picture.ndim == 2:
        picture = numpy.stack([picture] * 3, axis=-1)
    if picture.shape[-1] == 4:
        picture = (rgba2rgb(picture) * 255).round().astype(numpy.uint8) if over_white else picture[..., :3]
    return picture.astype(numpy.uint8)


def fit_in_dots(width, height):
    """The size (dots, lines) of a picture of width x height scaled to fit inside the picture area, to the dot."""
    scale = min(AREA_DOTS / width, AREA_LINES / height)
    return max(1, round(width * scale)), max(1, round(height * scale))


def fit_in_pixels(width, height):
    """The size (dots, lines) the program gives a picture of width x height with --resize fit: whole block pixels,
    rounded half up as the program does."""
    scale = min(AREA_DOTS / width, AREA_LINES / height)
    pixels_across = max(1, int(width * scale / PIXEL_DOTS + 0.5))
    pixels_down = max(1, int(height * scale / PIXEL_LINES + 0.5))
    return pixels_across * PIXEL_DOTS, pixels_down * PIXEL_LINES


def centred_in_dots(size):
    """The rectangle (rows, columns of the picture area) of a picture of size (dots, lines) centred to the dot."""
    left, top = (AREA_DOTS - size[0]) // 2, (AREA_LINES - size[1]) // 2
    return slice(top, top + size[1]), slice(left, left + size[0])


def centred_in_pixels(size):
    """The rectangle (rows, columns of the picture area) where the program centres a picture of size (dots, lines)
    made of whole block pixels."""
    left = (AREA_DOTS - size[0]) // PIXEL_DOTS // 2 * PIXEL_DOTS
    top = (AREA_LINES - size[1]) // PIXEL_LINES // 2 * PIXEL_LINES
    return slice(top, top + size[1]), slice(left, left + size[0])


def area_average(picture, size):
    """The picture (rows, columns[, channels]) scaled to size (dots, lines), each dot the mean of the area it
    covers."""
    return resize_local_mean(picture, (size[1], size[0]))


def box_filtered(rgb, size):
    """8-bit RGB scaled to size (dots, lines) by Pillow's box filter, still sRGB-coded and rounded to 8 bits.
    scripts/measure/font-ssim fits its photographs so; this is not the exact area mean of area_average, and taking that
    instead moves font-ssim's figures by a few thousandths of SSIM and about half a level of tone error."""
    return numpy.asarray(Image.fromarray(rgb).resize(size, Image.BOX), dtype=numpy.float64)


def blurred(light, cells=1.0):
    """The light blurred by a Gaussian as wide as the given number of character cells (6 dots, 10 lines)."""
    return ndimage.gaussian_filter(light, sigma=(CELL_LINES * cells, CELL_DOTS * cells), mode="reflect")


def ssim(wanted, shown):
    """The structural similarity of two pictures of light from 0 to 1 (1 is identical)."""
    return structural_similarity(wanted, shown, data_range=1.0)


def tone_error(wanted, shown):
    """The mean absolute difference of two pictures of light, 0-255."""
    return 255 * float(numpy.mean(numpy.abs(wanted - shown)))


def structure(wanted, shown):
    """The correlation of the two blurred by half a cell: blind to the overall light and contrast, it tells how
    well the shapes of the one can be read in the other (1 is perfect, 0 when either is flat)."""
    wanted, shown = blurred(wanted, 0.5), blurred(shown, 0.5)
    if wanted.std() == 0 or shown.std() == 0:
        return 0.0
    return numpy.corrcoef(wanted.ravel(), shown.ravel())[0, 1]


def screen_dots(cli, photo, options, folder, name, font=None):
    """The screen that `mikropic-cli convert PHOTO --standard-screen OPTIONS` makes, drawn dot by dot as the machine
    shows it (`preview --scale 1`, with FONT's glyphs when given), from 0 (dark) to 1 (lit); the tape image and
    the drawing stay in folder as NAME.rkm and NAME.png. Leaves with the command's errors when it fails."""
    tape = folder / f"{name}.rkm"
    drawing = folder / f"{name}.png"
    font_options = ["--font", str(font)] if font else []
    for command in ([str(cli), "convert", str(photo), "--standard-screen", "--output", str(tape), *options],
                    [str(cli), "preview", str(tape), *font_options, "--scale", "1", "--output", str(drawing)]):
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"failed: {' '.join(command)}\n{result.stderr}")
    return io.imread(drawing)[..., 0] / 255.0


def picture_area(screen):
    """The picture area's part of a screen drawn by screen_dots."""
    return screen[AREA_TOP:AREA_TOP + AREA_LINES, AREA_LEFT:AREA_LEFT + AREA_DOTS]
