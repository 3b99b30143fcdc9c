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
// the page that holds the recording; opening the link replays it. The
// player's controls and the links are player.js's, fetched with the replay
// module when first needed; what the controls do and how they are shown,
// recording_controls.js's, fetched the first time one is used or a run
// records or replays.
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

// A script of the page's that a visit fetches only when it needs it, added
// to the page the first time: resolves once it has run.
const veldrinScripts = new Map();
function addedScript(src) {
  if (!veldrinScripts.has(src)) {
    veldrinScripts.set(src, new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => {
        veldrinScripts.delete(src);
        reject(new Error(src + ' could not be fetched'));
      };
      document.head.appendChild(script);
    }));
  }
  return veldrinScripts.get(src);
}

// `page` is what the page lends: element(id) finds one of its elements,
// tell(sentence) says something on the status line,
// restart(options) ends the run in progress (as leaving the page would)
// and then starts one with `options` ({ record: true } or { replay: { name,
// bytes } }); currentRun() is the run in progress or null.
function createRecordings(page) {
  'use strict';

  // What a link holding a recording has after the page's address.
  const LINK_MARK = '#recording=';

  const { element } = page;
  const record = element('record');
  const chooser = element('recording-file');
  const progress = element('replay-progress');
  const speed = element('replay-speed');

  // What the controls speak of: a finished recording's lines, until saved
  // (`unsaved`), the lines of the last recording that ended
  // (`lastRecording`), and the run the controls speak of, also once it
  // ended (`shownRun`).
  const state = { unsaved: null, lastRecording: null, shownRun: null };

  // The controls' own code (recording_controls.js), fetched the first time
  // one is used or a run records or replays; until then they stand as the
  // page wrote them, for a run that does neither.
  let controls = null;
  let loadingControls = null;
  function withControls() {
    if (!loadingControls) {
      loadingControls = addedScript('recording_controls.js').then(() => (controls = createRecordingControls({
        element, state, player, saveRecording, restart: page.restart, currentRun: page.currentRun, say: page.say,
        tell: page.tell,
      })));
      loadingControls.catch((error) => {
        loadingControls = null;
        page.tell(error.message);
      });
    }
    return loadingControls;
  }
  function show() {
    const run = state.shownRun;
    if (controls) {
      controls.show();
    } else if (state.unsaved || state.lastRecording || (run && (run.recording || run.replay))) {
      withControls().then((loaded) => loaded.show(), () => {});
    }
  }
  const whenLoaded = (use) => () => withControls().then(use, () => {});

  function saveRecording(lines) {
    veldrinFiles.save(new Blob(lines, { type: 'text/plain' }), veldrinFiles.name('.txt'));
  }

  record.addEventListener('click', whenLoaded((loaded) => loaded.record()));
  element('open-recording').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => {
    const file = chooser.files[0];
    chooser.value = '';
    withControls().then((loaded) => loaded.openFile(file), () => {});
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
    const file = event.dataTransfer.files[0];
    withControls().then((loaded) => loaded.openFile(file), () => {});
  });
  element('copy-link').addEventListener('click', whenLoaded((loaded) => loaded.copyLink()));
  element('save-redacted').addEventListener('click', whenLoaded((loaded) => loaded.saveRedacted()));

  // The replay module's script, with the player after its factory, added
  // to the page the first time it is needed; the player made from it.
  let loadedPlayer = null;
  function player() {
    if (!loadedPlayer) {
      loadedPlayer = addedScript('replay.js').then(() => createPlayer({
        element,
        currentRun: page.currentRun,
        restart: page.restart,
        tell: page.tell,
        show,
        keepUnsaved(lines) {
          if (!state.unsaved) state.unsaved = lines;
          show();
        },
      }));
      loadedPlayer.catch(() => { loadedPlayer = null; });
    }
    return loadedPlayer;
  }

  return {
    // The recording a link to the page holds, as the options of its
    // replay; null when the page was opened without one. Rejects with
    // what is wrong with the link.
    linked() {
      if (!location.hash.startsWith(LINK_MARK)) return null;
      const hash = location.hash;
      return player().then((loaded) => loaded.linked(hash));
    },
    // The replay module's factory, whose script is added to the page the
    // first time a recording is replayed.
    replayFactory: () => player().then(() => createVeldrinReplay),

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
      if (options.record) state.unsaved = null;
      progress.value = 0;
      state.shownRun = run;
      show();
      if (run.replay) player().then((loaded) => loaded.markBar(run, () => state.shownRun === run));
    },
    view(run) {
      return {
        recordLine(line) {
          run.lines.push(line);
        },
        recordingEnded() {
          run.recording = 'done';
          state.lastRecording = run.lines;
          if (run.saveWhenDone) {
            saveRecording(run.lines);
          } else {
            state.unsaved = run.lines;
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
