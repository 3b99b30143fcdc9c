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
// module when first needed.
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
  const saveRedacted = element('save-redacted');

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
    saveRedacted.hidden = copyLink.hidden;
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
    file.arrayBuffer().then(
      (buffer) => page.restart({ replay: { name: file.name, bytes: new Uint8Array(buffer) } }),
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
    const lines = lastRecording;
    player().then((loaded) => loaded.copyLink(lines))
      .catch((error) => page.tell('The link could not be made: ' + error.message));
  });

  saveRedacted.addEventListener('click', () => {
    const lines = lastRecording;
    player().then((loaded) => loaded.redacted(lines))
      .then((text) => saveRecording([text]), (error) => page.tell('The recording could not be redacted: ' + error.message));
  });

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
          if (!unsaved) unsaved = lines;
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
      if (options.record) unsaved = null;
      progress.value = 0;
      shownRun = run;
      show();
      if (run.replay) player().then((loaded) => loaded.markBar(run, () => shownRun === run));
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
