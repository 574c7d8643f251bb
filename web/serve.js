// A static server for the web page on 127.0.0.1: `node web/serve.js DIR` serves DIR on a free
// port and prints its address; the browser tests serve the page through serve() the same way.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// Serves `dir` on a free port of 127.0.0.1. `change(name, bytes)` may give other bytes for a
// file (a test's broken deployment); by default the files go out as they are.
export async function serve(dir, change = (name, bytes) => bytes) {
  const root = path.resolve(dir);
  const server = createServer(async (req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
    if (name === '') name = 'index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const bytes = change(name, await readFile(file));
      res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
      res.end(bytes);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, close: () => new Promise((resolve) => server.close(resolve)) };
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
