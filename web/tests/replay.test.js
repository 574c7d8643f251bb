// The replay built for node (build/web/tools/replay/mirage-replay.js) against the desktop's
// (build/web-host/tools/replay/mirage-replay): the same arguments, the same assets, seed and
// input give the same trace, byte for byte; bad arguments are refused the same way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { root } from './support.js';

const nodeReplay = path.join(root, 'build/web/tools/replay/mirage-replay.js');
const desktopReplay = path.join(root, 'build/web-host/tools/replay/mirage-replay');
const assets = path.join(root, 'build/web/assets');

// Both replays in the same way: node's with `node`, the desktop's as it is.
function run(which, args) {
  const [command, first] = which === 'node' ? [process.execPath, [nodeReplay]] : [desktopReplay, []];
  return spawnSync(command, [...first, ...args], { encoding: 'utf8' });
}

test("the node replay's trace equals the desktop's, byte for byte", () => {
  const work = mkdtempSync(path.join(tmpdir(), 'mirage-replay-'));
  try {
    // Running, a jump, diagonal runs, camera turns with Shift held, and time with nothing held,
    // so the wanderers' random walks, falls, landings and the camera's pull-in all take part.
    const input = path.join(work, 'input.txt');
    writeFileSync(input, '60 08\n20 18\n90 0a\n45 44 shift\n120 04\n30 10\n100 01\n60 0c\n40 02 shift\n');
    for (const [which, seed] of [['node', 7], ['desktop', 7], ['node', 123], ['desktop', 123]]) {
      const dir = path.join(work, `${which}-${seed}`);
      cpSync(assets, dir, { recursive: true });
      const trace = path.join(work, `${which}-${seed}.trace`);
      const result = run(which, ['--assets', dir, '--frames', '900', '--seed', String(seed),
                                 '--input', input, '--trace', trace]);
      assert.equal(result.status, 0, `${which}: ${result.stderr}`);
    }
    for (const seed of [7, 123]) {
      const fromNode = readFileSync(path.join(work, `node-${seed}.trace`), 'utf8');
      const fromDesktop = readFileSync(path.join(work, `desktop-${seed}.trace`), 'utf8');
      assert.equal(fromNode.split('\n').length, 902);
      if (fromNode !== fromDesktop) {
        const a = fromNode.split('\n');
        const b = fromDesktop.split('\n');
        const first = a.findIndex((line, i) => line !== b[i]);
        assert.fail(`seed ${seed}: the traces part at line ${first + 1}:\n${a[first]}\n${b[first]}`);
      }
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
