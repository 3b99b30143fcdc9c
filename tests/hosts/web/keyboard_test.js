// The page's keyboard: keys of other layouts type what their labels show,
// dead keys and an input method's composition too, text as a phone's
// keyboard sends it, a paste (its progress and end in the status line, a
// key that stops it), the keys-by-position choice kept for the next visit,
// and the printout's Copy button. Each typed page is checked against the
// printout of the replay runner typing the same characters on a US layout.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const {
  WHITE, places, until, replay, chooseJanuary, withPage,
} = require('./support.js');

const OPEN_JANUARY_FIRST = [
  'wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left', 'wait 150',
  'move 344 142', 'click left', 'wait 100',
];

async function openJanuaryFirst(calendar) {
  await chooseJanuary(calendar);
  await calendar.clickAt(places.note(places.januaryStart, 0));
  await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the day page opens');
}

// What the replay runner prints for a page typed with `lines` (each a
// script line after the page opens) and ended by Esc.
function printedFor(lines) {
  const reference = replay([...OPEN_JANUARY_FIRST, ...lines, 'key esc', 'wait 200'].join('\n') + '\n');
  assert.equal(reference.status, 3, reference.err);
  return reference.out;
}

// Chrome's own key events, as a keyboard of another layout makes them:
// `key` is what the layout types at the position `code`.
async function pressKeys(calendar, presses) {
  const cdp = await calendar.context.newCDPSession(calendar.page);
  try {
    for (const { key, code, shift } of presses) {
      const modifiers = shift ? 8 : 0;
      const text = [...key].length === 1 ? key : undefined;
      if (shift) await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Shift', code: 'ShiftLeft', modifiers });
      await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text, modifiers });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers });
      if (shift) await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Shift', code: 'ShiftLeft' });
    }
  } finally {
    await cdp.detach();
  }
}

const status = (calendar) => calendar.page.locator('#status').textContent();

test('keys of French and German layouts, and a dead key, type what their labels show', async () => {
  const presses = [
    // French AZERTY.
    { key: 'a', code: 'KeyQ' }, { key: 'z', code: 'KeyW' }, { key: 'A', code: 'KeyQ', shift: true },
    { key: '\u00e9', code: 'Digit2' }, { key: '&', code: 'Digit1' }, { key: '2', code: 'Digit2', shift: true },
    // German QWERTZ: Y and Z swapped, AltGr+Q, and a dead circumflex before e.
    { key: ' ', code: 'Space' }, { key: 'z', code: 'KeyY' }, { key: 'y', code: 'KeyZ' },
    { key: '@', code: 'KeyQ' }, { key: 'Dead', code: 'Backquote' }, { key: '\u00ea', code: 'KeyE' },
    { key: '\u00df', code: 'Minus' },
  ];
  const typed = 'azAe&2 zy@ess';
  const expected = printedFor([`type ${typed}`]);
  await withPage({}, async (calendar) => {
    await openJanuaryFirst(calendar);
    assert.equal(await calendar.page.evaluate(() => document.activeElement.id), 'picture',
      'by character the picture takes the keys, so that no text field\'s caret blinks');
    await pressKeys(calendar, presses);
    await until(() => calendar.cellInked(places.cell(typed.length - 1, 0)), 'the text is typed');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()) === expected, 'the panel holds the typed text');
  });
});

test('keypad digits with Num Lock type their digits alone, as in the window', async () => {
  const expected = printedFor(['type 1.7']);
  await withPage({}, async (calendar) => {
    await openJanuaryFirst(calendar);
    await calendar.page.evaluate(() => {
      for (const [key, code] of [['1', 'Numpad1'], ['.', 'NumpadDecimal'], ['7', 'Numpad7']]) {
        for (const type of ['keydown', 'keyup']) {
          document.activeElement.dispatchEvent(new KeyboardEvent(type, {
            key, code, modifierNumLock: true, bubbles: true, cancelable: true,
          }));
        }
      }
    });
    await until(() => calendar.cellInked(places.cell(2, 0)), 'the digits are typed');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()) === expected,
      'the panel holds the digits, with no End, Delete or Home among them');
  });
});

test('a paste counts as typed text: leaving the page asks first', async () => {
  await withPage({}, async (calendar) => {
    await openJanuaryFirst(calendar);
    await paste(calendar, 'Ann');
    await until(async () => (await status(calendar)) === 'Pasted 3 characters.', 'the paste has ended');
    const asked = await calendar.page.evaluate(() => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.equal(asked, true, 'the browser asks before the page is left');
  });
});

// An input method's composition of one character, committed into
// whatever has the focus.
async function composeOne(calendar, character) {
  const cdp = await calendar.context.newCDPSession(calendar.page);
  try {
    await cdp.send('Input.imeSetComposition', { text: character, selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.insertText', { text: character });
  } finally {
    await cdp.detach();
  }
}

const focusedId = (calendar) => calendar.page.evaluate(() => document.activeElement.id);

test('an input method composes once Keyboard is pressed, into every day page after; a phone keyboard\'s text types by character', async () => {
  const typed = 'uss Zoe!';
  const expected = printedFor([`type ${typed}`]);
  // The same date opened again after Esc, its cursor behind the text, and
  // the composed letter typed there.
  const expectedLater = printedFor([
    `type ${typed}`, 'key esc', 'wait 200', 'move 344 142', 'click left', 'wait 100', 'type e',
  ]);
  await withPage({}, async (calendar) => {
    await openJanuaryFirst(calendar);
    assert.equal(await focusedId(calendar), 'picture', 'before any composition the picture takes the keys');
    await calendar.page.locator('#keyboard').click();
    assert.equal(await focusedId(calendar), 'typing', 'Keyboard hands the keys to the text field');
    const cdp = await calendar.context.newCDPSession(calendar.page);
    try {
      // A composition, committed.
      await cdp.send('Input.imeSetComposition', { text: 'u', selectionStart: 1, selectionEnd: 1 });
      await cdp.send('Input.imeSetComposition', { text: '\u00fc', selectionStart: 1, selectionEnd: 1 });
      await cdp.send('Input.insertText', { text: '\u00fc' });
      // A phone's keyboard: keydown with no key, the text in the input
      // events alone.
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Unidentified', code: '' });
      await calendar.page.keyboard.insertText('\u00df Zo\u00eb!');
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', code: '' });
    } finally {
      await cdp.detach();
    }
    await until(() => calendar.cellInked(places.cell(typed.length - 1, 0)), 'the text is typed');
    assert.equal(await calendar.page.locator('#typing').inputValue(), '', 'the field keeps nothing');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()) === expected, 'the panel holds the typed text');
    assert.equal(await focusedId(calendar), 'picture', 'with the day page ended the field lets the keys go');

    // The next day page: the visitor has composed, so the field takes the
    // keys at once, and a composition there types without Keyboard.
    await calendar.clickAt(places.note(places.januaryStart, 0));
    await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the day page opens again');
    await until(async () => (await focusedId(calendar)) === 'typing', 'the field takes the keys on the next page');
    await composeOne(calendar, '\u00e9');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()) === expectedLater, 'the panel holds the composed letter');
  });
});

test('keys by position keep the picture focused even after a composition', async () => {
  await withPage({}, async (calendar) => {
    await calendar.page.evaluate(() => localStorage.setItem('veldrin-keys-by-position', '1'));
    await calendar.load();
    await openJanuaryFirst(calendar);
    await calendar.page.locator('#keyboard').click();
    await composeOne(calendar, 'a');
    await calendar.clickAt(places.note(places.januaryStart, 0));
    assert.equal(await focusedId(calendar), 'picture', 'by position no field takes the keys');
  });
});

// A paste event on whatever has the focus, as the browser sends it for
// Ctrl+V or a menu's Paste.
function paste(calendar, text) {
  return calendar.page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

test('a multi-line paste lands whole and says so; a key stops a long one', async () => {
  const expected = printedFor(['type Lunch 12:30', 'key enter', 'type with Ann', 'key enter']);
  await withPage({}, async (calendar) => {
    await openJanuaryFirst(calendar);
    await paste(calendar, 'Lunch 12:30\r\nwith Ann\n');
    await until(async () => (await status(calendar)) === 'Pasted 21 characters.', 'the paste has ended');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()) === expected, 'the panel holds the pasted lines');
    assert.equal(await status(calendar), '', 'a key press takes the message away');

    await calendar.clickAt(places.note(places.januaryStart, 1));
    await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the next day page opens');
    // A key pressed right after the paste, before the program took the
    // whole of it, stops it there and is not typed.
    await calendar.page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', 'x'.repeat(1500));
      const field = document.activeElement;
      field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      for (const type of ['keydown', 'keyup']) {
        field.dispatchEvent(new KeyboardEvent(type, { key: 'q', code: 'KeyQ', bubbles: true, cancelable: true }));
      }
    });
    await until(async () => /^Paste stopped: \d+ of 1500 characters typed, \d+ left out\.$/.test(await status(calendar)),
      'the key stopped the paste');
    const [, typed, left] = (await status(calendar)).match(/(\d+) of 1500 characters typed, (\d+) left out/);
    assert.equal(Number(typed) + Number(left), 1500, 'every keystroke typed or left out');
    assert.ok(Number(left) > 0);
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()).length > expected.length, 'the second page is printed');
    const second = (await calendar.printout()).slice(expected.length);
    assert.doesNotMatch(second, /q/, 'the key that stopped the paste is not typed');
  });
});

test('keys by position is a choice kept for the next visit, and types as the old PC did', async () => {
  const expected = printedFor(['type qw']);
  await withPage({}, async (calendar) => {
    await calendar.page.locator('#keys-by-position').check();
    assert.match(await status(calendar), /by position from the next start/);
    await calendar.load();
    assert.equal(await calendar.page.locator('#keys-by-position').isChecked(), true, 'the choice is kept');
    await openJanuaryFirst(calendar);
    assert.equal(await calendar.page.evaluate(() => document.activeElement.id), 'picture');
    // An AZERTY keyboard's a and z, by their places.
    await pressKeys(calendar, [{ key: 'a', code: 'KeyQ' }, { key: 'z', code: 'KeyW' }]);
    await until(() => calendar.cellInked(places.cell(1, 0)), 'the keys are typed');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()) === expected, 'the panel holds the keys by position');
  });
});

test('Copy puts the printout on the clipboard, through the old way where the page has no clipboard', async () => {
  const expected = printedFor(['type Copy me']);
  await withPage({}, async (calendar) => {
    await calendar.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: calendar.url });
    await openJanuaryFirst(calendar);
    await calendar.page.keyboard.type('Copy me');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()) === expected, 'the page is printed');

    await calendar.page.locator('#copy-printout').click();
    await until(async () => (await status(calendar)) === 'Printout copied.', 'the copy is said');
    assert.equal(await calendar.page.evaluate(() => navigator.clipboard.readText()), expected);

    const copied = await calendar.page.evaluate(() => new Promise((resolve) => {
      Object.defineProperty(navigator, 'clipboard', { value: undefined });
      document.execCommand = (command) => {
        const field = document.activeElement;
        resolve({ command, text: field.value.slice(field.selectionStart, field.selectionEnd) });
        return true;
      };
      document.getElementById('copy-printout').click();
    }));
    assert.deepEqual(copied, { command: 'copy', text: expected });
  });
});
