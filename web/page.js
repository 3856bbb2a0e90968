'use strict';
// The page: reads the options as the command line's words, sends them with the picture to the worker, and
// shows what comes back. Its state is on <body data-state>: loading, ready, working, done or failed.

const language = pageLanguage();
const texts = TEXTS[language];
const worker = window.mikropicWorker;
const element = (id) => document.getElementById(id);

let latestRequest = 0;
let answers = 0;
let source = null;  // {file, kind: 'picture' | 'tape', tapeName}
const downloads = {rkm: null, png: null, wav: null};

function setState(state, message) {
  document.body.dataset.state = state;
  element('status').textContent = message;
  element('status').className = state;
}

function showTexts() {
  document.documentElement.lang = language;
  for (const node of document.querySelectorAll('[data-text]')) {
    node.textContent = texts[node.dataset.text];
  }
}

// A number field's value as an option word, left out when it is the command line's default or empty.
function numberWord(id, name, unchanged) {
  const value = element(id).value.trim();
  return value === '' || Number(value) === unchanged ? [] : [`--${name}=${value}`];
}

// The controls of the options that may do nothing beside others, by option.
const DEPENDENT_CONTROLS = {
  '--address': ['address'],
  '--border': ['border-black', 'border-white'],
  '--autostart': ['autostart'],
  '--compress-lines': ['compress-lines'],
  '--inverted-tape': ['inverted-tape'],
  '--upscale': ['upscale'],
};

// The options that would do nothing beside the others, as the module last said by the command line's rules;
// all of them until it has said.
let greyedOptions = Object.keys(DEPENDENT_CONTROLS);

// The command line's convert options for what the form shows, in its own words and order. The module leaves out
// those of greyed controls, as the command line would refuse them.
function optionWords() {
  const words = [];
  const machine = element('machine').value;
  if (machine !== 'mikrosha') {
    words.push('--machine=' + machine);
  }
  const address = element('address').value;
  if (address !== '') {
    words.push('--address=' + address);
  }
  if (element('standard-screen').checked) {
    words.push('--standard-screen');
  }
  const border = document.querySelector('input[name=border]:checked');
  if (border.value !== 'black') {
    words.push('--border=' + border.value);
  }
  for (const id of ['autostart', 'compress-lines', 'inverted-tape']) {
    if (element(id).checked) {
      words.push('--' + id);
    }
  }
  const background = element('background').value;
  if (background === 'black') {
    words.push('--background=black');
  } else if (background === 'colour') {
    words.push('--background=' + element('background-colour').value.toUpperCase());
  }
  if (element('auto').checked) {
    words.push('--auto');
  }
  const resize = element('resize').value;
  if (resize === 'fit' || resize === 'fill') {
    words.push('--resize=' + resize);
  } else if (resize === 'box') {
    words.push(`--resize=${element('box-width').value}x${element('box-height').value}`);
  }
  if (element('upscale').checked) {
    words.push('--upscale');
  }
  if (element('even-light').checked) {
    words.push('--even-light');
  }
  if (element('levels-auto').checked) {
    words.push('--levels=auto');
  }
  words.push(...numberWord('brightness', 'brightness', 0), ...numberWord('contrast', 'contrast', 0),
      ...numberWord('gamma', 'gamma', 1), ...numberWord('sharpen', 'sharpen', 0));
  const shades = element('shades').value;
  if (shades === 'threshold') {
    words.push('--threshold=' + element('threshold').value);
  } else if (shades !== '') {
    words.push('--dither=' + shades);
  }
  if (element('invert').checked) {
    words.push('--invert');
  }
  return words;
}

// Controls that cannot apply to the options chosen are greyed out, as the command line would refuse them.
function settleControls() {
  const resize = element('resize').value;
  element('box').hidden = resize !== 'box';
  element('threshold').hidden = element('shades').value !== 'threshold';
  element('background-colour').hidden = element('background').value !== 'colour';
  for (const [option, ids] of Object.entries(DEPENDENT_CONTROLS)) {
    for (const id of ids) {
      element(id).disabled = greyedOptions.includes(option);
    }
  }
}

// The words less those of greyed controls, until the module says which those are for the words themselves.
function keptWords(words) {
  return words.filter((word) => !greyedOptions.includes(word.split('=')[0]));
}

function quoted(word) {
  return /^[\w.,:=+\/-]+$/.test(word) ? word : "'" + word.replace(/'/g, "'\\''") + "'";
}

// The command line that gives the same file, or for a tape image the one that reads it.
function showCommand(words) {
  const command = source && source.kind === 'tape' ? ['inspect', source.file.name] :
    ['convert', source ? source.file.name : 'PICTURE', ...words];
  element('command').textContent = ['mikropic-cli', ...command].map(quoted).join(' ');
}

function send(request) {
  latestRequest += 1;
  request.id = latestRequest;
  request.scale = Number(element('scale').value);
  request.rate = Number(element('rate').value);
  request.invertSound = element('invert-sound').checked;
  setState('working', texts.working);
  worker.postMessage(request);
}

function convert() {
  settleControls();
  const words = optionWords();
  showCommand(keptWords(words));
  if (source && source.kind === 'tape') {
    send({type: 'tape', file: source.file});
  } else {
    send({type: 'convert', words});
  }
}

function setDownload(kind, bytes, type, name) {
  if (downloads[kind]) {
    URL.revokeObjectURL(downloads[kind]);
  }
  downloads[kind] = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], {type}));
  const link = element('download-' + kind);
  link.href = downloads[kind];
  link.download = name;
}

function clearOutputs() {
  for (const kind of Object.keys(downloads)) {
    element('download-' + kind).removeAttribute('href');
  }
  element('report').textContent = '';
  element('notes').textContent = '';
  element('auto-choice').textContent = '';
  const canvas = element('preview');
  canvas.width = canvas.height = 0;
}

function showOutputs(answer) {
  if (answer.tapeName) {
    source.tapeName = answer.tapeName;
  }
  const tapeName = source.tapeName;
  const base = tapeName.replace(/\.[^.\/]*$/, '');
  clearOutputs();
  setDownload('rkm', answer.tape, 'application/octet-stream', tapeName);
  if (answer.wav) {
    setDownload('wav', answer.wav, 'audio/wav', base + '.wav');
  }
  if (answer.preview) {
    setDownload('png', answer.png, 'image/png', base + '.png');
    const canvas = element('preview');
    canvas.width = answer.preview.width;
    canvas.height = answer.preview.height;
    const pixels = new Uint8ClampedArray(answer.preview.pixels.buffer);
    canvas.getContext('2d').putImageData(new ImageData(pixels, canvas.width, canvas.height), 0, 0);
  }
  element('notes').textContent = answer.notes.join('\n');
  element('auto-choice').textContent = answer.autoChoice ? texts.autoChoice(answer.autoChoice) : '';
  element('report').textContent = answer.report;
}

function failureText(answer) {
  return answer.notInBrowser ? texts.anymap : answer.text;
}

function answer(event) {
  const message = event.data;
  if (message.type === 'ready') {
    document.body.dataset.readyMs = (message.at - performance.timeOrigin).toFixed(1);
    setState('ready', texts.ready);
    convert();
    return;
  }
  if (message.id !== latestRequest) {
    return;  // an answer overtaken by a newer request
  }
  answers += 1;
  document.body.dataset.answers = String(answers);
  if (message.greyed) {
    greyedOptions = message.greyed;
    settleControls();
    showCommand(message.kept);
  }
  if (message.opened) {
    source.tapeName = message.tapeName;
    convert();
    return;
  }
  if (!message.ok) {
    clearOutputs();
    setState('failed', failureText(message));
    return;
  }
  if (!message.tape) {
    setState('ready', texts.ready);
    return;
  }
  showOutputs(message);
  if (message.convertMs !== undefined) {
    document.body.dataset.decodeMs = message.decodeMs.toFixed(1);
    document.body.dataset.convertMs = message.convertMs.toFixed(1);
    setState('done', texts.converted(Math.round(message.convertMs)));
  } else {
    setState('done', texts.inspected);
  }
}

function open(file) {
  if (!file) {
    return;
  }
  element('file-name').textContent = file.name;
  clearOutputs();
  if (/\.rk[mr]?$/i.test(file.name)) {
    source = {file, kind: 'tape', tapeName: file.name};
    convert();
  } else {
    source = {file, kind: 'picture'};
    send({type: 'open', file});
  }
}

showTexts();
setState('loading', texts.loading);
settleControls();
worker.onmessage = answer;
window.mikropicEarlyMessages.splice(0).forEach(answer);
element('file').addEventListener('change', (event) => open(event.target.files[0]));
// Selects report their choice as a change; text and number fields as they are typed.
// Selects report a choice as a change, fields as they are typed; a control may report both, which starts one
// conversion, not two.
let shownSettings = '';
for (const event of ['input', 'change']) {
  element('options').addEventListener(event, () => {
    settleControls();
    const settings = JSON.stringify([optionWords(), ...['scale', 'rate', 'invert-sound'].map(
        (id) => element(id).type === 'checkbox' ? element(id).checked : element(id).value)]);
    if (document.body.dataset.state !== 'loading' && settings !== shownSettings) {
      shownSettings = settings;
      convert();
    }
  });
}
element('options').addEventListener('submit', (event) => event.preventDefault());
const drop = element('drop');
drop.addEventListener('dragover', (event) => {
  event.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
  event.preventDefault();
  drop.classList.remove('over');
  open(event.dataTransfer.files[0]);
});
