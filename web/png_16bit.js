'use strict';
// PNG pictures of 16 bits a sample, read by the page itself: a browser hands its decoded pixels over in 8 bits,
// cutting each sample to its high byte, while the command line's reader (Qt's) rounds each to the nearest 8-bit
// level. Reading them here gives the same pixels as the command line, so the same file.

const PNG_SIGNATURE = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
const CHANNELS_OF_COLOUR_TYPE = {0: 1, 2: 3, 4: 2, 6: 4};  // grey, RGB, grey and alpha, RGB and alpha
// Adam7's passes: the first column and row of each, and its steps across and down.
const ADAM7_PASSES = [[0, 0, 8, 8], [4, 0, 8, 8], [0, 4, 4, 8], [2, 0, 4, 4], [0, 2, 2, 4], [1, 0, 2, 2],
  [0, 1, 1, 2]];

// A 16-bit sample as the nearest 8-bit level, exactly as Qt rounds it (QRgba64's div_257 and qt_div_257):
// floor((x + 128) / 257), computed without a division.
function qtEightBits(sample) {
  const x = sample + 128;
  return (x - (x >> 8)) >> 8;
}

class PngNotValid extends Error {}

async function inflated(parts) {
  const stream = new Blob(parts).stream().pipeThrough(new DecompressionStream('deflate'));
  try {
    return new Uint8Array(await new Response(stream).arrayBuffer());
  } catch (error) {
    throw new PngNotValid('the picture data does not inflate');
  }
}

function paeth(left, above, aboveLeft) {
  const estimate = left + above - aboveLeft;
  const toLeft = Math.abs(estimate - left);
  const toAbove = Math.abs(estimate - above);
  const toAboveLeft = Math.abs(estimate - aboveLeft);
  if (toLeft <= toAbove && toLeft <= toAboveLeft) {
    return left;
  }
  return toAbove <= toAboveLeft ? above : aboveLeft;
}

// Undoes the row filters of one pass: its rows without their filter bytes, and where the next pass begins.
function unfiltered(data, at, width, height, pixelBytes) {
  const rowBytes = width * pixelBytes;
  const rows = new Uint8Array(rowBytes * height);
  for (let y = 0; y < height; ++y) {
    if (at + 1 + rowBytes > data.length) {
      throw new PngNotValid('the picture data ends early');
    }
    const filter = data[at];
    const row = y * rowBytes;
    for (let i = 0; i < rowBytes; ++i) {
      const raw = data[at + 1 + i];
      const left = i >= pixelBytes ? rows[row + i - pixelBytes] : 0;
      const above = y > 0 ? rows[row - rowBytes + i] : 0;
      const aboveLeft = y > 0 && i >= pixelBytes ? rows[row - rowBytes + i - pixelBytes] : 0;
      let predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = left; break;
        case 2: predicted = above; break;
        case 3: predicted = (left + above) >> 1; break;
        case 4: predicted = paeth(left, above, aboveLeft); break;
        default: throw new PngNotValid('unknown row filter ' + filter);
      }
      rows[row + i] = (raw + predicted) & 0xFF;
    }
    at += 1 + rowBytes;
  }
  return {rows, next: at};
}

// The pixels of a 16-bit PNG as 8-bit red, green, blue and alpha, as Qt reads them: grey spread to the three
// colours, a colour named transparent by a tRNS chunk fully transparent and every other pixel opaque. Null for
// any other PNG, which the browser reads exactly. Throws PngNotValid for a broken file; checkSize(width, height)
// may refuse the size before the pixels are made.
async function pngOf16BitSamples(bytes, checkSize) {
  if (bytes.length < 8 || PNG_SIGNATURE.some((value, i) => bytes[i] !== value)) {
    return null;
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let header = null;
  let transparent = null;
  const data = [];
  for (let at = 8; at + 8 <= bytes.length;) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      if (length < 13) {
        throw new PngNotValid('short header');
      }
      header = {width: view.getUint32(at + 8), height: view.getUint32(at + 12), depth: bytes[at + 16],
        colourType: bytes[at + 17], interlaced: bytes[at + 20] === 1};
      if (header.depth !== 16) {
        return null;
      }
      if (!(header.colourType in CHANNELS_OF_COLOUR_TYPE)) {
        throw new PngNotValid('colour type ' + header.colourType + ' has no 16-bit samples');
      }
      checkSize(header.width, header.height);
    } else if (type === 'tRNS' && header) {
      transparent = Array.from({length: body.length >> 1}, (_, i) => (body[2 * i] << 8) | body[2 * i + 1]);
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  if (!header || data.length === 0) {
    throw new PngNotValid('no header or no picture data');
  }
  const {width, height, colourType} = header;
  const channels = CHANNELS_OF_COLOUR_TYPE[colourType];
  const pixelBytes = 2 * channels;
  const hasAlpha = colourType === 4 || colourType === 6;
  const colours = colourType === 2 || colourType === 6 ? [0, 1, 2] : [0, 0, 0];
  const keyed = !hasAlpha && transparent !== null && transparent.length === (colourType === 2 ? 3 : 1);
  const inflatedData = await inflated(data);
  const pixels = new Uint8Array(width * height * 4);
  const passes = header.interlaced ? ADAM7_PASSES : [[0, 0, 1, 1]];
  let at = 0;
  for (const [left, top, across, down] of passes) {
    const passWidth = Math.ceil((width - left) / across);
    const passHeight = Math.ceil((height - top) / down);
    if (passWidth <= 0 || passHeight <= 0) {
      continue;
    }
    const pass = unfiltered(inflatedData, at, passWidth, passHeight, pixelBytes);
    at = pass.next;
    const samples = pass.rows;
    const sample = (index) => (samples[index] << 8) | samples[index + 1];
    for (let y = 0; y < passHeight; ++y) {
      for (let x = 0; x < passWidth; ++x) {
        const from = (y * passWidth + x) * pixelBytes;
        const to = ((top + y * down) * width + left + x * across) * 4;
        for (let c = 0; c < 3; ++c) {
          pixels[to + c] = qtEightBits(sample(from + 2 * colours[c]));
        }
        let alpha = 255;
        if (hasAlpha) {
          alpha = qtEightBits(sample(from + pixelBytes - 2));
        } else if (keyed && transparent.every((value, c) => sample(from + 2 * c) === value)) {
          alpha = 0;
        }
        pixels[to + 3] = alpha;
      }
    }
  }
  return {width, height, pixels};
}
