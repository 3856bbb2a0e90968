#!/usr/bin/python3
"""The web page in a real browser: headless Chromium, driven by Selenium, on a page served on localhost by this
test. Every download the page offers is compared byte for byte with what mikropic-cli makes of the same file
with the same options; the preview it draws, pixel for pixel with mikropic-cli preview; an error shows the
command line's text. Waits only for the page's own states, never for a fixed time.

Usage: web_page_test.py PAGE_FOLDER MIKROPIC_CLI [TEST_NAME...]
With MIKROPIC_WEB_SCREENSHOT=PATH, the page at 1280 x 800 with a photo open is saved there as a PNG.
"""

import base64
import functools
import http.server
import io
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import struct
import threading
import unittest
import zlib

from PIL import Image, ImageDraw
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE_FOLDER = None
CLI = None
SAMPLES = '/usr/lib/python3/dist-packages/skimage/data'
REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
AUTO_TOLD = 'mikropic-cli: auto: '  # how the command line tells its automatic choice
BOUND = 60  # seconds: the longest any one wait may take before the test fails

CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--disable-dev-shm-usage', '--enable-unsafe-swiftshader', '--window-size=1280,1000', '--lang=en-US']


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def png_chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


ADAM7_PASSES = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def write_16bit_png(path, size, colour_type, pixel, interlaced=False, transparent=None):
    """A PNG of 16 bits a sample, which Pillow does not write but for grey: pixel(x, y) gives the samples of
    each pixel, as many as the colour type has; every row unfiltered, in Adam7's passes when interlaced."""
    width, height = size
    passes = ADAM7_PASSES if interlaced else [(0, 0, 1, 1)]
    data = bytearray()
    for left, top, across, down in passes:
        for y in range(top, height, down):
            columns = range(left, width, across)
            if len(columns) == 0:
                continue
            data.append(0)
            for x in columns:
                data += struct.pack(f'>{len(pixel(x, y))}H', *pixel(x, y))
    header = struct.pack('>IIBBBBB', width, height, 16, colour_type, 0, 0, 1 if interlaced else 0)
    chunks = png_chunk(b'IHDR', header)
    if transparent is not None:
        chunks += png_chunk(b'tRNS', struct.pack(f'>{len(transparent)}H', *transparent))
    chunks += png_chunk(b'IDAT', zlib.compress(bytes(data))) + png_chunk(b'IEND', b'')
    with open(path, 'wb') as file:
        file.write(b'\x89PNG\r\n\x1a\n' + chunks)


def make_16bit_pictures(folder, pictures):
    """16-bit PNG pictures of every colour type, whose samples are no multiple of 257: their high byte is not
    the nearest 8-bit level, so a reader that cuts each sample to its high byte reads other pixels."""
    camera = Image.open(os.path.join(SAMPLES, 'camera.png')).resize((160, 120))
    astronaut = Image.open(os.path.join(SAMPLES, 'astronaut.png')).convert('RGB').resize((160, 120))

    def deep(level, x, y):
        # The level's 16-bit value, moved by up to 255 either way: most often across a rounding boundary.
        return max(0, min(65535, level * 257 + (x * 37 + y * 91) % 511 - 255))

    def grey(x, y):
        return (deep(camera.getpixel((x, y)), x, y),)

    def rgb(x, y):
        return tuple(deep(value, x + 7 * c, y) for c, value in enumerate(astronaut.getpixel((x, y))))

    def alpha(x, y):
        return deep(255 * x // 159, y, x)

    cases = {
        'deep-grey.png': (0, grey, False, None),
        'deep-rgb.png': (2, rgb, False, None),
        'deep-grey-alpha.png': (4, lambda x, y: grey(x, y) + (alpha(x, y),), False, None),
        'deep-rgba.png': (6, lambda x, y: rgb(x, y) + (alpha(x, y),), False, None),
        'deep-rgb-interlaced.png': (2, rgb, True, None),
        'deep-grey-keyed.png': (0, grey, False, grey(80, 60)),
        'deep-rgb-keyed.png': (2, rgb, False, rgb(80, 60)),
    }
    for name, (colour_type, pixel, interlaced, transparent) in cases.items():
        pictures[name] = os.path.join(folder, name)
        write_16bit_png(pictures[name], camera.size, colour_type, pixel, interlaced, transparent)


def make_pictures(folder):
    """Pictures of every kind the page reads, each file named after its case."""
    astronaut = Image.open(os.path.join(SAMPLES, 'astronaut.png')).convert('RGB')
    pictures = {}

    def save(name, image, **options):
        path = os.path.join(folder, name)
        image.save(path, **options)
        pictures[name] = path

    save('astronaut.png', astronaut)
    save('astronaut-odd.png', astronaut.resize((131, 53)))
    # Half-transparent: a canvas would premultiply these colours and lose them.
    rgba = astronaut.resize((200, 120)).convert('RGBA')
    rgba.putalpha(Image.linear_gradient('L').resize((200, 120)))
    save('half-transparent.png', rgba)
    # A white ring on transparency, which on white would vanish: the automatic choice lays it on black.
    ring = Image.new('RGBA', (240, 160), (255, 255, 255, 0))
    ImageDraw.Draw(ring).ellipse((60, 20, 180, 140), outline=(255, 255, 255, 255), width=18)
    save('white-logo.png', ring)
    # The same ring dark, which the automatic choice lays on white.
    dark_ring = Image.new('RGBA', (240, 160), (0, 0, 0, 0))
    ImageDraw.Draw(dark_ring).ellipse((60, 20, 180, 140), outline=(0, 0, 0, 255), width=18)
    save('dark-logo.png', dark_ring)
    # A light frame around a mid-tone square with a white mark, on transparency: judged by its cover, not the black
    # background the automatic choice lays it on.
    framed = Image.new('RGBA', (240, 160), (128, 128, 128, 0))
    framed_drawing = ImageDraw.Draw(framed)
    framed_drawing.rounded_rectangle((50, 10, 190, 150), radius=20, fill=(244, 244, 244, 255))
    framed_drawing.rectangle((80, 40, 160, 120), fill=(140, 180, 60, 255))
    framed_drawing.polygon([(125, 50), (105, 85), (120, 85), (112, 112), (138, 75), (122, 75)], fill=(255, 255, 255, 255))
    save('framed-logo.png', framed)
    save('camera-grey.png', Image.open(os.path.join(SAMPLES, 'camera.png')))
    save('palette.png', astronaut.resize((160, 100)).convert('P', palette=Image.ADAPTIVE, colors=16))
    save('logo.png', Image.open(os.path.join(SAMPLES, 'logo.png')))
    camera = Image.open(os.path.join(SAMPLES, 'camera.png'))
    save('camera-16bit.png', camera.point(lambda value: value * 257, 'I').convert('I;16'))
    grey_alpha = camera.resize((160, 100)).convert('LA')
    grey_alpha.putalpha(Image.linear_gradient('L').resize((160, 100)).rotate(90))
    save('grey-alpha.png', grey_alpha)
    # Stored turned on its side, with the EXIF tag that says so.
    orientation = Image.Exif()
    orientation[0x0112] = 6
    save('turned.jpg', Image.open(os.path.join(SAMPLES, 'chelsea.png')).convert('RGB'), exif=orientation)
    save('turned.png', Image.open(os.path.join(SAMPLES, 'chelsea.png')).convert('RGB'), exif=orientation)
    save('chelsea.jpg', Image.open(os.path.join(SAMPLES, 'chelsea.png')).convert('RGB'), quality=90)
    save('chelsea.png', Image.open(os.path.join(SAMPLES, 'chelsea.png')).convert('RGB'))
    save('rocket.png', Image.open(os.path.join(SAMPLES, 'rocket.jpg')).convert('RGB'))
    save('page.png', Image.open(os.path.join(SAMPLES, 'page.png')))
    save('coffee.gif', Image.open(os.path.join(SAMPLES, 'coffee.png')).convert('P', palette=Image.ADAPTIVE))
    save('astronaut-24.bmp', astronaut.resize((150, 90)))
    save('text-1bit.bmp', Image.open(os.path.join(SAMPLES, 'text.png')).convert('1'))
    save('astronaut-8bit.BMP', astronaut.resize((99, 77)).convert('P', palette=Image.ADAPTIVE), format='BMP')
    save('photo-4000x3000.jpg', astronaut.resize((4000, 3000), Image.BICUBIC), quality=92)
    # JPEG pictures of each kind libjpeg decodes differently, sized so that a resize reads them reduced by 8, 4
    # or 2 (libjpeg's scaled decoding, which the module does as the command line does), most with sides that
    # are no multiple of the reduction.
    chelsea = Image.open(os.path.join(SAMPLES, 'chelsea.png')).convert('RGB')
    save('large-4003x2999-444.jpg', astronaut.resize((4003, 2999), Image.BICUBIC), quality=90, subsampling=0)
    save('large-1603x1201-420.jpg', chelsea.resize((1603, 1201), Image.BICUBIC), quality=85, subsampling=2)
    save('large-1999x1501-progressive.jpg', astronaut.resize((1999, 1501), Image.BICUBIC), quality=88,
         progressive=True)
    save('large-803x605.jpg', chelsea.resize((803, 605), Image.BICUBIC), quality=80)
    save('grey-1001x751.jpg', Image.open(os.path.join(SAMPLES, 'camera.png')).resize((1001, 751), Image.BICUBIC),
         quality=85)
    save('cmyk-1025x769.jpg', chelsea.resize((1025, 769), Image.BICUBIC).convert('CMYK'), quality=90)
    save('photo-4000x3000.png', astronaut.resize((4000, 3000), Image.BICUBIC), compress_level=1)
    # Named as a bitmap, holding a PNG: read by its content, as the command line reads it.
    shutil.copy(pictures['astronaut-odd.png'], os.path.join(folder, 'misnamed-png.bmp'))
    pictures['misnamed-png.bmp'] = os.path.join(folder, 'misnamed-png.bmp')
    for name in ('mixed-131x53.bmp',):
        pictures[name] = os.path.join(REPOSITORY, 'tests', 'data', 'golden', name)
    make_16bit_pictures(folder, pictures)
    pictures.update(hostile_pictures(folder))
    pictures['wrong-magic.bmp'] = os.path.join(REPOSITORY, 'tests', 'data', 'bad', 'wrong_magic.bmp')
    with open(pictures['astronaut.png'], 'rb') as file:
        whole = file.read()
    # A four-letter extension: the tape image is named by the command line's rule, photo.jpeg giving photo.rkm.
    pictures['chelsea.jpeg'] = os.path.join(folder, 'chelsea.jpeg')
    shutil.copy(pictures['chelsea.jpg'], pictures['chelsea.jpeg'])
    with open(pictures['chelsea.jpg'], 'rb') as file:
        jpeg = file.read()
    broken = (('cut-short.png', whole[:len(whole) // 3]), ('scan.tif', b'II*\x00' + whole[4:]),
              ('scan.ppm', b'P3 1 1 255 0 0 0'), ('cut-short.jpg', jpeg[:len(jpeg) // 2]),
              ('spoilt.jpg', jpeg[:4] + bytes(200) + jpeg[204:]))
    for name, data in broken:
        pictures[name] = os.path.join(folder, name)
        with open(pictures[name], 'wb') as file:
            file.write(data)
    return pictures


PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'


def png_file(width, height, depth, colour_type, data, before_data=b'', spoil=()):
    """A PNG of these fields whose picture data is the zlib stream data; the chunks named in spoil get a wrong
    checksum."""
    def chunk(kind, body):
        made = png_chunk(kind, body)
        return made[:-4] + bytes(4) if kind in spoil else made
    header = struct.pack('>IIBBBBB', width, height, depth, colour_type, 0, 0, 0)
    return PNG_SIGNATURE + chunk(b'IHDR', header) + before_data + chunk(b'IDAT', data) + chunk(b'IEND', b'')


def hostile_pictures(folder):
    """Broken and hostile PNG files, each named after its fault, in 16 and in 8 bits a sample: chunks spoilt, out
    of order, cut short or missing, bytes after the picture's zlib stream, too little or too much picture data, and
    sizes beyond the bounds claimed by a few hundred bytes; and GIF files claiming a small and a huge size."""
    width, height = 40, 30
    pictures = {}
    for depth in (16, 8):
        rows = b''.join(b'\x00' + bytes((x * 37 + y * 11 + x * y) % 256 for x in range(width * depth // 8))
                        for y in range(height))
        good = png_file(width, height, depth, 0, zlib.compress(rows))
        header_end = len(PNG_SIGNATURE) + 25
        idat = png_chunk(b'IDAT', zlib.compress(rows))
        cases = {
            'intact': good,
            'header-checksum': png_file(width, height, depth, 0, zlib.compress(rows), spoil=(b'IHDR',)),
            'data-checksum': png_file(width, height, depth, 0, zlib.compress(rows), spoil=(b'IDAT',)),
            'end-checksum': png_file(width, height, depth, 0, zlib.compress(rows), spoil=(b'IEND',)),
            'data-before-header': PNG_SIGNATURE + idat + good[len(PNG_SIGNATURE):header_end] +
            png_chunk(b'IEND', b''),
            'text-before-header': PNG_SIGNATURE + png_chunk(b'tEXt', b'a\0b') + good[len(PNG_SIGNATURE):],
            'bytes-after-the-stream': png_file(width, height, depth, 0, zlib.compress(rows) + b'after the stream'),
            'data-chunk-after-the-stream': good[:-12] + png_chunk(b'IDAT', b'after the stream') + good[-12:],
            'more-data-than-rows': png_file(width, height, depth, 0, zlib.compress(rows + bytes(5000))),
            'fewer-data-than-rows': png_file(width, height, depth, 0, zlib.compress(rows[:-100])),
            'no-end': good[:-12],
            'cut-in-header-length': good[:10],
            'cut-in-header': good[:20],
            'cut-in-header-checksum': good[:header_end - 2],
            'bytes-after-the-end': good + b'garbage',
            'spoilt-ancillary-chunk': png_file(width, height, depth, 0, zlib.compress(rows),
                                               png_chunk(b'tEXt', b'a\0b'), spoil=(b'tEXt',)),
            '20000x20000': png_file(20000, 20000, depth, 0, zlib.compress(b'')),
            '9000x9000': png_file(9000, 9000, depth, 0, zlib.compress(b'')),
            '40000x2': png_file(40000, 2, depth, 0, zlib.compress(b'')),
        }
        for fault, data in cases.items():
            name = f'hostile-{depth}bit-{fault}.png'
            pictures[name] = os.path.join(folder, name)
            with open(pictures[name], 'wb') as file:
                file.write(data)
    # A GIF is decoded to the size of the screen its header claims: a picture of 2 x 2 pixels, and the same
    # claiming a screen of 20000 x 20000.
    gif = io.BytesIO()
    Image.linear_gradient('L').resize((2, 2)).save(gif, format='GIF')
    for size in ((2, 2), (20000, 20000)):
        name = 'hostile-gif-{}x{}.gif'.format(*size)
        pictures[name] = os.path.join(folder, name)
        with open(pictures[name], 'wb') as file:
            file.write(gif.getvalue()[:6] + struct.pack('<HH', *size) + gif.getvalue()[10:])
    return pictures


def zip_bomb_png(path, width, height, inflated):
    """A 16-bit grey PNG of the size whose picture data inflates to that many zero bytes, far more than its rows
    need: about a thousandth of that in the file."""
    packer = zlib.compressobj(9)
    zeros = bytes(1 << 24)
    stream = bytearray()
    for _ in range(inflated // len(zeros)):
        stream += packer.compress(zeros)
    stream += packer.flush()
    with open(path, 'wb') as file:
        file.write(png_file(width, height, 16, 0, bytes(stream)))


# (picture, convert options in the page's order). Every option of convert appears at least once.
CASES = [
    ('astronaut.png', []),
    ('astronaut.png', ['--standard-screen']),
    ('astronaut.png', ['--resize=fit', '--dither=floyd-steinberg']),
    ('astronaut-odd.png', ['--address=1a2b']),
    ('astronaut-odd.png', ['--standard-screen', '--border=white']),
    ('half-transparent.png', ['--threshold=140']),
    ('half-transparent.png', ['--standard-screen', '--resize=fit', '--dither=atkinson']),
    ('camera-grey.png', ['--standard-screen', '--autostart', '--compress-lines', '--resize=fit', '--dither=ordered']),
    ('palette.png', ['--standard-screen', '--autostart', '--inverted-tape', '--resize=64x40', '--upscale',
                     '--threshold=100', '--invert']),
    ('camera-16bit.png', ['--resize=fit', '--dither=atkinson']),
    ('grey-alpha.png', ['--standard-screen', '--resize=fit', '--dither=floyd-steinberg']),
    ('turned.jpg', ['--standard-screen', '--resize=fit', '--threshold=100']),
    ('turned.png', ['--resize=fit', '--dither=ordered']),
    ('logo.png', ['--standard-screen', '--border=white', '--resize=fit', '--dither=atkinson']),
    ('chelsea.jpg', ['--resize=fit', '--dither=floyd-steinberg']),
    ('chelsea.jpg', ['--standard-screen', '--autostart', '--resize=fit', '--threshold=128']),
    ('coffee.gif', ['--standard-screen', '--resize=fit', '--dither=ordered', '--invert']),
    ('astronaut-24.bmp', []),
    ('astronaut-24.bmp', ['--standard-screen', '--autostart', '--compress-lines', '--resize=fit',
                          '--dither=floyd-steinberg']),
    ('text-1bit.bmp', ['--address=7000']),
    ('astronaut-8bit.BMP', ['--standard-screen', '--border=white']),
    ('mixed-131x53.bmp', []),
    ('misnamed-png.bmp', ['--standard-screen']),
    ('mixed-131x53.bmp', ['--standard-screen']),
    ('photo-4000x3000.png', []),
    ('photo-4000x3000.png', ['--standard-screen']),
    ('photo-4000x3000.png', ['--standard-screen', '--resize=fit', '--dither=floyd-steinberg']),
    # JPEG pictures, whole and read reduced for a resize (the reduction each is read with in brackets).
    ('photo-4000x3000.jpg', ['--standard-screen', '--autostart']),
    ('photo-4000x3000.jpg', ['--standard-screen', '--resize=fit', '--dither=floyd-steinberg']),  # 1/8
    ('photo-4000x3000.jpg', ['--resize=fill', '--dither=atkinson']),  # 1/8
    ('large-4003x2999-444.jpg', ['--standard-screen', '--resize=fit', '--dither=ordered']),  # 1/8
    ('large-4003x2999-444.jpg', ['--resize=fill', '--threshold=120']),  # 1/8
    ('large-1603x1201-420.jpg', ['--resize=fit', '--dither=floyd-steinberg']),  # 1/4
    ('large-1603x1201-420.jpg', ['--standard-screen', '--autostart', '--compress-lines', '--resize=fit',
                                 '--dither=atkinson']),  # 1/8
    ('large-1999x1501-progressive.jpg', ['--resize=fill', '--dither=floyd-steinberg']),  # 1/4
    ('large-1999x1501-progressive.jpg', ['--standard-screen', '--auto']),  # 1/8
    ('large-1999x1501-progressive.jpg', ['--standard-screen']),
    ('large-803x605.jpg', ['--standard-screen', '--resize=fit', '--dither=atkinson']),  # 1/2
    ('large-803x605.jpg', ['--resize=fill', '--dither=search']),  # 1/2
    ('grey-1001x751.jpg', ['--resize=fill', '--dither=ordered']),  # 1/2
    ('grey-1001x751.jpg', ['--standard-screen', '--resize=fit', '--dither=floyd-steinberg']),  # 1/4
    ('grey-1001x751.jpg', ['--standard-screen', '--border=white']),
    ('cmyk-1025x769.jpg', ['--resize=fit', '--dither=floyd-steinberg']),  # 1/4
    ('cmyk-1025x769.jpg', ['--standard-screen']),
    ('chelsea.jpeg', ['--resize=fit', '--dither=atkinson']),
    ('photo-4000x3000.png', ['--standard-screen', '--autostart', '--resize=fit', '--dither=atkinson']),
    # The photo preparation: the automatic choice on a photo, a logo, a picture already black and white; fill
    # with the search dither; every tone option; transparency over each kind of background.
    ('chelsea.png', ['--auto']),
    ('rocket.png', ['--standard-screen', '--auto']),
    ('logo.png', ['--standard-screen', '--auto']),
    ('text-1bit.bmp', ['--auto']),
    ('coffee.gif', ['--auto', '--resize=fill', '--contrast=30', '--invert']),
    ('astronaut.png', ['--resize=fill', '--dither=search']),
    ('astronaut-24.bmp', ['--standard-screen', '--autostart', '--compress-lines', '--resize=fill',
                          '--dither=search']),
    ('camera-grey.png', ['--standard-screen', '--resize=fit', '--levels=auto', '--brightness=10', '--contrast=-20',
                         '--gamma=1.4', '--sharpen=1.5', '--dither=atkinson']),
    ('chelsea.png', ['--resize=96x64', '--upscale', '--brightness=-35', '--gamma=0.6', '--threshold=110']),
    ('half-transparent.png', ['--background=black', '--threshold=140']),
    ('half-transparent.png', ['--standard-screen', '--border=white', '--background=black', '--auto']),
    ('white-logo.png', ['--standard-screen', '--auto']),
    ('framed-logo.png', ['--standard-screen', '--auto']),
    ('white-logo.png', ['--standard-screen', '--background=black', '--auto']),
    ('grey-alpha.png', ['--background=#336699', '--resize=fit', '--dither=floyd-steinberg']),
    ('photo-4000x3000.png', ['--standard-screen', '--auto']),
    # Text on paper: the light evened out by hand, and by the automatic choice.
    ('page.png', ['--standard-screen', '--resize=fit', '--even-light', '--levels=auto', '--threshold=160']),
    ('page.png', ['--standard-screen', '--auto']),
    # The Radio-86RK's .rk file: the same screen in its format, its preview, its sound at its monitor's speed.
    ('mixed-131x53.bmp', ['--machine=radio86', '--standard-screen']),
    ('astronaut-odd.png', ['--machine=radio86', '--address=1a2b', '--resize=fit', '--dither=atkinson']),
    # The Apogey BK-01's screen at E1D0 and the Partner 01.01's from column 3 behind its attribute, showing
    # themselves.
    ('mixed-131x53.bmp', ['--machine=apogee', '--standard-screen', '--autostart', '--compress-lines']),
    ('mixed-131x53.bmp', ['--machine=partner', '--standard-screen', '--autostart']),
]

# 16-bit PNG pictures: the pixels the command line reads, whatever the colour type, interlacing or transparency.
SIXTEEN_BIT_CASES = [
    ('deep-grey.png', ['--resize=fit', '--dither=atkinson']),
    ('deep-grey.png', ['--threshold=128']),
    ('deep-rgb.png', ['--standard-screen', '--resize=fit', '--dither=floyd-steinberg']),
    ('deep-grey-alpha.png', ['--background=#336699', '--threshold=100']),
    ('deep-rgba.png', ['--background=black', '--resize=fit', '--dither=ordered']),
    ('deep-rgb-interlaced.png', ['--threshold=120']),
    ('deep-grey-keyed.png', ['--background=black', '--threshold=90']),
    ('deep-rgb-keyed.png', ['--background=white', '--resize=fit', '--dither=atkinson']),
]

# (picture, options): failures whose text the page must show as the command line prints it.
FAILURES = [
    ('wrong-magic.bmp', []),
    ('cut-short.png', []),
    ('scan.tif', []),
    ('cut-short.jpg', []),
    ('spoilt.jpg', []),
    ('astronaut.png', ['--address=12G4']),
]


def run_cli(*arguments):
    return subprocess.run([CLI, *arguments], capture_output=True, text=True, timeout=BOUND)


def failure_text(stderr, path):
    """The command line's own message without the program's and the file's names before it, which the page,
    having neither, does not show. Qt's readers may warn on the lines before it; a bad option value's hint to
    --help follows it."""
    line = [each for each in stderr.strip().splitlines() if not each.startswith("Try '")][-1]
    for prefix in ('mikropic-cli: ', path + ': '):
        line = line[len(prefix):] if line.startswith(prefix) else line
    return line


def pixels_of_png(data):
    image = Image.open(io.BytesIO(data))
    return image.size, image.convert('RGB').tobytes()


def first_difference(expected, actual):
    if len(expected) != len(actual):
        return f'{len(expected)} bytes expected, {len(actual)} made'
    for offset, (want, got) in enumerate(zip(expected, actual)):
        if want != got:
            count = sum(1 for a, b in zip(expected, actual) if a != b)
            return f'{count} bytes differ, the first at offset {offset}: {want:#04x} expected, {got:#04x} made'
    return 'equal'


class WebPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix='mikropic-web-')
        cls.downloads = os.path.join(cls.folder, 'downloads')
        cls.expected = os.path.join(cls.folder, 'cli')
        os.makedirs(cls.downloads)
        os.makedirs(cls.expected)
        cls.pictures = make_pictures(cls.folder)
        handler = functools.partial(QuietHandler, directory=PAGE_FOLDER)
        cls.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f'http://127.0.0.1:{cls.server.server_address[1]}/index.html'
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for flag in CHROMIUM_FLAGS + ['--user-data-dir=' + os.path.join(cls.folder, 'profile')]:
            options.add_argument(flag)
        cls.driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        cls.driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': cls.downloads})
        cls.timings = []

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.folder, ignore_errors=True)
        for line in cls.timings:
            print(line)

    # The page

    def state(self):
        return self.driver.find_element(By.TAG_NAME, 'body').get_attribute('data-state')

    def load(self):
        """Loads the page afresh and waits until its first check of the options has been answered."""
        self.driver.get(self.url)
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: self.state() == 'ready' and
            driver.find_element(By.TAG_NAME, 'body').get_attribute('data-answers') is not None)
        return float(self.driver.find_element(By.TAG_NAME, 'body').get_attribute('data-ready-ms'))

    def element(self, identity):
        return self.driver.find_element(By.ID, identity)

    def enabled(self, identity):
        """The control once the page has let it be used: a control whose option would do nothing beside the
        others stays greyed until the module has read the options chosen before it."""
        WebDriverWait(self.driver, BOUND).until(lambda driver: self.element(identity).is_enabled())
        return self.element(identity)

    def tick(self, identity):
        box = self.enabled(identity)
        if not box.is_selected():
            box.click()

    def type_into(self, identity, text):
        field = self.enabled(identity)
        field.clear()
        field.send_keys(text)

    def slide(self, identity, *values):
        """Moves a slider through the values as a drag does, each an input event, all in one go."""
        self.driver.execute_script(
            "const slider = document.getElementById(arguments[0]);"
            "for (const value of arguments[1]) {"
            "  slider.value = value; slider.dispatchEvent(new Event('input', {bubbles: true}));"
            "}", identity, list(values))

    def body(self, name):
        return self.driver.find_element(By.TAG_NAME, 'body').get_attribute('data-' + name)

    def set_options(self, words):
        """Sets the form as a user would, one control per option word."""
        for word in words:
            name, _, value = word.partition('=')
            if name in ('--standard-screen', '--autostart', '--compress-lines', '--inverted-tape', '--upscale',
                        '--invert', '--auto', '--even-light'):
                self.tick(name[2:])
            elif name == '--levels':
                self.tick('levels-auto')
            elif name in ('--brightness', '--contrast', '--gamma', '--sharpen'):
                self.slide(name[2:], value)
            elif name == '--background' and value.startswith('#'):
                Select(self.element('background')).select_by_value('colour')
                self.driver.execute_script(
                    "const field = document.getElementById('background-colour'); field.value = arguments[0];"
                    "field.dispatchEvent(new Event('input', {bubbles: true}));", value.lower())
            elif name == '--background':
                # The list's white leaves the background to the automatic choice, as no --background does.
                Select(self.element('background')).select_by_value('' if value == 'white' else value)
            elif name == '--border':
                self.enabled('border-' + value).click()
            elif name == '--address':
                self.type_into('address', value)
            elif name == '--machine':
                Select(self.element('machine')).select_by_value(value)
            elif name == '--resize' and value in ('fit', 'fill'):
                Select(self.element('resize')).select_by_value(value)
            elif name == '--resize':
                Select(self.element('resize')).select_by_value('box')
                width, height = value.split('x')
                self.type_into('box-width', width)
                self.type_into('box-height', height)
            elif name == '--threshold':
                Select(self.element('shades')).select_by_value('threshold')
                self.slide('threshold', value)
            elif name == '--dither':
                Select(self.element('shades')).select_by_value(value)
            else:
                self.fail('no control for ' + word)

    def command_shown(self, expected):
        """The command line the page shows once the module has read the form's words: the one expected, or the one
        shown when the wait for it ends."""
        try:
            WebDriverWait(self.driver, BOUND).until(lambda driver: self.element('command').text == expected)
        except TimeoutException:
            pass
        return self.element('command').text

    def open_file(self, path):
        """Opens the file and waits for the page to finish with it."""
        self.element('file').send_keys(path)
        name = os.path.basename(path)
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: self.element('file-name').text == name and self.state() in ('done', 'failed'))
        return self.state()

    def convert_ms(self):
        return float(self.driver.find_element(By.TAG_NAME, 'body').get_attribute('data-convert-ms'))

    def rerun_inverted(self):
        """Swaps dark and light, which converts again, and waits for the new answer."""
        answers = self.driver.find_element(By.TAG_NAME, 'body').get_attribute('data-answers')
        self.element('invert').click()
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: driver.find_element(By.TAG_NAME, 'body').get_attribute('data-answers') != answers and
            self.state() == 'done')

    def download(self, kind):
        """Clicks a download link and returns the file's bytes once the browser has written it."""
        link = self.element('download-' + kind)
        name = link.get_attribute('download')
        path = os.path.join(self.downloads, name)
        link.click()

        def finished(driver):
            return os.path.exists(path) and not any(entry.endswith('.crdownload')
                                                    for entry in os.listdir(self.downloads))
        WebDriverWait(self.driver, BOUND, poll_frequency=0.05).until(finished)
        with open(path, 'rb') as file:
            data = file.read()
        os.remove(path)
        return name, data

    def download_refused(self, kind, text):
        """Clicks a download link whose file cannot be made and waits for the page to say why."""
        self.element('download-' + kind).click()
        WebDriverWait(self.driver, BOUND).until(lambda driver: text in self.element('notes').text.split('\n'))
        self.assertIsNone(self.element('download-' + kind).get_attribute('href'))

    def inspection(self):
        """Opens the inspection, which the page makes only then, and returns it."""
        self.driver.find_element(By.CSS_SELECTOR, '#inspection summary').click()
        WebDriverWait(self.driver, BOUND).until(lambda driver: self.element('report').text != '')
        return self.element('report').text

    def canvas_png(self):
        url = self.driver.execute_script("return document.getElementById('preview').toDataURL('image/png');")
        return base64.b64decode(url.split(',', 1)[1])

    # What the command line makes

    def cli_outputs(self, picture, words, stem):
        """The command line's tape image, preview and sound, or for each what it said instead. The preview is
        convert's, of the very grid converted; when convert refuses it, the tape image is made without it."""
        extensions = {'--machine=radio86': '.rk', '--machine=apogee': '.rka', '--machine=partner': '.rkp'}
        extension = next((extensions[word] for word in words if word in extensions), '.rkm')
        tape = os.path.join(self.expected, stem + extension)
        preview = os.path.join(self.expected, stem + '.png')
        finished = run_cli('convert', picture, '--output', tape, '--preview', preview, *words)
        outputs = {}
        if finished.returncode == 0:
            with open(preview, 'rb') as file:
                outputs['png'] = file.read()
        else:
            outputs['png'] = failure_text(finished.stderr, preview)
            finished = run_cli('convert', picture, '--output', tape, *words)
        self.assertEqual(0, finished.returncode, finished.stderr)
        told = [line[len(AUTO_TOLD):] for line in finished.stderr.splitlines() if line.startswith(AUTO_TOLD)]
        outputs['auto'] = f'Chosen from the picture: {told[0]}.' if told else ''
        sound = os.path.join(self.expected, stem + '.wav')
        made = run_cli('tape', tape, '--output', sound)
        if made.returncode == 0:
            with open(sound, 'rb') as file:
                outputs['wav'] = file.read()
        else:
            outputs['wav'] = failure_text(made.stderr, tape)
        with open(tape, 'rb') as file:
            outputs['rkm'] = file.read()
        outputs['inspect'] = run_cli('inspect', tape).stdout
        outputs['extension'] = extension
        return outputs

    def expect_same_outputs(self, expected, label, picture):
        name, tape = self.download('rkm')
        self.assertEqual(os.path.splitext(os.path.basename(picture))[0] + expected['extension'], name,
                         label + ': the name')
        self.assertEqual(expected['rkm'], tape, f'{label}: tape image {name}: ' +
                         first_difference(expected['rkm'], tape))
        notes = []
        if isinstance(expected['png'], bytes):
            self.assertEqual(pixels_of_png(expected['png']), pixels_of_png(self.canvas_png()),
                             label + ': the Mikrosha view')
            _, png = self.download('png')
            self.assertEqual(pixels_of_png(expected['png']), pixels_of_png(png), label + ': preview PNG')
        else:
            notes.append(expected['png'])
            self.download_refused('png', expected['png'])
        if isinstance(expected['wav'], bytes):
            _, wav = self.download('wav')
            self.assertEqual(expected['wav'], wav, label + ': tape sound ' + first_difference(expected['wav'], wav))
        else:
            notes.append(expected['wav'])
            self.download_refused('wav', expected['wav'])
        # The view and the preview PNG at the same scale fail alike: the page says so once.
        self.assertEqual('\n'.join(dict.fromkeys(notes)), self.element('notes').text,
                         label + ': what could not be made')
        self.assertEqual(expected['inspect'], self.inspection() + '\n', label + ': inspection')
        self.assertEqual(expected['auto'], self.element('auto-choice').text, label + ': the automatic choice')

    # The tests

    def test_0_cold_load(self):
        # Cold each time, as a first visit: nothing from the browser's cache, so no compiled module kept from the
        # load before, and nothing through the service worker the first load sets up; the quickest of three, since
        # other work on the computer can only slow a load down.
        self.driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        self.driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': True})
        try:
            ready = [self.load() for _ in range(3)]
        finally:
            self.driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': False})
            self.driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': False})
        self.timings.append(f'module ready {min(ready):.0f} ms at best after the start of a cold load '
                            f'(each of three: {", ".join(f"{ms:.0f}" for ms in ready)} ms)')
        self.assertEqual('ready', self.state())
        self.assertEqual('en', self.driver.execute_script('return document.documentElement.lang'))
        # Nothing is offered before a file is open.
        self.assertEqual([], [identity for identity in ('download-rkm', 'download-png', 'download-wav', 'inspection')
                              if self.element(identity).is_displayed()])

    def test_downloads_equal_the_command_line(self):
        for index, (picture, words) in enumerate(CASES):
            label = f'{picture} {" ".join(words)}'
            with self.subTest(label):
                self.load()
                self.set_options(words)
                command = shlex.join(['mikropic-cli', 'convert', 'PICTURE', *words])
                self.assertEqual(command, self.command_shown(command))
                path = self.pictures[picture]
                self.assertEqual('done', self.open_file(path), self.element('status').text)
                if picture.startswith('photo-'):
                    decode = float(self.driver.find_element(By.TAG_NAME, 'body').get_attribute('data-decode-ms'))
                    first = self.convert_ms()
                    # Again with the code compiled by then, as every conversion after the first runs; the
                    # quickest of four, since other work on the computer can only slow a conversion down.
                    warm = []
                    for _ in range(4):  # an even number: the options end as they began
                        self.rerun_inverted()
                        warm.append(self.convert_ms())
                    self.timings.append(f'{picture} {" ".join(words)}: decoded in {decode:.0f} ms, converted in '
                                        f'{first:.0f} ms the first time, {min(warm):.0f} ms at best of the next '
                                        f'{len(warm)}, after decoding')
                self.expect_same_outputs(self.cli_outputs(path, words, f'case{index}'), label, picture)

    def test_failures_show_the_command_lines_text(self):
        for picture, words in FAILURES:
            with self.subTest(f'{picture} {" ".join(words)}'):
                path = self.pictures[picture]
                finished = run_cli('convert', path, '--output', os.path.join(self.expected, 'failed.rkm'), *words)
                self.assertIn(finished.returncode, (1, 2))
                self.load()
                self.set_options(words)
                self.assertEqual('failed', self.open_file(path))
                self.assertEqual(failure_text(finished.stderr, path), self.element('status').text)
                self.assertIsNone(self.element('download-rkm').get_attribute('href'))

    def test_16_bit_pngs_equal_the_command_line(self):
        # The command line's reader rounds each 16-bit sample to the nearest 8-bit level; a browser cuts it.
        for index, (picture, words) in enumerate(SIXTEEN_BIT_CASES):
            label = f'{picture} {" ".join(words)}'
            with self.subTest(label):
                self.load()
                self.set_options(words)
                path = self.pictures[picture]
                self.assertEqual('done', self.open_file(path), self.element('status').text)
                self.expect_same_outputs(self.cli_outputs(path, words, f'deep{index}'), label, picture)

    def test_broken_and_hostile_pictures_get_the_command_lines_answer(self):
        # The page walks a PNG's chunks as libpng does, and reads a GIF's claimed size, before the browser or its
        # own reader decodes anything: both answer as the command line does, the same file or the same refusal.
        for picture in sorted(name for name in self.pictures if name.startswith('hostile-')):
            with self.subTest(picture):
                path = self.pictures[picture]
                tape = os.path.join(self.expected, 'hostile.rkm')
                finished = run_cli('convert', path, '--output', tape, '--threshold=128')
                self.load()
                self.set_options(['--threshold=128'])
                state = self.open_file(path)
                if finished.returncode != 0:
                    self.assertEqual(('failed', failure_text(finished.stderr, path)),
                                     (state, self.element('status').text))
                    continue
                self.assertEqual('done', state, self.element('status').text)
                with open(tape, 'rb') as file:
                    self.assertEqual(file.read(), self.download('rkm')[1])

    def browser_processes(self):
        """The process ids of the browser and everything it started (renderers, the GPU process)."""
        children = {}
        for entry in filter(str.isdigit, os.listdir('/proc')):
            try:
                with open(f'/proc/{entry}/stat') as file:
                    parent = int(file.read().rsplit(')', 1)[1].split()[1])
            except (OSError, ValueError, IndexError):
                continue
            children.setdefault(parent, []).append(int(entry))
        found = []
        waiting = [self.driver.service.process.pid]
        while waiting:
            pid = waiting.pop()
            found.append(pid)
            waiting += children.get(pid, [])
        return found

    @staticmethod
    def memory_kib(pid, field):
        try:
            with open(f'/proc/{pid}/status') as file:
                return next(int(line.split()[1]) for line in file if line.startswith(field + ':'))
        except (OSError, StopIteration):
            return 0

    def peak_growth_mib(self, work):
        """How far the resident memory of the browser's processes rose above where it stood, at its peak while
        work ran: each process's peak reset first (clear_refs), then read from VmHWM, all of them summed."""
        processes = self.browser_processes()
        before = {}
        for pid in processes:
            with open(f'/proc/{pid}/clear_refs', 'w') as file:
                file.write('5')
            before[pid] = self.memory_kib(pid, 'VmRSS')
        work()
        return sum(max(0, self.memory_kib(pid, 'VmHWM') - before[pid]) for pid in processes) / 1024

    def test_a_png_is_bounded_by_its_header_before_it_is_inflated_or_decoded(self):
        # A 16-bit picture of 128 x 50 needs 13 kB of rows and converts in a few megabytes, however far beyond
        # that its picture data inflates (here to 1 GB of zeros, from a file of 1 MB); the command line converts
        # it too, the same file. A size beyond the bounds is refused before any pixel is made, in the command
        # line's words, where a browser would decode 9000 x 9000 pixels (or a GIF's claimed screen) in gigabytes.
        bomb = os.path.join(self.folder, 'inflates-to-1-GB.png')
        zip_bomb_png(bomb, 128, 50, 1 << 30)
        self.assertLess(os.path.getsize(bomb), 2 << 20)
        # A file larger than any picture file the command line reads (512 MiB) is refused before it is read:
        # made sparse, a PNG's signature and then nothing.
        oversized = os.path.join(self.folder, 'larger-than-any-picture.png')
        with open(oversized, 'wb') as file:
            file.write(PNG_SIGNATURE)
            file.truncate((512 << 20) + 1)
        bound = 200  # MiB, generous: each is a few megabytes at most
        for path in (bomb, self.pictures['hostile-8bit-9000x9000.png'], self.pictures['hostile-16bit-9000x9000.png'],
                     self.pictures['hostile-8bit-20000x20000.png'], self.pictures['hostile-gif-20000x20000.gif'],
                     oversized):
            with self.subTest(os.path.basename(path)):
                tape = os.path.join(self.expected, 'bounded.rkm')
                finished = run_cli('convert', path, '--output', tape, '--threshold=128')
                self.load()
                self.set_options(['--threshold=128'])
                states = []
                growth = self.peak_growth_mib(lambda: states.append(self.open_file(path)))
                self.timings.append(f'{os.path.basename(path)}: the browser grew by {growth:.0f} MiB at its peak')
                self.assertLess(growth, bound)
                if finished.returncode != 0:
                    self.assertEqual(['failed'], states)
                    self.assertEqual(failure_text(finished.stderr, path), self.element('status').text)
                    # Nor does the page show it, which the browser would decode in full.
                    self.assertFalse(self.element('source-picture').is_displayed())
                else:
                    self.assertEqual(['done'], states, self.element('status').text)
                    with open(tape, 'rb') as file:
                        self.assertEqual(file.read(), self.download('rkm')[1])

    def test_a_grid_wider_than_its_inspection_guesses_is_shown_as_converted(self):
        # 514 x 512 pixels make 257 x 256 cells, whose grid-size bytes read as 1 x 0 modulo 256: the view draws
        # the grid converted, as convert --preview does, not the narrowest the file alone allows.
        path = os.path.join(self.folder, 'wide-grid.png')
        Image.open(self.pictures['astronaut.png']).resize((514, 512)).save(path)
        preview = os.path.join(self.expected, 'wide-grid-preview.png')
        finished = run_cli('convert', path, '--output', os.path.join(self.expected, 'wide-grid.rkm'),
                           '--threshold=128', '--preview', preview)
        self.assertEqual(0, finished.returncode, finished.stderr)
        self.load()
        self.set_options(['--threshold=128'])
        self.assertEqual('done', self.open_file(path), self.element('status').text)
        self.assertEqual('', self.element('notes').text)
        with open(preview, 'rb') as file:
            expected = pixels_of_png(file.read())
        self.assertEqual(expected, pixels_of_png(self.canvas_png()))
        self.assertEqual(expected, pixels_of_png(self.download('png')[1]))

    def test_sliders_update_the_view_and_only_the_newest_values_are_converted(self):
        words = ['--resize=fit', '--dither=atkinson']
        self.load()
        self.set_options(words)
        self.assertEqual('done', self.open_file(self.pictures['chelsea.png']))
        before = self.canvas_png()
        converted = int(self.body('conversions'))
        # A drag through twenty values: each sends its conversion, and the worker converts only the newest
        # waiting when it is free.
        self.slide('brightness', *range(2, 42, 2))
        self.slide('gamma', '1.4')
        moved = ['--resize=fit', '--brightness=40', '--gamma=1.4', '--dither=atkinson']  # in the page's order
        command = shlex.join(['mikropic-cli', 'convert', 'chelsea.png', *moved])
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: self.element('command').text == command and self.state() == 'done')
        self.assertEqual(['40', '1.4'], [self.driver.find_element(By.CSS_SELECTOR, f'output[for={name}]').text
                                         for name in ('brightness', 'gamma')])
        self.assertLess(int(self.body('conversions')) - converted, 10,
                        'the conversions overtaken by newer values while they waited were run all the same')
        self.assertNotEqual(pixels_of_png(before), pixels_of_png(self.canvas_png()))
        self.expect_same_outputs(self.cli_outputs(self.pictures['chelsea.png'], moved, 'slid'), 'slid',
                                 self.pictures['chelsea.png'])

    def test_the_six_variants_show_what_the_command_line_makes_and_a_click_takes_one(self):
        words = ['--standard-screen', '--autostart']
        path = self.pictures['chelsea.jpg']
        self.load()
        self.set_options(words)
        self.assertEqual('done', self.open_file(path))
        self.element('show-variants').click()
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: len(driver.find_elements(By.CSS_SELECTOR, '#variant-sheet .variant')) == 6)
        variants = self.driver.find_elements(By.CSS_SELECTOR, '#variant-sheet .variant')
        labels = [variant.find_element(By.TAG_NAME, 'code').text for variant in variants]
        self.assertEqual('--resize fit --auto', labels[0])
        self.assertEqual(6, len(set(labels)))
        for index, label in enumerate(labels):
            with self.subTest(label):
                tape = os.path.join(self.expected, f'variant{index}.rkm')
                preview = os.path.join(self.expected, f'variant{index}.png')
                self.assertEqual(0, run_cli('convert', path, '--output', tape, *words, *label.split(' ')).returncode)
                self.assertEqual(0, run_cli('preview', tape, '--output', preview, '--scale', '1').returncode)
                shown = self.driver.execute_script(
                    "return document.querySelectorAll('#variant-sheet canvas')[arguments[0]].toDataURL('image/png');",
                    index)
                with open(preview, 'rb') as file:
                    self.assertEqual(pixels_of_png(file.read()),
                                     pixels_of_png(base64.b64decode(shown.split(',', 1)[1])), label)
        # A click takes the variant's preparation into the controls, and the page converts with it.
        variants[1].click()
        taken = words + ['--levels=auto', '--resize=fit', '--sharpen=1', '--dither=floyd-steinberg']
        expected_command = ('mikropic-cli convert chelsea.jpg --standard-screen --autostart --resize=fit --levels=auto '
                            '--sharpen=1 --dither=floyd-steinberg')
        self.assertEqual('--resize fit --levels auto --sharpen 1 --dither floyd-steinberg', labels[1])
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: self.element('command').text == expected_command and self.state() == 'done')
        self.assertEqual(['1', '1'], [self.driver.find_element(By.CSS_SELECTOR, f'output[for={name}]').text
                                      for name in ('gamma', 'sharpen')])
        self.expect_same_outputs(self.cli_outputs(path, taken, 'taken'), 'taken', path)
        # The threshold's variant takes its level into the threshold's slider, the preparation before it undone.
        threshold = labels[5].split(' ')
        self.assertEqual(['--resize', 'fit', '--threshold'], threshold[:3])
        variants[5].click()
        expected_command = ('mikropic-cli convert chelsea.jpg --standard-screen --autostart --resize=fit '
                            f'--threshold={threshold[3]}')
        self.assertEqual(expected_command, self.command_shown(expected_command))
        self.assertEqual(threshold[3], self.driver.find_element(By.CSS_SELECTOR, 'output[for=threshold]').text)

    def test_a_picture_that_is_not_black_and_white_gets_a_hint_and_its_fix(self):
        self.load()
        self.assertEqual('done', self.open_file(self.pictures['text-1bit.bmp']))
        self.assertFalse(self.element('hint').is_displayed(), 'a black and white picture needs no hint')
        self.load()
        self.assertEqual('done', self.open_file(self.pictures['chelsea.png']))
        self.assertTrue(self.element('hint').is_displayed())
        self.assertIn('Only pure black stays dark', self.element('hint').text)
        self.element('hint-auto').click()
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: self.element('auto-choice').text != '' and self.state() == 'done')
        self.assertTrue(self.element('auto').is_selected())
        self.assertEqual('mikropic-cli convert chelsea.png --auto', self.element('command').text)
        self.assertFalse(self.element('hint').is_displayed())

    def test_a_logo_on_transparency_laid_on_the_other_background_gets_a_hint_and_its_fix(self):
        # Laid on white, the white ring is all white, so black and white: only the background tells what is wrong.
        cases = [('white-logo.png', [], 'black'), ('dark-logo.png', ['--background=black'], 'white')]
        hints = {'black': ('This picture stands out better with its transparent parts black.',
                           'Прозрачный фон лучше сделать черным.'),
                 'white': ('This picture stands out better with its transparent parts white.',
                           'Прозрачный фон лучше сделать белым.')}
        try:
            for picture, words, background in cases:
                with self.subTest(picture):
                    self.load()
                    self.set_options(words)
                    path = self.pictures[picture]
                    self.assertEqual('done', self.open_file(path))
                    self.assertTrue(self.element('hint').is_displayed())
                    english, russian = hints[background]
                    self.assertIn(english, self.element('hint').text)
                    self.element('language-ru').click()
                    self.assertIn(russian, self.element('hint').text)
                    self.element('language-en').click()
                    self.element('hint-auto').click()
                    WebDriverWait(self.driver, BOUND).until(
                        lambda driver: self.element('auto-choice').text != '' and self.state() == 'done')
                    self.assertIn('background ' + background, self.element('auto-choice').text)
                    self.assertEqual(f'mikropic-cli convert {picture} --auto', self.element('command').text)
                    self.assertFalse(self.element('hint').is_displayed())
                    self.expect_same_outputs(self.cli_outputs(path, ['--auto'], 'hinted-' + background), picture,
                                             picture)
        finally:
            self.driver.execute_script('localStorage.clear()')
        # Laid on the background the automatic choice would choose, the logo needs no hint.
        self.load()
        self.assertEqual('done', self.open_file(self.pictures['dark-logo.png']))
        self.assertFalse(self.element('hint').is_displayed(), 'a dark logo on white needs no hint')

    def test_the_language_is_switched_on_the_page_and_remembered(self):
        told = run_cli('convert', self.pictures['chelsea.png'], '--output', os.path.join(self.expected, 'told.rkm'),
                       '--auto').stderr
        self.assertIn(AUTO_TOLD + 'photo, levels auto, gamma 1.6, sharpen 2, dither atkinson', told)
        try:
            self.load()
            self.set_options(['--auto'])
            self.assertEqual('done', self.open_file(self.pictures['chelsea.png']))
            self.assertEqual('Chosen from the picture: photo, levels auto, gamma 1.6, sharpen 2, dither atkinson.',
                             self.element('auto-choice').text)
            self.element('language-ru').click()
            self.assertEqual('ru', self.driver.execute_script('return document.documentElement.lang'))
            self.assertEqual('Подобрано по картинке: фото, автоуровни, гамма 1,6, резкость 2, способ Аткинсон.',
                             self.element('auto-choice').text)
            self.assertEqual('Лицензии', self.element('licences').text)
            self.assertEqual('Файл ленты (.rkm)', self.element('download-rkm').text)
            # The search is named for what it does, not called the best: the automatic choice never takes it
            # for a photo.
            self.assertEqual('поиск', self.driver.find_element(By.CSS_SELECTOR, '#shades option[value=search]').text)
            self.load()
            self.assertEqual('ru', self.driver.execute_script('return document.documentElement.lang'))
            self.assertEqual('Откройте картинку.', self.element('status').text)
            self.element('language-en').click()
            self.assertEqual('Open a picture to begin.', self.element('status').text)
            self.assertEqual('true', self.element('language-en').get_attribute('aria-pressed'))
        finally:
            self.driver.execute_script('localStorage.clear()')

    def test_the_pictures_fit_a_1280_by_800_window_side_by_side_and_stack_on_a_narrow_one(self):
        def frames():
            """Where the two pictures lie in the page scrolled to its top."""
            return self.driver.execute_script(
                "window.scrollTo(0, 0);"
                "return [...document.querySelectorAll('.frame')].map((frame) => {"
                "  const box = frame.getBoundingClientRect();"
                "  return {left: box.left, top: box.top, right: box.right, bottom: box.bottom};});")

        def window(width, height):
            self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                        {'width': width, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})

        try:
            window(1280, 800)
            self.load()
            self.set_options(['--standard-screen', '--autostart', '--auto'])
            self.assertEqual('done', self.open_file(self.pictures['chelsea.jpg']))
            height = self.driver.execute_script('return window.innerHeight')
            self.assertEqual(800, height)
            source, view = frames()
            self.assertEqual(source['top'], view['top'])
            self.assertLessEqual(source['right'], view['left'])
            self.assertLessEqual(view['bottom'], height, 'the Mikrosha view goes below the window')
            # The view keeps the screen's shape: 78 cells of 6 dots by 30 rows of 10 lines.
            self.assertAlmostEqual(468 / 300, (view['right'] - view['left']) / (view['bottom'] - view['top']),
                                   places=2)
            if os.environ.get('MIKROPIC_WEB_SCREENSHOT'):
                self.driver.save_screenshot(os.environ['MIKROPIC_WEB_SCREENSHOT'])
            window(420, 900)
            source, view = frames()
            self.assertLessEqual(source['bottom'], view['top'], 'the pictures are not stacked on a narrow screen')
        finally:
            self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_the_source_picture_is_shown_whole_in_its_frame_at_any_shape(self):
        tall = os.path.join(self.folder, 'tall-512x600.png')
        wide = os.path.join(self.folder, 'wide-1200x200.png')
        astronaut = Image.open(self.pictures['astronaut.png'])
        astronaut.resize((512, 600)).save(tall)
        astronaut.resize((1200, 200)).save(wide)
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                    {'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False})
        try:
            for path in (tall, wide):
                with self.subTest(os.path.basename(path)):
                    self.load()
                    self.assertEqual('done', self.open_file(path))
                    WebDriverWait(self.driver, BOUND).until(lambda driver: driver.execute_script(
                        "return document.getElementById('source-picture').complete"))
                    # The picture, and the view of its grid (as tall or as wide), each inside its frame.
                    for shown, frame in self.driver.execute_script(
                            "const box = (node) => { const b = node.getBoundingClientRect();"
                            "  return {left: b.left, top: b.top, right: b.right, bottom: b.bottom}; };"
                            "return [...document.querySelectorAll('.frame')].map((frame) =>"
                            "  [box(frame.querySelector('img, canvas')), box(frame)]);"):
                        for side in ('left', 'top'):
                            self.assertGreaterEqual(shown[side] + 0.5, frame[side], side)
                        for side in ('right', 'bottom'):
                            self.assertLessEqual(shown[side] - 0.5, frame[side], side)
                    if os.environ.get('MIKROPIC_WEB_SCREENSHOT') and path == tall:
                        self.driver.save_screenshot(os.environ['MIKROPIC_WEB_SCREENSHOT'].replace('.png', '-tall.png'))
        finally:
            self.driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})

    def test_a_reload_works_offline_through_the_service_worker(self):
        handler = functools.partial(QuietHandler, directory=PAGE_FOLDER)
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = f'http://127.0.0.1:{server.server_address[1]}/index.html'
        try:
            self.driver.get(url)
            self.driver.set_script_timeout(BOUND)
            self.driver.execute_async_script(
                'const done = arguments[arguments.length - 1];'
                'navigator.serviceWorker.ready.then(() => done());')
            self.assertEqual({'installabilityErrors': []}, self.driver.execute_cdp_cmd('Page.getInstallabilityErrors',
                                                                                       {}))
        finally:
            server.shutdown()
            server.server_close()
        self.driver.get(url)
        WebDriverWait(self.driver, BOUND).until(lambda driver: self.state() == 'ready')
        self.assertEqual('done', self.open_file(self.pictures['astronaut-24.bmp']))
        self.driver.get(url.replace('index.html', 'licences.html'))
        self.assertIn('Independent JPEG Group', self.driver.find_element(By.TAG_NAME, 'body').text)

    def test_a_kind_no_browser_decodes_is_named(self):
        self.load()
        self.assertEqual('failed', self.open_file(self.pictures['scan.ppm']))
        self.assertEqual('Portable anymap pictures (.pbm, .pgm, .ppm, .pnm) cannot be read in the browser; '
                         'convert them with mikropic-cli.', self.element('status').text)

    def test_a_dropped_tape_image_is_inspected_and_shown(self):
        expected = self.cli_outputs(self.pictures['astronaut-24.bmp'], ['--standard-screen', '--autostart'],
                                    'inspected')
        self.load()
        self.assertEqual('done', self.open_file(os.path.join(self.expected, 'inspected.rkm')))
        self.assertEqual('mikropic-cli inspect inspected.rkm', self.element('command').text)
        self.assertEqual('On the Mikrosha', self.element('view-caption').text)
        self.expect_same_outputs(expected, 'inspected.rkm', 'inspected.rkm')
        # A dropped .rk file is read as the Radio-86RK's.
        expected = self.cli_outputs(self.pictures['astronaut-24.bmp'], ['--machine=radio86', '--standard-screen'],
                                    'inspected')
        self.load()
        self.assertEqual('done', self.open_file(os.path.join(self.expected, 'inspected.rk')))
        self.expect_same_outputs(expected, 'inspected.rk', 'inspected.rk')
        self.assertEqual('On the Radio-86RK', self.element('view-caption').text)
        self.assertEqual(('radio86', 'Tape image (.rk)'),
                         (Select(self.element('machine')).first_selected_option.get_attribute('value'),
                          self.element('download-rkm').text))
        # A dropped .rkp file is read as the Partner's.
        shutil.copyfile(os.path.join(self.expected, 'inspected.rk'), os.path.join(self.expected, 'inspected.rkp'))
        self.assertEqual('done', self.open_file(os.path.join(self.expected, 'inspected.rkp')))
        self.assertEqual(('partner', 'Tape image (.rkp)', 'On the Partner 01.01'),
                         (Select(self.element('machine')).first_selected_option.get_attribute('value'),
                          self.element('download-rkm').text, self.element('view-caption').text))
        # and the Mikrosha's again, the list and the download following.
        self.assertEqual('done', self.open_file(os.path.join(self.expected, 'inspected.rkm')))
        self.assertEqual(('mikrosha', 'Tape image (.rkm)', 'On the Mikrosha'),
                         (Select(self.element('machine')).first_selected_option.get_attribute('value'),
                          self.element('download-rkm').text, self.element('view-caption').text))

    def test_the_machines_and_the_files_offered_are_the_command_lines(self):
        # The list names every machine --machine takes, in its order, each with the extension its tape images get.
        told = run_cli('convert', self.pictures['chelsea.png'], '--machine=none').stderr
        words = told.split('--machine takes ', 1)[1].split(', not ', 1)[0].replace(' or ', ', ').split(', ')
        self.assertEqual(['mikrosha', 'radio86', 'apogee', 'partner'], words)
        try:
            self.load()
            machines = Select(self.element('machine'))
            self.assertEqual(words, [item.get_attribute('value') for item in machines.options])
            self.assertEqual(('mikrosha', 'On the Mikrosha'),
                             (machines.first_selected_option.get_attribute('value'), self.element('view-caption').text))
            self.assertEqual(['Mikrosha (.rkm)', 'Radio-86RK (.rk)', 'Apogey BK-01 (.rka)', 'Partner 01.01 (.rkp)'],
                             [item.text for item in machines.options])
            self.element('language-ru').click()
            self.assertEqual(['Микроша (.rkm)', 'Радио-86РК (.rk)', 'Апогей БК-01 (.rka)', 'Партнёр 01.01 (.rkp)'],
                             [item.text for item in machines.options])
            self.assertEqual('На Микроше', self.element('view-caption').text)
            self.assertIn('файл ленты (.rkm, .rk, .rka, .rkp) для проверки', self.element('drop').text)
        finally:
            self.driver.execute_script('localStorage.clear()')
        # The file dialog offers the pictures a browser decodes, every machine's tape images and projects, no anymap.
        offered = self.element('file').get_attribute('accept').split(',')
        self.assertLessEqual({'.bmp', '.png', '.gif', '.jpg', '.jpeg', '.rkm', '.rk', '.rkr', '.rka', '.rkp',
                              '.mikropic'}, set(offered))
        self.assertFalse({'.ppm', '.pgm', '.pbm', '.pnm'} & set(offered))

    def test_the_number_controls_take_the_command_lines_bounds(self):
        # Each slider and box side spans what the command line takes, and its label says so in either language.
        picture = self.pictures['chelsea.png']
        tape = os.path.join(self.expected, 'bounded-rate.rkm')
        self.assertEqual(0, run_cli('convert', picture, '--output', tape).returncode)
        cases = [('brightness', ['convert', picture, '--brightness=1000'], 'Brightness (−100…100):',
                  'Яркость (−100…100):'),
                 ('contrast', ['convert', picture, '--contrast=1000'], 'Contrast (−100…100):', 'Контраст (−100…100):'),
                 ('gamma', ['convert', picture, '--gamma=1000'], 'Gamma (0.2…5):', 'Гамма (0,2…5):'),
                 ('sharpen', ['convert', picture, '--sharpen=1000'], 'Sharpen (0…5):', 'Резкость (0…5):'),
                 ('threshold', ['convert', picture, '--threshold=1000'], 'Threshold (0…255):', 'Порог (0…255):'),
                 ('box-width', ['convert', picture, '--resize=1000000x1'], None, None),
                 ('rate', ['tape', tape, '--rate=1'], None, None)]
        try:
            self.load()
            for identity, arguments, english, russian in cases:
                with self.subTest(identity):
                    told = run_cli(*arguments).stderr
                    bounds = re.search(r'from (-?[\d.]+) to ([\d.]+)|each (\d+) to (\d+)', told).groups()
                    control = self.element(identity)
                    self.assertEqual([each for each in bounds if each is not None],
                                     [control.get_attribute('min'), control.get_attribute('max')])
                    if english:
                        label = self.driver.execute_script(
                            "return document.getElementById(arguments[0]).closest('label').querySelector("
                            "'[data-text]').textContent", identity)
                        self.element('language-ru').click()
                        label_ru = self.driver.execute_script(
                            "return document.getElementById(arguments[0]).closest('label').querySelector("
                            "'[data-text]').textContent", identity)
                        self.element('language-en').click()
                        self.assertEqual((english, russian), (label, label_ru))
        finally:
            self.driver.execute_script('localStorage.clear()')

    def test_a_tape_image_is_told_by_its_extension_in_any_case_as_the_command_line_tells_it(self):
        self.assertEqual(0, run_cli('convert', self.pictures['astronaut-24.bmp'], '--output',
                                    os.path.join(self.expected, 'told.rk'), '--machine=radio86').returncode)
        with open(os.path.join(self.expected, 'told.rk'), 'rb') as file:
            radio86 = file.read()
        self.assertEqual(0, run_cli('convert', self.pictures['astronaut-24.bmp'], '--output',
                                    os.path.join(self.expected, 'told.rkm')).returncode)
        with open(os.path.join(self.expected, 'told.rkm'), 'rb') as file:
            mikrosha = file.read()
        cases = [('SHOUTED.RK', radio86, 'radio86'), ('other.Rkr', radio86, 'radio86'),
                 ('SHOUTED.RKM', mikrosha, 'mikrosha')]
        for name, tape, machine in cases:
            with self.subTest(name):
                path = os.path.join(self.expected, name)
                with open(path, 'wb') as file:
                    file.write(tape)
                self.load()
                self.assertEqual('done', self.open_file(path), self.element('status').text)
                self.assertEqual(machine, Select(self.element('machine')).first_selected_option.get_attribute('value'))
                self.assertEqual('mikropic-cli inspect ' + name, self.element('command').text)
                self.assertEqual(run_cli('inspect', path).stdout, self.inspection() + '\n')
        # A picture whose name holds a tape image's extension before its own is a picture.
        path = os.path.join(self.folder, 'photo.rkm.bmp')
        shutil.copy(self.pictures['astronaut-24.bmp'], path)
        self.load()
        self.assertEqual('done', self.open_file(path), self.element('status').text)
        self.assertEqual('photo.rkm.rkm', self.element('download-rkm').get_attribute('download'))

    def test_the_command_shown_makes_the_file_shown(self):
        # The command is the window's, quoted for a shell, a name that begins with "-" after "--": run where the
        # picture is, it writes the very file the page offers.
        folder = tempfile.mkdtemp(dir=self.folder)
        cases = [('-dash photo.bmp', 'astronaut-24.bmp', ['--threshold=128'],
                  "mikropic-cli convert --threshold=128 -- '-dash photo.bmp'"),
                 ("it's.png", 'chelsea.png', ['--machine=radio86', '--resize=fit', '--gamma=1.4', '--dither=atkinson'],
                  "mikropic-cli convert 'it'\\''s.png' --machine=radio86 --resize=fit --gamma=1.4 --dither=atkinson"),
                 ('colour.png', 'half-transparent.png', ['--standard-screen', '--background=#336699', '--auto'],
                  "mikropic-cli convert colour.png --standard-screen '--background=#336699' --auto")]
        for name, picture, words, command in cases:
            with self.subTest(name):
                path = os.path.join(folder, name)
                shutil.copy(self.pictures[picture], path)
                self.load()
                self.set_options(words)
                self.assertEqual('done', self.open_file(path), self.element('status').text)
                self.assertEqual(command, self.command_shown(command))
                tape_name, tape = self.download('rkm')
                program, *arguments = shlex.split(command)
                self.assertEqual('mikropic-cli', program)
                finished = subprocess.run([CLI, *arguments], capture_output=True, text=True, timeout=BOUND,
                                          cwd=folder)
                self.assertEqual(0, finished.returncode, finished.stderr)
                with open(os.path.join(folder, tape_name), 'rb') as file:
                    written = file.read()
                self.assertEqual(tape, written, first_difference(written, tape))

    def test_the_conversions_warnings_are_the_command_lines_in_the_pages_words(self):
        # What the command line warns of, the page tells with the same numbers in its own words, in either language;
        # that only pure black stays dark is the hint's.
        outside = ('The standard screen keeps only the top-left {} × {} of the {} × {} picture; resized to the '
                   'standard screen, it fits whole.',
                   'Стандартный экран вмещает только левые верхние {} × {} картинки {} × {}; размер «под стандартный '
                   'экран» впишет ее целиком.')
        past = ("The file's {} cells from {} run past {}, the end of the Mikrosha's memory; a lower load address or a "
                'smaller picture keeps them within it.',
                '{} клеток файла с адреса {} выходят за {}, конец памяти; меньший адрес загрузки или меньшая картинка '
                'уместят их.')
        told = {r'the standard screen keeps only the top-left (\d+) x (\d+) of the (\d+) x (\d+) picture': outside,
                r'its (\d+) cells from ([0-9A-F]+) run past ([0-9A-F]+)': past}
        path = self.pictures['chelsea.png']
        try:
            for words in (['--standard-screen'], ['--address=FF00', '--threshold=128'], ['--threshold=128']):
                with self.subTest(' '.join(words)):
                    stderr = run_cli('convert', path, '--output', os.path.join(self.expected, 'warned.rkm'),
                                     *words).stderr
                    expected = {'en': [], 'ru': []}
                    for pattern, (english, russian) in told.items():
                        for numbers in re.findall(pattern, stderr):
                            expected['en'].append(english.format(*numbers))
                            expected['ru'].append(russian.format(*numbers))
                    self.load()
                    self.set_options(words)
                    self.assertEqual('done', self.open_file(path), self.element('status').text)
                    self.assertEqual('\n'.join(expected['en']), self.element('warnings').text)
                    self.element('language-ru').click()
                    self.assertEqual('\n'.join(expected['ru']), self.element('warnings').text)
                    self.element('language-en').click()
                    self.assertEqual('--threshold=128' not in words, self.element('hint').is_displayed())
                    self.assertEqual('--threshold=128' not in words, 'is not black and white' in stderr)
        finally:
            self.driver.execute_script('localStorage.clear()')

    def test_the_footer_acknowledges_libjpeg_and_links_to_the_licences_verbatim(self):
        # The module holds libjpeg-turbo as executable code: the IJG licence asks the page to say this, and the
        # licences page must hold each licence file's text unaltered.
        self.load()
        footer = self.driver.find_element(By.TAG_NAME, 'footer').text
        self.assertIn('This software is based in part on the work of the Independent JPEG Group.', footer)
        self.assertIn('MIT licence', footer)
        link = self.element('licences')
        self.assertEqual('Licences', link.text)
        self.driver.get(link.get_attribute('href'))
        shown = [block.get_attribute('textContent')
                 for block in self.driver.find_elements(By.CSS_SELECTOR, 'pre.licence')]
        libjpeg_turbo = os.path.join(REPOSITORY, 'third_party', 'libjpeg-turbo')
        for path in (os.path.join(REPOSITORY, 'LICENSE'), os.path.join(libjpeg_turbo, 'LICENSE.md'),
                     os.path.join(libjpeg_turbo, 'README.ijg')):
            with open(path, encoding='utf-8') as file:
                self.assertTrue(file.read() in shown, path + ' is not on the licences page as it is')
        self.assertIn('This software is based in part on the work of the Independent JPEG Group.',
                      self.driver.find_element(By.ID, 'libjpeg-turbo').text)

    def test_controls_are_greyed_by_the_command_lines_rules(self):
        self.load()

        def greyed():
            return [identity for identity in ('address', 'border-white', 'autostart', 'compress-lines',
                                              'inverted-tape', 'upscale') if not self.element(identity).is_enabled()]

        def settles_to(expected):
            WebDriverWait(self.driver, BOUND).until(lambda driver: greyed() == expected)

        settles_to(['border-white', 'autostart', 'compress-lines', 'inverted-tape', 'upscale'])
        self.tick('standard-screen')
        settles_to(['address', 'compress-lines', 'inverted-tape', 'upscale'])
        self.tick('autostart')
        self.tick('compress-lines')
        settles_to(['address', 'upscale'])
        self.assertEqual('mikropic-cli convert PICTURE --standard-screen --autostart --compress-lines',
                         self.element('command').text)
        # Without the standard screen, the ticked boxes that need it give no word, as the command line would
        # refuse them.
        self.element('standard-screen').click()
        settles_to(['border-white', 'autostart', 'compress-lines', 'inverted-tape', 'upscale'])
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: self.element('command').text == 'mikropic-cli convert PICTURE')
        self.assertTrue(self.element('compress-lines').is_selected())

    def test_the_page_speaks_russian_to_a_russian_browser(self):
        user_agent = self.driver.execute_script('return navigator.userAgent')
        self.driver.execute_cdp_cmd('Emulation.setLocaleOverride', {'locale': 'ru-RU'})
        self.driver.execute_cdp_cmd('Network.setUserAgentOverride', {'userAgent': user_agent,
                                                                     'acceptLanguage': 'ru-RU,ru'})
        try:
            self.load()
            self.assertEqual('ru', self.driver.execute_script('return document.documentElement.lang'))
            self.assertEqual('Откройте картинку.', self.element('status').text)
            self.assertEqual('Лицензии', self.element('licences').text)
        finally:
            # The tests after this one speak to the page in English.
            self.driver.execute_cdp_cmd('Emulation.setLocaleOverride', {})
            self.driver.execute_cdp_cmd('Network.setUserAgentOverride', {'userAgent': user_agent,
                                                                         'acceptLanguage': 'en-US,en'})

    # The editing tools

    def view_offset(self, column, row, across=0.5, down=0.5):
        """Where a point of a cell lies on the view as shown, from the view's centre in CSS pixels, as Selenium's
        pointer takes it; the view is drawn whole in its frame, centred, at one scale."""
        return self.driver.execute_script(
            "const view = document.getElementById('preview'); const box = view.getBoundingClientRect();"
            "const scale = Math.min(box.width / view.width, box.height / view.height);"
            "const width = view.width / editor.edit.columns;"
            "const height = width * editor.edit.linesPerRow / editor.edit.cellDots;"
            "return [((arguments[0] + arguments[2]) * width - view.width / 2) * scale,"
            "        ((arguments[1] + arguments[3]) * height - view.height / 2) * scale];",
            column, row, across, down)

    def edits_drawn(self):
        """Waits until the last change sent has been drawn."""
        WebDriverWait(self.driver, BOUND).until(lambda driver: driver.execute_script(
            "return document.body.dataset.editsDrawn === String(editor.latest)"))

    def choose_tool(self, tool):
        self.element('tool-' + tool).click()

    def tap_cell(self, column, row):
        ActionChains(self.driver).move_to_element_with_offset(self.element('preview'),
                                                              *self.view_offset(column, row)).click().perform()

    def stroke(self, cells, edits=True):
        """Draws with the pointer through the cells, pressed from the first to the last, and waits for the edits it
        makes to be drawn."""
        actions = ActionChains(self.driver).move_to_element_with_offset(self.element('preview'),
                                                                        *self.view_offset(*cells[0]))
        actions.click_and_hold()
        for cell in cells[1:]:
            actions.move_to_element_with_offset(self.element('preview'), *self.view_offset(*cell))
        actions.release().perform()
        if edits:
            self.edits_drawn()

    def type_text(self, column, row, *lines):
        """Types the lines from the cell with the text tool, Enter between them."""
        self.choose_tool('text')
        self.tap_cell(column, row)
        actions = ActionChains(self.driver)
        for index, line in enumerate(lines):
            actions.send_keys(Keys.ENTER if index > 0 else '', line)
        actions.perform()
        self.edits_drawn()

    def download_project(self):
        self.element('save-project').click()
        path = os.path.join(self.downloads, 'astronaut.mikropic')
        WebDriverWait(self.driver, BOUND, poll_frequency=0.05).until(lambda driver: os.path.exists(path))
        with open(path, encoding='utf-8') as file:
            text = file.read()
        os.remove(path)
        return text

    def changed_cells(self, expected, made):
        """The cells of a standard screen (78 x 30 codes behind the four header bytes) whose codes differ."""
        self.assertEqual(len(expected), len(made), 'the tape image\'s length')
        return {((offset - 4) % 78, (offset - 4) // 78): made[offset]
                for offset in range(len(made)) if expected[offset] != made[offset]}

    def test_edits_on_the_view_are_saved_kept_across_conversions_undone_and_kept_in_a_project(self):
        words = ['--standard-screen', '--dither=atkinson']
        picture = self.pictures['astronaut.png']
        self.load()
        self.set_options(words)
        self.assertEqual('done', self.open_file(picture))
        self.assertFalse(self.element('editor').get_property('hidden'))
        self.assertEqual('Column 0, row 0, code 00', self.cell_under(0, 0))
        # A stroke across the picture lights block pixels only in the cells it crosses; text typed at a cell of the
        # border row below the picture, lower case as capitals, Cyrillic at its KOI-7 codes, Enter under the first.
        self.stroke([(12, 6), (20, 6), (20, 9)])
        self.type_text(30, 28, 'Hi, Мир', 'ok')
        letters = {(30 + index, 28): code for index, code in enumerate(b'HI, \x6d\x69\x72')}
        letters.update({(30, 29): ord('O'), (31, 29): ord('K')})
        for label, options in (('edited', []), ('converted again', ['--brightness=30'])):
            with self.subTest(label):
                answers = self.body('answers')
                self.set_options(options)
                WebDriverWait(self.driver, BOUND).until(
                    lambda driver: (not options or self.body('answers') != answers) and self.state() == 'done')
                expected = self.cli_outputs(picture, words + options, 'edited')['rkm']
                _, made = self.download('rkm')
                changed = self.changed_cells(expected, made)
                self.assertEqual(letters, {cell: code for cell, code in changed.items() if cell[1] >= 28})
                stroked = {cell for cell in changed if cell[1] < 28}
                self.assertTrue(stroked, 'the stroke changed no cell')
                self.assertTrue(all(12 <= column <= 20 and 6 <= row <= 9 for column, row in stroked), stroked)
                self.assertEqual(f'Column 31, row 28, code {letters[(31, 28)]:02X}', self.cell_under(31, 28))
        edited = made
        # Every edit removed at once gives the command line's file byte for byte; undo brings them back, redo takes
        # them away again, by the buttons and by the keys.
        for action, same_as in (('clear-edits', expected), ('undo', edited), ('redo', expected),
                                ((Keys.CONTROL,), edited), ((Keys.CONTROL, Keys.SHIFT), expected), ('undo', edited)):
            with self.subTest(action):
                if isinstance(action, str):
                    self.element(action).click()
                else:
                    keys = ActionChains(self.driver)
                    for modifier in action:
                        keys.key_down(modifier)
                    keys.send_keys('z')
                    for modifier in action:
                        keys.key_up(modifier)
                    keys.perform()
                self.edits_drawn()
                _, made = self.download('rkm')
                self.assertEqual(same_as, made, first_difference(same_as, made))
        # The project keeps the picture's name, the options and the cells; opened with its picture in a new page,
        # it gives the same file, and so does the command line.
        project = self.download_project()
        lines = project.splitlines()
        self.assertEqual(['mikropic project 1', 'picture: astronaut.png', 'option: --standard-screen',
                          'option: --brightness=30', 'option: --dither=atkinson'], lines[:5])
        self.assertIn('cell: 31,28 49', lines)
        # The project beside its picture: the command line makes the page's file of it.
        path = os.path.join(self.folder, 'astronaut.mikropic')
        with open(path, 'w', encoding='utf-8') as file:
            file.write(project)
        from_project = os.path.join(self.expected, 'from-project.rkm')
        finished = run_cli('convert', path, '--output', from_project)
        self.assertEqual(0, finished.returncode, finished.stderr)
        with open(from_project, 'rb') as file:
            made = file.read()
        self.assertEqual(edited, made, 'convert PROJECT: ' + first_difference(edited, made))
        self.load()
        self.element('file').send_keys(path)
        WebDriverWait(self.driver, BOUND).until(lambda driver: 'astronaut.png' in self.element('status').text)
        self.assertEqual('done', self.open_file(picture))
        _, reopened = self.download('rkm')
        self.assertEqual(edited, reopened, first_difference(edited, reopened))

    def picture_offset(self, x, y):
        """Where the centre of a pixel of the picture lies on it as shown, from the picture's centre in CSS pixels."""
        return self.driver.execute_script(
            "const picture = document.getElementById('source-picture'); const box = picture.getBoundingClientRect();"
            "const scale = Math.min(box.width / picture.naturalWidth, box.height / picture.naturalHeight);"
            "return [(arguments[0] + 0.5 - picture.naturalWidth / 2) * scale,"
            "        (arguments[1] + 0.5 - picture.naturalHeight / 2) * scale];", x, y)

    def test_a_drag_on_the_picture_crops_it_as_the_command_lines_crop(self):
        words = ['--standard-screen', '--resize=fit', '--dither=atkinson']
        picture = self.pictures['chelsea.png']
        self.load()
        self.set_options(words)
        self.assertEqual('done', self.open_file(picture))
        self.choose_tool('crop')
        answers = self.body('answers')
        shown = self.element('source-picture')
        ActionChains(self.driver).move_to_element_with_offset(shown, *self.picture_offset(100, 50)).click_and_hold() \
            .move_to_element_with_offset(shown, *self.picture_offset(299, 249)).release().perform()
        WebDriverWait(self.driver, BOUND).until(
            lambda driver: self.body('answers') != answers and self.state() == 'done')
        # The drag's corners, to the pixel under the pointer: the crop the page names is the one converted.
        crop = [word for word in self.element('command').text.split() if word.startswith('--crop=')]
        self.assertEqual(1, len(crop), self.element('command').text)
        left, top, width, height = map(int, crop[0][len('--crop='):].replace('x', ',').split(','))
        for got, wanted in ((left, 100), (top, 50), (width, 200), (height, 200)):
            self.assertLessEqual(abs(got - wanted), 1, crop[0])
        self.assertFalse(self.element('crop-mark').get_property('hidden'))
        for label, options in ((crop[0], crop), ('whole picture', [])):
            with self.subTest(label):
                if not options:
                    answers = self.body('answers')
                    self.element('crop-clear').click()
                    WebDriverWait(self.driver, BOUND).until(
                        lambda driver: self.body('answers') != answers and self.state() == 'done')
                expected = self.cli_outputs(picture, words + options, 'cropped')['rkm']
                _, made = self.download('rkm')
                self.assertEqual(expected, made, first_difference(expected, made))
        self.assertTrue(self.element('crop-mark').get_property('hidden'))

    def test_a_tape_image_opened_is_edited_and_saved_in_its_own_layout(self):
        # Each machine's file as the command line wrote it, the text typed on it in the page, gives the command
        # line's file with that text placed: the layout kept, the Radio-86RK's checksum made again.
        picture = self.pictures['astronaut-24.bmp']
        for words, extension, cell in ((['--standard-screen', '--autostart'], '.rkm', (5, 1)),
                                       (['--machine=radio86', '--standard-screen'], '.rk', (60, 28)),
                                       ([], '.rkm', (2, 3))):
            with self.subTest(' '.join(words) or 'free size'):
                stem = 'opened-' + str(len(words))
                tape = self.cli_outputs(picture, words, stem)
                self.load()
                self.assertEqual('done', self.open_file(os.path.join(self.expected, stem + extension)))
                self.assertFalse(self.element('editor').get_property('hidden'))
                # A letter the machine lacks is refused, and the cursor stays on its cell.
                self.type_text(*cell, 'Ё')
                self.assertEqual('failed', self.state())
                self.assertIn("'Ё'", self.element('status').text)
                ActionChains(self.driver).send_keys('Hi!').perform()
                self.edits_drawn()
                text_word = f'--text={cell[0]},{cell[1]},HI!'
                expected = self.cli_outputs(picture, words + [text_word], stem + '-text')['rkm']
                self.assertNotEqual(tape['rkm'], expected)
                name, made = self.download('rkm')
                self.assertEqual(stem + extension, name)
                self.assertEqual(expected, made, first_difference(expected, made))

    def test_a_finger_draws_as_the_mouse_does(self):
        self.load()
        self.set_options(['--standard-screen'])
        self.assertEqual('done', self.open_file(self.pictures['camera-grey.png']))
        expected = self.cli_outputs(self.pictures['camera-grey.png'], ['--standard-screen'], 'touched')['rkm']
        self.choose_tool('eraser')
        finger = PointerInput(interaction.POINTER_TOUCH, 'finger')
        touch = ActionBuilder(self.driver, mouse=finger)
        view = self.element('preview')
        # Along the cells' top halves, the upper block pixels.
        touch.pointer_action.move_to(view, *map(int, self.view_offset(30, 10, across=0.25, down=0.25))).pointer_down()
        touch.pointer_action.move_to(view, *map(int, self.view_offset(40, 10, across=0.75, down=0.25))).pointer_up()
        touch.perform()
        self.edits_drawn()
        _, made = self.download('rkm')
        changed = self.changed_cells(expected, made)
        # The eraser darkens the upper quarters of the row's cells the finger crossed, and no others.
        self.assertTrue(changed)
        self.assertLessEqual(set(changed), {(column, 10) for column in range(30, 41)})
        for cell, code in changed.items():
            self.assertEqual(expected[4 + 10 * 78 + cell[0]] & 0x14, code, cell)

    def cell_under(self, column, row):
        ActionChains(self.driver).move_to_element_with_offset(self.element('preview'),
                                                              *self.view_offset(column, row)).perform()
        return self.element('cell-under').text

    def test_the_selection_is_inverted_moved_and_filled_and_a_picked_character_put(self):
        self.load()
        self.set_options(['--standard-screen'])
        self.assertEqual('done', self.open_file(self.pictures['camera-grey.png']))
        expected = self.cli_outputs(self.pictures['camera-grey.png'], ['--standard-screen'], 'selected')['rkm']
        self.choose_tool('select')
        self.stroke([(10, 5), (13, 6)], edits=False)
        self.element('selection-invert').click()
        self.edits_drawn()
        _, made = self.download('rkm')
        inverted = self.changed_cells(expected, made)
        area = [(column, row) for column in range(10, 14) for row in (5, 6)]
        # Block codes: the lit quarters swapped, each cell's code its complement among the four quarter bits.
        for cell in area:
            original = expected[4 + cell[1] * 78 + cell[0]]
            self.assertEqual(original ^ 0x17, made[4 + cell[1] * 78 + cell[0]], cell)
        self.assertTrue(set(inverted) <= set(area))
        # The picked character fills the selection moved to another place, whose old cells are cleared.
        self.element('selection-move').click()
        self.tap_cell(40, 20)
        self.edits_drawn()
        sheet = self.element('character-sheet')
        # The sheet's cell of code 0x41, "A": column 1 of row 4 of sixteen by eight.
        ActionChains(self.driver).move_to_element_with_offset(
            sheet, sheet.size['width'] * (1.5 / 16 - 0.5), sheet.size['height'] * (4.5 / 8 - 0.5)).click().perform()
        self.assertEqual('Chosen: 41', self.element('chosen-code').text)
        self.element('selection-fill').click()
        self.edits_drawn()
        self.choose_tool('code')
        self.tap_cell(0, 0)
        self.edits_drawn()
        _, made = self.download('rkm')
        changed = self.changed_cells(expected, made)
        moved = {(column, row): 0x41 for column in range(40, 44) for row in (20, 21)}
        cleared = {cell: 0x00 for cell in area if expected[4 + cell[1] * 78 + cell[0]] != 0x00}
        self.assertEqual({**cleared, **moved, (0, 0): 0x41}, changed)


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PAGE_FOLDER = os.path.abspath(sys.argv[1])
    CLI = os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
