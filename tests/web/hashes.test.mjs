// The browser build plays every bundled scenario as the native build does: both run it headless,
// and their event streams (analytics, log lines, scene loads and store writes, frame by frame)
// must be the same, line for line, but for the wall-clock fields (which the event hash leaves out
// too).
// Agents that walk (animals, the guard dog, runners) must take the same paths: the browser build's
// navigation library is compiled from another copy of its sources than the native one's.
//
// SNIPER_NATIVE: the native sniper (default build/ci/app/sniper);
// SNIPER_WASM_NODE: the wasm build's Node program (default build/web/app/sniper.js).
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.SNIPER_NATIVE || path.join(root, 'build/ci/app/sniper');
const wasm = process.env.SNIPER_WASM_NODE || path.join(root, 'build/web/app/sniper.js');
const scenarios = path.join(root, 'content/scenarios');

/// The event lines of one run, without wall-clock fields.
function events(file) {
  return readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => {
    const entry = JSON.parse(line);
    delete entry.wall_time;
    return entry;
  });
}

async function play(command, args, scenario, eventsFile) {
  const { stdout } = await run(command, [...args, '--headless', '--scenario', scenario, '--events', eventsFile],
    { maxBuffer: 64 << 20 });
  const hash = /events ([0-9a-f]{16})/.exec(stdout);
  assert.ok(hash, `${command} printed no event hash for ${scenario}:\n${stdout}`);
  return hash[1];
}

describe('the wasm build replays each bundled scenario as the native build does', { concurrency: 2 }, () => {
  const work = mkdtempSync(path.join(tmpdir(), 'sniper-web-hashes-'));
  const files = readdirSync(scenarios).filter((f) => f.endsWith('.json')).sort();
  assert.ok(files.length > 0, `no scenarios in ${scenarios}`);
  for (const file of files) {
    const name = path.basename(file, '.json');
    test(name, async () => {
      const scenario = path.join(scenarios, file);
      const nativeEvents = path.join(work, `${name}.native.jsonl`);
      const wasmEvents = path.join(work, `${name}.wasm.jsonl`);
      const [nativeHash, wasmHash] = await Promise.all([
        play(native, [], scenario, nativeEvents),
        play(process.execPath, ['--no-experimental-fetch', wasm], scenario, wasmEvents),
      ]);
      const expected = events(nativeEvents);
      const got = events(wasmEvents);
      assert.ok(expected.length > 0, `the native run of ${name} recorded no events`);
      for (let i = 0; i < Math.max(expected.length, got.length); ++i)
        assert.deepEqual(got[i], expected[i], `${name}: event ${i + 1} differs (native hash ${nativeHash})`);
      assert.equal(wasmHash, nativeHash, `${name}: equal events but another event hash`);
    });
  }
  after(() => rmSync(work, { recursive: true, force: true }));
});
