// The page's keyboard rules (hosts/web/keyboard.js) under node alone: the
// paste keys held to the table the hosts' rule is held to
// (tests/hosts/paste_keys.txt), the text a key brings, and the state a
// key hands the host, whose Num Lock leaves the keypad's digits to their
// text as in the window.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { loadPageScript } = require('./page_script.js');

const { isPasteKey, keyText, keyState } =
  loadPageScript('keyboard.js', ['isPasteKey', 'keyText', 'keyState']);

// A key event as the browser makes it, with the modifiers named held.
function keyEvent(key, held = [], extra = {}) {
  const locks = extra.locks || [];
  return {
    key,
    shiftKey: held.includes('shift'),
    ctrlKey: held.includes('ctrl'),
    altKey: held.includes('alt'),
    metaKey: held.includes('meta'),
    isComposing: Boolean(extra.isComposing),
    getModifierState: (name) => locks.includes(name),
  };
}

test('the paste keys are the hosts\' paste keys', () => {
  const table = fs.readFileSync(path.join(__dirname, '..', 'paste_keys.txt'), 'utf8')
    .split('\n').filter((line) => line && !line.startsWith('#'));
  assert.ok(table.length > 10);
  for (const line of table) {
    const [key, modifiers, result] = line.split(' ');
    const held = modifiers === '-' ? [] : modifiers.split('+');
    assert.equal(isPasteKey(keyEvent(key, held)), result === 'paste', line);
  }
});

test('a key brings the text it types, and none for a named key or a shortcut', () => {
  const cases = [
    { event: keyEvent('a'), text: 'a' },
    { event: keyEvent('É', ['shift']), text: 'É' },
    { event: keyEvent('1', [], { locks: ['NumLock'] }), text: '1' },  // Numpad1 with Num Lock
    { event: keyEvent('End'), text: '' },  // Numpad1 without
    { event: keyEvent('Enter'), text: '' },
    { event: keyEvent('Dead'), text: '' },
    { event: keyEvent('F1'), text: '' },
    { event: keyEvent('\u007f'), text: '' },
    { event: keyEvent('s', ['ctrl']), text: '' },
    { event: keyEvent('s', ['meta']), text: '' },
    { event: keyEvent('@', ['ctrl', 'alt'], { locks: ['AltGraph'] }), text: '@' },  // AltGr
    { event: keyEvent('a', [], { isComposing: true }), text: '' },
  ];
  for (const c of cases) assert.equal(keyText(c.event), c.text, JSON.stringify(c.event));
});

test('a key hands the host its press and Num Lock', () => {
  assert.equal(keyState(keyEvent('1', [], { locks: ['NumLock'] }), true), 3);
  assert.equal(keyState(keyEvent('1', [], { locks: ['NumLock'] }), false), 2);
  assert.equal(keyState(keyEvent('End'), true), 1);
  assert.equal(keyState(keyEvent('End', [], { locks: ['CapsLock'] }), false), 0);
});
