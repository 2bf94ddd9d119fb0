// The level bot plays the mission levels in one run and the hunting levels in another, in the wasm
// build under Node as in the native build, and both must tell the same account line for line:
// each shot, what it struck and at what distance, each kill and the time left. A run carries the
// random stream, the walking animals, the dogs and the runners from level to level, so a last-bit
// difference anywhere (a path, an angle) shows as another shot or another time.
//
// Both runs together in one process part ways in the 37th level: the C libraries' float sines,
// arc sines and the like differ in a last bit now and then (Debian's and emscripten's), and the
// game's angles use them; worked in double and rounded once they agree, and so does that run.
//
// SNIPER_NATIVE: the native sniper (default build/ci/app/sniper);
// SNIPER_WASM_NODE: the wasm build's Node program (default build/web/app/sniper.js).
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.SNIPER_NATIVE || path.join(root, 'build/ci/app/sniper');
const wasm = process.env.SNIPER_WASM_NODE || path.join(root, 'build/web/app/sniper.js');

/// The account's lines and the exit code; the CPU time of the last line is left out.
function account(command, args, levels) {
  return new Promise((resolve, reject) => {
    execFile(command, [...args, '--headless', '--bot', '--levels', levels, '--account'], { maxBuffer: 64 << 20 },
      (error, stdout, stderr) => {
        if (error && typeof error.code !== 'number') return reject(error);
        const lines = stdout.split('\n').map((line) => line.replace(/ in [0-9.]+ s of CPU$/, ''));
        resolve({ lines, code: error ? error.code : 0, stderr });
      });
  });
}

describe('the bot plays as in the native build', { concurrency: 2 }, () => {
  for (const levels of ['all', 'hunting']) {
    test(`--levels ${levels}`, async () => {
      const [n, w] = await Promise.all([
        account(native, [], levels),
        account(process.execPath, ['--no-experimental-fetch', wasm], levels),
      ]);
      assert.ok(n.lines.some((line) => line.startsWith('bot: won')), `the native bot printed no result:\n${n.stderr}`);
      for (let i = 0; i < Math.max(n.lines.length, w.lines.length); ++i)
        assert.equal(w.lines[i], n.lines[i], `account line ${i + 1} differs, after:\n${n.lines.slice(Math.max(0, i - 4), i).join('\n')}`);
      assert.equal(w.code, n.code, `exit codes differ\n${w.stderr}`);
    });
  }
});
