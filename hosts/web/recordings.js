// The page's recordings. Record starts the calendar afresh and records the
// run from its first moment, as `veldrin --record` does (a recording made
// from the middle of a run could not replay: the replay starts the program
// from its beginning); Stop and save ends the recording and saves the
// file, which veldrin-replay plays back. Open recording, or a file dropped
// on the page, replays a recording in the page with the replay module
// (replay.js and replay.wasm, fetched the first time), at the pace it was
// recorded or faster, with a progress bar.
//
// Copy link, once a recording has ended, puts on the clipboard a link to
// the page whose fragment (which no request carries to a server) holds the
// recording: "#recording=" then the link's version, a dot, and the
// recording compressed (deflate-raw) in base64url. Opening the link
// replays it. A later page reads the links of every earlier version; a
// link of a later version than this page's says which it needs.
//
// Files the page saves are named by the time: veldrin-YYYYMMDD-HHMMSS, with
// -2, -3... for more within the same second.

const veldrinFiles = (() => {
  'use strict';
  let lastStamp = '';
  let sameStamp = 0;
  return {
    // A new file name ending in `extension`.
    name(extension) {
      const now = new Date();
      const two = (n) => String(n).padStart(2, '0');
      const stamp = now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
                    two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds());
      sameStamp = stamp === lastStamp ? sameStamp + 1 : 1;
      lastStamp = stamp;
      return 'veldrin-' + stamp + (sameStamp > 1 ? '-' + sameStamp : '') + extension;
    },
    // Has the browser save `blob` as a download named `name`.
    save(blob, name) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    },
  };
})();

// Where a replay's recording comes from, as the options of its run: a
// file the visitor chose or dropped (its bytes as they are), or the link
// the page was opened with; and the link that holds a recording.
const veldrinRecordingSources = (() => {
  'use strict';
  const LINK_MARK = '#recording=';
  const LINK_VERSION = 1;

  const squeezed = (blob, stream) => new Response(blob.stream().pipeThrough(stream)).arrayBuffer();
  const cutShort = () => new Error('the link was cut short or changed');

  // The recording's bytes from what follows the mark.
  function recordingOfLink(fragment) {
    const dot = fragment.indexOf('.');
    const version = Number(fragment.slice(0, dot));
    if (dot < 1 || !Number.isInteger(version) || version < 1) {
      return Promise.reject(new Error('the link holds no recording this page can read'));
    }
    if (version > LINK_VERSION) {
      return Promise.reject(new Error('the link is of version ' + version + ' and needs a page that reads it; ' +
                                      'this page reads links up to version ' + LINK_VERSION));
    }
    try {
      const binary = atob(fragment.slice(dot + 1).replace(/-/g, '+').replace(/_/g, '/'));
      const packed = Uint8Array.from(binary, (c) => c.charCodeAt(0));
      return squeezed(new Blob([packed]), new DecompressionStream('deflate-raw'))
        .then((buffer) => new Uint8Array(buffer), () => {
          throw cutShort();
        });
    } catch (error) {
      return Promise.reject(cutShort());
    }
  }

  return {
    // Resolves to the link to the page at `address` (any fragment it has
    // replaced) that holds the recording of `lines`.
    link(address, lines) {
      return squeezed(new Blob(lines), new CompressionStream('deflate-raw')).then((packed) => {
        let binary = '';
        for (const byte of new Uint8Array(packed)) binary += String.fromCharCode(byte);
        const data = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
        return address.split('#')[0] + LINK_MARK + LINK_VERSION + '.' + data;
      });
    },
    // The replay of the recording a page's fragment `hash` holds; null
    // when it holds none. Rejects with what is wrong with the link.
    fromLink(hash) {
      if (!hash.startsWith(LINK_MARK)) return null;
      return recordingOfLink(hash.slice(LINK_MARK.length))
        .then((bytes) => ({ replay: { name: 'the recording in the link', bytes } }));
    },
    // The replay of the recording file `file`.
    fromFile(file) {
      return file.arrayBuffer().then((buffer) => ({ replay: { name: file.name, bytes: new Uint8Array(buffer) } }));
    },
  };
})();

// `page` is what the page lends: element(id) finds one of its elements,
// tell(sentence) says something on the status line,
// restart(options) ends the run in progress (as leaving the page would)
// and then starts one with `options` ({ record: true } or { replay: { name,
// bytes } }); currentRun() is the run in progress or null.
function createRecordings(page) {
  'use strict';

  const LONGEST_LINK = 32 * 1024;

  const { element } = page;
  const record = element('record');
  const open = element('open-recording');
  const chooser = element('recording-file');
  const bar = element('replay');
  const barName = element('replay-name');
  const progress = element('replay-progress');
  const speed = element('replay-speed');
  const stop = element('replay-stop');
  const pause = element('replay-pause');
  const step = element('replay-step');
  const copyLink = element('copy-link');

  let unsaved = null;  // a finished recording's lines, until saved
  let lastRecording = null;  // the lines of the last recording that ended
  let shownRun = null;  // the run the controls speak of, also once it ended

  function show() {
    const run = shownRun;
    const recording = run && run.recording === 'on';
    document.body.dataset.recording = recording ? 'on' : 'off';
    record.textContent = recording ? 'Stop and save' : unsaved ? 'Save recording' : 'Record';
    record.title = recording ? 'End the recording and save it as a file'
                 : unsaved ? 'Save the recording of the calendar that has ended'
                 : 'Start the calendar again and record what you do';
    const replaying = Boolean(run && run.replay && !run.ended);
    record.disabled = replaying;
    copyLink.hidden = !lastRecording || recording;
    bar.hidden = !(run && run.replay);
    stop.disabled = !replaying;
    pause.disabled = !replaying;
    step.disabled = !replaying;
    pause.textContent = replaying && run.player.held ? 'Play' : 'Pause';
    if (run && run.replay) barName.textContent = run.replay.name;
  }

  function saveRecording(lines) {
    veldrinFiles.save(new Blob(lines, { type: 'text/plain' }), veldrinFiles.name('.txt'));
  }

  function openFile(file) {
    if (!file) return;
    veldrinRecordingSources.fromFile(file).then(
      (options) => page.restart(options),
      (error) => page.say('The recording could not be read: ' + error.message));
  }

  record.addEventListener('click', () => {
    const run = page.currentRun();
    if (run && run.recording === 'on') {
      run.saveWhenDone = true;
      run.side.queueInput('stopRecording', 0, 0);
    } else if (unsaved) {
      saveRecording(unsaved);
      unsaved = null;
      show();
    } else {
      page.restart({ record: true });
    }
  });
  open.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => {
    openFile(chooser.files[0]);
    chooser.value = '';
  });
  const carriesFiles = (event) => event.dataTransfer && Array.from(event.dataTransfer.types).includes('Files');
  window.addEventListener('dragover', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  window.addEventListener('drop', (event) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    openFile(event.dataTransfer.files[0]);
  });
  copyLink.addEventListener('click', () => {
    veldrinRecordingSources.link(location.href, lastRecording).then((link) => {
      if (link.length > LONGEST_LINK) {
        if (!unsaved) unsaved = lastRecording;
        show();
        page.tell('The recording is too long for a link (' + Math.ceil(link.length / 1024) +
                  ' KiB, past ' + LONGEST_LINK / 1024 + ' KiB): save it as a file instead.');
        return undefined;
      }
      copyLink.dataset.link = link;
      return navigator.clipboard.writeText(link).then(
        () => page.tell('The link to the recording is copied (' + Math.ceil(link.length / 1024) + ' KiB).'));
    }).catch((error) => page.tell('The link could not be made: ' + error.message));
  });
  // The player. A step goes on to the next input and STEP_ANSWER_MS of the
  // clock past it, where the program has answered it, and holds there; a
  // jump ahead goes there as fast as it goes, and a jump back replays from
  // the start as fast as it goes, the pause kept either way.
  const STEP_ANSWER_MS = 100;
  const replaying = () => {
    const run = page.currentRun();
    return run && run.replay && !run.ended ? run : null;
  };
  pause.addEventListener('click', () => {
    const run = replaying();
    if (!run) return;
    run.player.held = !run.player.held;
    show();
  });
  step.addEventListener('click', () => {
    const run = replaying();
    if (!run) return;
    run.player.held = true;
    run.player.rushUntil = Math.max(run.player.rushUntil, run.player.nextEventMs + STEP_ANSWER_MS);
    show();
  });
  progress.addEventListener('click', (event) => {
    const run = replaying();
    if (!run || !run.player.lengthMs) return;
    const box = progress.getBoundingClientRect();
    const fraction = Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
    const target = Math.round(fraction * run.player.lengthMs);
    if (target >= run.player.clockMs) {
      run.player.rushUntil = target;
    } else {
      page.restart({ replay: Object.assign({}, run.replay, { jumpTo: target, held: run.player.held }) });
    }
  });
  stop.addEventListener('click', () => {
    const run = page.currentRun();
    if (!run || !run.replay) return;
    // The replay takes the quit only where it is not held.
    run.player.held = false;
    run.side.queueInput('quit', 0, 0);
  });

  let replayFactory = null;

  return {
    // The recording a link to the page holds, as the options of its
    // replay; null when the page was opened without one. Rejects with
    // what is wrong with the link.
    linked() {
      return veldrinRecordingSources.fromLink(location.hash);
    },
    // The module factory for a run with `options`: the page's own, or the
    // replay module's, whose script is added to the page the first time.
    factory(options, own) {
      if (!options.replay) return Promise.resolve(own);
      if (!replayFactory) {
        replayFactory = new Promise((resolve, reject) => {
          const script = document.createElement('script');
          script.src = 'replay.js';
          script.onload = () => resolve(createVeldrinReplay);
          script.onerror = () => {
            replayFactory = null;
            reject(new Error('replay.js could not be fetched'));
          };
          document.head.appendChild(script);
        });
      }
      return replayFactory;
    },
    wasmName: (options) => (options.replay ? 'replay.wasm' : 'index.wasm'),

    // A new run with `options`, and what its host side tells about its
    // recording or its replay.
    started(run, options) {
      run.recording = options.record ? 'on' : undefined;
      run.lines = [];
      run.replay = options.replay || null;
      run.replayBytes = run.replay ? run.replay.bytes : null;
      run.player = {
        held: Boolean(run.replay && run.replay.held),
        rushUntil: (run.replay && run.replay.jumpTo) || 0,
        clockMs: 0, lengthMs: 0, nextEventMs: 0,
      };
      if (options.record) unsaved = null;
      progress.value = 0;
      shownRun = run;
      show();
    },
    view(run) {
      return {
        recordLine(line) {
          run.lines.push(line);
        },
        recordingEnded() {
          run.recording = 'done';
          lastRecording = run.lines;
          if (run.saveWhenDone) {
            saveRecording(run.lines);
          } else {
            unsaved = run.lines;
          }
          show();
        },
        replaySpeed: () => Number(speed.value),
        replayHeld: () => run.player.held,
        replayRushUntil: () => run.player.rushUntil,
        replayProgress(clockMs, lengthMs, nextEventMs) {
          Object.assign(run.player, { clockMs, lengthMs, nextEventMs });
          progress.value = lengthMs > 0 ? Math.min(1, clockMs / lengthMs) : 1;
          progress.dataset.clockMs = clockMs;
        },
        replayRefused(why) {
          run.endSentence = 'The recording cannot be replayed: ' + run.replay.name + ': ' + why;
        },
        replayEnded() {
          progress.value = 1;
          run.endSentence = 'The recording has ended; the calendar was still running.';
        },
      };
    },
    // The run has ended: the sentence to say for it, if its recording or
    // replay has one.
    ended(run) {
      if (run.replay && !run.endSentence) progress.value = 1;
      show();
      return run.endSentence || null;
    },
  };
}
