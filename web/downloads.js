'use strict';
// The downloads and the inspection of the tape image shown: each is made only when asked for, by the worker, and
// waits here for its answer.

let latestOutput = 0;
const waitingOutputs = new Map();
const objectUrls = {rkm: null, png: null, wav: null};

// Asks the worker for one output of the tape image shown; its answer, or the module's failure.
function askOutput(request) {
  latestOutput += 1;
  request.id = 'output-' + latestOutput;
  request.tape = shown.tape;
  request.machine = shown.machine;
  request.grid = shown.grid;
  return new Promise((resolve) => {
    waitingOutputs.set(request.id, resolve);
    worker.postMessage(request);
  });
}

// Whether the message answered an output; the output's wait is over.
function answeredOutput(message) {
  if (!waitingOutputs.has(message.id)) {
    return false;
  }
  waitingOutputs.get(message.id)(message);
  waitingOutputs.delete(message.id);
  return true;
}

function forgetDownload(kind) {
  if (objectUrls[kind]) {
    URL.revokeObjectURL(objectUrls[kind]);
    objectUrls[kind] = null;
  }
  element('download-' + kind).removeAttribute('href');
}

function forgetDownloads() {
  for (const kind of Object.keys(objectUrls)) {
    forgetDownload(kind);
    element('download-' + kind).hidden = true;
  }
}

// The preview's scale and the sound's settings change only their downloads, made again when next asked for.
function forgetMadeOutputs() {
  forgetDownload('png');
  forgetDownload('wav');
}

// The links for the tape image shown, named after it.
function offerDownloads(tapeName) {
  const base = tapeName.replace(/\.[^.\/]*$/, '');
  const names = {rkm: tapeName, png: base + '.png', wav: base + '.wav'};
  for (const [kind, name] of Object.entries(names)) {
    const link = element('download-' + kind);
    link.download = name;
    link.hidden = false;
  }
}

// Makes the file of the link's kind when it is first clicked for the tape image shown, then lets the browser
// save it as for any link; the module's text instead when it cannot be made.
async function download(kind, event) {
  const link = element('download-' + kind);
  if (link.href) {
    return;
  }
  event.preventDefault();
  if (!shown || link.dataset.making) {
    return;
  }
  const forTape = shown;
  link.dataset.making = 'yes';
  let blob = null;
  if (kind === 'rkm') {
    blob = new Blob([shown.tape], {type: 'application/octet-stream'});
  } else {
    const request = kind === 'png' ? {type: 'png', scale: Number(element('scale').value)} :
      {type: 'wav', rate: Number(element('rate').value), invertSound: element('invert-sound').checked};
    const made = await askOutput(request);
    if (made.ok) {
      blob = made.blob;
    } else if (shown === forTape) {
      addNote(made.text);
    }
  }
  delete link.dataset.making;
  if (blob && shown === forTape) {
    objectUrls[kind] = URL.createObjectURL(blob);
    link.href = objectUrls[kind];
    link.click();
  }
}

async function inspect() {
  const report = element('report');
  if (!element('inspection').open || report.textContent !== '' || !shown) {
    return;
  }
  const forTape = shown;
  const made = await askOutput({type: 'inspect'});
  if (shown === forTape) {
    report.textContent = made.ok ? made.report : made.text;
  }
}

function listenToDownloads() {
  for (const kind of Object.keys(objectUrls)) {
    element('download-' + kind).addEventListener('click', (event) => download(kind, event));
  }
  element('inspection').addEventListener('toggle', inspect);
}
