// Plays the web build in headless Chromium as a phone, 390x844 at 3x with touch: the first load
// (its files and their gzipped bytes, ≤ 2.5 MB for English), a touch that starts a self-played
// run, the drawing buffer's size in flight, the result screen and the payout, a reload that keeps
// the coins, a reload 25 s of play later that offers no offline coins for the time played, an
// offline reload that starts the game from the service worker's cache, and the phone held
// sideways (the hint to turn it must show). The remote settings served beside the page (one price
// changed) must show on the menu, be confirmed by a conditional request at the next visit and be
// used from the cache offline. The same flight is flown on a 1x phone in its own
// browser context; the 3x flight may cost at most 1.5 times as much a frame. Any page error,
// failed request or driver error fails the test.
//
// Usage: node browser-test.js SITE-DIR [SCREENSHOT-DIR] [--desktop ZORVANE-BINARY]
// SCREENSHOT-DIR receives flight.png and landscape.png. With --desktop, the same flight is flown
// by the desktop build (SDL's offscreen driver) for the frame-time figure beside the browser's.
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
const shotDir = argv[1] || '';
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const kPhone1x = { ...kPhone, deviceScaleFactor: 1 };
const kSideways = { ...kPhone, width: 844, height: 390, isLandscape: true };
const kDesktop = { width: 1280, height: 800, deviceScaleFactor: 1, hasTouch: false, isMobile: false };
const kFirstLoadLimit = 2.5 * 1048576;
const kFlightRatioLimit = 1.5;
const kTimeoutMs = 10 * 60 * 1000;
// The remote settings beside the page, served with the springboard's first price changed.
const kRemoteConfig = /\/remote-config\.json$/;
const kServedPrice = 777;
const kJumpPrice = 'UIProc/WndMainMenu/BottomMenu/BtnUpgradeJump/PriceBar/TxtPrice';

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

// A site file's size, raw and gzipped.
function fileSize(name) {
  const bytes = fs.readFileSync(path.join(site, name));
  return { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
}

// The desktop build flies the same start of a run; the wall time between the two `state` lines
// over the frames between them is its frame time in flight.
function desktopFlight(binary) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-desktop-'));
  return new Promise((resolve, reject) => {
    const child = spawn(binary, ['--autoplay', '--consent', 'accept', '--seed', '7', '--size',
                                 `${kPhone.width}x${kPhone.height}`, '--data-dir', data, '--script', '-'],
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

// A page with its problems collected: errors, failed requests, HTTP errors; and the console's
// lines counted by kind, and the site's files it fetched.
async function openPage(context, viewport) {
  const page = await context.newPage();
  page.setDefaultTimeout(kTimeoutMs);
  await page.setViewport(viewport);
  const watch = { page, problems: [], console: {}, fetched: [], offline: false, scales: [], fonts: [], remote: [] };
  page.on('console', (m) => {
    const text = m.text();
    // Offline, the ask for the remote settings fails: the game uses the cached ones.
    if (watch.offline && m.type() === 'error' && kRemoteConfig.test(m.location()?.url || '')) return;
    if (/Remote settings: /.test(text)) watch.remote.push(text.replace(/^.*?Remote settings: /, ''));
    if (/drawing at /.test(text)) watch.scales.push(text.replace(/^\[[^\]]*\] \[[a-z]+\] /, ''));
    if (/texts are drawn with /.test(text)) watch.fonts.push(text);
    watch.console[m.type()] = (watch.console[m.type()] || 0) + 1;
    if (m.type() === 'error') watch.problems.push('console error: ' + text);
    if (m.type() === 'error' || m.type() === 'warn') console.error('  page: ' + text);
  });
  page.on('pageerror', (e) => watch.problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => {
    // Offline, the browser's own check for a new service worker fails: that is expected.
    if (watch.offline && (/zorvane-sw\.js$/.test(r.url()) || kRemoteConfig.test(r.url()))) return;
    watch.problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`);
  });
  page.on('response', (r) => {
    if (/zorvane-cjk\.ttc$/.test(r.url()) && r.ok()) watch.fullFont = true;
    if (r.status() >= 400) watch.problems.push(`HTTP ${r.status()} for ${r.url()}`);
    else if (r.status() === 200 && !r.fromServiceWorker()) watch.fetched.push(new URL(r.url()).pathname.slice(1) || 'index.html');
  });
  watch.check = () => { if (watch.problems.length) throw new Error(watch.problems.join('\n')); };
  return watch;
}

async function canvasSize(page) {
  return page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, x: r.x, y: r.y };
  });
}

// A first visit: the page starts loading, the game draws its first frame.
async function firstVisit(watch, query) {
  watch.fetched.length = 0;
  await watch.page.goto(base + query, { waitUntil: 'load' });
  await watch.page.evaluate(() => window.zorvane.started);
  const firstFrameMs = await watch.page.evaluate(() => window.zorvane.firstFrameMs);
  const startCanvas = await canvasSize(watch.page);
  const files = [...new Set(watch.fetched)];
  const gzip = files.reduce((sum, name) => sum + fileSize(name).gzip, 0);
  const raw = files.reduce((sum, name) => sum + fileSize(name).raw, 0);
  watch.check();
  return { firstFrameMs, files, gzip, raw, startCanvas };
}

// The menu for a while (the drawing scale settles), then a touch starts the run and the driver
// flies 4 s of it: the wall clock a frame, the game's own work and the canvas in flight.
async function flight(watch) {
  const { page } = watch;
  const menu = await page.evaluate(() => window.zorvane.run('wait 3\nstate'));
  watch.check();
  const before = menu[menu.length - 1];
  if (!before.windows.WndMainMenu.visible) throw new Error('the menu is not on screen after start-up');
  const box = await canvasSize(page);
  await page.touchscreen.tap(box.x + box.cssWidth / 2, box.y + box.cssHeight * 0.6);
  const from = await page.evaluate(() => window.zorvane.frameMs.length);
  const clock = performance.now();
  const inFlight = await page.evaluate(() => window.zorvane.run('wait 4\nstate'));
  const wallMs = performance.now() - clock;
  watch.check();
  const flying = inFlight[inFlight.length - 1];
  if (flying.windows.WndMainMenu.visible || flying.rider.m_isWaiting) {
    throw new Error('the touch did not start a run: ' + JSON.stringify(flying.rider));
  }
  const frames = await page.evaluate((start) => window.zorvane.frameMs.slice(start), from);
  return { before, frameMs: wallMs / frames.length, work: frames, canvas: await canvasSize(page) };
}

// A screenshot must show a scene, not one flat colour: counted in the page's own decoder.
async function colours(page, shot) {
  return page.evaluate(async (b64) => {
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
}

async function screenshot(page, name) {
  const options = { type: 'png' };
  if (shotDir) {
    fs.mkdirSync(shotDir, { recursive: true });
    options.path = path.join(shotDir, name);
  }
  return page.screenshot(options);
}

// A visit whose address plays `commands`: resolves with the first `state` the page prints.
async function visitWithState(watch, query, commands) {
  const { page } = watch;
  const printed = new Promise((resolve) => {
    const onConsole = (m) => {
      if (m.text().startsWith('{')) { page.off('console', onConsole); resolve(JSON.parse(m.text())); }
    };
    page.on('console', onConsole);
  });
  await page.goto(base + query + '&script=' + encodeURIComponent(commands), { waitUntil: 'load' });
  const state = await printed;
  watch.check();
  return state;
}

let base = '';

async function main() {
  for (const name of ['index.html', 'zorvane.js', 'zorvane.wasm', 'zorvane.data', 'zorvane-sw.js', 'zorvane-files.js']) {
    if (!fs.existsSync(path.join(site, name))) throw new Error(`${site}/${name} is missing: build the web target`);
  }
  // Served from a copy, which the test turns into the next build later on.
  const served = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-site-'));
  fs.cpSync(site, served, { recursive: true });
  const settings = JSON.parse(fs.readFileSync(path.join(site, 'remote-config.json'), 'utf8'));
  settings.upgrade_start_price_jump = kServedPrice;
  fs.writeFileSync(path.join(served, 'remote-config.json'), JSON.stringify(settings));
  const server = await serve(served);
  base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zorvane-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--no-first-run', '--no-default-browser-check', '--mute-audio', '--lang=en-US',
  ];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, userDataDir: profile, args,
    protocolTimeout: kTimeoutMs,
  });
  const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
  try {
    // A 1x phone beside the 3x one, in a context of its own (its own save and worker).
    const plain = await browser.createBrowserContext();
    const one = await openPage(plain, kPhone1x);
    await firstVisit(one, '?autoplay&consent=accept&seed=7');
    const phone = await openPage(browser.defaultBrowserContext(), kPhone);
    const { page } = phone;
    const load = await firstVisit(phone, '?autoplay&consent=accept&seed=7');
    if (load.gzip > kFirstLoadLimit) {
      throw new Error(`the first load is ${mb(load.gzip)} gzipped (${load.files.join(', ')}), over ${mb(kFirstLoadLimit)}`);
    }
    if (load.files.includes('zorvane-cjk.ttc')) throw new Error('an English first load fetched the CJK font');
    // The same flight on both at once, so that both meet the same load of the machine.
    const [flight1x, flight3x] = await Promise.all([flight(one), flight(phone)]);
    // The settings served beside the page are the game's: the springboard's price shows them.
    for (const [name, f, w] of [['1x', flight1x, one], ['3x', flight3x, phone]]) {
      const shown = f.before.windows.WndMainMenu.texts[kJumpPrice];
      if (shown !== String(kServedPrice) || !w.remote.some((l) => l.startsWith('fetched from '))) {
        throw new Error(`the ${name} phone did not use the served remote settings: the springboard costs ${shown}; ${w.remote.join('; ')}`);
      }
    }
    const remoteFetched = phone.remote.length;

    const audio = await page.evaluate(() => {
      const context = window.Module.SDL2 && window.Module.SDL2.audioContext;
      return context ? context.state : 'no audio context';
    });
    if (audio !== 'running') throw new Error(`the sound did not start with the touch (${audio})`);
    const shot = await screenshot(page, 'flight.png');
    const seen = await colours(page, shot);
    if (seen < 64) throw new Error(`the screenshot looks blank (${seen} colours)`);
    const { canvas } = flight3x;
    for (const c of [load.startCanvas, canvas]) {
      if (c.width > Math.round(c.cssWidth * 2) || c.height > Math.round(c.cssHeight * 2)) {
        throw new Error(`the drawing buffer is ${c.width}x${c.height} for a ${c.cssWidth}x${c.cssHeight} canvas: over 2x`);
      }
    }
    const ratio = flight3x.frameMs / flight1x.frameMs;
    if (ratio > kFlightRatioLimit) {
      throw new Error(`a 3x phone's flight costs ${ratio.toFixed(2)}x the 1x phone's (${flight3x.frameMs.toFixed(1)} against ${flight1x.frameMs.toFixed(1)} ms a frame)`);
    }

    const result = await page.evaluate(() => window.zorvane.run(
      'until data.s_isGameOver true 120\nuntil windows.WndGameOver.visible true 30\nstate\n' +
      'click UIProc/WndGameOver/BtnShare\nframes 2\n' +
      'until windows.WndMainMenu.visible true 30\nstate'));
    phone.check();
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
    if (!(coins > flight3x.before.stats.coins)) throw new Error(`no payout: coins ${flight3x.before.stats.coins} -> ${coins}`);
    await page.evaluate(() => window.zorvane.saveWritten());

    // Chinese chosen in the settings: the whole font is fetched then, and texts switch to it.
    await one.page.evaluate(() => window.zorvane.run('restart\nuntil windows.WndMainMenu.visible true 10\nshow WndSettings\nframes 2\n' +
      'click UIProc/WndSettings/RowLanguage/BtnLanguage\n'.repeat(6) + 'frames 2'));
    const chosen = await one.page.evaluate(() => window.zorvane.run('state'));
    const language = chosen[0].windows.WndSettings.texts;
    for (let waited = 0; !one.fonts.length && waited < 60000; waited += 200) await new Promise((r) => setTimeout(r, 200));
    one.check();
    if (!one.fullFont || !one.fonts.length) {
      throw new Error('Chinese chosen in the settings did not bring the whole font: ' + JSON.stringify(language).slice(0, 300));
    }
    await plain.close();

    // Second visit: the save comes back from the browser's storage; commands from the address.
    const again = await visitWithState(phone, '?consent=accept', 'frames 2\nstate');
    const remoteAgain = phone.remote.slice(remoteFetched);
    if (!remoteAgain.some((l) => / confirmed the cached settings$/.test(l))) {
      throw new Error('the second visit did not ask for the remote settings conditionally: ' + remoteAgain.join('; '));
    }
    if (again.stats.coins !== coins) throw new Error(`the save did not survive the reload: ${coins} coins before, ${again.stats.coins} after`);
    // Commands that take no time answer too.
    const asked = await page.evaluate(() => window.zorvane.run('state'));
    phone.check();
    if (asked.length !== 1 || asked[0].stats.coins !== coins) throw new Error('zorvane.run(\'state\') answered ' + JSON.stringify(asked).slice(0, 200));

    // The scripted flight above ran on frames of 1/60 s of game time, slower than the wall clock
    // in SwiftShader, so this visit may rightly find the player away for the difference: its
    // offer is taken, a payout like the run's.
    const opened = await page.evaluate(() => window.zorvane.run('wait 1\nstate'));
    phone.check();
    let keptCoins = coins;
    if (opened[0].windows.WndOfflineMoney.visible) {
      const taken = await page.evaluate(() => window.zorvane.run('click UIProc/WndOfflineMoney/BtnGet\nstate'));
      phone.check();
      keptCoins = taken[0].stats.coins;
      if (!(keptCoins > coins)) throw new Error(`the offline offer paid nothing: ${coins} -> ${keptCoins}`);
    }
    // Played on for 25 s in real time, then reloaded at once: whatever the page's last write of
    // the save, the time played is no absence, so nothing is offered for it, and the coins are
    // all there.
    await new Promise((resolve) => setTimeout(resolve, 25000));
    const back = await visitWithState(phone, '?consent=accept', 'wait 3\nstate');
    if (back.stats.coins !== keptCoins) throw new Error(`the coins did not survive a reload 25 s after the payout: ${keptCoins} before, ${back.stats.coins} after`);
    if (back.windows.WndOfflineMoney.visible) {
      throw new Error('a reload 25 s after the payout offers offline coins for the time played: ' +
                      JSON.stringify(back.windows.WndOfflineMoney.texts));
    }

    // Offline: the service worker, which took over after the first start, has the whole game.
    const kept = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = names.length ? await caches.open(names[0]) : null;
      return { active: !!registration.active, caches: names, files: cache ? (await cache.keys()).length : 0 };
    });
    phone.offline = true;
    await page.setOfflineMode(true);
    const offlineClock = performance.now();
    const remoteOnline = phone.remote.length;
    const offline = await visitWithState(phone, '?consent=accept', 'frames 2\nstate');
    const offlineMs = performance.now() - offlineClock;
    const remoteOffline = phone.remote.slice(remoteOnline);
    await page.setOfflineMode(false);
    phone.offline = false;
    if (offline.stats.coins !== keptCoins) throw new Error(`offline, the game started with ${offline.stats.coins} coins, not ${keptCoins}`);
    // Without the server, the settings it gave before hold, said as cached.
    if (offline.windows.WndMainMenu.texts[kJumpPrice] !== String(kServedPrice) ||
        !remoteOffline.some((l) => /^using the settings cached from /.test(l)) || remoteOffline.some((l) => /fetched/.test(l))) {
      throw new Error(`offline, the cached remote settings were not used: the springboard costs ${offline.windows.WndMainMenu.texts[kJumpPrice]}; ${remoteOffline.join('; ')}`);
    }

    // Sideways: the game keeps its portrait column under the hint to turn the phone.
    await page.setViewport(kSideways);
    // The picture's phone turns upright, then stays so: the screenshot shows it at rest.
    await page.evaluate(() => Promise.all(document.getAnimations().map((a) => a.finished)));
    const turn = await page.$eval('#turn', (e) => getComputedStyle(e).display);
    const sideways = await canvasSize(page);
    await screenshot(page, 'landscape.png');
    if (turn === 'none') throw new Error('a phone held sideways shows no hint to turn it');
    if (!(sideways.cssHeight > sideways.cssWidth)) throw new Error(`sideways, the game is not portrait: ${sideways.cssWidth}x${sideways.cssHeight}`);
    const pausedSideways = (await page.evaluate(() => window.zorvane.run('state')))[0].paused;
    await page.setViewport(kPhone);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const pausedUpright = (await page.evaluate(() => window.zorvane.run('state')))[0].paused;
    if (!pausedSideways || pausedUpright) {
      throw new Error(`the game should pause sideways and go on upright (paused: ${pausedSideways}, then ${pausedUpright})`);
    }
    const upright = await page.$eval('#turn', (e) => getComputedStyle(e).display);
    if (upright !== 'none') throw new Error('the hint to turn the phone stays upright');
    // A desktop's wide window is no phone on its side: the column, without the hint.
    await page.setViewport(kDesktop);
    const desk = await canvasSize(page);
    if ((await page.$eval('#turn', (e) => getComputedStyle(e).display)) !== 'none' || !(desk.cssHeight > desk.cssWidth)) {
      throw new Error(`a desktop window shows the hint or no portrait column (${desk.cssWidth}x${desk.cssHeight})`);
    }
    await page.setViewport(kPhone);
    const replaced = await nextBuild(phone, served);
    phone.check();

    console.log('web figures (390x844 phone, touch, headless Chromium with SwiftShader):');
    console.log(`  first load: ${mb(load.gzip)} gzipped (raw ${mb(load.raw)}) in ${load.files.length} files: ` +
                load.files.map((n) => `${n} ${(fileSize(n).gzip / 1024).toFixed(0)} KB`).join(', '));
    console.log(`  whole font for zh/ja/ko, fetched only for them: ${mb(fileSize('zorvane-cjk.ttc').gzip)} gzipped`);
    console.log(`  first frame: ${Math.round(load.firstFrameMs)} ms after the page started loading`);
    console.log(`  drawing buffer at 3x: ${load.startCanvas.width}x${load.startCanvas.height} at the first frame, ` +
                `${canvas.width}x${canvas.height} in flight, for a ${canvas.cssWidth}x${canvas.cssHeight} canvas ` +
                `(${(canvas.width / canvas.cssWidth).toFixed(2)}x; the device's pixels would be ${canvas.cssWidth * 3}x${canvas.cssHeight * 3})`);
    console.log(`  flight at 3x: ${flight3x.frameMs.toFixed(1)} ms a frame (wall clock; the game's own work median ` +
                `${median(flight3x.work).toFixed(1)} ms, 95th percentile ${percentile(flight3x.work, 0.95).toFixed(1)} ms over ${flight3x.work.length} frames)`);
    console.log(`  flight at 1x: ${flight1x.frameMs.toFixed(1)} ms a frame (${flight1x.canvas.width}x${flight1x.canvas.height}; ` +
                `work median ${median(flight1x.work).toFixed(1)} ms); 3x/1x = ${ratio.toFixed(2)}`);
    console.log(`  drawing scale on the 3x phone: starts at ${kPhone.deviceScaleFactor > 2 ? 2 : kPhone.deviceScaleFactor}x; ` +
                (phone.scales.length ? phone.scales.join('; ') : 'never changed'));
    console.log(`  Chinese chosen in the settings: the whole font fetched and in use (${one.fonts[0].replace(/^\[[^\]]*\] \[[a-z]+\] /, '')})`);
    console.log(`  reload 25 s after the payout: ${back.stats.coins} coins kept, no offline offer`);
    console.log(`  offline reload: the game started from the service worker's cache (${kept.files} files in ${kept.caches.join(', ')}) ` +
                `in ${Math.round(offlineMs)} ms, ${offline.stats.coins} coins`);
    console.log(`  remote settings beside the page: the springboard at ${kServedPrice} coins on the first visit (fetched), ` +
                `the next (${remoteAgain.find((l) => /confirmed/.test(l)) ? '304, confirmed' : '?'}) and offline (${remoteOffline.find((l) => /cached/.test(l)) ? 'cached' : '?'})`);
    console.log(`  the next build: its worker replaced ${replaced.from} by ${replaced.to} (${replaced.files} files), no other cache left`);
    console.log(`  desktop 1280x800: a ${desk.cssWidth}x${desk.cssHeight} column, no hint`);
    console.log(`  sideways: the hint over a ${sideways.cssWidth}x${sideways.cssHeight} portrait column, the game paused until upright`);
    console.log(`  console on the phone: ${Object.entries(phone.console).map(([k, v]) => `${v} ${k}`).join(', ')}`);
    if (desktopBinary) {
      const desktopMs = await desktopFlight(desktopBinary);
      console.log(`  the same flight on the desktop build (offscreen, llvmpipe, ${kPhone.width}x${kPhone.height}): ${desktopMs.toFixed(1)} ms a frame`);
    }
    console.log(`  run: ${coins - flight3x.before.stats.coins} coins paid, ${coins} after the reload`);
    console.log('1 passed, 0 failed');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(served, { recursive: true, force: true });
  }
}

// The next build on the server (its worker names another version): the page's worker updates,
// and only the new build's cache is left, holding every file of the build.
async function nextBuild(watch, servedDir) {
  const worker = path.join(servedDir, 'zorvane-sw.js');
  const text = fs.readFileSync(worker, 'utf8');
  const version = text.match(/"version": "([0-9a-f]+)"/)[1];
  fs.writeFileSync(worker, text.replace(`"version": "${version}"`, `"version": "${version}0"`));
  const wanted = 'zorvane-' + version + '0';
  const caches = await watch.page.evaluate(async (name) => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    for (let waited = 0; waited < 60000; waited += 100) {
      const names = await caches.keys();
      if (names.length === 1 && names[0] === name) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    const names = await caches.keys();
    const files = names.includes(name) ? (await (await caches.open(name)).keys()).length : 0;
    return { names, files };
  }, wanted);
  watch.check();
  if (caches.names.length !== 1 || caches.names[0] !== wanted) {
    throw new Error(`after the next build the caches are ${caches.names.join(', ')}, not ${wanted} alone`);
  }
  return { from: 'zorvane-' + version, to: wanted, files: caches.files };
}

main().catch((e) => {
  console.error('web test failed: ' + (e && e.stack ? e.stack : e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
