// The page on phones and tablets (Chromium's mobile emulation with touch),
// on a large desktop window, and offline: the picture fits and is sharp,
// taps, drags and a long press reach the program as the replay runner's
// clicks, the key bar and the phone's keyboard type, and once visited the
// page opens without the network.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const {
  WIDTH, HEIGHT, WHITE, places, until, replay, colourIndex, withPage,
  canvasIndexes, differingFromShot,
} = require('./support.js');
const { notesMessage, restarting, turnNotesOn, chosenFile } = require('./notes_support.js');

const tap = (calendar, place) => calendar.page.touchscreen.tap(...calendar.point(place));

// One finger through Chrome's DevTools input: down at `from`, moved in
// steps to `to`, held `holdMs`, lifted.
async function touch(calendar, from, to, holdMs) {
  const cdp = await calendar.context.newCDPSession(calendar.page);
  const at = (place) => {
    const [x, y] = calendar.point(place);
    return [{ x, y }];
  };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(from) });
  for (let step = 1; step <= 5; ++step) {
    const place = [from[0] + (to[0] - from[0]) * step / 5, from[1] + (to[1] - from[1]) * step / 5];
    if (to !== from) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(place) });
  }
  await new Promise((resolve) => setTimeout(resolve, holdMs));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const DAY = places.note(places.januaryStart, 0);
const devices = [
  { name: 'a phone', width: 390, height: 844, deviceScaleFactor: 3 },
  { name: 'a tablet', width: 768, height: 1024, deviceScaleFactor: 2 },
];

test('on a phone and a tablet taps open a day page, the key bar ends it, a long press ends the calendar', async () => {
  const reference = replay(['wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left',
    'wait 150', `move ${DAY[0]} ${DAY[1]}`, 'click left', 'wait 100', 'key shift+h', 'key i', 'key tab',
    'key esc', 'wait 1500', 'shot page.png', 'move 300 300', 'click right', 'wait 100'].join('\n') + '\n');
  assert.equal(reference.status, 0, reference.err);
  for (const device of devices) {
    await withPage({ ...device, mobile: true }, async (calendar) => {
      const box = await calendar.measure();
      assert.ok(box.x >= 0 && box.y >= 0, `${device.name}: the picture starts on the page`);
      assert.ok(box.x + box.width <= device.width && box.y + box.height <= device.height,
        `${device.name}: the picture ends on the page`);
      assert.ok(box.width >= 0.97 * device.width, `${device.name}: the picture takes the width (${box.width})`);

      await tap(calendar, places.dropButton);
      await until(async () => (await calendar.canvasIndex(125, 100)) === 15, `${device.name}: a tap opens the month list`);
      await tap(calendar, places.monthItem(1));
      await until(async () => (await calendar.canvasIndex(72, 200)) === 0, `${device.name}: a tap opens January`);
      await tap(calendar, DAY);
      await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, `${device.name}: a tap opens the day page`);

      await calendar.page.locator('#keyboard').tap();
      assert.equal(await calendar.page.evaluate(() => document.activeElement.id), 'typing',
        `${device.name}: the Keyboard button focuses the typing field`);
      const field = await calendar.page.locator('#typing').evaluate((input) =>
        [input.autocomplete, input.getAttribute('autocorrect'), input.autocapitalize, input.spellcheck]);
      assert.deepEqual(field, ['off', 'off', 'none', false], device.name);
      await calendar.page.keyboard.down('Shift');
      await calendar.page.keyboard.press('KeyH');
      await calendar.page.keyboard.up('Shift');
      await calendar.page.keyboard.press('KeyI');
      await until(() => calendar.cellInked(places.cell(1, 0)), `${device.name}: the keys are typed`);
      await calendar.page.locator('#keys [data-key="Tab"]').tap();
      assert.equal(await calendar.page.evaluate(() => document.activeElement.id), 'typing',
        `${device.name}: the key bar keeps the phone's keyboard up`);
      await calendar.page.locator('#keys [data-key="Escape"]').tap();
      await until(async () => (await calendar.printout()).length > 0, `${device.name}: Esc prints the page`);
      await until(async () => differingFromShot(await canvasIndexes(calendar), reference.shots['page.png']) === 0,
        `${device.name}: the picture after Esc is the runner's`);

      await touch(calendar, [300, 300], [300, 300], 700);
      await calendar.untilState('ended');
      assert.equal(await calendar.printout(), reference.out, device.name);
      assert.deepEqual(calendar.errors, [], device.name);
    });
  }
});

// What each gesture hands the machine, read back from the page's own
// recording of it (the waits left out): the pointer to where the finger
// came down (for a tap on an item of the screen, to the item's own point), then the buttons and moves of a click, a drag or a right
// click (the calendar ends on the right button held, before its release);
// the key bar's keys and right button as themselves, where the pointer is,
// however the page's own buttons were touched.
test('touch gestures and the key bar reach the machine as clicks, drags, keys and the right button', async () => {
  const from = places.dropButton;
  const to = places.monthItem(3);
  const keyBar = (calendar, selector) => calendar.page.locator(selector).tap();
  const gestures = [
    // A tap on an item of the screen clicks at the item's own point.
    { name: 'a tap', act: (c) => tap(c, from), starts: [],
      ends: ['move 140 31', 'down left', 'up left'] },
    { name: 'a touch that moves', act: (c) => touch(c, from, to, 100),
      starts: ['move 140 30', 'down left'], ends: [`move ${to[0]} ${to[1]}`, 'up left'] },
    { name: 'a long press', act: (c) => touch(c, [300, 300], [300, 300], 700),
      commands: ['move 300 300', 'down right'] },
    { name: 'the key bar', act: async (c) => {
      await tap(c, [300, 300]);
      await c.page.waitForTimeout(200);  // the tap's click is over
      for (const key of ['Escape', 'Enter', 'Backspace', 'Tab']) await keyBar(c, `#keys [data-key="${key}"]`);
      await keyBar(c, '#right-button');
    }, commands: ['move 300 300', 'down left', 'up left', 'press esc', 'release esc', 'press enter',
      'release enter', 'press backspace', 'release backspace', 'press tab', 'release tab',
      'down right'] },
  ];
  for (const gesture of gestures) {
    await withPage({ ...devices[0], mobile: true }, async (calendar) => {
      // By position, so that the key bar's keys reach the machine with no
      // day page open (by character they would be typed only into one);
      // the recorded run is a fresh one, which takes the choice.
      await calendar.page.locator('#keys-by-position').tap();
      await calendar.page.locator('#record').tap();
      await until(async () => (await calendar.page.evaluate(() => document.body.dataset.recording)) === 'on' &&
                              (await calendar.state()) === 'running', 'a recorded run starts');
      await until(async () => (await calendar.canvasIndex(300, 300)) !== 0, 'the desktop shows');
      await gesture.act(calendar);
      await calendar.page.waitForTimeout(300);
      const [saved] = await Promise.all([calendar.page.waitForEvent('download'), keyBar(calendar, '#record')]);
      // The input it recorded, without the waits and the picture's checks.
      const commands = fs.readFileSync(await saved.path(), 'utf8').split('\n')
        .filter((line) => line && !line.startsWith('#') && !line.startsWith('wait ') &&
                          !line.startsWith('check '));
      if (gesture.commands) {
        assert.deepEqual(commands, gesture.commands, gesture.name);
      } else {
        const [first, last] = [gesture.starts.length, gesture.ends.length];
        assert.deepEqual(commands.slice(0, first), gesture.starts, gesture.name);
        assert.deepEqual(commands.slice(-last), gesture.ends, gesture.name);
        assert.ok(commands.slice(first, -last).every((command) => command.startsWith('move ')),
          `${gesture.name}: only moves while the button is held: ${commands}`);
      }
    });
  }
});

// Text as a phone's keyboard sends it (input events without keys) goes to
// the machine's typist, which a build has when its host takes text.
const script = path.join(process.env.VELDRIN_WEB_PAGE || '', 'index.js');
const hasTypist = fs.existsSync(script) && /\b_web_input_text\b/.test(fs.readFileSync(script, 'utf8'));
test('text the phone\'s keyboard types reaches the day page', {
  skip: !hasTypist && 'this build\'s web host takes no text (the machine has no typist yet)',
}, async () => {
  const reference = replay(['wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left',
    'wait 150', `move ${DAY[0]} ${DAY[1]}`, 'click left', 'wait 100', 'type Hi, you!', 'key esc',
    'wait 200'].join('\n') + '\n');
  await withPage({ ...devices[0], mobile: true }, async (calendar) => {
    await tap(calendar, places.dropButton);
    await until(async () => (await calendar.canvasIndex(125, 100)) === 15, 'the month list opens');
    await tap(calendar, places.monthItem(1));
    await until(async () => (await calendar.canvasIndex(72, 200)) === 0, 'January opens');
    await tap(calendar, DAY);
    await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the day page opens');
    await calendar.page.locator('#keyboard').tap();
    await calendar.page.keyboard.insertText('Hi, you!');
    await until(() => calendar.cellInked(places.cell(7, 0)), 'the text is typed');
    await calendar.page.locator('#keys [data-key="Escape"]').tap();
    await until(async () => (await calendar.printout()) === reference.out, 'the panel holds the typed text');
  });
});

test('on a 1920x937 window the picture is nearly as tall, sharp, and whole numbers are a choice', async () => {
  await withPage({ width: 1920, height: 937 }, async (calendar) => {
    const box = await calendar.measure();
    assert.ok(box.height >= 0.85 * 937, `the picture is ${box.height} of 937 pixels tall`);
    assert.equal(await calendar.page.evaluate(() => document.body.dataset.scale), 'sharp');
    await calendar.clickAt(places.dropButton);
    await until(async () => (await calendar.canvasIndex(125, 100)) === 15, 'the month list opens');
    await calendar.moveTo([600, 460]);
    await calendar.page.waitForTimeout(300);
    const indexes = await canvasIndexes(calendar);
    const seen = await calendar.picture();
    const wrong = [];
    for (let y = 0; y < HEIGHT && wrong.length < 5; ++y) {
      for (let x = 0; x < WIDTH && wrong.length < 5; ++x) {
        if (x >= 590 && y >= 450) continue;  // the arrow
        const colour = seen.pixel(x, y);
        if (colourIndex(colour) !== indexes[y * WIDTH + x]) wrong.push(`(${x}, ${y}) shows ${colour}`);
      }
    }
    assert.deepEqual(wrong, [], 'the middle of each screen pixel\'s square has its own colour');

    await calendar.page.locator('#whole-only').check();
    await until(async () => {
      await calendar.measure();
      return calendar.scale === 1;
    }, 'whole numbers only: the picture at scale 1');
    assert.equal(await calendar.page.evaluate(() => document.body.dataset.scale), 'whole');
    await calendar.clickAt([300, 300]);
    await until(async () => (await calendar.canvasIndex(125, 100)) !== 15, 'the pointer maps through the new scale');
  });
});

// Each of the modules a visit may fetch later (the import's, the replay's)
// comes from the service worker's cache.
test('once visited, the page opens without the network, imports a notes file and replays a recording', async () => {
  await withPage({ serviceWorkers: 'allow' }, async (calendar) => {
    await until(() => calendar.page.evaluate(() => navigator.serviceWorker.controller !== null),
      'the service worker has taken the page over');
    await calendar.context.setOffline(true);
    await calendar.load();
    assert.equal(await calendar.state(), 'running');
    await turnNotesOn(calendar);
    await restarting(calendar, () => calendar.page.locator('#notes-file')
      .setInputFiles(chosenFile('good.txt', '== 1998-01-02 Friday ==\nhello\n')));
    assert.equal(await notesMessage(calendar), 'The days of "good.txt" are added to the notes book.');
    await calendar.page.locator('#recording-file').setInputFiles(
      { name: 'journey.txt', mimeType: 'text/plain', buffer: Buffer.from('wait 20\nmove 140 30\nclick left\nwait 200\n') });
    await calendar.untilState('ended');
    assert.equal(await calendar.page.locator('#message-text').textContent(),
      'The recording has ended; the calendar was still running.');
    assert.equal(await calendar.canvasIndex(125, 100), 15, 'the replay opened the month list');
  });
});
