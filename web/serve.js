// A static server for the web page on 127.0.0.1: `node web/serve.js DIR` serves DIR on a free
// port and prints its address; the browser tests serve the page through serve() the same way.
// It sends the best compressed copy the browser takes (NAME.br, NAME.gz, written by pack.js)
// with its length and an ETag, answers a request whose If-None-Match holds that ETag with 304,
// and lets the browser keep a versioned address (NAME?v=VERSION, VERSION the file's) for a
// year; anything else is checked again on each use.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { encodings, fileVersion } from './versions.js';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The encodings the request's Accept-Encoding takes (q=0 refuses one).
function accepted(header) {
  const taken = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

async function readOrNull(file) {
  try {
    return await readFile(file);
  } catch {
    return null;
  }
}

// Serves `dir` on a free port of 127.0.0.1. `change(name, bytes)` may give other bytes for a
// file, or null for none (a test's broken deployment): a changed file goes out as it is, never
// a compressed copy of the original.
export async function serve(dir, change = null) {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://x');
    let name;
    try {
      name = decodeURIComponent(url.pathname).replace(/^\/+/, '');
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name === '') name = 'index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || encodings.some((e) => name.endsWith(e.suffix))) {
      res.writeHead(404).end();
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const original = await readOrNull(file);
    if (!original) {
      res.writeHead(404).end();
      return;
    }
    let bytes = original;
    let encoding = null;
    const changed = change ? change(name, original) : original;
    if (changed === null) {
      res.writeHead(404).end();
      return;
    }
    if (changed !== original) {
      bytes = Buffer.from(changed);
    } else {
      const taken = accepted(req.headers['accept-encoding']);
      for (const e of encodings) {
        if (!taken.has(e.name)) continue;
        const copy = await readOrNull(file + e.suffix);
        if (copy) {
          bytes = copy;
          encoding = e.name;
          break;
        }
      }
    }
    const version = fileVersion(changed === original ? original : bytes);
    const tag = `"${version}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': types[path.extname(name)] || 'application/octet-stream',
      ETag: tag,
      Vary: 'Accept-Encoding',
      'Cache-Control': url.searchParams.get('v') === version
        ? 'public, max-age=31536000, immutable'
        : 'no-cache',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const asked = (req.headers['if-none-match'] || '').split(',').map((t) => t.trim());
    if (asked.includes(tag) || asked.includes('*')) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = bytes.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2];
  if (!dir) {
    console.error('usage: node web/serve.js DIR');
    process.exit(2);
  }
  const { url } = await serve(dir);
  console.log(`mirage is served at ${url} (Ctrl+C stops the server)`);
}
