'use strict';
// The worker's calls into the WebAssembly module: strings and bytes copied into its memory for a call, and the
// call's result read back out. Every call leaves its outcome in the module's one result, read before the next.

let module = null;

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

// The option words as the module takes them, one a line.
function withWords(words, work) {
  return withString(words.join('\n'), work);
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

function succeeded(outcome) {
  if (outcome.status !== 0) {
    throw new ModuleFailure(outcome);
  }
  return outcome;
}

function call(work) {
  return succeeded(result(work()));
}

// The facts a call tells as JSON in its text.
function told(work) {
  return JSON.parse(call(work).text);
}

// What the module makes of the form's words for the picture of that name ("" for none): the options greyed, the
// machine, the command line and the tape image's name (SettledJson).
function settled(words, pictureName) {
  return withWords(words, (joined) => withString(pictureName, (name) => told(() => module._CheckOptions(joined, name))));
}
