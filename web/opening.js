'use strict';
// Opening a file, chosen or dropped: the worker tells whether it is a picture or a tape image (by the module's
// table of machines), and the page shows a picture once the worker has read it.

let source = null;  // {file, kind: 'picture' | 'tape', tapeName}
let sourceUrl = null;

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
  if (!file) {
    return;
  }
  element('file-name').textContent = file.name;
  clearOutputs();
  element('variant-sheet').replaceChildren();
  // A picture is shown once the worker has read it: the browser would decode one it refuses, whatever its size.
  showSource(file, false);
  source = {file, kind: null};
  send({type: 'open', file});
}

// The worker has read the file: a picture is shown, and either is converted or inspected.
function opened(kind) {
  source.kind = kind;
  source.tapeName = kind === 'tape' ? source.file.name : '';
  showSource(source.file, kind === 'picture');
  convert();
}

// The file types the file dialog offers: the pictures the page reads and every machine's tape images.
function acceptFiles(facts) {
  const extensions = [...facts.pictureExtensions, ...facts.machines.flatMap((machine) => machine.readExtensions)];
  element('file').accept = extensions.map((extension) => '.' + extension).join(',');
}

function listenToOpening() {
  element('file').addEventListener('change', (event) => open(event.target.files[0]));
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
}
