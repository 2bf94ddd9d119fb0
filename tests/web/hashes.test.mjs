// The browser build plays every bundled scenario as the native build does: both run it headless,
// and their event streams (analytics, log lines, scene loads and store writes, frame by frame)
// must be the same, line for line, but for the wall-clock fields (which the event hash leaves out
// too).
//
// The browser build has no navigation library yet (its source package cannot be had here): each
// level's nav mesh says so in one log line, which is the one difference allowed, and the
// scenarios whose agents must walk a nav mesh cannot pass there, so they are skipped by name.
//
// SNIPER_NATIVE: the native sniper (default build/ci/app/sniper);
// SNIPER_WASM_NODE: the wasm build's Node program (default build/web/app/sniper.js).
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const run = promisify(execFile);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const native = process.env.SNIPER_NATIVE || path.join(root, 'build/ci/app/sniper');
const wasm = process.env.SNIPER_WASM_NODE || path.join(root, 'build/web/app/sniper.js');
const scenarios = path.join(root, 'content/scenarios');

const needsNavigation = new Set([
  'guard_dog_bites', 'guard_dog_level_won', 'hunting_charge', 'hunting_scattered_wolves', 'mission_chain',
  'runner_escapes', 'hunting_boar_charges_in_play',
]);
const agentWithoutMesh = /NavMeshAgent is not on a nav mesh \(this build has no navigation library/;
const noNavigationLine = /: (no nav mesh: |NavMeshAgent is not on a nav mesh \()this build has no navigation library \(Recast\/Detour\)\)?$/;

/// The event lines of one run, without wall-clock fields.
function events(file) {
  return readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => {
    const entry = JSON.parse(line);
    delete entry.wall_time;
    return entry;
  });
}

function withoutNoNavigationLines(entries) {
  return entries.filter((e) => !(e.kind === 'log' && noNavigationLine.test(e.line)));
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
    const skip = needsNavigation.has(name) && 'its agents walk a nav mesh; the wasm build has no navigation library';
    test(name, { skip }, async () => {
      const scenario = path.join(scenarios, file);
      const nativeEvents = path.join(work, `${name}.native.jsonl`);
      const wasmEvents = path.join(work, `${name}.wasm.jsonl`);
      const [nativeHash] = await Promise.all([
        play(native, [], scenario, nativeEvents),
        play(process.execPath, ['--no-experimental-fetch', wasm], scenario, wasmEvents).catch((error) => {
          // Say so when the failure may be the missing library's, so the list above gets the name.
          const walked = existsSync(wasmEvents) && agentWithoutMesh.test(readFileSync(wasmEvents, 'utf8'));
          error.message += `\n(${walked ? `an agent of ${name} asked to walk a nav mesh` : `${name} failed`} in the wasm ` +
            'build, which has no navigation library: if the scenario needs agents that walk (animals, the dog, runners), ' +
            'add it to needsNavigation in tests/web/hashes.test.mjs)';
          throw error;
        }),
      ]);
      const expected = events(nativeEvents);
      const got = withoutNoNavigationLines(events(wasmEvents));
      assert.ok(expected.length > 0, `the native run of ${name} recorded no events`);
      for (let i = 0; i < Math.max(expected.length, got.length); ++i)
        assert.deepEqual(got[i], expected[i], `${name}: event ${i + 1} differs (native hash ${nativeHash})`);
    });
  }
  after(() => rmSync(work, { recursive: true, force: true }));
});
