'use strict';
// Opening a file, chosen or dropped: the worker tells whether it is a project, a picture or a tape image (by the
// module's table of machines), and the page shows a picture once the worker has read it.

let source = null;  // {file, kind: 'picture' | 'tape' | 'project', tapeName}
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
  editorForgets();
  element('file-name').textContent = file.name;
  clearOutputs();
  element('variant-sheet').replaceChildren();
  // A picture is shown once the worker has read it: the browser would decode one it refuses, whatever its size.
  showSource(file, false);
  source = {file, kind: null};
  send({type: 'open', file});
}

// The worker has read the file: a project's picture is asked for (the project read), a picture is shown, and
// either is converted or inspected.
function opened(kind, project) {
  source.kind = kind;
  if (kind === 'project') {
    editorOpensProject(project);
    return;
  }
  if (kind === 'picture') {
    editorOpensPicture();
  }
  source.tapeName = kind === 'tape' ? source.file.name : '';
  showSource(source.file, kind === 'picture');
  convert();
}

// The file types the file dialog offers: the pictures the page reads, every machine's tape images and projects.
function acceptFiles(facts) {
  const extensions = [...facts.pictureExtensions, ...facts.machines.flatMap((machine) => machine.readExtensions),
    facts.projectExtension];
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
