'use strict';
// Keeps the page's files so that the page, once loaded, loads again without the network. Each file comes from
// the network while there is one, so a new build shows at once; the copy kept answers only when the network
// does not.

const CACHE = 'mikropic-page';
const PAGE_FILES = ['./', 'index.html', 'style.css', 'texts.js', 'editor_texts.js', 'form.js', 'preview.js',
  'downloads.js', 'opening.js', 'page.js', 'editor.js', 'crop.js', 'worker.js', 'module_calls.js', 'orientation.js',
  'png_reading.js', 'picture_reading.js', 'tape_outputs.js', 'editing_worker.js', 'mikropic.js', 'mikropic.wasm',
  'licences.html', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(PAGE_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The response goes to the page at once; the copy is kept while the page reads it.
async function fromNetworkElseKept(event) {
  try {
    const response = await fetch(event.request);
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(event.request, copy)));
    }
    return response;
  } catch (error) {
    const kept = await caches.match(event.request, {ignoreSearch: true});
    if (kept) {
      return kept;
    }
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method === 'GET' && url.origin === self.location.origin) {
    event.respondWith(fromNetworkElseKept(event));
  }
});
