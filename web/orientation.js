'use strict';
// The command line reads pictures as stored and never turns them by their EXIF orientation, but browsers always
// do. So the page sets the orientation tag to "as stored" (1) in a copy of the file before the browser decodes
// it: in a PNG's eXIf chunk (whose checksum is then made again). JPEG pictures never reach the browser's decoder:
// the module decodes them, as stored.

const ORIENTATION_TAG = 0x0112;
const AS_STORED = 1;

// Sets the tag in the first directory of the TIFF structure at start; false when there is none to set.
function clearTiffOrientation(bytes, start, end) {
  if (end - start < 8) {
    return false;
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset);
  const order = view.getUint16(start);
  if (order !== 0x4949 && order !== 0x4D4D) {
    return false;
  }
  const little = order === 0x4949;
  const directory = start + view.getUint32(start + 4, little);
  if (directory + 2 > end) {
    return false;
  }
  const entries = view.getUint16(directory, little);
  for (let i = 0; i < entries; ++i) {
    const entry = directory + 2 + 12 * i;
    if (entry + 12 > end) {
      return false;
    }
    if (view.getUint16(entry, little) === ORIENTATION_TAG) {
      view.setUint16(entry + 8, AS_STORED, little);
      return true;
    }
  }
  return false;
}

const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) {
    c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (const byte of bytes) {
    c = CRC_TABLE[(c ^ byte) & 0xFF] ^ (c >>> 8);
  }
  return (c ^ 0xFFFFFFFF) >>> 0;
}

function clearPngOrientation(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset);
  let at = 8;
  while (at + 12 <= bytes.length) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const end = at + 8 + length;
    if (type === 'IDAT' || end + 4 > bytes.length) {
      return;  // the picture's data begins, or the file is cut short: the browser decides
    }
    if (type === 'eXIf' && clearTiffOrientation(bytes, at + 8, end)) {
      view.setUint32(end, crc32(bytes.subarray(at + 4, end)));
    }
    at = end + 4;
  }
}

// The file's bytes with any orientation tag set to "as stored".
function withoutOrientation(bytes) {
  if (bytes[0] === 0x89 && String.fromCharCode(...bytes.subarray(1, 4)) === 'PNG') {
    clearPngOrientation(bytes);
  }
  return bytes;
}
