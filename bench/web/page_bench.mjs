// Benchmarks of the browser build: download size (raw and gzipped), time to the first frame, the
// frame rate in headless Chromium (software WebGL 2) on a 390×844 phone held sideways at one and
// two pixels a point (menu and level), and the simulation's CPU cost per frame under Node against
// the native build's, on the longest bundled scenarios.
//
//   SNIPER_WEB_NODE_MODULES=... node bench/web/page_bench.mjs [--seconds 10]
//
// Needs the web build (scripts/build_web.sh) and the native build (SNIPER_NATIVE, default
// build/ci/app/sniper). Prints one line per figure.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.SNIPER_WEB_PAGE || path.join(root, 'build/web/page');
const native = process.env.SNIPER_NATIVE || path.join(root, 'build/ci/app/sniper');
const wasm = process.env.SNIPER_WASM_NODE || path.join(root, 'build/web/app/sniper.js');
const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || true']).toString().trim();
const secondsArg = process.argv.indexOf('--seconds');
const seconds = secondsArg > 0 ? Number(process.argv[secondsArg + 1]) : 10;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- sizes
let raw = 0, zipped = 0;
for (const name of ['sniper.wasm', 'sniper.data', 'sniper.js', 'index.html']) {
  const bytes = readFileSync(path.join(pageDir, name));
  const z = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  zipped += z;
  console.log(`size ${name}: ${(bytes.length / 1048576).toFixed(2)} MB, gzipped ${(z / 1048576).toFixed(2)} MB`);
}
console.log(`size page: ${(raw / 1048576).toFixed(2)} MB, gzipped ${(zipped / 1048576).toFixed(2)} MB (goal: 4 MB gzipped)`);

// ---- simulation cost per frame, wasm under Node against native
function cpuPerFrame(command, args, scenario) {
  const out = execFileSync(command, [...args, '--headless', '--scenario', scenario], { maxBuffer: 64 << 20 }).toString();
  const m = /passed, (\d+) frames in ([0-9.]+) s of CPU/.exec(out);
  if (!m) throw new Error(`no CPU figure from ${command} for ${scenario}:\n${out}`);
  return { frames: Number(m[1]), seconds: Number(m[2]) };
}
for (const name of ['shoot_level', 'pause_storm', 'time_up', 'hunting_charge']) {
  const scenario = path.join(root, 'content/scenarios', `${name}.json`);
  const best = (f) => [0, 1, 2].map(f).reduce((a, b) => (a.seconds < b.seconds ? a : b));
  const n = best(() => cpuPerFrame(native, [], scenario));
  const w = best(() => cpuPerFrame(process.execPath, ['--no-experimental-fetch', wasm], scenario));
  console.log(`simulation ${name}: native ${(1e6 * n.seconds / n.frames).toFixed(0)} µs/frame, wasm ` +
    `${(1e6 * w.seconds / w.frames).toFixed(0)} µs/frame over ${n.frames} frames: ${(w.seconds / n.seconds).toFixed(2)}× (goal: at most 3×)`);
}

// ---- the page in Chromium
const modules = process.env.SNIPER_WEB_NODE_MODULES;
if (!modules || !existsSync(path.join(pageDir, 'index.html')) || !chromium) {
  console.log('page: skipped (needs SNIPER_WEB_NODE_MODULES, the built page and chromium)');
  process.exit(0);
}
const puppeteer = createRequire(path.join(modules, 'x.js'))('puppeteer-core');
const server = createServer((request, response) => {
  const file = path.join(pageDir, new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html'));
  if (!file.startsWith(pageDir) || !existsSync(file)) return response.writeHead(404).end();
  response.writeHead(200, { 'Content-Length': statSync(file).size });
  createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

async function measure(scale) {
  const profile = mkdtempSync(path.join(tmpdir(), 'sniper-web-bench-'));
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: { width: 844, height: 390, deviceScaleFactor: scale, isMobile: true, hasTouch: true, isLandscape: true },
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
    await page.goto(address);
    await page.waitForFunction(() => window.sniperTimes && window.sniperTimes.firstFrame, { timeout: 60000 });
    const times = await page.evaluate(() => window.sniperTimes);
    const rate = () => page.evaluate((ms) => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      const step = () => (++frames, performance.now() - start < ms ? requestAnimationFrame(step) : resolve(frames * 1000 / (performance.now() - start)));
      requestAnimationFrame(step);
    }), seconds * 1000);
    const tap = async (name) => {
      for (let i = 0; i < 200; ++i) {
        const at = await page.evaluate((w) => {
          const x = Module.ccall('sniper_page_widget_centre', 'number', ['string', 'number'], [w, 0]);
          const y = Module.ccall('sniper_page_widget_centre', 'number', ['string', 'number'], [w, 1]);
          return x < 0 ? null : { x: x * innerWidth, y: y * innerHeight };
        }, name);
        if (at) return page.touchscreen.tap(at.x, at.y).then(() => sleep(250));
        await sleep(100);
      }
      throw new Error(`${name} never showed`);
    };
    const menu = await rate();
    for (const w of ['NoticeCanvas/Notice/Panel/Box/AcceptButton', 'MenuCanvas/MainPanel/PlayButton', 'MenuCanvas/ModePanel/Mode1Button',
      'MenuCanvas/LevelPanel/Grid/Level_01', 'MenuCanvas/LevelPanel/NextButton', 'MenuCanvas/EnvironmentPanel/SummerButton',
      'ShopCanvas/ShopPanel/PlayButton', 'Canvas/ObjectivePanel/OkButton']) await tap(w);
    await sleep(1000);
    const level = await rate();
    const canvas = await page.$eval('#canvas', (c) => `${c.width}×${c.height}`);
    console.log(`page at ${scale}× (${canvas} pixels): first frame ${((times.firstFrame) / 1000).toFixed(2)} s after the page started ` +
      `(${((times.firstFrame - times.downloaded) / 1000).toFixed(2)} s after the downloads; goal 2 s), ` +
      `menu ${menu.toFixed(1)} fps, level ${level.toFixed(1)} fps (goal at 1×: 55 fps)`);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
await measure(1);
await measure(2);
server.close();
