'use strict';
// The page's worker: decodes pictures and runs the WebAssembly module, so the page never freezes.
// Every reply carries the request's id; the page keeps only the newest answer.

importScripts('mikropic.js', 'orientation.js', 'png_reading.js', 'editing_worker.js');

let module = null;
// The open picture, held in the module's memory between conversions: a bitmap's or a JPEG's file bytes, which
// the module decodes, or the browser's decoded pixels of any other kind.
let picture = null;

// Copies bytes into the module's memory; the caller releases the buffer.
function intoModule(bytes) {
  const pointer = module._Allocate(bytes.length);
  module.HEAPU8.set(bytes, pointer);
  return pointer;
}

function withString(text, work) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._Allocate(size);
  module.stringToUTF8(text, pointer, size);
  try {
    return work(pointer);
  } finally {
    module._Release(pointer);
  }
}

function withBytes(bytes, work) {
  const pointer = intoModule(bytes);
  try {
    return work(pointer);
  } finally {
    module._Release(pointer);
  }
}

function lines(text) {
  return text === '' ? [] : text.split('\n');
}

// The last call's outcome; bytes are copied out of the module's memory, which the next call may move.
function result(status) {
  const pointer = module._ResultBytes();
  const size = module._ResultSize();
  return {
    status,
    bytes: module.HEAPU8.slice(pointer, pointer + size),
    text: module.UTF8ToString(module._ResultText()),
    width: module._ResultWidth(),
    height: module._ResultHeight(),
    greyed: lines(module.UTF8ToString(module._ResultGreyedOptions())),
    kept: lines(module.UTF8ToString(module._ResultKeptWords())),
    blackAndWhite: module._ResultBlackAndWhite(),
    autoBackground: module.UTF8ToString(module._ResultAutoBackground()),
  };
}

// Thrown for what the module said was wrong: its text is the user's text.
class ModuleFailure extends Error {
  constructor(outcome) {
    super(outcome.text);
    this.status = outcome.status;
  }
}

// A kind of picture the command line reads and no browser decodes; the page says so in its own words.
class NotInBrowser extends Error {}

function succeeded(outcome) {
  if (outcome.status !== 0) {
    throw new ModuleFailure(outcome);
  }
  return outcome;
}

function call(work) {
  return succeeded(result(work()));
}

// Pixels exactly as the file holds them: WebGL reads the texture back without premultiplying the colours
// by alpha and without converting colour spaces, which a 2D canvas would do.
function decodedPixels(bitmap, pointer) {
  const canvas = new OffscreenCanvas(1, 1);
  const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
  if (!gl) {
    throw new Error('WebGL is not available: pictures other than bitmaps cannot be read exactly');
  }
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
  gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
  const framebuffer = gl.createFramebuffer();
  gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
  if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) {
    throw new Error('The picture is too large for this browser');
  }
  gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
  const size = bitmap.width * bitmap.height * 4;
  gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE,
      module.HEAPU8.subarray(pointer, pointer + size));
  gl.deleteFramebuffer(framebuffer);
  gl.deleteTexture(texture);
  gl.getExtension('WEBGL_lose_context')?.loseContext();
}

// The size a GIF file's header claims for its screen, which the browser decodes every frame to; null for a file
// that is no GIF.
function gifScreenSize(bytes) {
  if (bytes.length < 10 || !/^GIF8[79]a$/.test(String.fromCharCode(...bytes.subarray(0, 6)))) {
    return null;
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return {width: view.getUint16(6, true), height: view.getUint16(8, true)};
}

async function openPicture(file) {
  releasePicture();
  call(() => module._CheckPictureFileSize(file.size));
  const bytes = new Uint8Array(await file.arrayBuffer());
  // The kind is told by the file's first bytes, else by its name, as the command line tells it; only those bytes
  // are copied into the module for it.
  const firstBytes = bytes.subarray(0, module._PictureSignatureLength());
  const reader = withString(file.name, (name) => withBytes(firstBytes, (pointer) =>
    call(() => module._PictureReader(pointer, firstBytes.length, name)))).text;
  if (reader === 'bitmap' || reader === 'jpeg') {
    picture = {kind: reader, pointer: intoModule(bytes), size: bytes.length};
    return;
  }
  if (reader === 'none') {
    throw new NotInBrowser();
  }
  const checkSize = (width, height) => call(() => module._CheckPictureSize(width, height));
  let deep;
  try {
    deep = await pngPixels(bytes, checkSize);
  } catch (error) {
    if (!(error instanceof PngNotValid)) {
      throw error;
    }
    call(() => module._PictureNotValid());
  }
  if (deep) {
    const pointer = intoModule(deep.pixels);
    picture = {kind: 'pixels', pointer, width: deep.width, height: deep.height};
    return;
  }
  const screen = gifScreenSize(bytes);
  if (screen) {
    checkSize(screen.width, screen.height);
  }
  let bitmap;
  try {
    const stored = new Blob([withoutOrientation(bytes)]);
    bitmap = await createImageBitmap(stored, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
  } catch (error) {
    call(() => module._PictureNotValid());
  }
  const {width, height} = bitmap;
  const pointer = module._Allocate(width * height * 4);
  try {
    decodedPixels(bitmap, pointer);
  } catch (error) {
    module._Release(pointer);
    throw error;
  } finally {
    bitmap.close();
  }
  picture = {kind: 'pixels', pointer, width, height};
}

function releasePicture() {
  if (picture) {
    module._ForgetJpeg();
    module._Release(picture.pointer);
    picture = null;
  }
}

// Decodes a JPEG picture as the options ask (reduced for a resize, as the command line reads it) unless the
// module holds it so already; how long that took, in milliseconds.
function decode(joined) {
  if (picture.kind !== 'jpeg') {
    return 0;
  }
  const started = performance.now();
  call(() => module._DecodeJpegFile(picture.pointer, picture.size, joined));
  return performance.now() - started;
}

// How many conversions of the user's pictures have run, which the page shows for its tests.
let conversions = 0;

// The conversion of the open picture and how long decoding and converting took, in milliseconds.
function convert(words) {
  conversions += 1;
  return withString(words.join('\n'), (joined) => {
    const decodeMs = decode(joined);
    const started = performance.now();
    const converted = call(() => {
      switch (picture.kind) {
        case 'bitmap': return module._ConvertBitmap(picture.pointer, picture.size, joined);
        case 'jpeg': return module._ConvertJpeg(joined);
        default: return module._ConvertPixels(picture.pointer, picture.width, picture.height, joined);
      }
    });
    return {converted, decodeMs, convertMs: performance.now() - started};
  });
}

// The PNG file of what the Mikrosha shows, as the command line's preview writes it.
async function pngOf(preview) {
  const canvas = new OffscreenCanvas(preview.width, preview.height);
  const pixels = new ImageData(new Uint8ClampedArray(preview.bytes.buffer), preview.width, preview.height);
  canvas.getContext('2d').putImageData(pixels, 0, 0);
  return canvas.convertToBlob({type: 'image/png'});
}

// What the Mikrosha shows for a tape image, at the scale of the command line's preview; the module's text
// instead when it cannot be drawn. A converted picture's file is drawn as the grid it was written with.
const VIEW_SCALE = 2;
const NO_GRID = {columns: 0, rows: 0};

function previewOf(tape, machine, scale, grid) {
  return withString(machine, (name) => withBytes(tape, (pointer) =>
    result(module._Preview(pointer, tape.length, scale, name, grid.columns, grid.rows))));
}

function viewOf(tape, machine, grid) {
  const preview = previewOf(tape, machine, VIEW_SCALE, grid);
  return preview.status === 0 ? {view: {width: preview.width, height: preview.height, pixels: preview.bytes}} :
    {viewFailure: preview.text};
}

// The downloads and the inspection, each made only when the page asks for it, of the tape image it sends.
async function output(request) {
  const tape = request.tape;
  const machine = request.machine;
  if (request.type === 'png') {
    const preview = succeeded(previewOf(tape, machine, request.scale, request.grid));
    return {blob: await pngOf(preview)};
  }
  if (request.type === 'wav') {
    const sound = call(() => withString(machine, (name) => withBytes(tape, (pointer) =>
      module._TapeSound(pointer, tape.length, request.rate, request.invertSound ? 1 : 0, name))));
    return {blob: new Blob([sound.bytes], {type: 'audio/wav'})};
  }
  if (request.type === 'variants') {
    return {variants: variants(request.words)};
  }
  return {report: call(() => withString(machine, (name) =>
    withBytes(tape, (pointer) => module._Inspect(pointer, tape.length, name)))).text};
}

// The six variants of the open picture for the user's words: each one's label in the command line's words, its
// tape image and what the Mikrosha shows for it, one pixel a dot.
function variants(words) {
  return withString(words.join('\n'), (joined) => {
    call(() => {
      switch (picture.kind) {
        case 'bitmap': return module._VariantsOfBitmap(picture.pointer, picture.size, joined);
        case 'jpeg': return module._VariantsOfJpeg(picture.pointer, picture.size, joined);
        default: return module._VariantsOfPixels(picture.pointer, picture.width, picture.height, joined);
      }
    });
    const made = [];
    for (let i = 0; i < module._VariantCount(); ++i) {
      const variant = call(() => module._VariantMade(i));
      const view = succeeded(previewOf(variant.bytes, machineOf(words), 1, NO_GRID));
      made.push({label: variant.text, tape: variant.bytes,
        view: {width: view.width, height: view.height, pixels: view.bytes}});
    }
    return made;
  });
}

const BLACK_AND_WHITE = {0: false, 1: true};

// The machine's word of --machine: the words' own, or the Mikrosha's.
function machineOf(words) {
  const word = words.find((each) => each.startsWith('--machine='));
  return word ? word.slice('--machine='.length) : 'mikrosha';
}

// The name of the open picture, and of its tape image for the machine.
let pictureName = '';

function tapeNameOf(name, machine) {
  return withString(name, (pointer) =>
    withString(machine, (machinePointer) => call(() => module._TapeImageName(pointer, machinePointer)))).text;
}

async function handle(request) {
  if (request.type === 'open') {
    await openPicture(request.file);
    pictureName = request.file.name;
    return {opened: true, tapeName: tapeNameOf(request.file.name, machineOf(request.words || []))};
  }
  if (request.type === 'convert') {
    if (!picture) {
      const checked = withString(request.words.join('\n'), (joined) => call(() => module._CheckOptions(joined)));
      return {greyed: checked.greyed, kept: checked.kept};
    }
    const {converted, decodeMs, convertMs} = convert(request.words);
    const machine = machineOf(converted.kept);
    const grid = {columns: converted.width, rows: converted.height};
    return {decodeMs, convertMs, autoChoice: converted.text, greyed: converted.greyed, kept: converted.kept,
      blackAndWhite: BLACK_AND_WHITE[converted.blackAndWhite], autoBackground: converted.autoBackground, machine, grid,
      tapeName: tapeNameOf(pictureName, machine), ...editedOutputs(converted.bytes, machine, grid)};
  }
  if (request.type === 'tape') {
    const tape = new Uint8Array(await request.file.arrayBuffer());
    const machine = withString(request.file.name, (pointer) => call(() => module._TapeMachine(pointer))).text;
    const report = call(() => withString(machine, (name) =>
      withBytes(tape, (pointer) => module._Inspect(pointer, tape.length, name))));
    return {machine, grid: NO_GRID, report: report.text, ...editedOutputs(tape, machine, NO_GRID)};
  }
  if (EDITING_REQUESTS[request.type]) {
    return EDITING_REQUESTS[request.type](request);
  }
  return output(request);
}

// A first conversion runs in the browser's quick first translation of the module; converting a made-up
// picture while the user chooses one lets the browser translate the busy parts fully before they matter. It
// runs a step at a time while nothing else waits, and stops for good at the first request: the user's picture
// never waits for more than the one step under way.
const WARM_UP_WIDTH = 512;
const WARM_UP_HEIGHT = 384;
const WARM_UP_OPTIONS = [[], ['--standard-screen'], ['--resize=fit', '--dither=floyd-steinberg'],
  ['--resize=fit', '--dither=atkinson'], ['--auto'], ['--resize=fit', '--dither=search']];
let warmUpSteps = WARM_UP_OPTIONS.length;

function warmUpStep() {
  if (warmUpSteps === 0 || waiting.length > 0) {
    return;
  }
  warmUpSteps -= 1;
  const size = WARM_UP_WIDTH * WARM_UP_HEIGHT * 4;
  const pointer = module._Allocate(size);
  const pixels = module.HEAPU8.subarray(pointer, pointer + size);
  for (let i = 0; i < size; ++i) {
    pixels[i] = (i * 7) & 0xFF;
  }
  const words = WARM_UP_OPTIONS[warmUpSteps];
  withString(words.join('\n'), (joined) => module._ConvertPixels(pointer, WARM_UP_WIDTH, WARM_UP_HEIGHT, joined));
  module._Release(pointer);
  setTimeout(warmUpStep);
}

// Requests wait here and run one at a time, in order; each runs in a task of its own, so that the requests sent
// meanwhile have arrived when the next is taken. A conversion followed by a newer one is dropped unanswered:
// only the newest settings are converted while a slider is dragged.
const waiting = [];
let running = false;

function superseded(request) {
  return (request.type === 'convert' || request.type === 'tape') &&
    waiting.some((later) => later.type === 'convert' || later.type === 'tape' || later.type === 'open');
}

async function runWaiting() {
  if (running || !module) {
    return;
  }
  running = true;
  while (waiting.length > 0) {
    const request = waiting.shift();
    if (superseded(request)) {
      continue;
    }
    try {
      const answer = await handle(request);
      const transfer = [answer.tape, answer.view?.pixels].filter(Boolean).map((bytes) => bytes.buffer);
      postMessage({type: 'answer', id: request.id, ok: true, conversions, ...answer}, transfer);
    } catch (error) {
      postMessage({type: 'answer', id: request.id, ok: false, status: error.status || 1, text: error.message,
        notInBrowser: error instanceof NotInBrowser});
    }
    await new Promise((resolve) => setTimeout(resolve));
  }
  running = false;
  setTimeout(warmUpStep);
}

createMikropic().then((ready) => {
  module = ready;
  postMessage({type: 'ready', at: performance.timeOrigin + performance.now()});
  setTimeout(runWaiting);
  setTimeout(warmUpStep);
});

onmessage = (event) => {
  const request = event.data;
  if (request.type === 'open' || request.type === 'tape') {
    warmUpSteps = 0;
  }
  waiting.push(request);
  setTimeout(runWaiting);
};
