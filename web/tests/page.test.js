// The game's page in headless Chromium: it loads and draws, the keyboard moves the player, a
// hidden page or an unfocused canvas stands the game still (and says so in the picture), and a
// missing or damaged file or a browser without WebGL 2 gives a message in the page. Frames are
// counted, never timed: SwiftShader
// draws slowly here.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as web from './support.js';

// Colour statistics of the canvas as the page shows it.
function picture(page) {
  return page.evaluate(() => {
    const copy = document.createElement('canvas');
    copy.width = Module.canvas.width;
    copy.height = Module.canvas.height;
    const g = copy.getContext('2d');
    g.drawImage(Module.canvas, 0, 0);
    const { data } = g.getImageData(0, 0, copy.width, copy.height);
    const colours = new Set();
    let dark = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] < 24) dark++;
      colours.add(((data[i] >> 3) << 10) | ((data[i + 1] >> 3) << 5) | (data[i + 2] >> 3));
    }
    return { pixels: Array.from(data), width: copy.width, colours: colours.size,
             darkShare: dark / (data.length / 4) };
  });
}

function changedShare(a, b) {
  let changed = 0;
  for (let i = 0; i < a.length; i += 4)
    if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 30)
      changed++;
  return changed / (a.length / 4);
}

async function hold(page, key, frames) {
  await page.keyboard.down(key);
  await web.waitFrames(page, frames);
  await page.keyboard.up(key);
}

// The notice the game draws into its own picture while it stands still: its white line (the
// picture under it is dimmed, so nothing else there is white) and how wide it is, in canvas
// pixels. Glyphs are all one width, so the width tells the notices apart by their length.
async function notice(page) {
  const { pixels, width } = await picture(page);
  let white = 0, left = width, right = -1, sum = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
    if (pixels[i] < 250 || pixels[i + 1] < 250 || pixels[i + 2] < 250) continue;
    white++;
    const x = (i / 4) % width;
    left = Math.min(left, x);
    right = Math.max(right, x);
  }
  return { white, width: right < 0 ? 0 : right - left + 1, mean: sum / (pixels.length / 4) };
}

// The game stands still with the notice in its picture, none of the page's own over it.
async function saysInThePicture(page) {
  await web.sleep(300);  // the notice is drawn when the wait begins
  const shown = await notice(page);
  assert.ok(shown.white > 100, `no notice in the picture (${shown.white} white pixels)`);
  assert.equal(await page.$eval('#paused', (e) => e.hidden), true, 'the page\'s overlay is over the picture');
  return shown;
}

// No frame is shown for a while (the game stands still).
async function standsStill(page) {
  await web.sleep(300);
  const before = await web.frames(page);
  await web.sleep(1500);
  return (await web.frames(page)) === before;
}

describe('the page', () => {
  const opened = web.browserAndServer();

  test('loads with no page errors, frames advance and the canvas holds a real picture', async (t) => {
    const { page, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 20);
    const shot = await picture(page);
    assert.ok(shot.colours > 200, `only ${shot.colours} colours`);
    assert.ok(shot.darkShare < 0.5, `${Math.round(shot.darkShare * 100)} % of the picture is black`);
    assert.equal(await page.$eval('#problem', (e) => e.hidden), true);
    assert.deepEqual(pageErrors, []);

    // Figures for the record (not checked: SwiftShader's speed is the machine's).
    const from = await web.frames(page);
    const startMs = Date.now();
    await web.sleep(5000);
    const rate = ((await web.frames(page)) - from) / ((Date.now() - startMs) / 1000);
    const { firstFrameMs, work } = await page.evaluate(() => ({
      firstFrameMs: Module.mirageFirstFrameMs,
      work: Module.mirageWorkMs.slice().sort((a, b) => a - b),
    }));
    const sizes = readdirSync(web.dist)
      .map((f) => `${f} ${statSync(path.join(web.dist, f)).size}`)
      .join(', ');
    t.diagnostic(`first frame ${firstFrameMs.toFixed(0)} ms after navigation`);
    t.diagnostic(`wasm work per frame (median of ${work.length}) ${work[work.length >> 1].toFixed(2)} ms`);
    t.diagnostic(`${rate.toFixed(1)} frames a second in headless Chromium on SwiftShader`);
    t.diagnostic(`dist: ${sizes}`);
    await page.close();
  });

  test('the sound starts with the first click, and the Mute button and M switch it off and on', async () => {
    const { page, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 10);
    const peak = () => page.evaluate(() => Module.mirageAudio.lastPeak);
    assert.equal(await page.evaluate(() => Module.mirageAudioContext === undefined), true,
                 'an audio context before any gesture');
    await page.click('#canvas');
    await page.waitForFunction(() => Module.mirageAudioContext !== undefined, { polling: 50 });
    await web.waitFrames(page, 5);
    assert.ok((await peak()) > 0, 'the yard is silent');

    await page.click('#sound-button');
    await page.waitForFunction(() => document.getElementById('sound-button').textContent === 'Unmute',
                               { polling: 50 });
    await web.waitFrames(page, 3);
    assert.equal(await peak(), 0, 'muted, yet a step was heard');
    // The button left the keyboard with the game.
    assert.equal(await page.evaluate(() => document.activeElement === Module.canvas), true);

    await page.keyboard.press('KeyM');
    await page.waitForFunction(() => document.getElementById('sound-button').textContent === 'Mute',
                               { polling: 50 });
    await web.waitFrames(page, 3);
    assert.ok((await peak()) > 0, 'M did not switch the sound on again');
    assert.equal(await page.evaluate(() => document.querySelectorAll('audio, video').length), 0);
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test('the Volume slider sets the sound\'s level by keys and by pointer, and the page keeps it', async (t) => {
    // A context of its own: what this test keeps in localStorage stays out of the others.
    const context = await opened.browser.createBrowserContext();
    const page = await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    await page.goto(opened.server.url);
    await page.waitForFunction(() => !document.getElementById('volume').disabled, { polling: 50 });
    assert.equal(await page.$eval('#volume', (e) => e.value), '100');
    await page.click('#canvas');
    await page.waitForFunction(() => Module.mirageAudioContext !== undefined, { polling: 50 });
    // The mean size of the samples the game hands the page over the next steps.
    const level = async (steps) => {
      const from = await page.evaluate(() => [Module.mirageAudio.heardSum || 0, Module.mirageAudio.heardSamples || 0]);
      await web.waitFrames(page, steps);
      const to = await page.evaluate(() => [Module.mirageAudio.heardSum, Module.mirageAudio.heardSamples]);
      return (to[0] - from[0]) / (to[1] - from[1]);
    };
    const kept = () => page.evaluate(() => localStorage.getItem('mirage.settings') || '');
    await web.waitFrames(page, 5);
    const full = await level(60);
    assert.ok(full > 50, `the yard at full volume is ${full}`);

    // By the keyboard: Tab-like focus, Home then five steps of 5 up; Enter hands the keys back.
    await page.focus('#volume');
    await page.keyboard.press('Home');
    for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowRight');
    assert.equal(await page.$eval('#volume', (e) => e.getAttribute('aria-valuetext')), '25 %');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement === Module.canvas), true,
                 'Enter did not hand the keys back to the game');
    assert.match(await kept(), /^volume = 25$/m);
    await web.waitFrames(page, 3);
    const quarter = await level(60);
    assert.ok(quarter > 0.1 * full && quarter < 0.5 * full,
              `at 25 % the level is ${quarter}, at 100 % it was ${full}`);

    // Kept for the next visit: the slider and the sound start there.
    await page.reload();
    await page.waitForFunction(() => !document.getElementById('volume').disabled, { polling: 50 });
    assert.equal(await page.$eval('#volume', (e) => e.value), '25');
    await page.click('#canvas');
    await page.waitForFunction(() => Module.mirageAudioContext !== undefined, { polling: 50 });
    await web.waitFrames(page, 5);
    const again = await level(60);
    assert.ok(again > 0.1 * full && again < 0.5 * full, `after a reload the level is ${again}`);
    t.diagnostic(`mean sample size: ${full.toFixed(0)} at 100 %, ${quarter.toFixed(0)} at 25 %, ` +
                 `${again.toFixed(0)} at 25 % after a reload`);

    // By the pointer (a touch or a click at the slider's left end): silence, and the keys go
    // back to the game once it is let go.
    const box = await (await page.$('#volume')).boundingBox();
    await page.mouse.click(box.x + 1, box.y + box.height / 2);
    assert.equal(await page.$eval('#volume', (e) => e.value), '0');
    assert.equal(await page.evaluate(() => document.activeElement === Module.canvas), true,
                 'the slider kept the keys after the pointer let go');
    assert.match(await kept(), /^volume = 0$/m);
    await web.waitFrames(page, 3);
    assert.equal(await level(30), 0, 'volume 0, yet a step was heard');
    assert.equal(await page.$eval('#volume', (e) => e.labels[0].textContent.trim()), 'Volume');
    assert.deepEqual(pageErrors, []);
    await context.close();
  });

  test('holding ArrowUp moves the player and changes the picture; Z jumps', async () => {
    const { page, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 5);
    const start = await web.state(page);
    const startPicture = await picture(page);
    await hold(page, 'ArrowUp', 30);
    const moved = await web.state(page);
    const travel = Math.hypot(moved['player.x'] - start['player.x'], moved['player.z'] - start['player.z']);
    assert.ok(travel > 200, `the player went ${travel} in 30 frames of ArrowUp`);
    assert.ok(changedShare(startPicture.pixels, (await picture(page)).pixels) > 0.05);

    const ground = (await web.state(page))['player.y'];
    await hold(page, 'KeyZ', 2);
    await page.waitForFunction(
      (y) => {
        const names = Module.mirageTraceHeader.split(' ');
        const values = Module.mirageTrace.split(' ');
        return Number(values[names.indexOf('player.y')]) > y + 50;
      },
      { timeout: 60000 },
      ground,
    );
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test("a standard gamepad: the left stick runs, the right stick turns the camera, A jumps, Start pauses", async () => {
    // One pad in the Gamepad API's standard layout, whose axes and buttons the test sets.
    const page = await opened.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const pad = {
        id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      window.testPad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
    });
    await page.goto(opened.server.url);
    await web.waitFrames(page, 5);
    const start = await web.state(page);
    await page.evaluate(() => { testPad.axes[1] = -1; });  // pushed up: away from the camera
    await web.waitFrames(page, 20);
    await page.evaluate(() => { testPad.axes[1] = 0; });
    const moved = await web.state(page);
    const travel = Math.hypot(moved['player.x'] - start['player.x'], moved['player.z'] - start['player.z']);
    assert.ok(travel > 100, `the player went ${travel} in 20 frames of the stick pushed up`);

    // The right stick turns the camera.
    const yaw = (await web.state(page))['cam.yaw'];
    await page.evaluate(() => { testPad.axes[2] = 1; });
    await web.waitFrames(page, 5);
    await page.evaluate(() => { testPad.axes[2] = 0; });
    assert.notEqual((await web.state(page))['cam.yaw'], yaw);

    await page.evaluate(() => { testPad.buttons[0].pressed = true; testPad.buttons[0].value = 1; });
    await web.waitFrames(page, 2);
    await page.evaluate(() => { testPad.buttons[0].pressed = false; testPad.buttons[0].value = 0; });
    await page.waitForFunction(
      (y) => {
        const names = Module.mirageTraceHeader.split(' ');
        return Number(Module.mirageTrace.split(' ')[names.indexOf('player.y')]) > y + 50;
      },
      { timeout: 60000 },
      moved['player.y'],
    );

    // Start pauses, and pressed again resumes.
    const press = (b) => page.evaluate((i) => {
      testPad.buttons[i].pressed = true;
      setTimeout(() => { testPad.buttons[i].pressed = false; }, 400);
    }, b);
    await press(9);
    await page.waitForFunction(() => /^Paused/.test(document.getElementById('status').textContent), { polling: 50 });
    assert.ok(await standsStill(page), 'frames went on while paused by Start');
    await saysInThePicture(page);
    await press(9);
    await web.waitFrames(page, 3);
    await page.close();
  });

  test('a tap of Z between two frames jumps; the mouse dragged with its right button turns the camera; P pauses, and a short pause is not caught up', async () => {
    const { page, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 5);
    const ground = (await web.state(page))['player.y'];
    await page.keyboard.press('KeyZ');  // down and up again at once
    await page.waitForFunction(
      (y) => {
        const names = Module.mirageTraceHeader.split(' ');
        return Number(Module.mirageTrace.split(' ')[names.indexOf('player.y')]) > y + 50;
      },
      { timeout: 60000, polling: 50 },
      ground,
    );

    const yaw = (await web.state(page))['cam.yaw'];
    const box = await page.$eval('#canvas', (c) => {
      const r = c.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.mouse.move(box.x, box.y);
    await page.mouse.down({ button: 'right' });
    for (let i = 1; i <= 10; i++) {
      await page.mouse.move(box.x + i * 20, box.y);
      await web.waitFrames(page, 1);
    }
    await page.mouse.up({ button: 'right' });
    await web.waitFrames(page, 2);
    assert.notEqual((await web.state(page))['cam.yaw'], yaw);

    const running = await notice(page);
    await page.keyboard.press('KeyP');
    await page.waitForFunction(() => /^Paused/.test(document.getElementById('status').textContent), { polling: 50 });
    assert.ok(await standsStill(page), 'frames went on while paused');
    const paused = await saysInThePicture(page);
    assert.ok(paused.mean < running.mean * 0.7, `not dimmed: ${paused.mean} against ${running.mean}`);
    assert.equal(await page.title(), 'mirage - paused');
    await page.keyboard.press('KeyP');
    await web.waitFrames(page, 3);
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'Running.');
    assert.doesNotMatch(await page.title(), /paused|background/);

    // The time paused is not caught up, however short the pause: the first two steps after it
    // are both drawn, not followed by a run of undrawn steps. Each new picture count is noted
    // with the steps taken so far (the device sets the steps first).
    await page.evaluate(() => {
      let pictures = Module.miragePictures;
      window.pictureSteps = [];
      Object.defineProperty(Module, 'miragePictures', {
        configurable: true,
        get: () => pictures,
        set: (v) => {
          if (v !== pictures) pictureSteps.push([Module.mirageFrames, v]);
          pictures = v;
        },
      });
      const told = Module.onPause;
      Module.onPause = (paused, escape) => {
        if (!paused) window.resumedAt = [Module.mirageFrames, Module.miragePictures];
        if (typeof told === 'function') told(paused, escape);
      };
    });
    await page.keyboard.press('KeyP');
    await page.waitForFunction(() => /^Paused/.test(document.getElementById('status').textContent), { polling: 20 });
    // Paused once the game has finished the step it was in and stands still: the notice is
    // drawn only then.
    for (let i = 0; i < 100 && (await notice(page)).white <= 100; i++) await web.sleep(20);
    await page.keyboard.press('KeyP');
    await page.waitForFunction(() => window.resumedAt && Module.miragePictures >= resumedAt[1] + 2,
      { timeout: 60000, polling: 50 });
    const { resumedAt, second } = await page.evaluate(() => ({
      resumedAt, second: pictureSteps.find(([, pictures]) => pictures === resumedAt[1] + 2) }));
    assert.ok(second, 'the second picture after the pause was not counted');
    assert.equal(second[0] - resumedAt[0], 2, 'steps for the first two pictures after a short pause');
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test('Escape pauses, Escape again ends the game, and Play again starts a new one as the first', async () => {
    const { page, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 3);
    await page.evaluate(() => { Module.mirageTraceLog = []; });
    await web.waitFrames(page, 20);
    const first = await page.evaluate(() => Module.mirageTraceLog.slice());

    // P's pause and Escape's say different things: Escape's tells that Escape again ends.
    await page.keyboard.press('KeyP');
    await page.waitForFunction(() => /^Paused: P/.test(document.getElementById('status').textContent), { polling: 50 });
    const byP = await saysInThePicture(page);
    await page.keyboard.press('KeyP');
    await web.waitFrames(page, 2);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => /Escape again ends/.test(document.getElementById('status').textContent),
      { polling: 50 });
    assert.ok(await standsStill(page), 'frames went on in the pause of Escape');
    const byEscape = await saysInThePicture(page);
    // "Paused - P to go on" is 19 characters, "Paused - Escape again to end, P to go on" 40.
    const ratio = byEscape.width / byP.width;
    assert.ok(Math.abs(ratio - 40 / 19) < 0.15, `the notices' widths ${byEscape.width} and ${byP.width}`);

    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.getElementById('status').textContent === 'The game has ended.',
      { polling: 50 });
    const ended = await web.frames(page);
    await web.sleep(500);
    assert.equal(await web.frames(page), ended);
    assert.equal(await page.$eval('#paused-button', (e) => (e.hidden ? '' : e.textContent)), 'Play again');

    // The new game runs from its first frame as the first game did (no input in either): the
    // player and the camera alike; the wanderers walk by a seed of the clock, new each game.
    // It runs until it has passed the first game's last frame: which frames the first game's
    // lines began at depends on how fast the machine started it, not on the game.
    const lastOfFirst = Number(first[first.length - 1].split(' ')[0]);
    await page.evaluate(() => { Module.mirageTraceLog = []; });
    await page.click('#paused-button');
    await page.waitForFunction((n) => {
      const log = Module.mirageTraceLog;
      return log.length > 0 && Number(log[log.length - 1].split(' ')[0]) >= n;
    }, { timeout: 60000, polling: 50 }, lastOfFirst);
    const again = await page.evaluate(() => Module.mirageTraceLog.slice());
    assert.equal(Number(again[0].split(' ')[0]), 1);
    const names = await page.evaluate(() => Module.mirageTraceHeader.split(' '));
    const ours = (line) => line.split(' ').filter((v, i) => !/^w\d/.test(names[i])).join(' ');
    const byFrame = new Map(again.map((line) => [line.split(' ')[0], ours(line)]));
    const common = first.filter((line) => byFrame.has(line.split(' ')[0]));
    assert.equal(common.length, first.length, `only ${common.length} of ${first.length} frames in both games`);
    for (const line of common) assert.equal(byFrame.get(line.split(' ')[0]), ours(line));
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'Running.');
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test('a lost WebGL context stands the game still and says so; restored, the picture and the steps go on', async () => {
    const { page, consoleLines, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 5);
    await page.evaluate(() => {
      Module.mirageTraceLog = [];
      window.loseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    });
    await web.waitFrames(page, 3);
    await page.evaluate(() => loseContext.loseContext());
    await page.waitForFunction(() => /picture was lost/.test(document.getElementById('paused').textContent)
      && !document.getElementById('paused').hidden, { polling: 50 });
    assert.match(await page.$eval('#status', (e) => e.textContent), /Waiting for the picture/);
    assert.ok(await standsStill(page), 'frames went on without a context');
    const before = await page.evaluate(() => Module.mirageTraceLog.length);

    await page.evaluate(() => loseContext.restoreContext());
    await web.waitFrames(page, 10);
    assert.equal(await page.$eval('#paused', (e) => e.hidden), true);
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'Running.');
    // One step after another, none skipped or taken twice, across the loss.
    const frames = await page.evaluate(() => Module.mirageTraceLog.map((l) => Number(l.split(' ')[0])));
    assert.ok(frames.length > before);
    frames.forEach((f, i) => assert.equal(f, frames[0] + i));
    const shot = await picture(page);
    assert.ok(shot.colours > 200, `only ${shot.colours} colours after the restore`);
    assert.ok(shot.darkShare < 0.5, `${Math.round(shot.darkShare * 100)} % black after the restore`);
    assert.ok(consoleLines.some((l) => /context was lost and is back/.test(l)), consoleLines.join('\n'));
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test('a context the browser does not give back is said plainly, with a button that reloads', async () => {
    const { page, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 3);
    await page.evaluate(() => Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context').loseContext());
    await page.waitForFunction(() => !document.getElementById('problem').hidden, { timeout: 30000, polling: 100 });
    assert.match(await page.$eval('#problem', (e) => e.textContent), /has not given it back\. Reload the page/);
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'The game stands still.');
    const reloaded = page.waitForNavigation();
    await page.click('#problem button');
    await reloaded;
    await web.waitFrames(page, 3);
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test('a hidden page or an unfocused canvas stands the game still until it is back', async () => {
    const { page, pageErrors } = await web.open(opened.browser, opened.server.url);
    await web.waitFrames(page, 5);

    const other = await opened.browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden');
    assert.ok(await standsStill(page), 'frames went on while the page was hidden');
    await page.bringToFront();
    await web.waitFrames(page, 5);
    await other.close();

    await page.evaluate(() => Module.canvas.blur());
    assert.ok(await standsStill(page), 'frames went on while the canvas had no focus');
    const unfocused = await saysInThePicture(page);
    assert.match(await page.$eval('#status', (e) => e.textContent), /click the picture to play/);
    assert.equal(await page.title(), 'mirage - in the background');
    await page.click('#canvas');
    await web.waitFrames(page, 5);
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'Running.');
    // "Click to play", 13 characters of the same font as P's 19.
    await page.keyboard.press('KeyP');
    await page.waitForFunction(() => /^Paused/.test(document.getElementById('status').textContent), { polling: 50 });
    const byP = await saysInThePicture(page);
    const ratio = unfocused.width / byP.width;
    assert.ok(Math.abs(ratio - 13 / 19) < 0.1, `the notices' widths ${unfocused.width} and ${byP.width}`);
    await page.keyboard.press('KeyP');
    await web.waitFrames(page, 3);
    assert.equal((await notice(page)).white < unfocused.white / 4, true, 'the notice stayed after the game went on');
    assert.deepEqual(pageErrors, []);
    await page.close();
  });

  test('displays faster than 60 Hz still get 60 steps a second', async () => {
    for (const hz of [60, 144, 240]) {
      // The display's frames on a clock of the test's own: each animation frame comes 1/hz
      // of a second after the last, whatever the machine's real speed.
      const page = await opened.browser.newPage();
      await page.evaluateOnNewDocument((rate) => {
        let time = 0;
        window.displayTime = () => time;
        window.requestAnimationFrame = (callback) =>
          setTimeout(() => {
            time += 1000 / rate;
            callback(time);
          }, 0);
      }, hz);
      await page.goto(opened.server.url);
      await web.waitFrames(page, 5);
      const from = await page.evaluate(() => ({ frames: Module.mirageFrames, time: displayTime() }));
      await page.waitForFunction((t) => displayTime() >= t + 1500, { timeout: 120000, polling: 50 },
        from.time);
      const to = await page.evaluate(() => ({ frames: Module.mirageFrames, time: displayTime() }));
      const steps = ((to.frames - from.frames) * 1000) / (to.time - from.time);
      assert.ok(Math.abs(steps - 60) <= 2, `${steps.toFixed(1)} steps a second at ${hz} Hz`);
      await page.close();
    }
  });

  test('a missing asset leaves the page running with a message naming the file', async () => {
    // The deployment lost Shadow.tga: the page's file list no longer has it.
    const broken = await web.serve(web.dist, (name, bytes) =>
      name === 'index.js'
        ? bytes.toString().replace(/\{"filename":"\/Shadow\.tga","start":\d+,"end":\d+\},?/, '')
        : bytes,
    );
    try {
      const { page, consoleLines, pageErrors } = await web.open(opened.browser, broken.url);
      await web.waitFrames(page, 10);
      const message = await page.$eval('#problem', (e) => (e.hidden ? '' : e.textContent));
      assert.match(message, /Shadow\.tga/);
      assert.ok(consoleLines.some((l) => /Shadow\.tga: /.test(l)), consoleLines.join('\n'));
      assert.deepEqual(pageErrors, []);
      await page.close();
    } finally {
      await broken.close();
    }
  });

  // The deployment's index.data holds a damaged DxChara.x or ColTestStage.mqo (64 bytes in its
  // middle overwritten): the page logs the line the desktop's Log.txt has for the same file and
  // plays on without it, where the loader's exception used to end the page.
  test('a damaged DxChara.x or ColTestStage.mqo leaves the page running with the log line', async () => {
    const listing = readFileSync(path.join(web.dist, 'index.js'), 'utf8');
    for (const file of ['DxChara.x', 'ColTestStage.mqo']) {
      const entry = listing.match(new RegExp(`\\{"filename":"/${file.replace('.', '\\.')}","start":(\\d+),"end":(\\d+)\\}`));
      assert.ok(entry, `${file} is not in index.js's file list`);
      const middle = (Number(entry[1]) + Number(entry[2])) >> 1;
      const damage = (bytes) => {
        const copy = Buffer.from(bytes);
        copy.fill('@', middle, middle + 64);
        return copy;
      };
      // What the desktop's replay logs for the same damaged file.
      const work = mkdtempSync(path.join(tmpdir(), 'mirage-page-'));
      let desktopLine;
      try {
        cpSync(path.join(web.root, 'build/web/assets'), work, { recursive: true });
        const own = readFileSync(path.join(work, file));
        own.fill('@', own.length >> 1, (own.length >> 1) + 64);
        assert.equal(Number(entry[2]) - Number(entry[1]), own.length);
        writeFileSync(path.join(work, file), own);
        const desktop = spawnSync(web.desktopReplay,
          ['--assets', work, '--frames', '1', '--no-draw'], { cwd: work, encoding: 'utf8' });
        assert.equal(desktop.status, 0, desktop.stderr);
        desktopLine = readFileSync(path.join(work, 'Log.txt'), 'utf8').split('\n')
          .find((line) => line.startsWith(`${file}: `));
      } finally {
        rmSync(work, { recursive: true, force: true });
      }
      assert.match(desktopLine ?? '', /: line \d+: /);

      const broken = await web.serve(web.dist, (name, bytes) => (name === 'index.data' ? damage(bytes) : bytes));
      try {
        const { page, consoleLines, pageErrors } = await web.open(opened.browser, broken.url);
        await web.waitFrames(page, 30);
        // The page's console carries each Log.txt line as "Log.txt: LINE".
        const said = consoleLines.filter((l) => l.startsWith(`Log.txt: ${file}: `));
        assert.deepEqual(said, [`Log.txt: ${desktopLine}`], consoleLines.join('\n'));
        const message = await page.$eval('#problem', (e) => (e.hidden ? '' : e.textContent));
        assert.match(message, new RegExp(file.replace('.', '\\.')));
        assert.deepEqual(pageErrors, []);
        await page.close();
      } finally {
        await broken.close();
      }
    }
  });

  test('without WebGL 2 the page says so instead of showing a blank canvas', async () => {
    const page = await opened.browser.newPage();
    const pageErrors = [];
    page.on('pageerror', (e) => pageErrors.push(String(e)));
    await page.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
      };
    });
    await page.goto(opened.server.url);
    await page.waitForFunction(() => !document.getElementById('problem').hidden);
    const problem = await page.$eval('#problem', (e) => e.textContent);
    assert.match(problem, /no WebGL 2.*another browser/);
    assert.doesNotMatch(problem, /Error|exit code|\(error/);
    assert.match(await page.$eval('#status', (e) => e.textContent), /could not start/);
    assert.equal(await web.frames(page), 0);
    assert.deepEqual(pageErrors, []);
    await page.close();
  });
});

describe('a page that cannot start', () => {
  let browser;
  before(async () => {
    web.requireBuild();
    browser = await web.launch();
  });
  after(async () => {
    await browser?.close();
  });

  // Each says so in one plain sentence, shows no raw exception, and the status agrees.
  const cases = [
    { name: 'index.data missing on the server', gone: 'index.data', said: /index\.data is missing on the server/ },
    { name: 'index.wasm missing on the server', gone: 'index.wasm', said: /index\.wasm is missing on the server/ },
    { name: 'the page opened as a file', file: true, said: /through a web server, not as a file/ },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const server = await web.serve(web.dist, (name, bytes) => (name === c.gone ? null : bytes));
      try {
        const page = await browser.newPage();
        const pageErrors = [];
        page.on('pageerror', (e) => pageErrors.push(String(e)));
        await page.goto(c.file ? `file://${web.dist}/index.html` : server.url);
        await page.waitForFunction(() => !document.getElementById('problem').hidden, { polling: 50 });
        const problem = await page.$eval('#problem', (e) => e.textContent);
        assert.match(problem, c.said);
        assert.doesNotMatch(problem, /Error|Uncaught|exception|exit code|\(error|https?:\/\//);
        assert.match(await page.$eval('#status', (e) => e.textContent), /could not start/);
        assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
        assert.equal(await web.frames(page), 0);
        assert.deepEqual(pageErrors, []);
        await page.close();
      } finally {
        await server.close();
      }
    });
  }
});
