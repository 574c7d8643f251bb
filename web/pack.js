// The page's files after the game's link: `node web/pack.js SOURCE DIST ICON` copies the page's
// own files (page/, the manifest, the offline worker, the icon) from SOURCE into DIST (the
// build has drawn icon-192.png and icon-512.png there before), writes
// the version and size of each file the page loads into index.html (which asks for them as
// NAME?v=VERSION) and the offline worker's list, and writes a brotli (.br) and a gzip (.gz)
// copy beside every file, which web/serve.js sends to browsers that take them.
import { readFileSync, writeFileSync, mkdirSync, readdirSync, copyFileSync, unlinkSync } from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { encodings, fileVersion } from './versions.js';

const [source, dist, icon] = process.argv.slice(2);
if (!source || !dist || !icon) {
  console.error('usage: node web/pack.js SOURCE DIST ICON');
  process.exit(2);
}

// Old compressed copies go first: a file that is no longer built leaves none behind.
const walk = (dir) => readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
  e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
for (const file of walk(dist)) if (encodings.some((e) => file.endsWith(e.suffix))) unlinkSync(file);

mkdirSync(path.join(dist, 'page'), { recursive: true });
for (const name of readdirSync(path.join(source, 'page')))
  copyFileSync(path.join(source, 'page', name), path.join(dist, 'page', name));
copyFileSync(path.join(source, 'manifest.webmanifest'), path.join(dist, 'manifest.webmanifest'));
copyFileSync(icon, path.join(dist, 'icon.svg'));

// Every file the page loads, by the name index.html asks for it.
const loaded = ['index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon.svg',
  'icon-192.png', 'icon-512.png',
  ...readdirSync(path.join(dist, 'page')).map((n) => `page/${n}`)];
const files = {};
for (const name of loaded) {
  const bytes = readFileSync(path.join(dist, name));
  files[name] = { version: fileVersion(bytes), size: bytes.length };
}
const versioned = (name) => `${name}?v=${files[name].version}`;

const htmlPath = path.join(dist, 'index.html');
let html = readFileSync(htmlPath, 'utf8');
const slot = /(<script id="build-files" type="application\/json">)[^<]*(<\/script>)/;
if (!slot.test(html)) throw new Error(`${htmlPath} has no build-files script to fill`);
html = html.replace(slot, `$1${JSON.stringify({ files })}$2`);
html = html.replace(/(href|src)="((?:page\/[\w.-]+)|manifest\.webmanifest|icon\.svg)"/g,
  (whole, attribute, name) => (files[name] ? `${attribute}="${versioned(name)}"` : whole));
writeFileSync(htmlPath, html);

// The worker's name changes with any file, so a new build installs a new worker and cache.
const build = fileVersion(JSON.stringify(files) + html);
const cached = ['./', ...loaded.map(versioned)];
const worker = readFileSync(path.join(source, 'sw.js'), 'utf8')
  .replace('@BUILD@', build)
  .replace('@FILES@', JSON.stringify(cached));
writeFileSync(path.join(dist, 'sw.js'), worker);

for (const file of walk(dist)) {
  if (encodings.some((e) => file.endsWith(e.suffix))) continue;
  const bytes = readFileSync(file);
  const brotli = zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  writeFileSync(file + '.br', brotli);
  writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
}
console.log(`web/pack.js: ${dist} packed (build ${build})`);
