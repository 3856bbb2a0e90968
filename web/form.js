'use strict';
// The form of options: read as the command line's words, which the module reads as the command line does, and set
// from the module's form values (its defaults, a variant's preparation). The form knows which control is which
// option, and no default, bound or machine of its own.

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

// The boxes by the option each gives when ticked, in the command line's words.
const BOX_OPTIONS = {
  'standard-screen': '--standard-screen', 'autostart': '--autostart', 'compress-lines': '--compress-lines',
  'inverted-tape': '--inverted-tape', 'auto': '--auto', 'upscale': '--upscale', 'even-light': '--even-light',
  'levels-auto': '--levels=auto', 'invert': '--invert',
};

// The sliders, each giving its option its value.
const SLIDERS = ['brightness', 'contrast', 'gamma', 'sharpen'];

function ticked(...ids) {
  return ids.filter((id) => element(id).checked).map((id) => BOX_OPTIONS[id]);
}

// The command line's convert options for what the form shows; every control gives its word, a select or field
// left empty none. The module leaves out those of greyed controls, as the command line would refuse them, and
// those that ask for what is asked without them.
function optionWords() {
  const words = [];
  const machine = element('machine').value;
  if (machine !== '') {
    words.push('--machine=' + machine);
  }
  const address = element('address').value;
  if (address !== '') {
    words.push('--address=' + address);
  }
  words.push(...ticked('standard-screen'), '--border=' + document.querySelector('input[name=border]:checked').value,
      ...ticked('autostart', 'compress-lines', 'inverted-tape'));
  const background = element('background').value;
  if (background === 'black') {
    words.push('--background=black');
  } else if (background === 'colour') {
    words.push('--background=' + element('background-colour').value.toUpperCase());
  }
  words.push(...cropWords(), ...ticked('auto'));
  const resize = element('resize').value;
  if (resize === 'box') {
    words.push(`--resize=${element('box-width').value}x${element('box-height').value}`);
  } else if (resize !== '') {
    words.push('--resize=' + resize);
  }
  words.push(...ticked('upscale', 'even-light', 'levels-auto'));
  words.push(...SLIDERS.map((id) => `--${id}=${element(id).value}`));
  const shades = element('shades').value;
  if (shades === 'threshold') {
    words.push('--threshold=' + element('threshold').value);
  } else if (shades !== '') {
    words.push('--dither=' + shades);
  }
  words.push(...ticked('invert'));
  return words;
}

// Controls that cannot apply to the options chosen are greyed out, as the command line would refuse them.
function settleControls() {
  element('box').hidden = element('resize').value !== 'box';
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

// The machines of the module's table in the machine list, each labelled in the page's language (showTexts).
function listMachines(machines) {
  element('machine').replaceChildren(...machines.map((machine) => {
    const item = document.createElement('option');
    item.value = machine.option;
    item.dataset.text = 'machineItem';
    item.dataset.machine = machine.option;
    return item;
  }));
}

// The number controls take the module's bounds of their options, each side of a box the resize's, the sound's
// rate the tape sound's.
function boundControls(bounds) {
  for (const [id, name] of [['brightness', 'brightness'], ['contrast', 'contrast'], ['gamma', 'gamma'],
    ['sharpen', 'sharpen'], ['threshold', 'threshold'], ['box-width', 'box'], ['box-height', 'box'],
    ['rate', 'sampleRate']]) {
    [element(id).min, element(id).max] = bounds[name].map(String);
  }
}

// Each control by the form value it shows (the module's FormValuesJson), a box ticked, any other given the value.
const VALUE_CONTROLS = {
  machine: 'machine', address: 'address', standardScreen: 'standard-screen', autostart: 'autostart',
  compressLines: 'compress-lines', invertedTape: 'inverted-tape', auto: 'auto', resize: 'resize',
  boxWidth: 'box-width', boxHeight: 'box-height', upscale: 'upscale', evenLight: 'even-light',
  levelsAuto: 'levels-auto', brightness: 'brightness', contrast: 'contrast', gamma: 'gamma', sharpen: 'sharpen',
  shades: 'shades', threshold: 'threshold', invert: 'invert',
};

// The values of the preparation, which a variant's settings give.
const PREPARATION_VALUES = ['auto', 'resize', 'boxWidth', 'boxHeight', 'upscale', 'evenLight', 'levelsAuto',
  'brightness', 'contrast', 'gamma', 'sharpen', 'shades', 'threshold', 'invert'];

// Sets the controls of the named values to the module's form values; the background, the border and the crop by
// name.
function showValues(values, names) {
  for (const name of names) {
    const control = element(VALUE_CONTROLS[name] ?? name);
    if (name === 'crop') {
      takeCrop(values.crop);
    } else if (name === 'border') {
      element('border-' + values.border).checked = true;
    } else if (name === 'background') {
      element('background').value = values.background.startsWith('#') ? 'colour' : values.background;
      if (values.background.startsWith('#')) {
        element('background-colour').value = values.background.toLowerCase();
      }
    } else if (control.type === 'checkbox') {
      control.checked = values[name];
    } else {
      control.value = String(values[name]);
    }
  }
}

// Sets every control to the module's defaults, the sound's rate to the tape sound's.
function showDefaults(values, sampleRate) {
  showValues(values, Object.keys(values));
  element('rate').value = String(sampleRate);
  settleControls();
}

// Takes a variant's preparation into the controls, and converts with it.
function takePreparation(values) {
  showValues(values, PREPARATION_VALUES);
  element('options').dispatchEvent(new Event('change'));
}
