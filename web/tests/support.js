// What the browser tests share: a static server for build/web/dist on 127.0.0.1, headless
// Chromium (Debian's, on SwiftShader's software WebGL), and reading the game's state through
// the page's own hooks (Module.mirageFrames, Module.mirageTrace).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.js';

export { serve };

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../..');
export const dist = path.join(root, 'build/web/dist');
// The desktop's replay the tests compare with node's: the one scripts/web names in
// MIRAGE_DESKTOP_REPLAY (the dev build's), else preset web-host's.
export const desktopReplay = process.env.MIRAGE_DESKTOP_REPLAY ||
  path.join(root, 'build/web-host/tools/replay/mirage-replay');

function chromiumPath() {
  if (process.env.MIRAGE_CHROMIUM) return process.env.MIRAGE_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no Chromium found on PATH (or set MIRAGE_CHROMIUM)');
}

export async function launch() {
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    // Chromium slows the timers and frames of pages it thinks are covered or in the background;
    // the tests hide the page on purpose and want to see exactly that, nothing else.
    '--disable-renderer-backgrounding',
    '--disable-background-timer-throttling',
    '--disable-backgrounding-occluded-windows',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Opens the page and collects its console lines and page errors.
export async function open(browser, url) {
  const page = await browser.newPage();
  const consoleLines = [];
  const pageErrors = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => pageErrors.push(String(e)));
  await page.goto(url);
  return { page, consoleLines, pageErrors };
}

// (Module exists once the page has downloaded the game.)
export const frames = (page) => page.evaluate(() => (window.Module && Module.mirageFrames) || 0);

// Waits until the page has shown `count` more frames than now (or `limitMs` has passed).
export async function waitFrames(page, count, limitMs = 60000) {
  const start = await frames(page);
  // Polled by timer: polling on animation frames would add frames of its own.
  await page.waitForFunction((n) => ((window.Module && Module.mirageFrames) || 0) >= n, { timeout: limitMs, polling: 50 },
    start + count);
}

// The game's state as the replay tool's trace line has it, by column name.
export async function state(page) {
  const { header, line } = await page.evaluate(() => ({
    header: Module.mirageTraceHeader,
    line: Module.mirageTrace,
  }));
  const names = header.split(' ');
  const values = line.split(' ').map(Number);
  return Object.fromEntries(names.map((n, i) => [n, values[i]]));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function requireBuild() {
  if (!existsSync(path.join(dist, 'index.html')))
    throw new Error(`${dist} has no index.html: run scripts/web build first`);
}

// In a describe block: a browser and a server for build/web/dist, opened before its tests and
// closed after them; `.browser` and `.server` once its tests run.
export function browserAndServer() {
  const opened = {};
  before(async () => {
    requireBuild();
    opened.server = await serve(dist);
    opened.browser = await launch();
  });
  after(async () => {
    await opened.browser?.close();
    await opened.server?.close();
  });
  return opened;
}
