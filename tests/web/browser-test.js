// Plays the web build in headless Chromium: a touch starts a self-played run, the driver plays it
// to the result screen and back to the menu (the payout taken), the page is reloaded and the
// coins must still be there. Any page error, failed request or driver error fails the test.
//
// Usage: node browser-test.js SITE-DIR [SCREENSHOT.png] [--desktop ZORVANE-BINARY]
// With --desktop, the same flight is flown by the desktop build (SDL's offscreen driver) for the
// frame-time figure beside the browser's.
// Chromium is found as $CHROMIUM, else `chromium` or `chromium-browser` on PATH.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { execFileSync, spawn } = require('child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('../../scripts/web/serve.js');

const argv = process.argv.slice(2);
const desktopAt = argv.indexOf('--desktop');
const desktopBinary = desktopAt >= 0 ? path.resolve(argv.splice(desktopAt, 2)[1]) : '';
const site = path.resolve(argv[0] || 'build/web');
const screenshotPath = argv[1] || '';
const kViewport = { width: 405, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: false };
const kTimeoutMs = 10 * 60 * 1000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor(sorted.length / 2)] : NaN;
}
function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : NaN;
}

function downloadSizes() {
  const sizes = {};
  for (const name of ['zorvane.wasm', 'zorvane.data', 'zorvane.js']) {
    const bytes = fs.readFileSync(path.join(site, name));
    sizes[name] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return sizes;
}

// The desktop build flies the same start of a run; the wall time between the two `state` lines
// over the frames between them is its frame time in flight.
function desktopFlight(binary) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-desktop-'));
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['--autoplay', '--consent', 'accept', '--seed', '7', '--size',
                                 `${kViewport.width}x${kViewport.height}`, '--data-dir', data, '--script', '-'],
                        { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
                          stdio: ['pipe', 'pipe', 'ignore'] });
    const marks = [];
    let buffered = '';
    child.stdout.on('data', (chunk) => {
      buffered += chunk;
      let nl;
      while ((nl = buffered.indexOf('\n')) >= 0) {
        marks.push({ at: performance.now(), state: JSON.parse(buffered.slice(0, nl)) });
        buffered = buffered.slice(nl + 1);
      }
    });
    child.on('error', reject);
    child.on('close', (code) => {
      fs.rmSync(data, { recursive: true, force: true });
      if (code !== 0 || marks.length !== 2) { reject(new Error(`the desktop flight ended with ${code}`)); return; }
      resolve((marks[1].at - marks[0].at) / (marks[1].state.frame - marks[0].state.frame));
    });
    child.stdin.end('wait 1\ntap\nstate\nwait 4\nstate\nquit\n');
  });
}

async function main() {
  for (const name of ['index.html', 'zorvane.js', 'zorvane.wasm', 'zorvane.data']) {
    if (!fs.existsSync(path.join(site, name))) throw new Error(`${site}/${name} is missing: build the web target`);
  }
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run', '--no-default-browser-check', '--mute-audio',
  ];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir: profile, args,
    protocolTimeout: kTimeoutMs,
  });
  const problems = [];
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(kTimeoutMs);
    await page.setViewport(kViewport);
    page.on('console', (m) => {
      const text = m.text();
      if (m.type() === 'error') problems.push('console error: ' + text);
      if (m.type() === 'error' || m.type() === 'warn' || /^\[/.test(text)) console.error('  page: ' + text);
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()} for ${r.url()}`); });
    const check = () => { if (problems.length) throw new Error(problems.join('\n')); };

    // First visit: the loading bar, the first frame, then the menu.
    await page.goto(base + '?autoplay&consent=accept&seed=7', { waitUntil: 'load' });
    await page.evaluate(() => window.zorvane.started);
    const firstFrame = await page.evaluate(() => ({ sincePageStart: window.zorvane.firstFrameMs }));
    const menu = await page.evaluate(() => window.zorvane.run('frames 30\nstate'));
    check();
    const before = menu[menu.length - 1];
    if (!before.windows.WndMainMenu.visible) throw new Error('the menu is not on screen after start-up');

    // A finger on the play area starts the run; self-play flies it.
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
    await page.touchscreen.tap(box.x + box.w / 2, box.y + box.h * 0.6);
    const flightStart = await page.evaluate(() => window.zorvane.frameMs.length);
    const flightClock = performance.now();
    const inFlight = await page.evaluate(() => window.zorvane.run('wait 4\nstate'));
    const flightWallMs = performance.now() - flightClock;
    check();
    // The touch also let the sound start, as browsers allow only after one.
    const audio = await page.evaluate(() => {
      const context = window.Module.SDL2 && window.Module.SDL2.audioContext;
      return context ? context.state : 'no audio context';
    });
    if (audio !== 'running') throw new Error(`the sound did not start with the touch (${audio})`);
    const flying = inFlight[inFlight.length - 1];
    if (flying.windows.WndMainMenu.visible || flying.rider.m_isWaiting) {
      throw new Error('the touch did not start a run: ' + JSON.stringify(flying.rider));
    }
    const flightFrames = await page.evaluate((from) => window.zorvane.frameMs.slice(from), flightStart);
    let shot = null;
    if (screenshotPath) {
      fs.mkdirSync(path.dirname(path.resolve(screenshotPath)), { recursive: true });
      shot = await page.screenshot({ path: screenshotPath, type: 'png' });
    } else {
      shot = await page.screenshot({ type: 'png' });
    }
    // The picture must show a scene, not one flat colour: counted in the page's own decoder.
    const colours = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
      return seen.size;
    }, Buffer.from(shot).toString('base64'));
    if (colours < 64) throw new Error(`the screenshot looks blank (${colours} colours)`);

    const result = await page.evaluate(() => window.zorvane.run(
      'until data.s_isGameOver true 120\nuntil windows.WndGameOver.visible true 30\nstate\n' +
      'click UIProc/WndGameOver/BtnShare\nframes 2\n' +
      'until windows.WndMainMenu.visible true 30\nstate'));
    check();
    const over = result[result.length - 2];
    const after = result[result.length - 1];
    if (!over.windows.WndGameOver.visible) throw new Error('the result screen did not open');
    // SHARE handed the run's photo to the page: the share sheet, or a download without one.
    const shared = await page.evaluate(() => window.zorvane.lastShare || null);
    if (!shared || !/^zorvane-\d+m-[\d-]+\.png$/.test(shared.name) || shared.bytes < 1000 ||
        !['share', 'download', 'cancelled'].includes(shared.how)) {
      throw new Error('SHARE gave the page no photo: ' + JSON.stringify(shared));
    }
    console.log(`  SHARE: ${shared.how} of ${shared.name} (${shared.bytes} bytes)`);
    const coins = after.stats.coins;
    if (!(coins > before.stats.coins)) throw new Error(`no payout: coins ${before.stats.coins} -> ${coins}`);
    await page.evaluate(() => window.zorvane.saveWritten());

    // Second visit: the save comes back from the browser's storage; commands from the address.
    const reloaded = new Promise((resolve) => {
      const onConsole = (m) => {
        if (m.text().startsWith('{')) { page.off('console', onConsole); resolve(JSON.parse(m.text())); }
      };
      page.on('console', onConsole);
    });
    await page.goto(base + '?consent=accept&script=' + encodeURIComponent('frames 2\nstate'), { waitUntil: 'load' });
    const again = await reloaded;
    check();
    if (again.stats.coins !== coins) throw new Error(`the save did not survive the reload: ${coins} coins before, ${again.stats.coins} after`);
    // Commands that take no time answer too.
    const asked = await page.evaluate(() => window.zorvane.run('state'));
    check();
    if (asked.length !== 1 || asked[0].stats.coins !== coins) throw new Error('zorvane.run(\'state\') answered ' + JSON.stringify(asked).slice(0, 200));

    const sizes = downloadSizes();
    const total = sizes['zorvane.wasm'].gzip + sizes['zorvane.data'].gzip + sizes['zorvane.js'].gzip;
    const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
    console.log('web figures:');
    console.log(`  download (gzip): wasm ${mb(sizes['zorvane.wasm'].gzip)}, data ${mb(sizes['zorvane.data'].gzip)}, ` +
                `js ${mb(sizes['zorvane.js'].gzip)}, total ${mb(total)} ` +
                `(raw ${mb(sizes['zorvane.wasm'].raw + sizes['zorvane.data'].raw + sizes['zorvane.js'].raw)})`);
    console.log(`  first frame: ${Math.round(firstFrame.sincePageStart)} ms after the page started loading`);
    console.log(`  flight in headless Chromium (SwiftShader): ${(flightWallMs / flightFrames.length).toFixed(1)} ms a frame ` +
                `(wall clock), of which the game's own work: median ${median(flightFrames).toFixed(1)} ms, ` +
                `95th percentile ${percentile(flightFrames, 0.95).toFixed(1)} ms over ${flightFrames.length} frames`);
    if (desktopBinary) {
      const desktopMs = await desktopFlight(desktopBinary);
      console.log(`  the same flight on the desktop build (offscreen, llvmpipe): ${desktopMs.toFixed(1)} ms a frame`);
    }
    console.log(`  run: ${after.stats.coins - before.stats.coins} coins paid, ${coins} after the reload`);
    console.log('1 passed, 0 failed');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('web test failed: ' + (e && e.stack ? e.stack : e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
