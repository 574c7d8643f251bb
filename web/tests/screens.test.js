// The page on screens of every size: a phone held upright (touch controls: the stick runs the
// player away from the camera, the jump button jumps, a drag on the right turns the camera,
// two fingers at once), and desktops, where the picture fills the window with 4:3 kept and the
// full-screen button and F go in and out of full screen. Frames are counted, never timed.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './support.js';

const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// Fingers on the touch screen, by the DevTools protocol (several at once, each by its id).
function touchScreen(page) {
  const client = page.createCDPSession();
  const down = new Map();
  const send = async (type) => {
    const session = await client;
    await session.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: [...down.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y })),
    });
  };
  return {
    start: (id, x, y) => { down.set(id, { x, y }); return send('touchStart'); },
    move: (id, x, y) => { down.set(id, { x, y }); return send('touchMove'); },
    end: async (id) => {
      const session = await client;
      const p = down.get(id);
      down.delete(id);
      if (down.size === 0) await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      else await send('touchEnd');
      return p;
    },
  };
}

function box(page, selector) {
  return page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
}

// The player's run from `from` to `to` in the ground plane, and the camera's forward there.
function runAway(from, to) {
  const run = [to['player.x'] - from['player.x'], to['player.z'] - from['player.z']];
  const ahead = [from['cam.target.x'] - from['cam.eye.x'], from['cam.target.z'] - from['cam.eye.z']];
  const length = Math.hypot(...run);
  const cos = (run[0] * ahead[0] + run[1] * ahead[1]) / (length * Math.hypot(...ahead));
  return { length, cos };
}

const risesAbove = (page, y) => page.waitForFunction(
  (ground) => {
    const names = Module.mirageTraceHeader.split(' ');
    return Number(Module.mirageTrace.split(' ')[names.indexOf('player.y')]) > ground + 50;
  },
  { timeout: 60000, polling: 50 }, y);

const noSideScroll = (page) => page.evaluate(() =>
  document.documentElement.scrollWidth <= document.documentElement.clientWidth);
const noDownScroll = (page) => page.evaluate(() =>
  document.documentElement.scrollHeight <= document.documentElement.clientHeight);

describe('the page on screens of every size', () => {
  const opened = web.browserAndServer();

  test('a phone held upright: it fits, and the stick, the jump button and the turning drag play', async () => {
    const page = await opened.browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    await page.setViewport(phone);
    await page.goto(opened.server.url);
    await web.waitFrames(page, 5);
    assert.ok(await noSideScroll(page), 'the page scrolls sideways on a phone');
    assert.ok(await noDownScroll(page), 'the page scrolls down on a phone');
    assert.equal(await page.$eval('#touch', (e) => e.hidden), false);
    assert.equal(await page.$eval('#help', (e) => getComputedStyle(e).display), 'none');
    await page.click('#help-button');
    assert.notEqual(await page.$eval('#help', (e) => getComputedStyle(e).display), 'none');
    assert.ok(await noSideScroll(page), 'the open help scrolls sideways');
    await page.click('#help-close');

    const screen = await box(page, '#canvas');
    const fingers = touchScreen(page);

    // The left thumb dragged up: the player runs away from the camera.
    const start = await web.state(page);
    const left = { x: screen.x + screen.width * 0.25, y: screen.y + screen.height * 0.6 };
    await fingers.start(1, left.x, left.y);
    await fingers.move(1, left.x, left.y - 40);
    await web.waitFrames(page, 30);
    await fingers.end(1);
    const ran = runAway(start, await web.state(page));
    assert.ok(ran.length > 200, `the player went ${ran.length} in 30 frames of the stick`);
    assert.ok(ran.cos > 0.9, `the run is at cos ${ran.cos} to the camera's forward`);

    // A tap of the jump button jumps.
    await web.waitFrames(page, 20);
    const jump = await box(page, '#jump-button');
    const ground = (await web.state(page))['player.y'];
    await fingers.start(2, jump.x + jump.width / 2, jump.y + jump.height / 2);
    await fingers.end(2);
    await risesAbove(page, ground);

    // A drag on the right half turns the camera.
    await web.waitFrames(page, 40);
    const yaw = (await web.state(page))['cam.yaw'];
    const right = { x: screen.x + screen.width * 0.7, y: screen.y + screen.height * 0.3 };
    await fingers.start(3, right.x, right.y);
    for (let i = 1; i <= 6; i++) {
      await fingers.move(3, right.x - i * 10, right.y);
      await web.waitFrames(page, 1);
    }
    await fingers.end(3);
    await web.waitFrames(page, 2);
    assert.notEqual((await web.state(page))['cam.yaw'], yaw);

    // Two fingers at once: running and jumping.
    const before = await web.state(page);
    await fingers.start(4, left.x, left.y);
    await fingers.move(4, left.x, left.y - 40);
    await fingers.start(5, jump.x + jump.width / 2, jump.y + jump.height / 2);
    await risesAbove(page, before['player.y']);
    await fingers.end(5);
    await web.waitFrames(page, 10);
    await fingers.end(4);
    const both = runAway(before, await web.state(page));
    assert.ok(both.length > 100, `the player went ${both.length} while jumping`);

    // A key puts the controls away; the next touch brings them back.
    await page.keyboard.press('KeyX');
    assert.equal(await page.$eval('#touch', (e) => e.hidden), true);
    await fingers.start(6, right.x, right.y);
    await fingers.end(6);
    assert.equal(await page.$eval('#touch', (e) => e.hidden), false);
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test('from a 360 px phone to 4K, the picture fills the window with 4:3 kept and nothing scrolls', async () => {
    const page = await opened.browser.newPage();
    for (const size of [
      { width: 360, height: 640, isMobile: true, hasTouch: true },
      { width: 844, height: 390, isMobile: true, hasTouch: true },
      { width: 1280, height: 800 },
      { width: 1920, height: 1080 },
      { width: 3840, height: 2160 },
    ]) {
      await page.setViewport(size);
      await page.goto(opened.server.url);
      await page.waitForFunction(() => document.getElementById('status').textContent !== 'Loading the game...');
      const label = `${size.width} x ${size.height}`;
      assert.ok(await noSideScroll(page), `${label}: the page scrolls sideways`);
      // Only a phone on its side lets the status line go below the fold.
      if (size.width <= size.height || size.height >= 500)
        assert.ok(await noDownScroll(page), `${label}: the page scrolls down`);
      assert.equal(await page.$eval('#help', (e) => getComputedStyle(e).display), 'none', `${label}: the help is open`);
      assert.notEqual(await page.$eval('#help-button', (e) => getComputedStyle(e).display), 'none', `${label}: no Help button`);
      const canvas = await box(page, '#canvas');
      assert.equal(canvas.width * 3, canvas.height * 4, `${label}: the picture is ${canvas.width} x ${canvas.height}`);
      const { room, statusBottom, innerHeight } = await page.evaluate(() => ({
        room: document.documentElement.clientWidth,
        statusBottom: document.getElementById('status').getBoundingClientRect().bottom,
        innerHeight,
      }));
      const bar = await box(page, '#bar');
      const fullWidth = room - canvas.width < 4;
      const fullHeight = innerHeight - (bar.height + canvas.height) < 50;
      assert.ok(fullWidth || fullHeight, `${label}: the picture ${canvas.width} x ${canvas.height} leaves room`);
      // Only a phone on its side gives the status line's room to the picture.
      if (size.width > size.height && size.height >= 500)
        assert.ok(statusBottom <= innerHeight, `${label}: the status is below the fold`);
    }
    await page.close();
  });

  test('the canvas draws at devicePixelRatio by ?resolution=, fills its picture, and follows the phone turned', async () => {
    const page = await opened.browser.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    // The drawing buffer's size against the canvas's in device pixels, and how much of the
    // buffer's bottom-right quarter is black (the picture drawn into a corner of it leaves that
    // quarter black).
    const canvasNow = () => page.evaluate(() => {
      const c = Module.canvas;
      const copy = document.createElement('canvas');
      copy.width = c.width;
      copy.height = c.height;
      const g = copy.getContext('2d');
      g.drawImage(c, 0, 0);
      const { data } = g.getImageData(c.width >> 1, c.height >> 1, c.width >> 1, c.height >> 1);
      let dark = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i] + data[i + 1] + data[i + 2] < 24) dark++;
      return { width: c.width, height: c.height, ratio: devicePixelRatio,
               shownWidth: Math.round(c.clientWidth * devicePixelRatio),
               shownHeight: Math.round(c.clientHeight * devicePixelRatio),
               cornerDark: dark / (data.length / 4) };
    });
    // SwiftShader is a software renderer: auto draws the game's own 640 x 480 there.
    for (const c of [
      { query: '', size: () => [640, 480] },
      { query: '?resolution=native', size: (n) => [n.shownWidth, n.shownHeight] },
      { query: '?resolution=50%25', size: () => [320, 240] },
      { query: '?resolution=800x600', size: () => [800, 600] },
      { query: '?resolution=huge', size: () => [640, 480], said: /resolution=huge, which is not/ },
    ]) {
      lines.length = 0;
      await page.setViewport({ ...phone, deviceScaleFactor: 3 });
      await page.goto(opened.server.url + c.query);
      await web.waitFrames(page, 5);
      const now = await canvasNow();
      assert.equal(now.ratio, 3);
      assert.deepEqual([now.width, now.height], c.size(now), `${c.query || 'no query'}: ${JSON.stringify(now)}`);
      assert.ok(now.cornerDark < 0.5, `${c.query}: the picture's bottom-right quarter is ${now.cornerDark} black`);
      if (c.said) assert.ok(lines.some((l) => c.said.test(l)), lines.join('\n'));
    }
    // Turned on its side (and another ratio), the canvas is laid out anew; the drawing follows.
    await page.goto(opened.server.url + '?resolution=native');
    await web.waitFrames(page, 3);
    const upright = await canvasNow();
    assert.ok(upright.width > 1000, JSON.stringify(upright));
    await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await page.waitForFunction(() => Module.canvas.width === Math.round(Module.canvas.clientWidth * 2),
      { timeout: 20000, polling: 50 });
    await web.waitFrames(page, 3);
    const turned = await canvasNow();
    assert.deepEqual([turned.width, turned.height], [turned.shownWidth, turned.shownHeight]);
    assert.notDeepEqual([turned.width, turned.height], [upright.width, upright.height]);
    assert.ok(turned.cornerDark < 0.5, `turned: ${turned.cornerDark} of the corner is black`);
    await page.close();
  });

  test('the page\'s kept resolution sets the size drawn, unless its address says another', async () => {
    // A context of its own, its settings written before the page's scripts run.
    const context = await opened.browser.createBrowserContext();
    for (const c of [
      { kept: 'resolution = 50%', query: '', size: [320, 240] },
      { kept: 'resolution = 50%', query: '?resolution=800x600', size: [800, 600] },
      { kept: 'resolution = huge', query: '', size: [640, 480],
        said: /line 1: resolution: 'huge' is not auto, native, WxH or N%/ },
    ]) {
      const page = await context.newPage();
      const lines = [];
      page.on('console', (m) => lines.push(m.text()));
      await page.evaluateOnNewDocument((text) => localStorage.setItem('mirage.settings', text + '\n'), c.kept);
      await page.goto(opened.server.url + c.query);
      await web.waitFrames(page, 5);
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepEqual(size, c.size, `${c.kept} ${c.query}`);
      if (c.said) assert.ok(lines.some((l) => c.said.test(l)), lines.join('\n'));
      await page.close();
    }
    await context.close();
  });

  test('the full-screen button and F enter and leave full screen, the picture fitted with bars', async () => {
    const page = await opened.browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(opened.server.url);
    await web.waitFrames(page, 3);
    const inFull = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await page.click('#fullscreen-button');
    await page.waitForFunction(() => document.fullscreenElement !== null, { polling: 50 });
    assert.equal(await inFull(), 'screen');
    await page.waitForFunction(() => {
      const c = document.getElementById('canvas').getBoundingClientRect();
      return c.width * 3 === c.height * 4 && (innerWidth - c.width < 4 || innerHeight - c.height < 4);
    }, { polling: 50, timeout: 5000 });
    // The game goes on in full screen (the picture kept the keyboard focus).
    await web.waitFrames(page, 3);
    await page.keyboard.press('KeyF');
    await page.waitForFunction(() => document.fullscreenElement === null, { polling: 50 });
    await page.keyboard.press('KeyF');
    await page.waitForFunction(() => document.fullscreenElement !== null, { polling: 50 });
    // In full screen the page's bar is out of sight: the screen has its own button to leave.
    await page.click('#leave-fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === null, { polling: 50 });
    await page.close();
  });
});
