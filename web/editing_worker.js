'use strict';
// The worker's side of the page's editing tools: every change goes to the module's editing core, which keeps
// the user's layer of cells over the screen shown and hands back the edited tape image.

// What the page needs of the screen being edited: every cell's code as shown, the grid, whether undo and redo
// have a step, whether there are edits, and the lines of a row and the dots across a cell in the view.
function editState() {
  const state = call(() => module._EditState());
  const [undo, redo, edits, linesPerRow, cellDots] = state.text.split(' ').map(Number);
  return {codes: state.bytes, columns: state.width, rows: state.height, linesPerRow, cellDots,
    canUndo: undo === 1, canRedo: redo === 1, hasEdits: edits === 1};
}

// The edited view of the screen, one pixel a dot as the page's view is drawn.
function editedView(machine, grid) {
  const view = withString(machine, (name) =>
    result(module._EditView(VIEW_SCALE, name, grid.columns, grid.rows)));
  return view.status === 0 ? {view: {width: view.width, height: view.height, pixels: view.bytes}} :
    {viewFailure: view.text};
}

// A tape image just made or read, as the page shows it: with the user's layer laid over it, and what the editing
// tools need; as it is, and not editable, when the module cannot edit it (a free-size grid whose size bytes tell
// another).
function editedOutputs(tape, machine, grid) {
  const taken = withString(machine, (name) => withBytes(tape, (pointer) =>
    result(module._EditTakeTape(pointer, tape.length, name, grid.columns, grid.rows))));
  if (taken.status !== 0) {
    module._EditForget();
    return {tape, ...viewOf(tape, machine, grid)};
  }
  return {tape: taken.bytes, edit: editState(), ...editedView(machine, grid)};
}

const EDIT_CALLS = {
  begin: () => module._EditBeginGroup(),
  end: () => module._EditEndGroup(),
  pixel: (request) => module._EditBlockPixel(request.x, request.y, request.lit ? 1 : 0),
  code: (request) => module._EditPutCode(request.column, request.row, request.code),
  text: (request) => withString(request.text, (text) => module._EditTypeText(request.column, request.row, text)),
  fill: (request) => module._EditFill(...rectOf(request.area), request.code),
  clear: (request) => module._EditClear(...rectOf(request.area)),
  invert: (request) => module._EditInvert(...rectOf(request.area)),
  copy: (request) => module._EditCopy(...rectOf(request.area), request.to.column, request.to.row),
  move: (request) => module._EditMove(...rectOf(request.area), request.to.column, request.to.row),
  undo: () => module._EditUndo(),
  redo: () => module._EditRedo(),
  clearEdits: () => module._EditClearEdits(),
};

function rectOf(area) {
  return [area.column, area.row, area.columns, area.rows];
}

// One change of the screen. While more changes wait (a stroke drawn faster than the view), only the last is
// drawn: the page shows the newest answer alone.
function editRequest(request) {
  if (request.op === 'forget') {
    module._EditForget();
    return {};
  }
  const edited = call(() => EDIT_CALLS[request.op](request));
  if (waiting.some((later) => later.type === 'edit')) {
    return {};
  }
  return {tape: edited.bytes, edit: editState(), ...editedView(request.machine, request.grid)};
}

// The project of the screen shown: its file's name and text, of its picture's name, the words the form's words
// keep and the user's layer.
function projectOut(request) {
  return withString(request.pictureName, (name) => withWords(request.words, (words) =>
    told(() => module._ProjectOut(name, words))));
}

// A project opened: its picture's path and its settings as the form holds them; its cells wait in the module for
// the first screen taken after the next picture is opened.
async function projectIn(file) {
  const text = new Uint8Array(await file.arrayBuffer());
  return withBytes(text, (pointer) => told(() => module._ProjectIn(pointer, text.length)));
}

// The character picker's picture: the set's 128 codes, sixteen a row.
function characterSheet(request) {
  const sheet = call(() => module._CharacterSheet(request.scale));
  const [columns, rows] = sheet.text.split(' ').map(Number);
  return {columns, rows, view: {width: sheet.width, height: sheet.height, pixels: sheet.bytes}};
}

const EDITING_REQUESTS = {edit: editRequest, projectOut, characterSheet};
