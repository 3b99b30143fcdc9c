// What a phone or a tablet needs: touch on the picture, the key bar, and
// the phone's own keyboard.
//
// Touch, one finger at a time: a tap is a left click where it touched,
// held CLICK_MS as a mouse's click is, so that a program that looks at the
// mouse only now and then still sees it; a touch that moves (past
// SLOP_PX) presses the left button where it began and moves the pointer
// with it, the button held until it lifts; a touch held still for
// LONG_PRESS_MS presses the right button there, until it lifts. The browser's own
// gestures (scrolling, selecting, the long-press menu) are kept off the
// picture by the page's style and by taking the events; a pinch still
// zooms it.
//
// The key bar gives the keys a phone keyboard lacks (Esc, Enter,
// Backspace, Tab, by position) and the right button where the pointer is;
// pressing it keeps the focus, so the phone's keyboard stays up. Keyboard
// focuses a hidden text field, which brings the phone's keyboard up: keys
// that carry their position (a hardware keyboard) go as the picture's keys
// do; the text a phone's keyboard types (input events, input
// methods) goes to the host as text, for the machine's typist.
//
// `input` is what the page lends: queue(kind, a, b) queues for the run in
// progress (nothing when none is), screenPixel(clientX, clientY),
// target(clientX, clientY), the click of the screen item a tap falls on, and
// keyDown(event) / keyUp(event), the picture's own key handling. The page
// asks fromTouch() of its mouse events.
function createTouch(parts) {
  'use strict';

  const { stage, typing, keyboard, keys, rightButton, input } = parts;
  const SLOP_PX = 10;
  const LONG_PRESS_MS = 500;
  const CLICK_MS = 80;
  const LEFT = 0;
  const RIGHT = 2;

  // The mouse events a browser makes up after a touch anywhere on the page
  // (to press a button of the page, say) are not the visitor's mouse: the
  // page passes over mouse events this soon after a touch.
  const TOUCH_MOUSE_MS = 1000;
  // Nor is the click it makes when a touch on the picture lifts: by then
  // the calendar may have ended and put its message, and "Start again",
  // under the finger.
  const LIFT_CLICK_MS = 500;

  let touch = null;  // the finger in play: { id, x, y, pressed, timer }
  let lastTouchMs = -Infinity;
  const lifted = { ms: -Infinity, x: 0, y: 0 };
  window.addEventListener('click', (event) => {
    if (performance.now() - lifted.ms >= LIFT_CLICK_MS ||
        Math.hypot(event.clientX - lifted.x, event.clientY - lifted.y) > SLOP_PX) return;
    event.preventDefault();
    event.stopPropagation();
  }, true);
  const noteTouch = (event) => {
    if (event.pointerType === 'touch') lastTouchMs = performance.now();
  };
  for (const type of ['pointerdown', 'pointermove', 'pointerup']) {
    window.addEventListener(type, noteTouch, true);
  }

  function moveTo(event) {
    const [x, y] = input.screenPixel(event.clientX, event.clientY);
    input.queue('move', x, y);
  }
  function click(button) {
    input.queue('button', button, 1);
    setTimeout(() => input.queue('button', button, 0), CLICK_MS);
  }

  stage.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    event.preventDefault();
    if (touch) return;
    touch = { id: event.pointerId, x: event.clientX, y: event.clientY, pressed: null, timer: 0 };
    moveTo(event);
    touch.timer = setTimeout(() => {
      touch.pressed = 'right';
      input.queue('button', RIGHT, 1);
    }, LONG_PRESS_MS);
  });
  stage.addEventListener('pointermove', (event) => {
    if (!touch || event.pointerId !== touch.id) return;
    event.preventDefault();
    if (!touch.pressed && Math.hypot(event.clientX - touch.x, event.clientY - touch.y) > SLOP_PX) {
      clearTimeout(touch.timer);
      touch.pressed = 'left';
      input.queue('button', LEFT, 1);
    }
    if (touch.pressed === 'left') moveTo(event);
  });
  // A touch the browser took for itself (a pinch zooming the page) clicks
  // nothing.
  const lift = (event) => {
    if (!touch || event.pointerId !== touch.id) return;
    event.preventDefault();
    clearTimeout(touch.timer);
    if (event.type === 'pointercancel' && !touch.pressed) {
      touch = null;
      return;
    }
    if (!touch.pressed) {
      // A tap near enough to an item of the screen clicks the item.
      const target = input.target(event.clientX, event.clientY);
      if (target) input.queue('move', target[0], target[1]);
      click(LEFT);
    } else if (touch.pressed === 'left') {
      moveTo(event);
      input.queue('button', LEFT, 0);
    } else {
      input.queue('button', RIGHT, 0);
    }
    touch = null;
    Object.assign(lifted, { ms: performance.now(), x: event.clientX, y: event.clientY });
  };
  stage.addEventListener('pointerup', lift);
  stage.addEventListener('pointercancel', lift);

  // ---- The key bar: acts on click, and keeps the focus where it is.

  const keepFocus = (event) => event.preventDefault();
  for (const button of [...keys, rightButton]) {
    button.addEventListener('pointerdown', keepFocus);
    button.addEventListener('mousedown', keepFocus);
  }
  for (const key of keys) {
    key.addEventListener('click', () => {
      input.queue('key', key.dataset.key, 1);
      input.queue('key', key.dataset.key, 0);
    });
  }
  rightButton.addEventListener('click', () => click(RIGHT));

  // ---- The phone's keyboard, through the hidden text field.

  keyboard.addEventListener('click', () => typing.focus());
  // A key without its position (a phone's keyboard says "Unidentified")
  // brings its text through the field's input events instead.
  const positioned = (event) => event.code && event.code !== 'Unidentified' && !event.isComposing;
  typing.addEventListener('keydown', (event) => {
    if (positioned(event)) input.keyDown(event);
  });
  typing.addEventListener('keyup', (event) => {
    if (positioned(event)) input.keyUp(event);
  });
  const pressKey = (code) => {
    input.queue('key', code, 1);
    input.queue('key', code, 0);
  };
  typing.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'deleteContentBackward') {
      event.preventDefault();
      pressKey('Backspace');
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      pressKey('Enter');
    }
  });
  const takeText = () => {
    const text = typing.value;
    typing.value = '';
    if (text) input.queue('text', text, 0);
  };
  typing.addEventListener('input', (event) => {
    if (!event.isComposing) takeText();
  });
  typing.addEventListener('compositionend', takeText);

  return {
    // Whether a mouse event was made up from a touch.
    fromTouch: () => performance.now() - lastTouchMs < TOUCH_MOUSE_MS,
  };
}
