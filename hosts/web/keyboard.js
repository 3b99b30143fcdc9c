// How the visitor's keyboard and clipboard reach the calendar: keys typed
// by character (the default) or by position, pastes, the status line that
// follows a paste, and the printout panel's Copy button.
//
// By character, a key that types text hands the machine's typist that
// text (KeyboardEvent.key: what the visitor's layout, AltGr or a dead key
// made), besides its position, which the typist then counts only for keys
// that type no text (Esc, Enter, Backspace, Tab, the arrows and function
// keys). What comes without a key (a phone's keyboard, an input method's
// composition) arrives as the hidden text field's input (touch.js); the
// picture holds the keys' focus unless the field is wanted (focus()). By
// position, the choice kept for the next visit, every key goes as the key
// in its place on a US keyboard, as the old PC had it; the choice takes
// effect from the calendar's next start.
//
// Pastes (Ctrl+V, a menu's or a phone's Paste) go to the typist whole,
// which types them as the program takes keys, and count as typed text;
// the paste keys (isPasteKey) are the browser's and never reach the
// program.
//
// `parts`: the picture and the hidden text field `typing`, the key mode's
// checkbox `byPosition`, the `status` line, the `copy` button and the
// `printout` it copies, `pageOpen()`, whether a day page takes the keys,
// and `input.queue(kind, a, b)`, which queues for the run in progress
// (nothing when none is).
// The text a key press types (KeyboardEvent.key), '' for none: named keys
// (Enter, ArrowLeft, F1, Dead, Process, Unidentified) are words of ASCII
// letters and digits, and control characters type nothing; any other key
// value is its text. With Ctrl or Meta a key is a shortcut, unless the
// system made it AltGr. A keypad digit's text comes with its key, which
// the host then leaves to that text (hosts/keys.h).
function keyText(event) {
  'use strict';

  const key = event.key;
  if (event.isComposing || !key || /^[A-Za-z][A-Za-z0-9]+$/.test(key) ||
      /[\u0000-\u001f\u007f]/.test(key)) {
    return '';
  }
  const altGraph = typeof event.getModifierState === 'function' && event.getModifierState('AltGraph');
  if ((event.ctrlKey || event.metaKey) && !altGraph) return '';
  return key;
}

// The paste keys, as the window has them (hosts::is_paste_key): Ctrl (or
// Command) with the key that types v on the visitor's layout, wherever it
// is, or Shift+Insert without Ctrl; neither with Alt.
function isPasteKey(event) {
  'use strict';

  if (event.altKey) return false;
  const ctrl = event.ctrlKey || event.metaKey;
  return (ctrl && (event.key === 'v' || event.key === 'V')) ||
         (event.key === 'Insert' && event.shiftKey && !ctrl);
}

// The state a key event hands the host with its position: 1 for a
// press, plus 2 while Num Lock is on.
function keyState(event, down) {
  'use strict';

  const numLock = typeof event.getModifierState === 'function' && event.getModifierState('NumLock');
  return (down ? 1 : 0) | (numLock ? 2 : 0);
}

function createKeyboard(parts) {
  'use strict';

  const { picture, typing, byPosition, status, copy, printout, pageOpen, input } = parts;
  const BY_POSITION_KEY = 'veldrin-keys-by-position';

  try {
    byPosition.checked = localStorage.getItem(BY_POSITION_KEY) === '1';
  } catch (e) {
    byPosition.checked = false;
  }

  // ---- The status line: a paste's progress and end, the Copy button's
  // result, and what the rest of the page tells there (tell). An ended
  // paste's message goes at the next key or button pressed.
  let lastsUntilPress = false;
  function show(sentence, untilPress) {
    status.textContent = sentence;
    lastsUntilPress = untilPress;
  }
  const pressed = () => {
    if (lastsUntilPress) show('', false);
  };
  window.addEventListener('keydown', pressed, true);
  window.addEventListener('pointerdown', pressed, true);

  byPosition.addEventListener('change', () => {
    try {
      localStorage.setItem(BY_POSITION_KEY, byPosition.checked ? '1' : '0');
    } catch (e) {
      // Not kept; the choice holds for this visit.
    }
    show(byPosition.checked ? 'Keys go by position from the next start.'
                            : 'Keys type what they show from the next start.', true);
  });
  const byCharacter = () => !byPosition.checked;

  // The text a key press types, by character; '' for none.
  function textOf(event) {
    return byCharacter() ? keyText(event) : '';
  }

  // Keys the browser keeps: the paste keys, and those an input method is
  // composing with, whose text comes when the composition ends.
  function leftToBrowser(event) {
    return isPasteKey(event) || event.isComposing || event.key === 'Process';
  }

  // The picture takes the keys, so that no text field's caret blinks
  // beside the cursor: a key's event names the character the layout, AltGr
  // or a dead key made, wherever the focus is. An input method composes
  // only into a text field, so the field takes the keys' focus when asked
  // for by the Keyboard button (a phone's keyboard, or an input method on
  // a computer), and with a mouse, once the visitor has composed in it,
  // on every day page of the visit typed by character.
  const mouse = typeof matchMedia === 'function' ? matchMedia('(pointer: fine)') : { matches: false };
  let composes = false;
  typing.addEventListener('compositionstart', () => {
    composes = true;
  });
  function focus() {
    (byCharacter() && composes && mouse.matches && pageOpen() ? typing : picture).focus({ preventScroll: true });
  }

  // A paste where the calendar takes keys: on the picture or the text
  // field, or with nothing else focused.
  document.addEventListener('paste', (event) => {
    const target = event.target;
    if (target !== picture && target !== typing && target !== document.body) return;
    event.preventDefault();
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (text) input.queue('text', text, 1);
  });

  // ---- Copy (printout_copy.js, fetched the first time it is pressed).
  copy.addEventListener('click', () => {
    const text = printout.textContent;
    addedScript('printout_copy.js').then(() => copyPrintout(text, show),
                                         (error) => show('The printout could not be copied: ' + error.message + '.', true));
  });

  return {
    // A sentence of the rest of the page's on the status line (the
    // recordings' and the player's), which stays until another replaces it.
    tell: (sentence) => show(sentence, false),
    byCharacter,
    textOf,
    keyState,
    leftToBrowser,
    focus,
    // The host's message on the latest paste, shown with a capital.
    pasteProgress(message, typing) {
      show(message ? message[0].toUpperCase() + message.slice(1) + (typing ? '\u2026' : '.') : '', !typing);
    },
  };
}
