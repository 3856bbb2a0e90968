'use strict';
// The part of the picture used, chosen by dragging on the picture with the crop tool: a rectangle in the
// picture's own pixels, which the page hands the conversion as the command line's --crop. Pointer events, so
// that a finger works as a mouse does.

let crop = null;  // {left, top, width, height} in the picture's pixels, or null for the whole picture
let cropDrag = null;  // the picture's pixel where a drag began, and whether the pointer has moved since

function cropping() {
  return element('tool-crop').checked && source && source.kind === 'picture' && !element('source-picture').hidden;
}

// The picture's pixel under the pointer, within the picture: it is shown whole in its frame, centred, at one
// scale, as stored (no EXIF turn), which is how the conversion reads it.
function picturePoint(event) {
  const picture = element('source-picture');
  const point = pointIn(picture, picture.naturalWidth, picture.naturalHeight, event);
  const within = (value, size) => Math.min(Math.max(Math.floor(value), 0), size - 1);
  return {x: within(point.x, picture.naturalWidth), y: within(point.y, picture.naturalHeight)};
}

function cropBetween(first, second) {
  const left = Math.min(first.x, second.x);
  const top = Math.min(first.y, second.y);
  return {left, top, width: Math.abs(first.x - second.x) + 1, height: Math.abs(first.y - second.y) + 1};
}

// The rectangle drawn over the picture where it is shown.
function showCrop(area) {
  const mark = element('crop-mark');
  const picture = element('source-picture');
  mark.hidden = !area || picture.hidden || !picture.naturalWidth;
  element('crop-clear').disabled = !crop;
  if (mark.hidden) {
    return;
  }
  const {scale, left, top} = placeInBox(picture.getBoundingClientRect(), picture.naturalWidth, picture.naturalHeight);
  Object.assign(mark.style, {left: `${left + area.left * scale}px`, top: `${top + area.top * scale}px`,
    width: `${area.width * scale}px`, height: `${area.height * scale}px`});
}

// The command line's word for the crop chosen, none for the whole picture.
function cropWords() {
  return crop ? [`--crop=${crop.left},${crop.top},${crop.width}x${crop.height}`] : [];
}

// The crop of the module's form values (a project's), or none.
function takeCrop(area) {
  crop = area;
  showCrop(crop);
}

function changeCrop(area) {
  takeCrop(area);
  element('options').dispatchEvent(new Event('change'));
}

const sourcePicture = element('source-picture');
sourcePicture.addEventListener('pointerdown', (event) => {
  if (!cropping()) {
    return;
  }
  event.preventDefault();
  sourcePicture.setPointerCapture(event.pointerId);
  cropDrag = {from: picturePoint(event)};
});
sourcePicture.addEventListener('pointermove', (event) => {
  if (cropDrag) {
    cropDrag.moved = true;
    showCrop(cropBetween(cropDrag.from, picturePoint(event)));
  }
});
sourcePicture.addEventListener('pointerup', (event) => {
  if (cropDrag) {
    const area = cropBetween(cropDrag.from, picturePoint(event));
    cropDrag = null;
    changeCrop(area);
  }
});
sourcePicture.addEventListener('pointercancel', () => {
  cropDrag = null;
  showCrop(crop);
});
// With the crop tool a click on the picture is the drag's end, not a wish to open another file.
element('drop').addEventListener('click', (event) => {
  if (cropping() && event.target === sourcePicture) {
    event.preventDefault();
  }
});
element('tool-crop').addEventListener('change', () => {
  element('drop').classList.toggle('cropping', element('tool-crop').checked);
});
element('crop-clear').addEventListener('click', () => changeCrop(null));
window.addEventListener('resize', () => showCrop(crop));
sourcePicture.addEventListener('load', () => showCrop(crop));
