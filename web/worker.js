'use strict';
// The page's worker: decodes pictures and runs the WebAssembly module, so the page never freezes.
// Every reply carries the request's id; the page keeps only the newest answer.

importScripts('mikropic.js', 'module_calls.js', 'orientation.js', 'png_reading.js', 'picture_reading.js',
    'tape_outputs.js', 'editing_worker.js');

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
  return withWords(words, (joined) => {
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

// The name of the open picture.
let pictureName = '';

// A file opened: a project or a tape image, as the module tells them from the name, or a picture, read.
async function open(file) {
  if (withString(file.name, (name) => module._NamesProject(name))) {
    releasePicture();
    return {opened: 'project', project: await projectIn(file)};
  }
  const tape = withString(file.name, (name) => told(() => module._TapeFacts(name)));
  if (tape.machine) {
    releasePicture();
    return {opened: 'tape'};
  }
  await openPicture(file);
  pictureName = file.name;
  return {opened: 'picture'};
}

async function inspectTape(file) {
  const tape = new Uint8Array(await file.arrayBuffer());
  const {machine, command} = withString(file.name, (name) => told(() => module._TapeFacts(name)));
  return {machine, command, grid: NO_GRID, report: inspectionOf(tape, machine),
    ...editedOutputs(tape, machine, NO_GRID)};
}

// The words settled first, told at once so that the page's command line and greyed controls follow the form
// while the picture converts.
function convertRequest(request) {
  const facts = settled(request.words, picture ? pictureName : '');
  postMessage({type: 'settled', id: request.id, ...facts});
  if (!picture) {
    return facts;
  }
  const {converted, decodeMs, convertMs} = convert(request.words);
  const grid = {columns: converted.width, rows: converted.height};
  // The automatic choice and the warnings as data (ConversionFactsJson), which the page words.
  const {autoChoice, warnings} = JSON.parse(converted.text);
  return {...facts, decodeMs, convertMs, autoChoice, warnings, autoBackground: converted.autoBackground,
    grid, ...editedOutputs(converted.bytes, facts.machine, grid)};
}

async function handle(request) {
  switch (request.type) {
    case 'open': return open(request.file);
    case 'convert': return convertRequest(request);
    case 'tape': return inspectTape(request.file);
    default: return EDITING_REQUESTS[request.type] ? EDITING_REQUESTS[request.type](request) : output(request);
  }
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
  withWords(WARM_UP_OPTIONS[warmUpSteps], (joined) =>
    module._ConvertPixels(pointer, WARM_UP_WIDTH, WARM_UP_HEIGHT, joined));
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
  const facts = told(() => module._PageFacts());
  postMessage({type: 'ready', at: performance.timeOrigin + performance.now(), facts});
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
