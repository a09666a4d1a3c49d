// The page around the game: start-up options from the address, the download of the game's files
// with one loading bar for all of them, the whole font for the languages that need it, sound
// unlocked by the first touch, the page's life (hidden, shown), the service worker that keeps the
// game for offline play, and the automation driver's JavaScript side.
//
// Address parameters: ?script=COMMANDS (driver commands, one a line: %0A between them), and the
// game's options by name: seed, consent, ads, locale, clock-offset, remote-config (an address of
// this site or an https one), and the flags autoplay, dev, verbose (e.g. ?autoplay&seed=7).
//
// window.zorvane.run(COMMANDS) queues driver commands and resolves, once everything queued has
// played, with the lines they printed (`state` lines parsed as JSON); it rejects on a driver error.
// window.zorvane.onOutput(line), when set, hears every printed line (the console does otherwise).
'use strict';

(function () {
  const params = new URLSearchParams(window.location.search);
  const flags = new Set(['autoplay', 'dev', 'verbose']);
  const valued = new Set(['seed', 'consent', 'ads', 'locale', 'clock-offset', 'remote-config']);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  // The build's files and their sizes (zorvane-files.js, written by the build).
  const build = self.zorvaneBuild || { version: '', core: [], optional: [], sizes: {} };
  const kFullFont = 'zorvane-cjk.ttc';
  const kFullFontPath = '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc';
  const kLanguageKey = 'zorvane-language';

  // The remote settings of ?remote-config=URL: an address of this site, or any https address
  // (which must allow this site to read it). Without it the game asks for remote-config.json
  // beside the page.
  function remoteConfigAddress(value) {
    let url = null;
    try { url = new URL(value, window.location.href); } catch (e) { /* not an address */ }
    if (url && (url.origin === window.location.origin || url.protocol === 'https:')) return url.href;
    console.warn('zorvane: remote-config "' + value + '" ignored: only this site or https addresses');
    return null;
  }

  const args = [];
  for (const [name, value] of params) {
    if (flags.has(name)) {
      if (value !== '0' && value !== 'false') args.push('--' + name);
    } else if (name === 'remote-config') {
      const address = remoteConfigAddress(value);
      if (address) args.push('--remote-config=' + address);
    } else if (valued.has(name)) {
      args.push('--' + name + '=' + value);
    } else if (name !== 'script') {
      console.warn('zorvane: unknown page parameter "' + name + '" ignored');
    }
  }
  const box = canvas.getBoundingClientRect();
  args.push('--size=' + Math.max(16, Math.round(box.width)) + 'x' + Math.max(16, Math.round(box.height)));

  let pending = [];  // zorvane.run() calls waiting for the queue to empty
  let printed = [];
  let ready;
  const started = new Promise((resolve) => { ready = resolve; });

  function parseLine(line) {
    try { return JSON.parse(line); } catch (e) { return line; }
  }

  function setProgress(fraction, text) {
    const percent = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    bar.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text !== undefined) status.textContent = text;
  }

  function fail(text) {
    loading.classList.remove('done');
    loading.classList.add('failed');
    status.textContent = text;
  }

  const zorvane = {
    started,
    firstFrameMs: null,
    frameMs: [],
    onOutput: null,
    output: [],
    run(commands) {
      return new Promise((resolve, reject) => {
        pending.push({ resolve, reject });
        const send = () => Module.ccall('zorvane_run_commands', null, ['string'], [String(commands)]);
        if (Module.calledRun) send(); else started.then(send);
      });
    },
    // Resolves when no write of the save to the browser's storage is in flight.
    saveWritten() {
      return new Promise((resolve) => {
        const check = () => {
          const s = Module.zorvaneStorage;
          if (!s || (!s.busy && !s.again)) resolve(); else setTimeout(check, 20);
        };
        check();
      });
    },
  };
  window.zorvane = zorvane;

  // SHARE's photo (PNG bytes): the system's share sheet where it takes files, else a download.
  // zorvane.lastShare says which it was, for the tests.
  async function sharePhoto(bytes, name) {
    const files = [new File([bytes], name, { type: 'image/png' })];
    let how = 'download';
    if (navigator.share && navigator.canShare && navigator.canShare({ files })) {
      try {
        await navigator.share({ files, title: 'Zorvane' });
        how = 'share';
      } catch (e) {
        // Closed by the player: nothing more to do. Refused (no touch just before): download.
        if (e && e.name === 'AbortError') how = 'cancelled';
      }
    }
    if (how === 'download') {
      const url = URL.createObjectURL(files[0]);
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    }
    zorvane.lastShare = { how, name, bytes: bytes.length };
  }

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus(text) {
      if (/^Running/.test(text || '')) setProgress(1, 'Starting…');
    },
    // The code comes from the download the page started (counted by the bar).
    instantiateWasm(imports, receive) {
      downloads.wasm
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((made) => receive(made.instance, made.module))
        .catch((e) => fail('The game cannot start: ' + e.message));
      return {};
    },
    // So does the data file: zorvane.js is added only once it is in.
    getPreloadedPackage(name) {
      return name.endsWith('zorvane.data') ? downloaded.data : null;
    },
    preRun: [() => { if (downloaded.font) writeFullFont(downloaded.font); }],
    // The game shows another language: kept for the next start, and the whole font brought when
    // that language needs it.
    onLanguage(code, needsFullFont) {
      try { localStorage.setItem(kLanguageKey, code); } catch (e) { /* private mode */ }
      if (needsFullFont) bringFullFont();
    },
    onDriverOutput(line) {
      const value = parseLine(line);
      zorvane.output.push(value);
      printed.push(value);
      if (zorvane.onOutput) zorvane.onOutput(line); else console.log(line);
    },
    onFrameTime(ms) {
      // The cost of each of the last frames in milliseconds, for the page's figures.
      if (zorvane.frameMs.push(ms) > 20000) zorvane.frameMs.splice(0, 10000);
    },
    onDriverError(message) {
      if (zorvane.firstFrameMs === null) fail('The game cannot start: ' + message);
      const waiting = pending;
      pending = [];
      printed = [];
      for (const p of waiting) p.reject(new Error(message));
    },
    onGameEvent(name) {
      if (name === 'started') {
        zorvane.firstFrameMs = performance.now();
        loading.classList.add('done');
        ready();
      } else if (name === 'idle') {
        const waiting = pending;
        const lines = printed;
        pending = [];
        printed = [];
        for (const p of waiting) p.resolve(lines);
      }
    },
    onAbort(what) { fail('The game stopped: ' + what); },
    sharePhoto,
  };

  // Every file the start waits for, counted in one bar: the code, the data and, for a language
  // with CJK, the whole font; zorvane.js when it has run.
  const got = {};
  const total = () => Object.keys(got).reduce((sum, name) => sum + (build.sizes[name] || 0), 0);
  function showDownload() {
    const all = total();
    const have = Object.values(got).reduce((sum, n) => sum + n, 0);
    if (all > 0) setProgress(Math.min(have, all) / all,
                             (have / 1048576).toFixed(1) + ' / ' + (all / 1048576).toFixed(1) + ' MB');
  }
  async function download(name) {
    got[name] = 0;
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
    if (!response.body) {
      const bytes = await response.arrayBuffer();
      got[name] = bytes.byteLength;
      showDownload();
      return bytes;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      got[name] = length;
      showDownload();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes.buffer;
  }

  function writeFullFont(bytes) {
    const FS = Module.FS;
    FS.mkdirTree(kFullFontPath.slice(0, kFullFontPath.lastIndexOf('/')));
    FS.writeFile(kFullFontPath, new Uint8Array(bytes));
  }
  let fullFont = null;
  function bringFullFont() {
    if (!fullFont) {
      fullFont = download(kFullFont).then((bytes) => {
        writeFullFont(bytes);
        Module._zorvane_font_arrived();
      }).catch((e) => {
        fullFont = null;  // asked again at the next change of language
        console.warn('zorvane: the font for this language could not be fetched (' + e.message + ')');
      });
    }
  }

  // The language the game will show: the address's, else the one shown last, else the device's.
  function startLanguage() {
    const asked = params.get('locale');
    if (asked) return asked.slice(0, 2).toUpperCase();
    try {
      const kept = localStorage.getItem(kLanguageKey);
      if (kept) return kept;
    } catch (e) { /* private mode */ }
    return ((navigator.languages && navigator.languages[0]) || navigator.language || 'en').slice(0, 2).toUpperCase();
  }
  const needsFullFont = ['ZH', 'JA', 'KO'].includes(startLanguage());

  const downloaded = {};
  const downloads = {
    wasm: download('zorvane.wasm'),
    data: download('zorvane.data').then((bytes) => { downloaded.data = bytes; }),
    // Without it (offline before it was ever kept) the game still starts, with the cut font,
    // and asks again when it shows that language.
    font: needsFullFont
      ? download(kFullFont).then((bytes) => { downloaded.font = bytes; fullFont = Promise.resolve(); },
                                 (e) => {
                                   delete got[kFullFont];
                                   console.warn('zorvane: the font for this language could not be fetched (' + e.message + ')');
                                 })
      : Promise.resolve(),
  };
  got['zorvane.js'] = 0;
  Promise.all([downloads.data, downloads.font]).then(() => {
    const code = document.createElement('script');
    code.src = 'zorvane.js';
    code.onload = () => { got['zorvane.js'] = build.sizes['zorvane.js'] || 0; showDownload(); };
    code.onerror = () => fail('The game cannot start: zorvane.js did not load');
    document.body.appendChild(code);
  }, (e) => fail('The game cannot start: ' + e.message));

  // Once the game runs, the service worker keeps its files for offline play (checked for a new
  // build at every start).
  started.then(() => {
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('zorvane-sw.js').catch((e) => {
        console.warn('zorvane: no offline play (' + e.message + ')');
      });
    }
  });

  const script = params.get('script');
  if (script) zorvane.run(script).catch(() => {});

  window.addEventListener('error', (e) => fail('Something went wrong: ' + e.message));

  // Browsers start sound only after a touch, a click or a key.
  const unlock = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  };
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    document.addEventListener(type, unlock, { capture: true, passive: true });
  }
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // A page sent to the background may never come back: pause and write the save out now.
  const hidden = () => { if (Module.calledRun) Module._zorvane_page_hidden(); };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') hidden();
    else if (Module.calledRun) Module._zorvane_page_shown();
  });
  window.addEventListener('pagehide', hidden);

  // A phone held sideways shows the hint to turn it (the stylesheet's rule): the game pauses
  // under it, as when the page is hidden, and goes on when the phone is upright again.
  const sideways = window.matchMedia('(orientation: landscape) and (hover: none) and (pointer: coarse)');
  const followTurn = () => {
    if (!Module.calledRun) return;
    if (sideways.matches) hidden();
    else if (document.visibilityState === 'visible') Module._zorvane_page_shown();
  };
  sideways.addEventListener('change', followTurn);
  started.then(() => { if (sideways.matches) followTurn(); });
})();
