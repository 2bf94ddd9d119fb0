// The page in a real browser (Debian's Chromium, headless, software WebGL 2) on a phone-sized
// touch screen: held upright it asks to be turned; turned, it plays at the capped pixel density;
// a new player taps through the menu into a level, drags to look and fires with touches; the
// picture shows the level and the game's own event log shows the road; after a reload the saved
// progress is still there.
//
// SNIPER_WEB_NODE_MODULES: the folder holding puppeteer-core (scripts/setup_web.sh installs it);
// SNIPER_WEB_PAGE: the built page (default build/web/page); CHROMIUM: the browser (default: the
// chromium on PATH).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { decodePng } from './png.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.SNIPER_WEB_PAGE || path.join(root, 'build/web/page');
const modules = process.env.SNIPER_WEB_NODE_MODULES;
const chromium = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium || true']).toString().trim();

// The phone: 390 × 844 points at three pixels a point; the page caps drawing at two.
const upright = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const sideways = { ...upright, width: 844, height: 390, isLandscape: true };
const renderScaleCap = 2;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

/// Serves the page folder on 127.0.0.1 (a free port); `gzip`: compressed, as most servers send it.
function serve(folder, { gzip = false } = {}) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    if (gzip) {
      const body = gzipSync(readFileSync(file), { level: 1 });
      response.writeHead(200, { 'Content-Type': type, 'Content-Encoding': 'gzip', 'Content-Length': body.length });
      response.end(body);
      return;
    }
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': statSync(file).size });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('the page on a phone', { skip: !modules && 'SNIPER_WEB_NODE_MODULES is not set (scripts/setup_web.sh)' }, () => {
  let server, browser, page, address, profile, puppeteer, launchArgs;
  const consoleLines = [];

  async function open() {
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args: launchArgs });
    page = await browser.newPage();
    page.on('console', (m) => consoleLines.push(m.text()));
    page.on('pageerror', (e) => consoleLines.push(`page error: ${e.message}`));
    await page.emulate({ viewport: upright, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
  }

  before(async () => {
    assert.ok(existsSync(path.join(pageDir, 'index.html')), `no page in ${pageDir} (build the web preset)`);
    assert.ok(chromium, 'no chromium on PATH (set CHROMIUM)');
    puppeteer = createRequire(path.join(modules, 'x.js'))('puppeteer-core');
    server = await serve(pageDir);
    address = `http://127.0.0.1:${server.address().port}/`;
    profile = mkdtempSync(path.join(tmpdir(), 'sniper-web-profile-'));
    const args = launchArgs = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--mute-audio',
      '--autoplay-policy=user-gesture-required'];
    // Chromium will not start as root with its sandbox on.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    await open();
  });

  after(async () => {
    await browser?.close();
    server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  const lastLines = () => consoleLines.slice(-30).join('\n');

  async function waitForGame() {
    await page.waitForFunction(() => window.sniperTimes && window.sniperTimes.firstFrame, { timeout: 60000 })
      .catch((e) => assert.fail(`no first frame: ${e.message}\n${lastLines()}`));
  }

  /// The centre of an active widget in page points, or null.
  async function widget(name) {
    const at = await page.evaluate((widgetPath) => {
      const x = Module.ccall('sniper_page_widget_centre', 'number', ['string', 'number'], [widgetPath, 0]);
      const y = Module.ccall('sniper_page_widget_centre', 'number', ['string', 'number'], [widgetPath, 1]);
      const box = Module.canvas.getBoundingClientRect();
      return x < 0 ? null : { x: box.left + x * box.width, y: box.top + y * box.height };
    }, name);
    return at;
  }

  async function waitForWidget(name, seconds = 20) {
    for (let waited = 0; waited < seconds * 1000; waited += 100) {
      const at = await widget(name);
      if (at) return at;
      await sleep(100);
    }
    assert.fail(`${name} did not show within ${seconds} s\n${lastLines()}`);
  }

  /// A finger tap on a widget, as a player's.
  async function tap(name) {
    const at = await waitForWidget(name);
    await page.touchscreen.tap(at.x, at.y);
    await sleep(250);
  }

  async function field(name) {
    const text = await page.evaluate((n) => Module.ccall('sniper_page_field', 'string', ['string'], [n]), name);
    assert.ok(!text.startsWith('!'), `${name}: ${text.slice(1)}`);
    return JSON.parse(text);
  }
  const saved = (key) => page.evaluate((k) => Module.ccall('sniper_page_saved', 'number', ['string', 'number'], [k, -1]), key);
  const eventLog = () => page.evaluate(() => new TextDecoder().decode(FS.readFile('/tmp/events.jsonl')))
    .then((text) => text.split('\n').filter(Boolean).map((line) => JSON.parse(line)));

  async function picture() {
    const png = decodePng(await page.screenshot({ type: 'png' }));
    let colours = new Set();
    let lit = 0;
    for (let i = 0; i < png.pixels.length; i += 4 * 7) {
      const [r, g, b] = [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      if (r + g + b > 60) ++lit;
    }
    return { ...png, colours: colours.size, litShare: lit / (png.pixels.length / (4 * 7)) };
  }

  function difference(a, b) {
    let sum = 0;
    for (let i = 0; i < a.pixels.length; i += 4) sum += Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]);
    return sum / (a.pixels.length / 4) / 510;
  }

  test('a browser without WebGL 2 is told so, and nothing is downloaded', async () => {
    const bare = await browser.newPage();
    const requested = [];
    bare.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await bare.evaluateOnNewDocument(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    await bare.goto(address);
    const message = await bare.$eval('#message', (e) => ({ shown: getComputedStyle(e).display !== 'none', text: e.textContent }));
    assert.ok(message.shown && /needs WebGL 2/.test(message.text), JSON.stringify(message));
    assert.deepEqual(requested.filter((p) => /sniper\./.test(p)), []);
    await bare.close();
  });

  // The length a compressing server sends is the compressed one; the bar must count the files'
  // own bytes (a third of the way it would already stand full, and then wait).
  test('behind a compressing server the loading bar counts the whole download', async () => {
    const zipped = await serve(pageDir, { gzip: true });
    const tab = await browser.newPage();
    try {
      await tab.emulate({ viewport: sideways, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' });
      await tab.evaluateOnNewDocument(() => {
        window.barSeen = [];
        document.addEventListener('DOMContentLoaded', () => {
          const fill = document.getElementById('fill');
          const status = document.getElementById('status');
          new MutationObserver(() => window.barSeen.push([parseFloat(fill.style.width) || 0, status.textContent]))
            .observe(status, { childList: true, characterData: true, subtree: true });
        });
      });
      await tab.goto(`http://127.0.0.1:${zipped.address().port}/`);
      await tab.waitForFunction(() => window.sniperTimes && window.sniperTimes.firstFrame, { timeout: 60000 });
      const seen = (await tab.evaluate(() => window.barSeen)).filter(([, text]) => text.startsWith('Loading…'));
      const megabytes = ((statSync(path.join(pageDir, 'sniper.wasm')).size + statSync(path.join(pageDir, 'sniper.data')).size) /
        1048576).toFixed(1);
      assert.ok(seen.length > 2, `the bar moved ${seen.length} times`);
      for (const [width, text] of seen) {
        assert.ok(text.endsWith(` of ${megabytes} MB`), `the bar counts against another total: "${text}" (the files are ${megabytes} MB)`);
        const loaded = Number(/Loading… ([0-9.]+)/.exec(text)[1]);
        assert.ok(Math.abs(width - 100 * loaded / Number(megabytes)) < 1.5, `the bar stands at ${width}% at "${text}"`);
      }
      assert.ok(seen.at(-1)[0] > 99.5, `the bar ended at ${seen.at(-1)[0]}%`);
    } finally {
      await tab.close();
      zipped.close();
    }
  });

  test('upright it asks to be turned; sideways it fills the screen at the capped density', async () => {
    await page.goto(address);
    const turn = () => page.$eval('#turn', (e) => ({ shown: getComputedStyle(e).display !== 'none', text: e.textContent.trim() }));
    assert.deepEqual(await turn(), { shown: true, text: 'turn your phone' });
    await page.setViewport(sideways);
    await waitForGame();
    assert.equal((await turn()).shown, false);
    const canvas = await page.$eval('#canvas', (c) => ({ width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight] }));
    assert.deepEqual(canvas, { width: sideways.width * renderScaleCap, height: sideways.height * renderScaleCap,
      css: [sideways.width, sideways.height] });
    assert.equal(await page.$eval('#loading', (e) => getComputedStyle(e).display), 'none');
  });

  test('a new player taps into a level, looks around and fires', async () => {
    await tap('NoticeCanvas/Notice/Panel/Box/AcceptButton');
    await tap('MenuCanvas/MainPanel/PlayButton');
    await tap('MenuCanvas/ModePanel/Mode1Button');
    await tap('MenuCanvas/LevelPanel/Grid/Level_01');
    await tap('MenuCanvas/LevelPanel/NextButton');
    await tap('MenuCanvas/EnvironmentPanel/SummerButton');
    await tap('ShopCanvas/ShopPanel/PlayButton');
    await tap('Canvas/ObjectivePanel/OkButton');
    await sleep(1500);

    const yaw = await field('FPSController.rotationXtemp');
    const rounds = async () => (await field('Gun.Clip')) + (await field('Gun.AmmoIn'));
    const loaded = await rounds();
    const before = await picture();
    assert.ok(before.colours > 60 && before.litShare > 0.5, `the level looks empty: ${before.colours} colours, ${before.litShare} lit`);
    // Drag to look: a finger across a third of the screen, in small steps as a real one moves.
    const [fromX, y] = [sideways.width * 0.6, sideways.height * 0.45];
    await page.touchscreen.touchStart(fromX, y);
    for (let i = 1; i <= 12; ++i) {
      await page.touchscreen.touchMove(fromX - (sideways.width / 3) * (i / 12), y);
      await sleep(30);
    }
    await page.touchscreen.touchEnd();
    await sleep(500);
    const turned = await picture();
    if (process.env.SNIPER_WEB_SHOTS) {
      writeFileSync(path.join(process.env.SNIPER_WEB_SHOTS, 'level.png'), await page.screenshot({ type: 'png' }));
    }
    assert.ok(difference(before, turned) > 0.02, 'the drag did not turn the view');
    assert.ok(await field('FPSController.rotationXtemp') < yaw - 5, 'a drag to the left did not turn the aim left');

    const fire = await waitForWidget('ShootingControls/FireButton');
    await page.touchscreen.touchStart(fire.x, fire.y);
    await sleep(300);
    await page.touchscreen.touchEnd();
    await sleep(1500);

    const log = await eventLog();
    const seen = (kind, test) => log.some((e) => e.kind === kind && test(e));
    assert.ok(seen('store', (e) => e.key === 'PrivacyPolicy' && e.value === 1), 'no accepted notice in the event log');
    assert.ok(seen('store', (e) => e.key === 'Mode' && e.value === 1), 'no mode choice in the event log');
    assert.ok(seen('scene', (e) => e.scene === 'Game_Play'), 'the level never opened');
    assert.ok(seen('analytics', (e) => e.event === 'level_started_Level_Started_0'), 'the level never started');
    assert.equal(await rounds(), loaded - 1, 'a tap of the fire button did not fire one round');
  });

  test('a reload keeps the saved progress', async () => {
    assert.equal(await saved('PrivacyPolicy'), 1);
    // Give the last copy to the browser's storage a moment, as a player's page would have.
    await page.waitForFunction(() => !Module.persistentFolder.syncing, { timeout: 10000 });
    await page.reload();
    await waitForGame();
    assert.equal(await saved('PrivacyPolicy'), 1, 'the accepted notice was forgotten');
    assert.equal(await saved('Mode'), 1, 'the chosen mode was forgotten');
    await sleep(500);
    assert.equal(await widget('NoticeCanvas/Notice/Panel'), null, 'the first-run notice came back');
    assert.ok(await widget('MenuCanvas/MainPanel/PlayButton'), 'the menu is not up after the reload');
  });

  // A phone may end a page in the background without a word: each save has already been copied
  // to the browser's storage when the browser is killed.
  test('saved progress outlives a killed browser', async () => {
    assert.equal(await saved('Environment'), 0);
    await tap('MenuCanvas/MainPanel/PlayButton');
    await tap('MenuCanvas/ModePanel/Mode1Button');
    await tap('MenuCanvas/LevelPanel/Grid/Level_01');
    await tap('MenuCanvas/LevelPanel/NextButton');
    await tap('MenuCanvas/EnvironmentPanel/WinterButton');
    assert.equal(await saved('Environment'), 1, 'the winter choice was not saved');
    await page.waitForFunction(() => !Module.persistentFolder.syncing && Module.persistentFolder.syncs > 0, { timeout: 10000 });
    browser.process().kill('SIGKILL');
    await new Promise((resolve) => browser.process().once('exit', resolve));
    await open();
    await page.setViewport(sideways);
    await page.goto(address);
    await waitForGame();
    assert.equal(await saved('Environment'), 1, 'the winter choice was lost');
    assert.equal(await saved('PrivacyPolicy'), 1, 'the accepted notice was lost');
  });
});
