// The replay built for node (build/web/tools/replay/mirage-replay.js) against the desktop's
// (the one scripts/web names in MIRAGE_DESKTOP_REPLAY: the dev build's, else
// build/web-host/tools/replay/mirage-replay): the same arguments, the same assets, seed and
// input give the same trace and the same sound, byte for byte; a damaged model and bad
// arguments are refused the same way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { desktopReplay, root } from './support.js';

const nodeReplay = path.join(root, 'build/web/tools/replay/mirage-replay.js');
const assets = path.join(root, 'build/web/assets');

// Both replays in the same way: node's with `node`, the desktop's as it is.
function run(which, args, cwd = undefined) {
  const [command, first] = which === 'node' ? [process.execPath, [nodeReplay]] : [desktopReplay, []];
  return spawnSync(command, [...first, ...args], { encoding: 'utf8', cwd });
}

// Random play: spans of 1 to 60 frames of random direction, jump and camera bits, some with
// Shift held (from a fixed linear congruential sequence, so the file is the same every run).
function randomInput(frames, seed) {
  let x = seed;
  const next = (n) => {
    x = (Math.imul(x, 1103515245) + 12345) >>> 0;
    return (x >>> 8) % n;
  };
  const lines = [];
  for (let done = 0; done < frames; ) {
    const count = 1 + next(60);
    const mask = next(16) | (next(4) === 0 ? 0x10 : 0) | (next(6) === 0 ? 0x40 : 0);
    lines.push(`${count} ${mask.toString(16)}${next(5) === 0 ? ' shift' : ''}`);
    done += count;
  }
  return lines.join('\n') + '\n';
}

test("the node replay's trace equals the desktop's, byte for byte", () => {
  const work = mkdtempSync(path.join(tmpdir(), 'mirage-replay-'));
  try {
    const frames = 3000;
    for (const seed of [7, 123]) {
      const input = path.join(work, `input-${seed}.txt`);
      writeFileSync(input, randomInput(frames, seed));
      const traces = {};
      for (const which of ['node', 'desktop']) {
        const dir = path.join(work, `${which}-${seed}`);
        cpSync(assets, dir, { recursive: true });
        const trace = path.join(work, `${which}-${seed}.trace`);
        const result = run(which, ['--assets', dir, '--frames', String(frames), '--seed',
                                   String(seed), '--input', input, '--trace', trace, '--no-draw']);
        assert.equal(result.status, 0, `${which}: ${result.stderr}`);
        traces[which] = readFileSync(trace, 'utf8');
      }
      assert.equal(traces.node.split('\n').length, frames + 2);
      if (traces.node !== traces.desktop) {
        const a = traces.node.split('\n');
        const b = traces.desktop.split('\n');
        const first = a.findIndex((line, i) => line !== b[i]);
        const parted = a.filter((line, i) => line !== b[i]).length;
        assert.fail(`seed ${seed}: ${parted} of ${frames} frames differ, the first at line ` +
                    `${first + 1}:\nnode    ${a[first]}\ndesktop ${b[first]}`);
      }
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test("the node replay's sound equals the desktop's, byte for byte", () => {
  const work = mkdtempSync(path.join(tmpdir(), 'mirage-replay-'));
  try {
    const frames = 600;
    const input = path.join(work, 'input.txt');
    writeFileSync(input, randomInput(frames, 11));
    const sounds = {};
    for (const which of ['node', 'desktop']) {
      const dir = path.join(work, which);
      cpSync(assets, dir, { recursive: true });
      const wav = path.join(work, `${which}.wav`);
      const result = run(which, ['--assets', dir, '--frames', String(frames), '--seed', '11',
                                 '--input', input, '--audio', wav, '--no-draw']);
      assert.equal(result.status, 0, `${which}: ${result.stderr}`);
      sounds[which] = readFileSync(wav);
    }
    assert.equal(sounds.node.length, 44 + frames * 800 * 4);
    assert.ok(sounds.node.equals(sounds.desktop), 'the two sound files differ');
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

// A damaged model (64 bytes in its middle overwritten) is refused with one Log.txt line and the
// game plays on without it: the node replay says what the desktop's says, plays every frame and
// writes the same trace (no character drawn, or no stage to stand on).
test('a damaged DxChara.x or ColTestStage.mqo is one Log.txt line, as on the desktop, and the game plays on', () => {
  const work = mkdtempSync(path.join(tmpdir(), 'mirage-replay-'));
  try {
    const frames = 120;
    for (const file of ['DxChara.x', 'ColTestStage.mqo']) {
      const said = {};
      const traces = {};
      for (const which of ['node', 'desktop']) {
        const dir = path.join(work, `${which}-${file}`);
        cpSync(assets, dir, { recursive: true });
        const bytes = readFileSync(path.join(dir, file));
        const middle = bytes.length >> 1;
        bytes.fill('@', middle, middle + 64);
        writeFileSync(path.join(dir, file), bytes);
        const trace = path.join(work, `${which}-${file}.trace`);
        const result = run(which, ['--assets', dir, '--frames', String(frames), '--trace', trace,
                                   '--no-draw'], dir);
        assert.equal(result.status, 0, `${which}, ${file}: ${result.stderr}`);
        said[which] = readFileSync(path.join(dir, 'Log.txt'), 'utf8').split('\n')
          .filter((line) => line.startsWith(`${file}: `));
        traces[which] = readFileSync(trace, 'utf8');
      }
      assert.equal(said.node.length, 1, `${file}: ${said.node.join(' | ')}`);
      assert.match(said.node[0], /: line \d+: /);
      assert.deepEqual(said.node, said.desktop);
      assert.equal(traces.node.split('\n').length, frames + 2, file);
      assert.ok(traces.node === traces.desktop, `${file}: the node and desktop traces differ`);
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
});

test('bad arguments are refused as the desktop refuses them', () => {
  for (const args of [['--frames', 'x'], ['--bogus'], ['--assets', '/nonexistent', '--frames', '1'], []]) {
    const fromNode = run('node', args);
    const fromDesktop = run('desktop', args);
    assert.equal(fromNode.status, fromDesktop.status, args.join(' '));
    assert.equal(fromNode.stderr, fromDesktop.stderr, args.join(' '));
  }
});
