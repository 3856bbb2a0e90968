'use strict';
// What the worker makes of a tape image for the page: what the machine shows, its PNG file, its sound and its
// inspection, each in the machine's format (the word --machine takes), and the six variants of the open picture.

// What the machine shows for a tape image, at the scale of the command line's preview; the module's text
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

// The PNG file of what the machine shows, as the command line's preview writes it.
async function pngOf(preview) {
  const canvas = new OffscreenCanvas(preview.width, preview.height);
  const pixels = new ImageData(new Uint8ClampedArray(preview.bytes.buffer), preview.width, preview.height);
  canvas.getContext('2d').putImageData(pixels, 0, 0);
  return canvas.convertToBlob({type: 'image/png'});
}

function inspectionOf(tape, machine) {
  return call(() => withString(machine, (name) =>
    withBytes(tape, (pointer) => module._Inspect(pointer, tape.length, name)))).text;
}

// The six variants of the open picture for the user's words: each one's label in the command line's words, its
// settings as the form holds them, its tape image and what the machine shows for it, one pixel a dot.
function variants(words) {
  const {machine} = settled(words, '');
  return withWords(words, (joined) => {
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
      const {label, values} = JSON.parse(variant.text);
      const view = succeeded(previewOf(variant.bytes, machine, 1, NO_GRID));
      made.push({label, values, tape: variant.bytes, view: {width: view.width, height: view.height, pixels: view.bytes}});
    }
    return made;
  });
}

// The downloads, the inspection and the variants, each made only when the page asks for it, of the tape image
// it sends.
async function output(request) {
  const {tape, machine} = request;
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
  return {report: inspectionOf(tape, machine)};
}
