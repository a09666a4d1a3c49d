// The page around the game: start-up options from the address, the loading bar, sound unlocked
// by the first touch, the page's life (hidden, shown) and the automation driver's JavaScript side.
//
// Address parameters: ?script=COMMANDS (driver commands, one a line: %0A between them), and the
// game's options by name: seed, consent, ads, locale, clock-offset, remote-config, and the flags
// autoplay, dev, verbose (e.g. ?autoplay&consent=accept&seed=7).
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

  const args = [];
  for (const [name, value] of params) {
    if (flags.has(name)) {
      if (value !== '0' && value !== 'false') args.push('--' + name);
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
      if (!text) return;
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/);
      if (m) {
        const total = Number(m[2]);
        setProgress(total > 0 ? Number(m[1]) / total : 0,
                    'Loading… ' + (total / 1048576).toFixed(1) + ' MB');
      } else if (/^Running/.test(text)) {
        setProgress(1, 'Starting…');
      }
    },
    monitorRunDependencies(left) {
      if (left === 0) setProgress(1, 'Starting…');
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
})();
