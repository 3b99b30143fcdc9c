// The page's half of the web host: the object host.cpp reaches as
// Module.page, one for each run of the program. Through it the host opens
// and closes the display, takes the input the page has queued, asks for
// animation frames, waits, and puts the picture and the arrow on their
// canvases. Nothing else calls it but the page around it (page.js), which
// makes one per run with createHostSide and queues the visitor's input.
//
// `view` is the page's part: the canvases `picture` and `pointer`, and
// what it is told: opened(), closed(), presented(top, rows) after rows
// were put on the picture, firstPictureShown() once the run's first
// picture is whole on it, showPointer(visible, x, y) when the arrow's
// place changed or its shape was drawn, write(fd, bytes) for what
// the program writes, saveShot(rgba, name) for a screenshot the host took,
// pasteProgress(message, typing) when the latest paste's message changed
// (typing while keystrokes are still to go), screenItems(screen,
// sentences) when the program's screen items changed (items.js),
// yearRange(first, last) for the years the program can show,
// yearRefused(message) for a year it cannot. `run.byCharacter` asks for
// keys typed by character rather than by position; `run.year` is the year
// asked for (0 none, -1 this year).
// A recorded run (`run.recording`) hands view.recordLine(line) each line
// of the recording and view.recordingEnded() when it is whole. A run that
// replays `run.replayBytes` (a recording's file, for the replay module)
// asks view.replaySpeed(), view.replayHeld() (paused) and
// view.replayRushUntil() (a clock reading to reach as fast as it goes, for
// a step or a jump) and tells view.replayProgress(clockMs, lengthMs,
// nextEventMs), view.replayRefused(message) for a recording it cannot
// replay, view.replayEnded() when the recording ended first.
function createHostSide(view, run) {
  'use strict';

  const WIDTH = 640;
  const context = view.picture.getContext('2d', { alpha: false });

  const queue = [];  // input not yet taken: [kind, a, b]
  // The host's wait in progress: the module's wake-up, called once to end
  // it, and the timer of its end. A blink of the cursor is one wait ended
  // by its timer, which runs the program in the timer's own task, with no
  // promise to settle.
  let wakeUp = null;
  let timer = 0;
  let wakeQueued = false;

  // Ends the wait: the program goes on from it, here, until it waits again
  // or ends. Its end unwinds it by throwing Emscripten's ExitStatus out of
  // this last wake-up; that is the normal end, not an error.
  function endWait(byTimer) {
    const going = wakeUp;
    wakeUp = null;
    wakeQueued = false;
    if (!byTimer && timer !== 0) clearTimeout(timer);
    timer = 0;
    try {
      going();
    } catch (error) {
      if (!error || error.name !== 'ExitStatus') throw error;
    }
  }
  // Input ends the wait once the page's handler that queued it has
  // returned, so that all it queues goes in together, as it happened.
  function endWaitForInput() {
    if (!wakeUp || wakeQueued) return;
    wakeQueued = true;
    queueMicrotask(() => {
      if (wakeQueued) endWait();
    });
  }
  // At most about one picture is put per animation frame: a change is put
  // at once when the last put was a frame's time ago (of a 60 Hz screen) or
  // a frame asked for has come since; else the host holds it back and asks
  // for the next frame, which ends the host's wait. A lone change, such as
  // a blink of the cursor, so costs one task and asks for no frame.
  const FRAME_MS = 1000 / 60;
  let frameAsked = false;
  let frameCame = false;
  let lastPutMs = -Infinity;
  let firstPicture = false;
  let band = null;  // the host's band of the picture (present)
  const pointer = { visible: false, x: 0, y: 0 };
  // The arrow's shape, until it is drawn: only when the arrow shows, since
  // the pointer canvas's drawing context takes a while to make and the
  // program sets the shape before its first picture.
  let shapeToDraw = null;

  function drawShape() {
    const { bytes, width, height } = shapeToDraw;
    shapeToDraw = null;
    view.pointer.width = width;
    view.pointer.height = height;
    view.pointer.getContext('2d').putImageData(
      new ImageData(new Uint8ClampedArray(bytes.buffer), width, height), 0, 0);
  }

  const side = {
    leaving: false,
    write: view.write,
    recording: Boolean(run.recording),
    byCharacter: Boolean(run.byCharacter),
    year: run.year || 0,
    yearRange: view.yearRange,
    yearRefused: view.yearRefused,
    replayBytes: run.replayBytes || null,
    saveShot: view.saveShot,
    pasteProgress: view.pasteProgress,
    screenItems: view.screenItems,
    recordLine: view.recordLine,
    recordingEnded: view.recordingEnded,
    replaySpeed: view.replaySpeed,
    // A run being left is never held: it is to end at once.
    replayHeld: () => !side.leaving && view.replayHeld(),
    replayRushUntil: view.replayRushUntil,
    replayProgress: view.replayProgress,
    replayRefused: view.replayRefused,
    replayEnded: view.replayEnded,

    // ---- For the page: input in the order it happened, and leaving.

    // Consecutive moves fold into the last; anything queued ends a wait.
    // Besides the visitor's keys, buttons and moves: 'text' (the text,
    // and 1 for a paste), 'shot' with a file name, 'stopRecording', 'quit'
    // and 'keepNotes' (the run's store is Module.notes from now on).
    queueInput(kind, a, b) {
      const last = queue[queue.length - 1];
      if (kind === 'move' && last && last[0] === 'move') {
        last[1] = a;
        last[2] = b;
      } else {
        queue.push([kind, a, b]);
      }
      endWaitForInput();
    },
    // The visitor closes or reloads the tab: the program is asked to quit
    // and, since no wait yields any more, ends before the page goes.
    leave() {
      side.leaving = true;
      side.queueInput('quit', 0, 0);
    },

    // ---- For the host.

    openDisplay() {
      view.opened();
      return true;
    },
    closeDisplay() {
      pointer.visible = false;
      view.closed();
    },
    // The input not yet taken, which the host only looks at.
    queue,
    // Hands the queued input to the host's input calls, in order.
    deliverInput(host) {
      for (const [kind, a, b] of queue.splice(0)) {
        switch (kind) {
          case 'move': host.pointer(a, b); break;
          case 'button': host.button(a, b); break;
          case 'caps': host.capsLock(a); break;
          case 'quit': host.quit(); break;
          case 'key': host.key(a, b); break;
          // Text typed by character, for the machine's typist: a host
          // without one (no text entry) drops it, and the keys by position
          // are then the only way in.
          case 'text': if (host.text) host.text(a, b !== 0); break;
          case 'shot': host.shot(a); break;
          case 'stopRecording': host.stopRecording(); break;
          case 'keepNotes': host.keepNotes(); break;
        }
      }
    },
    // The host holds a changed picture back until the next frame.
    requestFrame() {
      if (frameAsked) return;
      frameAsked = true;
      requestAnimationFrame(() => {
        frameAsked = false;
        frameCame = true;
        if (wakeUp) endWait();
      });
    },
    // Whether a picture may be put now; the host puts it when so.
    takeFrame() {
      const now = performance.now();
      if (!frameCame && now - lastPutMs < FRAME_MS) return false;
      frameCame = false;
      lastPutMs = now;
      return true;
    },
    // Calls `wake` when input is queued, when an asked-for frame comes,
    // or after `timeoutMs` (never, when negative); at once, before it
    // returns, when input is waiting or the page is being left.
    wait(timeoutMs, wake) {
      if (queue.length > 0 || side.leaving) {
        wake();
        return;
      }
      wakeUp = wake;
      if (timeoutMs >= 0) timer = setTimeout(endWait, timeoutMs, true);
    },
    // The band at byte `at` of the module's `memory` holds `bandRows` rows
    // of RGBA canvas pixels, 640 to a row, of which columns [left, left +
    // width) of the first `rows` go to the picture's rows from `top` on.
    // The picture comes in such bands, and a whole one is followed by
    // pictureShown(). The band is one ImageData over the module's memory,
    // made again only when that memory grew (its buffer is then a new one).
    present(memory, at, bandRows, left, top, width, rows) {
      if (!band || band.data.buffer !== memory || band.data.byteOffset !== at) {
        band = new ImageData(new Uint8ClampedArray(memory, at, WIDTH * bandRows * 4), WIDTH, bandRows);
      }
      context.putImageData(band, 0, top, left, 0, width, rows);
      view.presented(top, rows);
    },
    pictureShown() {
      if (firstPicture) return;
      firstPicture = true;
      performance.mark('veldrin-first-picture');
      view.firstPictureShown();
    },
    setPointerShape(bytes, width, height) {
      shapeToDraw = { bytes, width, height };
      if (!pointer.visible) return;
      drawShape();
      view.showPointer(pointer.visible, pointer.x, pointer.y);
    },
    showPointer(visible, x, y) {
      pointer.visible = visible;
      pointer.x = x;
      pointer.y = y;
      if (visible && shapeToDraw) drawShape();
      view.showPointer(visible, x, y);
    },
  };
  return side;
}
