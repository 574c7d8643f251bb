// How the page reaches the player: the server sends the compressed copies with their length,
// validator and cache headers and answers a known ETag with 304; on a 1.5 Mbit/s link the
// progress bar advances before the first picture, whose bytes (brotli) take at most 4.5 s of it; the
// browser finds the page installable, its icons are the game's own, and after one visit it
// plays offline.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { get } from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import * as web from './support.js';

function fetchRaw(url, headers = {}) {
  return new Promise((resolve, reject) => {
    get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

const unpack = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };

// The icon as the browser decodes it, looked at in the drawing's own 64 units: each place's
// pixel [r, g, b, a], and the darkest luma across a row of floor tiles and the legs.
function iconPixels(page, url) {
  return page.evaluate(async (src) => {
    const blob = await (await fetch(src)).blob();
    const bitmap = await createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const side = bitmap.width;
    const g = new OffscreenCanvas(side, side).getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, side, side).data;
    const at = (ux, uy) => {
      const x = Math.min(side - 1, Math.floor((ux * side) / 64));
      const y = Math.min(side - 1, Math.floor((uy * side) / 64));
      return Array.from(data.slice((y * side + x) * 4, (y * side + x) * 4 + 4));
    };
    let darkest = 255;
    for (let x = 10; x <= 54; x += 0.25) {
      const [r, gr, b] = at(x, 45);
      darkest = Math.min(darkest, (299 * r + 587 * gr + 114 * b) / 1000);
    }
    return { corner: at(0, 0), edge: at(32, 0), night: at(8, 10), sky: at(8, 30), body: at(32, 30),
      outline: at(32, 9.5), darkest };
  }, url);
}

// The generator's icon, not a picture rendered again from the SVG (which drew dark lines round
// every shape and the character opaque): clear corners, the character a quarter of the
// camouflage's colour over the sky, its outline light, no line darker than the dark tiles.
function assertIsTheGamesIcon(p, what) {
  const near = (got, want) => got.every((v, i) => Math.abs(v - want[i]) <= 2);
  const sky = [0x38, 0x50, 0x6e], camouflage = [0x9f, 0xe8, 0xff];
  const body = camouflage.map((c, i) => Math.floor((c + 3 * sky[i] + 2) / 4)).concat(255);
  assert.equal(p.corner[3], 0, `${what}: corner`);
  assert.equal(p.edge[3], 255, `${what}: edge`);
  assert.ok(near(p.night, [0x1c, 0x2a, 0x3c, 255]), `${what}: night ${p.night}`);
  assert.ok(near(p.sky, sky.concat(255)), `${what}: sky ${p.sky}`);
  assert.ok(near(p.body, body), `${what}: the character over the sky ${p.body}, want ${body}`);
  assert.ok(p.outline[0] + p.outline[1] + p.outline[2] >= ((0xd8 + 0xf6 + 0xff) * 9) / 10,
    `${what}: the outline ${p.outline}`);
  assert.ok(p.darkest >= 94, `${what}: a line darker than the tiles (${p.darkest})`);
}

describe('delivery', () => {
  const opened = web.browserAndServer();

  test('the server sends the copy the browser takes, with length, ETag, cache headers and 304', async () => {
    const files = JSON.parse(readFileSync(path.join(web.dist, 'index.html'), 'utf8')
      .match(/<script id="build-files" type="application\/json">([^<]*)<\/script>/)[1]).files;
    for (const [name, accept, encoding] of [
      ['index.wasm', 'gzip, deflate, br', 'br'],
      ['index.data', 'br;q=1.0, gzip;q=0.8', 'br'],
      ['index.js', 'gzip', 'gzip'],
      ['index.data', 'br;q=0, gzip', 'gzip'],
      ['index.wasm', '', 'none'],
    ]) {
      const label = `${name} for "${accept}"`;
      const original = readFileSync(path.join(web.dist, name));
      const url = `${opened.server.url}${name}?v=${files[name].version}`;
      const first = await fetchRaw(url, { 'Accept-Encoding': accept });
      assert.equal(first.status, 200, label);
      assert.equal(first.headers['content-encoding'], encoding === 'none' ? undefined : encoding, label);
      assert.equal(Number(first.headers['content-length']), first.body.length, label);
      assert.ok(unpack[encoding](first.body).equals(original), `${label}: the bytes unpack to the file`);
      assert.match(first.headers['cache-control'], /max-age=31536000, immutable/, label);
      assert.match(first.headers.etag, /^"[0-9a-f]{12}(-\w+)?"$/, label);
      assert.equal(first.headers.vary, 'Accept-Encoding', label);
      const again = await fetchRaw(url, { 'Accept-Encoding': accept, 'If-None-Match': first.headers.etag });
      assert.equal(again.status, 304, label);
      assert.equal(again.body.length, 0, label);
    }
    // The page itself, and an address of another version, are checked again on each use.
    const page = await fetchRaw(opened.server.url, { 'Accept-Encoding': 'br' });
    assert.equal(page.headers['cache-control'], 'no-cache');
    assert.match(unpack.br(page.body).toString(), /<canvas id="canvas"/);
    const stale = await fetchRaw(`${opened.server.url}index.wasm?v=000000000000`);
    assert.equal(stale.headers['cache-control'], 'no-cache');
    assert.equal((await fetchRaw(`${opened.server.url}index.wasm.br`)).status, 404);
    assert.equal((await fetchRaw(`${opened.server.url}..%2f..%2fetc%2fpasswd`)).status, 404);
  });

  test('on a 1.5 Mbit/s link the progress bar advances before the first picture, whose bytes take at most 4.5 s of it', async (t) => {
    const page = await opened.browser.newPage();
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', {
      offline: false, latency: 40, downloadThroughput: 1.5e6 / 8, uploadThroughput: 0.75e6 / 8,
    });
    // The bar's readings until the first frame, gathered by the page itself.
    await page.evaluateOnNewDocument(() => {
      window.barReadings = [];
      const look = () => {
        const bar = document.getElementById('progress');
        if (window.Module && Module.mirageFrames > 0) return;
        if (bar && bar.hasAttribute('value')) {
          const last = barReadings[barReadings.length - 1];
          if (last !== bar.value) barReadings.push(bar.value);
        }
        setTimeout(look, 20);
      };
      look();
    });
    const encodings = new Set();
    page.on('response', (r) => encodings.add(`${r.url().replace(/.*\//, '')}: ${r.headers()['content-encoding'] || 'none'}`));
    await page.goto(opened.server.url);
    await web.waitFrames(page, 1);
    // What came over the link before the first picture, by the browser's own resource timing.
    const { readings, firstFrameMs, bytes, files, lastByteMs } = await page.evaluate(() => {
      const first = Module.mirageFirstFrameMs;
      const fetched = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((e) => e.responseEnd <= first && e.transferSize > 0);
      return {
        readings: barReadings, firstFrameMs: first, files: fetched.map((e) => e.name.replace(/.*\//, '')),
        bytes: fetched.reduce((sum, e) => sum + e.transferSize, 0),
        lastByteMs: Math.max(...fetched.map((e) => e.responseEnd)),
      };
    });
    const linkMs = (bytes * 8 * 1000) / 1.5e6;
    t.diagnostic(`first picture after ${firstFrameMs.toFixed(0)} ms at 1.5 Mbit/s; ${readings.length} bar readings`);
    t.diagnostic(`${bytes} bytes in ${files.length} files (${files.join(', ')}): ${linkMs.toFixed(0)} ms on the link; ` +
      `the last byte at ${lastByteMs.toFixed(0)} ms, the game's start ${(firstFrameMs - lastByteMs).toFixed(0)} ms after it`);
    t.diagnostic([...encodings].join(', '));
    assert.ok(readings.length >= 5, `the bar read ${readings.join(', ')}`);
    assert.ok(readings.some((v) => v > 0.1 && v < 0.9), `no reading between: ${readings.join(', ')}`);
    for (let i = 1; i < readings.length; i++) assert.ok(readings[i] > readings[i - 1]);
    assert.ok(readings[readings.length - 1] > 0.99);
    // Six seconds to the first picture: the page's own bytes take at most 4.5 s of the link,
    // leaving 1.5 s for the requests' round trips and the game's start (the whole came in
    // 4.6 to 4.8 s on an idle machine here). The time itself is the loaded machine's as much as
    // the page's, so it is the diagnostic above and not held to the wall clock.
    assert.ok(['index.wasm', 'index.data'].every((name) => files.some((f) => f.startsWith(`${name}?`))),
      `the game's files are not among those timed: ${files.join(', ')}`);
    assert.ok(linkMs < 4500, `${bytes} bytes before the first picture: ${linkMs.toFixed(0)} ms on the link`);
    await page.close();
  });

  test('the page can be installed, and after one visit it plays offline', async () => {
    // A server of its own, stopped after the visit: the network is gone for the page and its
    // worker alike.
    const own = await web.serve(web.dist);
    const context = await opened.browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(own.url);
    await web.waitFrames(page, 3);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const client = await page.createCDPSession();
    // The test's own fresh profile is an incognito one, which no page can be installed from.
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    const manifest = await client.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    // Each PNG icon is a picture of the size it claims (a PNG's header holds width and height).
    const pngs = JSON.parse(manifest.data).icons.filter((i) => i.type === 'image/png');
    assert.deepEqual(pngs.map((i) => i.sizes), ['192x192', '512x512']);
    for (const icon of pngs) {
      const { status, body } = await fetchRaw(new URL(icon.src, manifest.url).href);
      assert.equal(status, 200, icon.src);
      assert.equal(`${body.readUInt32BE(16)}x${body.readUInt32BE(20)}`, icon.sizes, icon.src);
      assertIsTheGamesIcon(await iconPixels(page, new URL(icon.src, manifest.url).href), icon.src);
    }
    await own.close();
    await page.setOfflineMode(true);
    await page.reload();
    await web.waitFrames(page, 5);
    assert.equal(await page.$eval('#problem', (e) => e.hidden), true);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    await context.close();
  });
});
