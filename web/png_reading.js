'use strict';
// PNG files as the command line's reader (libpng, under Qt) takes them, walked here before anything is inflated
// or decoded: the chunks checked as libpng checks them and the size the header claims refused before any pixel is
// made. Pictures of 16 bits a sample are read by the page itself: a browser hands its decoded pixels over in 8
// bits, cutting each sample to its high byte, while Qt's reader rounds each to the nearest 8-bit level. Reading
// them here gives the same pixels as the command line, so the same file. Needs orientation.js (its crc32).

const PNG_SIGNATURE = [0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A];
const CHANNELS_OF_COLOUR_TYPE = {0: 1, 2: 3, 4: 2, 6: 4};  // grey, RGB, grey and alpha, RGB and alpha
const HEADER_LENGTH = 13;
const CHUNK_FRAME = 12;  // a chunk's length, type and checksum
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

// Critical chunks have an upper-case first letter: libpng refuses the file when one is spoilt, and leaves out
// an ancillary chunk that is.
function isCritical(type) {
  return type.charCodeAt(0) < 0x60;
}

// The chunks up to IEND as libpng accepts them: IHDR first and of its own length, every critical chunk's
// checksum right, the file not ending before IEND; ancillary chunks with a wrong checksum left out. Bytes after
// IEND are not read.
function pngChunks(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const chunks = [];
  for (let at = PNG_SIGNATURE.length; ;) {
    if (bytes.length - at < CHUNK_FRAME || view.getUint32(at) > bytes.length - at - CHUNK_FRAME) {
      throw new PngNotValid('the file ends inside a chunk');
    }
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    const intact = crc32(bytes.subarray(at + 4, at + 8 + length)) === view.getUint32(at + 8 + length);
    if (!intact && isCritical(type)) {
      throw new PngNotValid('the checksum of ' + type + ' is wrong');
    }
    if ((chunks.length === 0) !== (type === 'IHDR') || (type === 'IHDR' && length !== HEADER_LENGTH)) {
      throw new PngNotValid('the header is not the first chunk, or not a header');
    }
    if (intact) {
      chunks.push({type, body});
    }
    if (type === 'IEND') {
      return chunks;
    }
    at += CHUNK_FRAME + length;
  }
}

// The bytes a zlib stream is given in: each part in pieces, and from the stream's byte singleFrom on a byte at a
// time.
function* inflaterPieces(parts, singleFrom) {
  const piece = 1 << 14;
  let offset = 0;
  for (const part of parts) {
    for (let at = 0; at < part.length;) {
      const length = offset + at >= singleFrom ? 1 : piece;
      yield part.subarray(at, at + length);
      at += length;
    }
    offset += part.length;
  }
}

// Inflates the zlib stream of the parts until size bytes are out, and no further: how many it got, and where the
// inflater failed (the stream's offset of a piece at or before the piece it failed on), null if it did not.
async function inflateInPieces(parts, size, singleFrom) {
  const bytes = new Uint8Array(size);
  const stream = new DecompressionStream('deflate');
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  let failedAt = null;
  const writing = (async () => {
    let given = 0;
    let before = 0;  // where the piece before the one being given began
    for (const piece of inflaterPieces(parts, singleFrom)) {
      try {
        await writer.write(piece);
      } catch (error) {
        failedAt = before;
        return;
      }
      before = given;
      given += piece.length;
    }
    await writer.close().catch(() => {});
  })();
  let filled = 0;
  try {
    while (filled < size) {
      const {done, value} = await reader.read();
      if (done) {
        break;
      }
      const taken = Math.min(value.length, size - filled);
      bytes.set(value.subarray(0, taken), filled);
      filled += taken;
    }
  } catch (error) {
    // the stream failed: where is told by the piece whose writing failed
  }
  await reader.cancel().catch(() => {});
  await writing;
  return {bytes, filled, failedAt};
}

// The first size bytes the zlib stream of the parts inflates to, inflating no further, as libpng reads no more
// of a picture's data than its header's size needs. When the inflater fails on a piece that holds bytes after the
// stream's end, the browser drops what that piece inflated to: the stream is then inflated again with the pieces
// from just before that one given a byte at a time, so that every byte of picture data comes out before the
// bytes after the stream.
async function inflatedStart(parts, size) {
  const first = await inflateInPieces(parts, size, Infinity);
  if (first.filled === size) {
    return first.bytes;
  }
  if (first.failedAt !== null) {
    const again = await inflateInPieces(parts, size, first.failedAt);
    if (again.filled === size) {
      return again.bytes;
    }
  }
  throw new PngNotValid('the picture data ends early or does not inflate');
}

// How many bytes of filtered rows a picture of this header holds, all its passes together.
function dataSize(header, pixelBytes) {
  let size = 0;
  for (const [left, top, across, down] of passesOf(header)) {
    const passWidth = Math.ceil((header.width - left) / across);
    const passHeight = Math.ceil((header.height - top) / down);
    if (passWidth > 0 && passHeight > 0) {
      size += passHeight * (1 + passWidth * pixelBytes);
    }
  }
  return size;
}

function passesOf(header) {
  return header.interlaced ? ADAM7_PASSES : [[0, 0, 1, 1]];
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

// Undoes the row filters of one pass: its rows without their filter bytes, and where the next pass begins. The
// data holds every pass's rows (dataSize).
function unfiltered(data, at, width, height, pixelBytes) {
  const rowBytes = width * pixelBytes;
  const rows = new Uint8Array(rowBytes * height);
  for (let y = 0; y < height; ++y) {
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

// The header's fields; PngNotValid for values libpng refuses.
function headerOf(body) {
  const view = new DataView(body.buffer, body.byteOffset, body.byteLength);
  const [depth, colourType, compression, filtering, interlacing] = body.subarray(8, HEADER_LENGTH);
  if (compression !== 0 || filtering !== 0 || interlacing > 1) {
    throw new PngNotValid('a method the format does not have');
  }
  return {width: view.getUint32(0), height: view.getUint32(4), depth, colourType, interlaced: interlacing === 1};
}

// The pixels of a PNG that the page reads itself, one of 16 bits a sample, as 8-bit red, green, blue and alpha as
// Qt reads them: grey spread to the three colours, a colour named transparent by a tRNS chunk fully transparent
// and every other pixel opaque. Null for a file the browser reads exactly: one that is no PNG, or a PNG of fewer
// bits a sample once its chunks are checked. Every PNG's size is given to checkSize(width, height), which may
// refuse it, before anything is inflated or decoded. Throws PngNotValid for a broken file.
async function pngPixels(bytes, checkSize) {
  if (bytes.length < PNG_SIGNATURE.length || PNG_SIGNATURE.some((value, i) => bytes[i] !== value)) {
    return null;
  }
  const chunks = pngChunks(bytes);
  const header = headerOf(chunks[0].body);
  checkSize(header.width, header.height);
  // The picture data is the run of IDAT chunks; a colour key counts only before it.
  const first = chunks.findIndex((chunk) => chunk.type === 'IDAT');
  if (first < 0) {
    throw new PngNotValid('no picture data');
  }
  if (header.depth !== 16) {
    return null;
  }
  if (!(header.colourType in CHANNELS_OF_COLOUR_TYPE)) {
    throw new PngNotValid('colour type ' + header.colourType + ' has no 16-bit samples');
  }
  const after = chunks.findIndex((chunk, i) => i > first && chunk.type !== 'IDAT');  // IEND at the latest
  const data = chunks.slice(first, after).map((chunk) => chunk.body);
  const key = chunks.slice(0, first).find((chunk) => chunk.type === 'tRNS')?.body;
  const transparent = key && Array.from({length: key.length >> 1}, (_, i) => (key[2 * i] << 8) | key[2 * i + 1]);
  return pixelsOf(header, data, transparent);
}

// The pixels of a 16-bit picture from its data, as pngPixels tells.
async function pixelsOf(header, data, transparent) {
  const {width, height, colourType} = header;
  const channels = CHANNELS_OF_COLOUR_TYPE[colourType];
  const pixelBytes = 2 * channels;
  const hasAlpha = colourType === 4 || colourType === 6;
  const colours = colourType === 2 || colourType === 6 ? [0, 1, 2] : [0, 0, 0];
  const keyed = !hasAlpha && transparent !== undefined && transparent.length === (colourType === 2 ? 3 : 1);
  const inflatedData = await inflatedStart(data, dataSize(header, pixelBytes));
  const pixels = new Uint8Array(width * height * 4);
  let at = 0;
  for (const [left, top, across, down] of passesOf(header)) {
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
