'use strict';
// The page: reads the options as the command line's words, sends them with the picture to the worker, and
// shows what comes back. Its state is on <body data-state>: loading, ready, working, done or failed.

let language = pageLanguage();
let texts = TEXTS[language];
const worker = window.mikropicWorker;
const element = (id) => document.getElementById(id);

let latestRequest = 0;
let answers = 0;
// What the module knows that the page shows (PageFactsJson): the machines, the pictures read, the defaults; null
// until the module is ready.
let facts = null;
// What the page shows: the tape image's bytes, its machine and grid, and the automatic choice it was made with.
let shown = null;
// The status line as a text's name and its arguments, so that it follows a change of language; a text of the
// module's (the command line's words) stays as it is.
let status = {state: 'loading', text: 'loading', values: []};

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

// What the conversion shown tells beside its file, in the page's language: the automatic choice it made, and
// the warnings other than the one the hint tells.
function showConversionFacts() {
  element('auto-choice').textContent = shown && shown.autoChoice ?
    texts.autoChoice(toldChoice(texts, shown.autoChoice)) : '';
  const warnings = shown ? shown.warnings.filter((warning) => warning.kind !== 'notBlackAndWhite') : [];
  element('warnings').textContent =
    warnings.map((warning) => texts.warnings[warning.kind](warning, machineOf(element('warnings')))).join('\n');
}

// The machine a node's text names (its data-machine), else the one whose screen is shown, else the one chosen.
function machineOf(node) {
  const option = node.dataset.machine ?? (shown ? shown.machine : element('machine').value);
  return facts && facts.machines.find((machine) => machine.option === option);
}

// A text that names a machine or a bound of the module's (a function of the machine's description and of the
// module's facts) once the module has told them; before, a text that can do without them.
function textOf(node) {
  const text = texts[node.dataset.text];
  return typeof text === 'function' ? text(machineOf(node), facts) : text;
}

function showTexts() {
  document.documentElement.lang = language;
  for (const node of document.querySelectorAll('[data-text]')) {
    node.textContent = textOf(node);
  }
  for (const button of document.querySelectorAll('[data-language]')) {
    button.setAttribute('aria-pressed', String(button.dataset.language === language));
  }
  showStatus();
  showConversionFacts();
}

function chooseLanguage(chosen) {
  localStorage.setItem(LANGUAGE_KEY, chosen);
  language = chosen;
  texts = TEXTS[language];
  showTexts();
}

// The machine of what is shown, a converted picture's or an opened tape image's: the machine list shows it, the
// view's caption names the machine whose screen it is, and the tape image's download its kind of file.
function showMachine(machine) {
  element('machine').value = machine;
  showTexts();
}

function showCommand(command) {
  element('command').textContent = command;
}

function send(request) {
  latestRequest += 1;
  request.id = latestRequest;
  setState('working', 'working');
  worker.postMessage(request);
}

function convert() {
  settleControls();
  if (source && source.kind === 'tape') {
    send({type: 'tape', file: source.file});
  } else {
    send({type: 'convert', words: optionWords()});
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
  showConversionFacts();
  clearView();
}

function showOutputs(answer) {
  if (answer.tapeName) {
    source.tapeName = answer.tapeName;
  }
  clearOutputs();
  shown = {tape: answer.tape, machine: answer.machine, grid: answer.grid, autoChoice: answer.autoChoice,
    warnings: answer.warnings ?? []};
  showMachine(answer.machine);
  offerDownloads(source.tapeName);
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
  showConversionFacts();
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
  hint.hidden = !answer.autoBackground && !shown.warnings.some((warning) => warning.kind === 'notBlackAndWhite');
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

// The module is ready: the form takes its machines and defaults, and its first check of the options is asked.
function ready(message) {
  document.body.dataset.readyMs = (message.at - performance.timeOrigin).toFixed(1);
  facts = message.facts;
  listMachines(facts.machines);
  boundControls(facts.bounds);
  acceptFiles(facts);
  showDefaults(facts.defaults, facts.sampleRate);
  showTexts();
  setState('ready', 'ready');
  convert();
  keepForOffline();
}

// The form's words as the module read them, told before the conversion's answer.
function showSettled(message) {
  greyedOptions = message.greyed;
  settleControls();
  showCommand(message.command);
}

function answer(event) {
  const message = event.data;
  if (message.type === 'ready') {
    ready(message);
    return;
  }
  if (editorAnswers(message) || answeredOutput(message) || message.id !== latestRequest) {
    return;  // an edit's or an output's answer, or an answer overtaken by a newer request
  }
  if (message.type === 'settled') {
    showSettled(message);
    return;
  }
  answers += 1;
  document.body.dataset.answers = String(answers);
  if (message.conversions !== undefined) {
    document.body.dataset.conversions = String(message.conversions);
  }
  if (message.command) {
    showCommand(message.command);
  }
  if (message.opened) {
    opened(message.opened, message.project);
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

// Selects report a choice as a change, fields and sliders as they are typed or dragged; a control may report
// both, which starts one conversion, not two. The preview's scale and the sound's settings change only the
// downloads.
let shownSettings = '';
const OUTPUT_CONTROLS = ['scale', 'rate', 'invert-sound'];

function listenToForm() {
  for (const event of ['input', 'change']) {
    element('options').addEventListener(event, (changed) => {
      settleControls();
      if (OUTPUT_CONTROLS.includes(changed.target.id)) {
        forgetMadeOutputs();
        return;
      }
      // The form holds the module's values only once it is ready.
      if (!facts) {
        return;
      }
      const settings = JSON.stringify(optionWords());
      if (settings !== shownSettings) {
        shownSettings = settings;
        convert();
      }
    });
  }
  element('options').addEventListener('submit', (event) => event.preventDefault());
  element('hint-auto').addEventListener('click', () => {
    element('auto').checked = true;
    // A background given wins over the automatic choice's: the button leaves it to the choice.
    if (element('hint').dataset.background) {
      element('background').value = '';
    }
    element('options').dispatchEvent(new Event('change'));
  });
}

showTexts();
setState('loading', 'loading');
settleControls();
clearOutputs();
worker.onmessage = answer;
window.mikropicEarlyMessages.splice(0).forEach(answer);
for (const button of document.querySelectorAll('[data-language]')) {
  button.addEventListener('click', () => chooseLanguage(button.dataset.language));
}
listenToOpening();
listenToDownloads();
listenToForm();
element('show-variants').addEventListener('click', showVariants);
