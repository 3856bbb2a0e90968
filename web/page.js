'use strict';
// The page: reads the options as the command line's words, sends them with the picture to the worker, and
// shows what comes back. Its state is on <body data-state>: loading, ready, working, done or failed.

let language = pageLanguage();
let texts = TEXTS[language];
const worker = window.mikropicWorker;
const element = (id) => document.getElementById(id);

let latestRequest = 0;
let answers = 0;
let source = null;  // {file, kind: 'picture' | 'tape', tapeName}
// What the page shows: the tape image's bytes and the automatic choice it was made with.
let shown = null;
// The status line as a text's name and its arguments, so that it follows a change of language; a text of the
// module's (the command line's words) stays as it is.
let status = {state: 'loading', text: 'loading', values: []};
// Downloads and the inspection are made only when asked for: each asks the worker, and waits here for its answer.
let latestOutput = 0;
const waitingOutputs = new Map();
const objectUrls = {rkm: null, png: null, wav: null};
let sourceUrl = null;

function showStatus() {
  const text = status.literal ?? (typeof texts[status.text] === 'function' ? texts[status.text](...status.values) :
    texts[status.text]);
  document.body.dataset.state = status.state;
  element('status').textContent = text;
  element('status').className = status.state;
}

function setState(state, text, ...values) {
  status = {state, text, values};
  showStatus();
}

function setFailure(text) {
  status = {state: 'failed', literal: text};
  showStatus();
}

function showAutoChoice() {
  element('auto-choice').textContent = shown && shown.autoChoice ?
    texts.autoChoice(toldChoice(texts, shown.autoChoice)) : '';
}

function showTexts() {
  document.documentElement.lang = language;
  for (const node of document.querySelectorAll('[data-text]')) {
    node.textContent = texts[node.dataset.text];
  }
  for (const button of document.querySelectorAll('[data-language]')) {
    button.setAttribute('aria-pressed', String(button.dataset.language === language));
  }
  showStatus();
  showAutoChoice();
}

function chooseLanguage(chosen) {
  localStorage.setItem(LANGUAGE_KEY, chosen);
  language = chosen;
  texts = TEXTS[language];
  showTexts();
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
  words.push(...cropWords());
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
  element('threshold-slider').hidden = element('shades').value !== 'threshold';
  element('background-colour').hidden = element('background').value !== 'colour';
  for (const [option, ids] of Object.entries(DEPENDENT_CONTROLS)) {
    for (const id of ids) {
      element(id).disabled = greyedOptions.includes(option);
    }
  }
  for (const output of document.querySelectorAll('.slider output')) {
    output.value = element(output.htmlFor).value;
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
  setState('working', 'working');
  worker.postMessage(request);
}

// The machine of what is shown, a converted picture's or an opened tape image's: the machine list shows it, the
// view's caption names the machine whose screen it is, and the tape image's download its kind of file.
function showMachine(machine) {
  element('machine').value = machine;
  const radio86 = machine === 'radio86';
  for (const [id, text] of [['view-caption', radio86 ? 'radio86View' : 'mikroshaView'],
    ['download-rkm', radio86 ? 'downloadRk' : 'downloadRkm']]) {
    element(id).dataset.text = text;
    element(id).textContent = texts[text];
  }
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

// Asks the worker for one output of the tape image shown, or for what needs none; its answer, or the module's
// failure.
function askOutput(request) {
  latestOutput += 1;
  request.id = 'output-' + latestOutput;
  if (shown) {
    request.tape = shown.tape;
    request.machine = shown.machine;
    request.grid = shown.grid;
  }
  return new Promise((resolve) => {
    waitingOutputs.set(request.id, resolve);
    worker.postMessage(request);
  });
}

function forgetDownloads() {
  for (const kind of Object.keys(objectUrls)) {
    if (objectUrls[kind]) {
      URL.revokeObjectURL(objectUrls[kind]);
      objectUrls[kind] = null;
    }
    const link = element('download-' + kind);
    link.removeAttribute('href');
    link.hidden = true;
  }
}

// The files of these kinds made for the tape image shown, made again when next asked for.
function forgetMadeDownloads(kinds) {
  for (const kind of kinds) {
    if (objectUrls[kind]) {
      URL.revokeObjectURL(objectUrls[kind]);
      objectUrls[kind] = null;
      element('download-' + kind).removeAttribute('href');
    }
  }
}

function addNote(text) {
  const notes = element('notes').textContent === '' ? [] : element('notes').textContent.split('\n');
  if (!notes.includes(text)) {
    element('notes').textContent = [...notes, text].join('\n');
  }
}

function clearOutputs() {
  forgetDownloads();
  shown = null;
  element('report').textContent = '';
  element('inspection').hidden = true;
  element('inspection').open = false;
  element('notes').textContent = '';
  element('hint').hidden = true;
  element('show-variants').hidden = true;
  showAutoChoice();
  const canvas = element('preview');
  canvas.width = canvas.height = 0;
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

function showView(view) {
  const canvas = element('preview');
  canvas.width = view.width;
  canvas.height = view.height;
  const pixels = new Uint8ClampedArray(view.pixels.buffer);
  canvas.getContext('2d').putImageData(new ImageData(pixels, canvas.width, canvas.height), 0, 0);
}

// The six variants of the picture: each what the Mikrosha shows for it, labelled in the command line's words;
// a click takes its preparation into the controls.
async function showVariants() {
  const sheet = element('variant-sheet');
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
  sheet.replaceChildren(...made.variants.map((variant) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'variant';
    button.title = texts.variantTake;
    const canvas = document.createElement('canvas');
    canvas.width = variant.view.width;
    canvas.height = variant.view.height;
    const pixels = new Uint8ClampedArray(variant.view.pixels.buffer);
    canvas.getContext('2d').putImageData(new ImageData(pixels, canvas.width, canvas.height), 0, 0);
    const label = document.createElement('code');
    label.textContent = variant.label;
    button.append(canvas, label);
    button.addEventListener('click', () => takePreparation(variant.label.split(' ')));
    return button;
  }));
}

// Sets the preparation controls to the command line's words, every other preparation control to its default.
function setPreparation(words) {
  for (const id of ['auto', 'upscale', 'even-light', 'levels-auto', 'invert']) {
    element(id).checked = false;
  }
  for (const [id, value] of [['resize', ''], ['shades', ''], ['brightness', '0'], ['contrast', '0'],
    ['gamma', '1'], ['sharpen', '0']]) {
    element(id).value = value;
  }
  for (let i = 0; i < words.length; ++i) {
    const name = words[i].slice(2);
    if (['auto', 'upscale', 'even-light', 'invert'].includes(name)) {
      element(name).checked = true;
      continue;
    }
    const value = words[++i];
    if (name === 'levels') {
      element('levels-auto').checked = true;
    } else if (name === 'resize' && /^\d+x\d+$/.test(value)) {
      element('resize').value = 'box';
      [element('box-width').value, element('box-height').value] = value.split('x');
    } else if (name === 'resize' || name === 'dither') {
      element(name === 'resize' ? 'resize' : 'shades').value = value;
    } else if (name === 'threshold') {
      element('shades').value = 'threshold';
      element('threshold').value = value;
    } else {
      element(name).value = value;
    }
  }
}

// The same, converted at once.
function takePreparation(words) {
  setPreparation(words);
  element('options').dispatchEvent(new Event('change'));
}

function showOutputs(answer) {
  if (answer.tapeName) {
    source.tapeName = answer.tapeName;
  }
  const base = source.tapeName.replace(/\.[^.\/]*$/, '');
  clearOutputs();
  shown = {tape: answer.tape, machine: answer.machine, grid: answer.grid, autoChoice: answer.autoChoice};
  showMachine(answer.machine);
  const names = {rkm: source.tapeName, png: base + '.png', wav: base + '.wav'};
  for (const [kind, name] of Object.entries(names)) {
    const link = element('download-' + kind);
    link.download = name;
    link.hidden = false;
  }
  editorShows(answer);
  if (!answer.view) {
    addNote(answer.viewFailure);
  }
  element('inspection').hidden = false;
  element('show-variants').hidden = source.kind !== 'picture';
  if (answer.report !== undefined) {
    element('report').textContent = answer.report;
  }
  showHint(answer);
  showAutoChoice();
}

// The hint's text for the background the automatic choice would lay the picture on.
const BACKGROUND_HINTS = {black: 'hintOnBlack', white: 'hintOnWhite'};

// The hint for the picture converted: the automatic choice's background when the module says the picture was laid
// on another, else, for a picture that is not black and white, that only pure black stays dark.
function showHint(answer) {
  const hint = element('hint');
  const text = hint.querySelector('[data-text]');
  hint.dataset.background = answer.autoBackground;
  text.dataset.text = BACKGROUND_HINTS[answer.autoBackground] ?? 'hint';
  text.textContent = texts[text.dataset.text];
  hint.hidden = !answer.autoBackground && answer.blackAndWhite !== false;
}

// The offline copy: the page's files kept by a service worker, so that a reload works without the network. It is
// set up once the module is ready, so that its copying never delays the first load.
function keepForOffline() {
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }
}

function failureText(answer) {
  return answer.notInBrowser ? texts.anymap : answer.text;
}

function answer(event) {
  const message = event.data;
  if (message.type === 'ready') {
    document.body.dataset.readyMs = (message.at - performance.timeOrigin).toFixed(1);
    setState('ready', 'ready');
    convert();
    keepForOffline();
    return;
  }
  if (editorAnswers(message)) {
    return;
  }
  if (waitingOutputs.has(message.id)) {
    waitingOutputs.get(message.id)(message);
    waitingOutputs.delete(message.id);
    return;
  }
  if (message.id !== latestRequest) {
    return;  // an answer overtaken by a newer request
  }
  answers += 1;
  document.body.dataset.answers = String(answers);
  if (message.conversions !== undefined) {
    document.body.dataset.conversions = String(message.conversions);
  }
  if (message.greyed) {
    greyedOptions = message.greyed;
    settleControls();
    showCommand(message.kept);
  }
  if (message.opened) {
    source.tapeName = message.tapeName;
    showSource(source.file, true);
    convert();
    return;
  }
  if (!message.ok) {
    clearOutputs();
    setFailure(failureText(message));
    return;
  }
  if (!message.tape) {
    setState('ready', 'ready');
    return;
  }
  showOutputs(message);
  if (message.convertMs !== undefined) {
    document.body.dataset.decodeMs = message.decodeMs.toFixed(1);
    document.body.dataset.convertMs = message.convertMs.toFixed(1);
    setState('done', 'converted', Math.round(message.convertMs));
  } else {
    setState('done', 'inspected');
  }
}

function showSource(file, isPicture) {
  if (sourceUrl) {
    URL.revokeObjectURL(sourceUrl);
  }
  sourceUrl = isPicture ? URL.createObjectURL(file) : null;
  const picture = element('source-picture');
  picture.hidden = !isPicture;
  if (isPicture) {
    picture.src = sourceUrl;
  } else {
    picture.removeAttribute('src');
  }
}

function open(file) {
  if (!file || editorOpensProject(file)) {
    return;
  }
  editorForgets();
  element('file-name').textContent = file.name;
  clearOutputs();
  element('variant-sheet').replaceChildren();
  // A picture is shown once the worker has read it: the browser would decode one it refuses, whatever its size.
  showSource(file, false);
  if (/\.rk[mr]?$/i.test(file.name)) {
    source = {file, kind: 'tape', tapeName: file.name};
    convert();
  } else {
    source = {file, kind: 'picture'};
    takeCropWord(undefined);
    editorOpensPicture();
    send({type: 'open', file});
  }
}

showTexts();
setState('loading', 'loading');
settleControls();
worker.onmessage = answer;
window.mikropicEarlyMessages.splice(0).forEach(answer);
element('file').addEventListener('change', (event) => open(event.target.files[0]));
for (const button of document.querySelectorAll('[data-language]')) {
  button.addEventListener('click', () => chooseLanguage(button.dataset.language));
}
for (const kind of Object.keys(objectUrls)) {
  element('download-' + kind).addEventListener('click', (event) => download(kind, event));
}
element('inspection').addEventListener('toggle', inspect);
element('show-variants').addEventListener('click', showVariants);
element('hint-auto').addEventListener('click', () => {
  element('auto').checked = true;
  // A background given wins over the automatic choice's; the page's default, white, gives none.
  if (element('hint').dataset.background) {
    element('background').value = 'white';
  }
  element('options').dispatchEvent(new Event('change'));
});
// Selects report a choice as a change, fields and sliders as they are typed or dragged; a control may report
// both, which starts one conversion, not two. The preview's scale and the sound's settings change only the
// downloads, which are made again when next asked for.
let shownSettings = '';
const OUTPUT_CONTROLS = ['scale', 'rate', 'invert-sound'];
for (const event of ['input', 'change']) {
  element('options').addEventListener(event, (changed) => {
    settleControls();
    if (OUTPUT_CONTROLS.includes(changed.target.id)) {
      forgetMadeDownloads(['png', 'wav']);
      return;
    }
    const settings = JSON.stringify(optionWords());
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
