'use strict';
// The page's editing tools on its view of the screen: a pencil and an eraser for block pixels, text typed in the
// machine's letters, a character put in a cell, a rectangle selected and filled, cleared, inverted, copied or
// moved, undo and redo. Every change is the module's (its editing core); the page only turns pointer and keys
// into cells and shows the answer. Pointer events, so that a finger works as a mouse does.

const editor = {
  edit: null,  // the screen's state as the worker last told it: codes, grid, undo and redo
  view: null,  // the view as drawn, without the tools' marks
  tool: 'pencil',
  code: 0x20,  // the character picked
  stroke: null,  // the pencil's last block pixel while a stroke lasts
  anchor: null,  // where a selection's drag began
  selection: null,  // {column, row, columns, rows}
  placing: null,  // 'copy' or 'move' while the user picks where the selection goes
  cursor: null,  // the text tool's cell, and the column Enter returns to
  textColumn: 0,
  latest: 0,
  sheetShown: false,
};

// Changes go to the worker in order; only the newest one's answer is drawn.
function sendEdit(op, fields = {}) {
  if (!editor.edit) {
    return;
  }
  editor.latest += 1;
  editor.sentAt = performance.now();
  editor.lastSent = {op, ...fields};
  worker.postMessage({type: 'edit', op, id: 'edit-' + editor.latest, machine: shown.machine, grid: shown.grid,
    ...fields});
}

// The answers to edits: true for a message that was one.
function editorAnswers(message) {
  if (typeof message.id !== 'string' || !message.id.startsWith('edit-')) {
    return false;
  }
  if (message.id !== 'edit-' + editor.latest || !shown) {
    return true;
  }
  if (!message.ok) {
    setFailure(message.text);
    // A letter the machine lacks leaves its cell for the next one typed.
    if (editor.lastSent.op === 'text') {
      editor.cursor = {column: editor.lastSent.column, row: editor.lastSent.row};
      drawMarks();
    }
  } else if (message.tape) {
    shown.tape = message.tape;
    Object.keys(objectUrls).forEach(forgetDownload);
    element('report').textContent = '';
    element('inspection').open = false;
    editorShows(message);
    setState('done', 'edited');
  }
  // For the tests: which change was drawn last, and how long after it was sent, in milliseconds.
  document.body.dataset.editsDrawn = String(editor.latest);
  document.body.dataset.editMs = (performance.now() - editor.sentAt).toFixed(1);
  return true;
}

// A screen shown, converted, opened or edited: its view kept for the tools' marks, the tools offered when the
// module can edit it.
function editorShows(answer) {
  editor.edit = answer.edit || null;
  element('editor').hidden = !editor.edit;
  if (answer.view) {
    drawView(element('preview'), answer.view);
    const canvas = element('preview');
    editor.view = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
  }
  if (!editor.edit) {
    return;
  }
  element('undo').disabled = !editor.edit.canUndo;
  element('redo').disabled = !editor.edit.canRedo;
  element('clear-edits').disabled = !editor.edit.hasEdits;
  drawMarks();
  showCharacterSheet();
}

// Another picture or tape image: the edits, the selection and the cursor go with the screen.
function editorForgets() {
  editor.edit = null;
  editor.selection = editor.cursor = editor.placing = null;
  element('editor').hidden = true;
  editor.latest += 1;
  worker.postMessage({type: 'edit', op: 'forget', id: 'edit-' + editor.latest});
}

// The size of a cell and of a block pixel in the view's pixels.
function cellSize() {
  const canvas = element('preview');
  const width = canvas.width / editor.edit.columns;
  return {width, height: width * editor.edit.linesPerRow / editor.edit.cellDots};
}

// The view's pixel under the pointer: the canvas is shown whole in its frame, centred, at one scale.
function viewPoint(event) {
  const canvas = element('preview');
  return pointIn(canvas, canvas.width, canvas.height, event);
}

function cellAt(event) {
  const point = viewPoint(event);
  const size = cellSize();
  const column = Math.floor(point.x / size.width);
  const row = Math.floor(point.y / size.height);
  const onScreen = column >= 0 && row >= 0 && column < editor.edit.columns && row < editor.edit.rows;
  return onScreen ? {column, row} : null;
}

// The block pixel under the pointer: two across and two down a cell.
function blockPixelAt(event) {
  const point = viewPoint(event);
  const size = cellSize();
  return {x: Math.floor(2 * point.x / size.width), y: Math.floor(2 * point.y / size.height)};
}

function hex(code) {
  return code.toString(16).toUpperCase().padStart(2, '0');
}

function showCellUnder(event) {
  const cell = editor.edit && cellAt(event);
  element('cell-under').textContent = cell ?
    texts.cellUnder(cell.column, cell.row, hex(editor.edit.codes[cell.row * editor.edit.columns + cell.column])) : '';
}

// The selection and the text cursor drawn over the view.
function drawMarks() {
  const canvas = element('preview');
  if (!editor.view || canvas.width !== editor.view.width || canvas.height !== editor.view.height) {
    return;
  }
  const context = canvas.getContext('2d');
  context.putImageData(editor.view, 0, 0);
  const size = cellSize();
  // Some 2 pixels wide on the page, however the view is scaled down to its frame.
  context.lineWidth = Math.max(2, Math.round(canvas.width / canvas.getBoundingClientRect().width * 2));
  if (editor.selection) {
    // Yellow dashes on a black line, seen on lit and dark cells alike.
    const area = editor.selection;
    const outline = [area.column * size.width + 1, area.row * size.height + 1, area.columns * size.width - 2,
      area.rows * size.height - 2];
    context.strokeStyle = '#000';
    context.strokeRect(...outline);
    context.setLineDash([6, 4]);
    context.strokeStyle = '#ffd400';
    context.strokeRect(...outline);
    context.setLineDash([]);
  }
  if (editor.cursor && editor.tool === 'text') {
    context.strokeStyle = '#ff5030';
    context.strokeRect(editor.cursor.column * size.width + 1, editor.cursor.row * size.height + 1, size.width - 2,
        size.height - 2);
  }
}

function areaBetween(first, second) {
  const column = Math.min(first.column, second.column);
  const row = Math.min(first.row, second.row);
  return {column, row, columns: Math.abs(first.column - second.column) + 1,
    rows: Math.abs(first.row - second.row) + 1};
}

// The block pixels from one point of a stroke to the next, so that a quick stroke leaves no gaps.
function pixelsBetween(from, to) {
  const steps = Math.max(Math.abs(to.x - from.x), Math.abs(to.y - from.y));
  const pixels = [];
  for (let step = 1; step <= steps; ++step) {
    pixels.push({x: Math.round(from.x + (to.x - from.x) * step / steps),
      y: Math.round(from.y + (to.y - from.y) * step / steps)});
  }
  return pixels;
}

const TOOL_STARTS = {
  pencil: (event) => startStroke(event, true),
  eraser: (event) => startStroke(event, false),
  text: (event, cell) => {
    // The letters typed go to the view, not to the control last used.
    element('preview').focus();
    editor.cursor = cell;
    editor.textColumn = cell.column;
    drawMarks();
  },
  code: (event, cell) => sendEdit('code', {column: cell.column, row: cell.row, code: editor.code}),
  select: (event, cell) => {
    editor.anchor = cell;
    editor.selection = areaBetween(cell, cell);
    drawMarks();
  },
};

function startStroke(event, lit) {
  editor.stroke = {lit, last: blockPixelAt(event)};
  sendEdit('begin');
  sendEdit('pixel', {...editor.stroke.last, lit});
}

function pointerDown(event) {
  const cell = editor.edit && cellAt(event);
  if (!cell) {
    return;
  }
  event.preventDefault();
  element('preview').setPointerCapture(event.pointerId);
  if (editor.placing) {
    sendEdit(editor.placing, {area: editor.selection, to: cell});
    editor.selection = {...editor.selection, column: cell.column, row: cell.row};
    editor.placing = null;
    setState('done', 'edited');
    return;
  }
  // The crop tool works on the picture, not here.
  TOOL_STARTS[editor.tool]?.(event, cell);
}

function pointerMove(event) {
  showCellUnder(event);
  if (editor.stroke) {
    const pixel = blockPixelAt(event);
    for (const each of pixelsBetween(editor.stroke.last, pixel)) {
      sendEdit('pixel', {...each, lit: editor.stroke.lit});
    }
    editor.stroke.last = pixel;
  } else if (editor.anchor) {
    const cell = cellAt(event);
    if (cell) {
      editor.selection = areaBetween(editor.anchor, cell);
      drawMarks();
    }
  }
}

function pointerUp() {
  if (editor.stroke) {
    sendEdit('end');
    editor.stroke = null;
  }
  editor.anchor = null;
}

// Keys a text field or a list takes for itself are left to it.
function typedIntoControl(event) {
  return event.target.closest && event.target.closest('input, select, textarea');
}

// The text tool's keys: a letter typed at the cursor, which moves on; Enter to the next row under the first
// letter typed; Backspace takes the letter before back to a space; arrows move the cursor.
const CURSOR_KEYS = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
const SPACE_CODE = 0x20;

function typeKey(event) {
  const cursor = editor.cursor;
  const edit = editor.edit;
  if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
    sendEdit('text', {column: cursor.column, row: cursor.row, text: event.key});
    editor.cursor = {column: Math.min(cursor.column + 1, edit.columns - 1), row: cursor.row};
  } else if (event.key === 'Enter') {
    editor.cursor = {column: editor.textColumn, row: Math.min(cursor.row + 1, edit.rows - 1)};
  } else if (event.key === 'Backspace') {
    editor.cursor = {column: Math.max(cursor.column - 1, 0), row: cursor.row};
    sendEdit('code', {column: editor.cursor.column, row: cursor.row, code: SPACE_CODE});
  } else if (CURSOR_KEYS[event.key]) {
    const [across, down] = CURSOR_KEYS[event.key];
    editor.cursor = {column: Math.min(Math.max(cursor.column + across, 0), edit.columns - 1),
      row: Math.min(Math.max(cursor.row + down, 0), edit.rows - 1)};
  } else {
    return;
  }
  event.preventDefault();
  drawMarks();
}

function keyDown(event) {
  if (!editor.edit || typedIntoControl(event)) {
    return;
  }
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && (key === 'z' || key === 'y')) {
    event.preventDefault();
    sendEdit(key === 'y' || event.shiftKey ? 'redo' : 'undo');
    return;
  }
  if (editor.tool === 'text' && editor.cursor) {
    typeKey(event);
  }
}

// The character picker: the set's codes as the view draws them; a tap picks one.
let sheetGrid = null;

async function showCharacterSheet() {
  if (editor.sheetShown) {
    return;
  }
  editor.sheetShown = true;
  const made = await askOutput({type: 'characterSheet', scale: 2});
  if (!made.ok) {
    editor.sheetShown = false;
    return;
  }
  sheetGrid = {columns: made.columns, rows: made.rows};
  const sheet = element('character-sheet');
  sheet.width = made.view.width;
  sheet.height = made.view.height;
  const pixels = new Uint8ClampedArray(made.view.pixels.buffer);
  sheet.getContext('2d').putImageData(new ImageData(pixels, sheet.width, sheet.height), 0, 0);
}

function pickCharacter(event) {
  if (!sheetGrid) {
    return;
  }
  const box = element('character-sheet').getBoundingClientRect();
  const within = (fraction, count) => Math.min(Math.max(Math.floor(fraction * count), 0), count - 1);
  const column = within((event.clientX - box.left) / box.width, sheetGrid.columns);
  const row = within((event.clientY - box.top) / box.height, sheetGrid.rows);
  editor.code = row * sheetGrid.columns + column;
  element('chosen-code').textContent = texts.chosenCode(hex(editor.code));
}

// The project: the picture's name, the words of the controls and the user's layer, saved as a text file named as
// the module names it.
async function saveProject() {
  if (!shown || source.kind !== 'picture') {
    return;
  }
  const made = await askOutput({type: 'projectOut', pictureName: source.file.name, words: optionWords()});
  if (!made.ok) {
    addNote(made.text);
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([made.project], {type: 'text/plain'}));
  link.download = made.name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href));
}

// A project opened: its settings wait for its picture, which the user opens next, and its cells in the module for
// the picture's first screen.
let openedProject = null;

function editorOpensProject(project) {
  openedProject = project;
  setState('ready', 'projectPicture', project.picture);
}

// A picture opened: the whole of it used, unless it is the picture of the project just opened, whose settings go
// into the controls, which its first conversion reads.
function editorOpensPicture() {
  takeCrop(null);
  if (openedProject) {
    showValues(openedProject.values, Object.keys(openedProject.values));
    settleControls();
    openedProject = null;
  }
}

function chooseTool(tool) {
  editor.tool = tool;
  editor.placing = null;
  drawMarks();
}

function startPlacing(kind) {
  if (editor.selection) {
    editor.placing = kind;
    setState('done', 'placeCells');
  }
}

function editSelection(op) {
  if (editor.selection) {
    sendEdit(op, {area: editor.selection, code: editor.code});
  }
}

const editedView = element('preview');
editedView.tabIndex = 0;
editedView.addEventListener('pointerdown', pointerDown);
editedView.addEventListener('pointermove', pointerMove);
editedView.addEventListener('pointerup', pointerUp);
editedView.addEventListener('pointercancel', pointerUp);
editedView.addEventListener('pointerleave', () => {
  element('cell-under').textContent = '';
});
document.addEventListener('keydown', keyDown);
for (const radio of document.querySelectorAll('input[name=tool]')) {
  radio.addEventListener('change', () => chooseTool(radio.value));
}
element('undo').addEventListener('click', () => sendEdit('undo'));
element('redo').addEventListener('click', () => sendEdit('redo'));
element('clear-edits').addEventListener('click', () => sendEdit('clearEdits'));
for (const op of ['fill', 'clear', 'invert']) {
  element('selection-' + op).addEventListener('click', () => editSelection(op));
}
element('selection-copy').addEventListener('click', () => startPlacing('copy'));
element('selection-move').addEventListener('click', () => startPlacing('move'));
element('character-sheet').addEventListener('pointerdown', pickCharacter);
element('save-project').addEventListener('click', saveProject);
