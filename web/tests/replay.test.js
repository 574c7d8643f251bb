// The replay built for node (build/web/tools/replay/mirage-replay.js) against the desktop's
// (build/web-host/tools/replay/mirage-replay): bad arguments are refused the same way.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { root } from './support.js';

const nodeReplay = path.join(root, 'build/web/tools/replay/mirage-replay.js');
const desktopReplay = path.join(root, 'build/web-host/tools/replay/mirage-replay');

// Both replays in the same way: node's with `node`, the desktop's as it is.
function run(which, args) {
  const [command, first] = which === 'node' ? [process.execPath, [nodeReplay]] : [desktopReplay, []];
  return spawnSync(command, [...first, ...args], { encoding: 'utf8' });
}

test('bad arguments are refused as the desktop refuses them', () => {
  for (const args of [['--frames', 'x'], ['--bogus'], ['--assets', '/nonexistent', '--frames', '1'], []]) {
    const fromNode = run('node', args);
    const fromDesktop = run('desktop', args);
    assert.equal(fromNode.status, fromDesktop.status, args.join(' '));
    assert.equal(fromNode.stderr, fromDesktop.stderr, args.join(' '));
  }
});
