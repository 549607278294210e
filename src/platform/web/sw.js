// The game's service worker: keeps one build of the game in a cache named after that build,
// so the game starts without a network, and swaps the whole cache when a newer build is
// published. Only the build's own files are served from it: the remote configuration and the
// analytics go to the network untouched (the game keeps its own offline copy of the remote
// values, and its event outbox waits for the network).
// The build step fills in BUILD: the cache's version, the start of the page's SHA-256 and the
// files, relative to this script ("./" being the page).
const BUILD = {version: "", page: "", files: []};
const PREFIX = 'rumblox-';
const CACHE = PREFIX + BUILD.version;
const SCOPE = new URL(self.registration.scope);
const FILES = new Set(BUILD.files.map((f) => new URL(f, SCOPE).href));
const PAGE = new URL('./', SCOPE).href;
const PAGE_ALIASES = new Set([PAGE, new URL('index.html', SCOPE).href]);
// On a network that accepts connections but answers nothing, the cached page wins after this.
const PAGE_TIMEOUT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil(fill().catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

async function fill() {
  // A build published between this worker's download and this page fetch would leave a newer
  // page over this build's files: install nothing then, and the next visit brings the newer
  // worker.
  const fetched = await fetch(new Request(PAGE, {cache: 'no-cache'}));
  if (!fetched.ok) throw new Error(`the page answered ${fetched.status}`);
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await fetched.clone().arrayBuffer()));
  const hex = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
  if (!hex.startsWith(BUILD.page)) throw new Error('the page belongs to another build');
  const cache = await caches.open(CACHE);
  await cache.put(PAGE, fetched);
  // The other names carry their content's hash: the copies the page just loaded, kept by the
  // HTTP cache as immutable, are the right ones and cost no request.
  await cache.addAll(BUILD.files.filter((f) => new URL(f, SCOPE).href !== PAGE).map((f) => new URL(f, SCOPE).href));
  await self.skipWaiting();
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith(PREFIX) && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

// The page comes from the network when it answers, so that a newly published build starts on
// the next visit (its files are new names, fetched by this worker from the network); offline,
// the cached page starts this build from the cache.
async function page(request) {
  const cached = caches.open(CACHE).then((c) => c.match(PAGE));
  let timer;
  try {
    const response = await Promise.race([
      fetch(request),
      new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('timeout')), PAGE_TIMEOUT_MS); }),
    ]);
    if (response.ok) return response;
    return (await cached) || response;
  } catch (e) {
    const hit = await cached;
    if (hit) return hit;
    throw e;
  } finally {
    clearTimeout(timer);
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin) return;
  url.hash = '';
  if (request.mode === 'navigate') {
    url.search = '';
    if (PAGE_ALIASES.has(url.href)) event.respondWith(page(request));
    return;
  }
  if (!FILES.has(url.href)) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(url.href)).then((hit) => hit || fetch(request)));
});
