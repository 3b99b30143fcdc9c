// The page around the calendar: it starts runs of the program (the module
// made by createVeldrin, or the replay module's createVeldrinReplay for a
// recording), fits the picture to the page, queues the visitor's input for
// the host to take, shows what the program prints, saves screenshots, and
// says when the calendar has ended or could not start.
//
// Each run gets the host's side of its own (host.js's createHostSide,
// handed to the module as Module.page), through which the host in
// host.cpp opens the display, takes input, waits, and puts the picture and
// the pointer on the page. Recording and replaying are recordings.js's.
(function () {
  'use strict';

  const WIDTH = 640;
  const HEIGHT = 480;

  // The page's form controls and their style wait in templates
  // (index.html) until the first picture is up, and are found there until
  // then: placing them has the browser style them, which the first
  // picture need not wait for.
  // Each is looked for when asked: indexing every control of the templates
  // at once took the start a third of a millisecond.
  const waiting = Array.from(document.querySelectorAll('template'));
  const inWaiting = (id) => {
    for (const template of waiting) {
      const found = template.content.getElementById(id);
      if (found) return found;
    }
    return null;
  };
  const element = (id) => document.getElementById(id) || inWaiting(id);
  const everyElement = (selector) => [document, ...waiting.map((template) => template.content)]
    .flatMap((root) => Array.from(root.querySelectorAll(selector)));
  function placeControls() {
    for (const template of waiting.splice(0)) template.replaceWith(template.content);
  }
  const stage = element('stage');
  const picture = element('picture');
  const pointer = element('pointer');
  const printout = createPrintout(element('printout'), element('printout-note'));
  const message = element('message');
  const messageText = element('message-text');
  const startAgain = element('start-again');

  let run = null;  // the run in progress, or null once it ended
  let nextRun = null;  // the options of a run to start once this one ended
  let leftForGood = false;  // the page is being left, not to be shown again
  // The compiled modules by name, kept for the next run; the page's own
  // was set compiling by index.html as veldrinModule.
  const compiled = {};

  function setState(state) {
    document.body.dataset.state = state;
  }

  function say(sentence, offerStart) {
    messageText.textContent = sentence;
    startAgain.hidden = !offerStart;
    message.hidden = false;
  }

  const recordings = createRecordings({
    element,
    restart: (options) => restart(options),
    currentRun: () => run,
    say: (sentence) => say(sentence, !run),
    tell: (sentence) => keyboard.tell(sentence),
  });
  const notes = createNotes({
    element,
    restart: (options) => restart(options),
    // The store goes to the module with the run's next input, before the
    // run is asked to end.
    lendNotes(store) {
      if (!run || run.ended || run.replay || run.notes || !run.module) return false;
      run.module.notes = store;
      run.queueInput('keepNotes', 0, 0);
      return true;
    },
  });
  const years = createYears({ element, restart: (options) => restart(options) });

  // ---- The picture's place (screen.js).

  const screen = createScreen({ stage, picture, sharp: element('sharp'), pointer });
  const fit = () => {
    screen.fit(Boolean(run));
    items.fit();
  };
  const hidePointer = () => screen.showPointer(false, false, 0, 0);

  // ---- One run of the program: the host's side of it (host.js) and what
  // the page keeps about the visitor's keys and buttons for it.

  function newRun(options) {
    const run = {
      typedSinceOutput: false,
      ended: false,
      capsLock: false,
      heldKeys: new Set(),
      pressedButtons: new Set(),
      module: null,  // what the run's module is made with, once it is
      // The run's notes store, as its module has it; null for none.
      get notes() {
        return this.module ? this.module.notes : null;
      },
    };
    recordings.started(run, options);
    run.byCharacter = !run.replay && keyboard.byCharacter();
    run.year = run.replay ? 0 : years.forRun();
    run.side = createHostSide({
      ...recordings.view(run),
      picture,
      pointer,
      write,
      saveShot,
      pasteProgress: keyboard.pasteProgress,
      screenItems: items.screenItems,
      yearRange: years.range,
      yearRefused: (sentence) => years.refused(run, sentence),
      // The keys' focus is taken in the frame after: focusing brings the
      // page's style up to date at once, which the frame does anyway, and
      // the program's first picture is not kept waiting for it.
      opened() {
        notes.opened(run);
        setState('running');
        requestAnimationFrame(() => {
          if (run.ended) return;
          // The text field that may take the focus is among the controls,
          // placed by now unless the program waited before its first picture.
          placeControls();
          keyboard.focus();
        });
      },
      closed: hidePointer,
      presented: screen.presented,
      firstPictureShown,
      showPointer(visible, x, y) {
        screen.showPointer(true, visible, x, y);
      },
    }, run);
    // The visitor's input; a replay takes none.
    run.queueInput = run.replay ? () => {} : run.side.queueInput;
    return run;
  }

  // ---- What the program prints: standard output to the panel
  // (printout.js), which keeps it for the tab; standard error to the
  // browser's console.

  const decoder = new TextDecoder();
  let errorLine = '';

  // Bytes the program wrote to standard output (1) or standard error (2).
  function write(fd, bytes) {
    if (fd === 2) {
      errorLine += new TextDecoder().decode(bytes);
      const lines = errorLine.split('\n');
      errorLine = lines.pop();
      for (const line of lines) {
        console.error(line);
        notes.error(run, line);
      }
      return;
    }
    printout.append(decoder.decode(bytes, { stream: true }));
    typedSinceOutput(false);
  }

  // Text typed since the program last printed may be a day page being
  // written: the browser asks before the page is left, where it allows.
  // Leaving anyway finishes the page (pagehide), so its lines are kept.
  // The question is listened for only while there is such text, since the
  // browser has to hear from a page that may ask before it leaves it.
  function askBeforeLeaving(event) {
    if (!run || !run.typedSinceOutput) return;
    event.preventDefault();
    event.returnValue = '';
  }
  function typedSinceOutput(typed) {
    if (run) run.typedSinceOutput = typed;
    if (run && typed) {
      window.addEventListener('beforeunload', askBeforeLeaving);
    } else {
      window.removeEventListener('beforeunload', askBeforeLeaving);
    }
  }

  // ---- Starting and ending.

  // What the first picture does not wait for, done once it is up or the
  // first run ended without one: the page's controls, then in a task of
  // its own, so that the frame the picture is in is not kept waiting for
  // session storage, the printout the tab kept (the first look at session
  // storage takes the browser a while) and the service worker.
  function afterFirstPicture() {
    placeControls();
    printout.restore();
    registerWorker();
  }

  let firstPictureSeen = false;
  function firstPictureShown() {
    if (firstPictureSeen) return;
    firstPictureSeen = true;
    placeControls();
    items.place();
    setTimeout(afterFirstPicture, 0);
  }

  // The service worker keeps the page's files, so that a later visit opens
  // without the network. Installing it fetches all of them again, so it is
  // registered only once the page has loaded and the first run has put up
  // its picture (or ended without one).
  let workerRegistered = false;
  function registerWorker() {
    if (workerRegistered || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    workerRegistered = true;
    const register = () => navigator.serviceWorker.register('service-worker.js').catch(() => {});
    if (document.readyState === 'complete') {
      setTimeout(register, 0);
    } else {
      window.addEventListener('load', register, { once: true });
    }
  }

  function ended(finished, status) {
    if (finished !== run) return;
    run.ended = true;
    run = null;
    // A page left for good shows nothing more and starts nothing: what
    // the program printed as it ended is already kept for the tab.
    if (leftForGood) return;
    typedSinceOutput(false);
    hidePointer();
    items.ended();
    afterFirstPicture();
    const sentence = recordings.ended(finished);
    if (!nextRun) nextRun = notes.nextRun(finished) || years.nextRun(finished);
    if (nextRun) {
      const options = nextRun;
      nextRun = null;
      start(options);
      return;
    }
    setState('ended');
    // A replay's last picture stays as it is, the notice below it.
    message.classList.toggle('below', Boolean(finished.replay));
    say(sentence || (status === 0 ? 'The calendar has ended.'
                                  : 'The calendar has ended with status ' + status + '.'), true);
  }

  function failed(sentence) {
    run = null;
    nextRun = null;
    typedSinceOutput(false);
    hidePointer();
    afterFirstPicture();
    setState('failed');
    say(sentence, false);
  }

  function compile(url) {
    if (!compiled[url]) {
      const whole = () => fetch(url).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
      const early = url === 'index.wasm' ? window.veldrinModule : null;
      if (early) window.veldrinModule = null;
      const streamed = early || (WebAssembly.compileStreaming && WebAssembly.compileStreaming(fetch(url)));
      compiled[url] = streamed ? streamed.catch(whole) : whole();
      compiled[url].catch(() => delete compiled[url]);
    }
    return compiled[url];
  }

  // The factory and the compiled module of a run with `options` and its
  // notes store: a recording's replay module (recordings.js), the module
  // with the notes book's import rule for a run that imports a file (its
  // script fetched the first time one does), else the page's own.
  function moduleFor(options, notesStore) {
    if (options.replay) return [recordings.replayFactory(), compile('replay.wasm')];
    if (notesStore && notesStore.imported() !== null) {
      return [addedScript('import.js').then(() => createVeldrinImport), compile('import.wasm')];
    }
    return [createVeldrin, compile('index.wasm')];
  }

  // A run with `options` (recordings.js): the visitor's, recorded or not,
  // or a recording's replay.
  function start(options) {
    message.hidden = true;
    message.classList.remove('below');
    setState('loading');
    const starting = newRun(options);
    run = starting;
    notes.forRun(options)
      .then((notesStore) => Promise.all([...moduleFor(options, notesStore), notesStore]))
      .then(([create, module, notesStore]) => create(starting.module = {
        page: starting.side,
        notes: notesStore,
        thisProgram: 'veldrin',
        onExit: (status) => ended(starting, status),
        onAbort: (what) => failed('The calendar stopped because of an error: ' + what),
        // At once where the browser allows it, so that the program runs
        // to its first picture in this task; else, or when that fails,
        // the asynchronous way, which says why it failed.
        instantiateWasm(imports, receive) {
          let instance = null;
          try {
            instance = new WebAssembly.Instance(module, imports);
          } catch (error) {
            instance = null;
          }
          if (instance) {
            receive(instance);
          } else {
            WebAssembly.instantiate(module, imports).then(
              (made) => receive(made),
              (error) => failed('The calendar could not start: ' + error.message));
          }
          return {};
        },
      })).catch((error) => {
        const fromFile = location.protocol === 'file:';
        failed('The calendar could not start' +
               (fromFile ? ': open the page through a web server, not as a file.'
                         : ': ' + (error && error.message ? error.message : error)));
      });
  }

  // Ends the run in progress as leaving the page would (a day page being
  // written is finished and printed), then starts one with `options`.
  function restart(options) {
    if (!run) {
      start(options);
      return;
    }
    nextRun = options;
    run.side.leave();
  }

  // ---- Input, queued for the run in progress.

  function followCapsLock(event) {
    if (!run || typeof event.getModifierState !== 'function') return;
    const on = event.getModifierState('CapsLock');
    if (on === run.capsLock) return;
    run.capsLock = on;
    run.queueInput('caps', on ? 1 : 0, 0);
  }

  function queueMove(event) {
    const [x, y] = screen.screenPixel(event.clientX, event.clientY);
    run.queueInput('move', x, y);
  }

  // MouseEvent.button: 0 left, 1 middle, 2 right; others are not the PC's.
  const isPcButton = (button) => button >= 0 && button <= 2;

  stage.addEventListener('mousedown', (event) => {
    if (!run || !isPcButton(event.button) || touch.fromTouch()) return;
    event.preventDefault();
    keyboard.focus();
    followCapsLock(event);
    queueMove(event);
    run.pressedButtons.add(event.button);
    run.queueInput('button', event.button, 1);
  });
  window.addEventListener('mouseup', (event) => {
    if (!run || !run.pressedButtons.delete(event.button)) return;
    queueMove(event);
    run.queueInput('button', event.button, 0);
  });
  window.addEventListener('mousemove', (event) => {
    if (!run || touch.fromTouch()) return;
    followCapsLock(event);
    queueMove(event);
  });
  stage.addEventListener('contextmenu', (event) => event.preventDefault());
  stage.addEventListener('auxclick', (event) => event.preventDefault());

  // Keys go to the program by position, and by character the text they
  // type after them (keyboard.js). With Ctrl, Alt or Meta held the browser
  // keeps its own keys (Ctrl+F5 reloads); without, or when the key typed
  // text, the keys it would act on itself (Tab, Backspace, F1, the arrows,
  // Space) stay with the page.
  function keyDown(event) {
    if (!run || run.replay) return;
    followCapsLock(event);
    // Tab moves the focus on unless a day page takes the keys.
    if (event.code === 'CapsLock' || keyboard.leftToBrowser(event) ||
        (event.key === 'Tab' && !items.pageOpen())) return;
    const text = keyboard.textOf(event);
    if (text || (!event.ctrlKey && !event.altKey && !event.metaKey)) event.preventDefault();
    run.heldKeys.add(event.code);
    if (text || (event.key.length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey)) {
      typedSinceOutput(true);
    }
    run.queueInput('key', event.code, keyboard.keyState(event, true));
    if (text) run.queueInput('text', text, 0);
  }
  function keyUp(event) {
    if (!run || run.replay) return;
    followCapsLock(event);
    if (!run.heldKeys.delete(event.code)) return;
    run.queueInput('key', event.code, keyboard.keyState(event, false));
  }
  picture.addEventListener('keydown', keyDown);
  picture.addEventListener('keyup', keyUp);
  // Keys still down when the focus goes are let go of, since their release
  // will reach some other window.
  const letGo = () => {
    if (!run) return;
    for (const code of run.heldKeys) run.queueInput('key', code, 0);
    run.heldKeys.clear();
  };
  picture.addEventListener('blur', letGo);
  element('typing').addEventListener('blur', letGo);

  // Touch, the key bar and the phone's keyboard (touch.js).
  const touch = createTouch({
    stage,
    typing: element('typing'),
    keyboard: element('keyboard'),
    keys: everyElement('#keys [data-key]'),
    rightButton: element('right-button'),
    input: {
      queue(kind, a, b) {
        if (!run) return;
        if (kind === 'text') typedSinceOutput(true);
        run.queueInput(kind, a, b);
      },
      screenPixel: screen.screenPixel,
      target: (x, y) => items.target(x, y),
      keyDown,
      keyUp,
    },
  });

  // The program's screen items as elements over the picture (items.js).
  const items = createItems({
    stage,
    live: element('heard'),
    place: screen.place,
    queue(kind, a, b) {
      if (run) run.queueInput(kind, a, b);
    },
    keysFocus: () => keyboard.focus(),
  });

  // Keys by character or position, pastes, the status line and Copy
  // (keyboard.js).
  const keyboard = createKeyboard({
    picture,
    typing: element('typing'),
    byPosition: element('keys-by-position'),
    status: element('status'),
    copy: element('copy-printout'),
    printout: element('printout'),
    pageOpen: items.pageOpen,
    input: {
      queue(kind, a, b) {
        if (!run) return;
        if (kind === 'text') typedSinceOutput(true);
        run.queueInput(kind, a, b);
      },
    },
  });

  // Left for good (not kept in the back-forward cache, to be shown
  // again), the page has its run end and does nothing after it.
  window.addEventListener('pagehide', (event) => {
    if (!run) return;
    if (!event.persisted) leftForGood = true;
    run.side.leave();
  });
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(fit).observe(stage);
  } else {
    window.addEventListener('resize', fit);
  }

  // ---- The page's own controls.

  // A screenshot is the picture as the machine holds it when the host next
  // takes input (so a recording's replay takes it at the same reading of
  // the clock); with no run, the picture the canvas was left with.
  function saveShot(rgba, name) {
    const canvas = document.createElement('canvas');
    canvas.width = WIDTH;
    canvas.height = HEIGHT;
    canvas.getContext('2d').putImageData(new ImageData(rgba, WIDTH, HEIGHT), 0, 0);
    canvas.toBlob((blob) => veldrinFiles.save(blob, name), 'image/png');
  }

  element('screenshot').addEventListener('click', () => {
    const name = veldrinFiles.name('.png');
    if (run && !run.ended) {
      run.side.queueInput('shot', name, 0);
    } else {
      picture.toBlob((blob) => veldrinFiles.save(blob, name), 'image/png');
    }
    keyboard.focus();
  });
  startAgain.addEventListener('click', () => start({}));

  // Whole numbers only, kept for the next visit.
  const wholeOnly = element('whole-only');
  const WHOLE_ONLY_KEY = 'veldrin-whole-scale-only';
  try {
    wholeOnly.checked = localStorage.getItem(WHOLE_ONLY_KEY) === '1';
  } catch (e) {
    wholeOnly.checked = false;
  }
  screen.setWholeOnly(wholeOnly.checked);
  wholeOnly.addEventListener('change', () => {
    screen.setWholeOnly(wholeOnly.checked);
    fit();
    try {
      localStorage.setItem(WHOLE_ONLY_KEY, wholeOnly.checked ? '1' : '0');
    } catch (e) {
      // Not kept; the choice holds for this visit.
    }
  });

  // The whole page on the whole screen, the keyboard kept for the calendar
  // where the browser lets a page have it (Esc then has to be held to
  // leave fullscreen).
  const fullscreen = element('fullscreen');
  fullscreen.hidden = !document.fullscreenEnabled;
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(() => {
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock().catch(() => {});
      keyboard.focus();
    }, () => {});
  });
  document.addEventListener('fullscreenchange', () => {
    fullscreen.textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
  });

  // The printout panel folds away, leaving more of a narrow screen.
  const side = element('side');
  const printoutToggle = element('printout-toggle');
  printoutToggle.addEventListener('click', () => {
    const collapsed = side.classList.toggle('collapsed');
    printoutToggle.setAttribute('aria-expanded', collapsed ? 'false' : 'true');
  });

  // A ResizeObserver first calls `fit` when the page is first laid out,
  // before its first frame is painted; without one the picture is placed
  // now, which lays the page out at once.
  if (typeof ResizeObserver !== 'function') fit();
  if (typeof WebAssembly !== 'object') {
    failed('This browser cannot run the calendar: it has no WebAssembly.');
  } else {
    const linked = recordings.linked();
    if (linked) {
      linked.then(start, (error) => {
        failed('The recording in the link cannot be replayed: ' + error.message + '.');
        startAgain.hidden = false;
      });
    } else {
      start({});
    }
  }
})();
