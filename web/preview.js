'use strict';
// What the machine shows, drawn from the worker's pixels (four bytes a pixel) into a canvas: the view of the tape
// image shown, and each variant's.

function drawView(canvas, view) {
  canvas.width = view.width;
  canvas.height = view.height;
  const pixels = new Uint8ClampedArray(view.pixels.buffer);
  canvas.getContext('2d').putImageData(new ImageData(pixels, canvas.width, canvas.height), 0, 0);
}

// Where a picture of this size lies in a box that shows it whole, centred, at one scale: that scale, and its left
// and top edges from the box's.
function placeInBox(box, width, height) {
  const scale = Math.min(box.width / width, box.height / height);
  return {scale, left: (box.width - width * scale) / 2, top: (box.height - height * scale) / 2};
}

// The point under the pointer in the picture's own pixels, the picture shown so in the element's box.
function pointIn(node, width, height, event) {
  const box = node.getBoundingClientRect();
  const place = placeInBox(box, width, height);
  return {x: (event.clientX - box.left - place.left) / place.scale,
    y: (event.clientY - box.top - place.top) / place.scale};
}

function clearView() {
  const canvas = element('preview');
  canvas.width = canvas.height = 0;
}

// The six variants of the picture: each what the machine shows for it, labelled in the command line's words;
// a click takes its preparation into the controls.
async function showVariants() {
  if (!shown) {
    return;
  }
  const forTape = shown;
  element('show-variants').disabled = true;
  const made = await askOutput({type: 'variants', words: optionWords()});
  element('show-variants').disabled = false;
  if (shown !== forTape) {
    return;
  }
  if (!made.ok) {
    addNote(made.text);
    return;
  }
  element('variant-sheet').replaceChildren(...made.variants.map((variant) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'variant';
    button.title = texts.variantTake;
    const canvas = document.createElement('canvas');
    drawView(canvas, variant.view);
    const label = document.createElement('code');
    label.textContent = variant.label;
    button.append(canvas, label);
    button.addEventListener('click', () => takePreparation(variant.values));
    return button;
  }));
}
