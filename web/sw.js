// The page's offline copy: on the first visit the worker keeps every file the page loads in a
// cache named after the build, and serves them from there; the page itself is asked of the
// network first (so a new build is seen at once when online) and taken from the cache
// offline. A new build has a new name, whose worker replaces the old cache.
const build = '@BUILD@';
const files = @FILES@;
const cacheName = `mirage-${build}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('mirage-') && n !== cacheName)
        .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(
      fetch(request)
        .then((response) => {
          if (response.ok) {
            const copy = response.clone();
            caches.open(cacheName).then((cache) => cache.put('./', copy));
          }
          return response;
        })
        .catch(() => caches.open(cacheName).then((cache) => cache.match('./')))
        .then((response) => response || Response.error()),
    );
    return;
  }
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(request))
    .then((cached) => cached || fetch(request)));
});
