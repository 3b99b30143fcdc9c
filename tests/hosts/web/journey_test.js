// The calendar's page in headless Chromium, driven as a person would: the
// month list, a month, a day page, typing with and without Shift and Caps
// Lock, Backspace, Enter, Esc and the right button. At each still picture
// the page, read back through its scale, must show the replay runner's
// screenshot of the same journey, with the program's arrow over it; the
// panel must hold what the replay runner prints.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { decodePng } = require('./png.js');
const {
  WIDTH, HEIGHT, SIDE_PANEL_WIDTH, PALETTE, BLACK, WHITE,
  places, until, replay, colourIndex, differingPixels, CalendarPage,
} = require('./support.js');

const DAY = places.note(places.januaryStart, 0);

// Cells of the arrow from its hot spot: 'X' outline (black), '.' fill
// (white), ' ' the picture shows through.
const ARROW_SAMPLES = [
  [0, 0, 'X'], [1, 1, 'X'], [1, 2, '.'], [2, 3, '.'], [3, 3, 'X'], [5, 10, '.'],
  [10, 11, 'X'], [7, 16, '.'], [7, 18, 'X'], [3, 1, ' '], [11, 0, ' '], [0, 18, ' '],
];
const ARROW_WIDTH = 12, ARROW_HEIGHT = 19;

// Shift and Caps Lock: Chromium's DevTools input carries no Caps Lock
// state, so a key typed with Caps Lock on is sent as the page would get it
// from the keyboard, with the state in its modifiers.
async function typeWithCapsLock(calendar, code, key) {
  await calendar.page.locator('#picture').evaluate((canvas, [code, key]) => {
    for (const type of ['keydown', 'keyup']) {
      canvas.dispatchEvent(new KeyboardEvent(type, { code, key, modifierCapsLock: true, bubbles: true, cancelable: true }));
    }
  }, [code, key]);
}

async function typeInto(calendar, press, cell) {
  await press();
  await until(() => calendar.cellInked(cell), `the editor draws into cell ${JSON.stringify(cell)}`);
}

// Each step: the replay runner's lines, what the person does, and whether
// the picture then stands still to be compared.
const journey = [
  { name: 'the desktop', replay: ['wait 20'], act: async () => {}, still: true },
  { name: 'the month list', replay: ['move 140 30', 'click left'],
    act: (c) => c.clickAt(places.dropButton), still: true },
  { name: 'January highlighted', replay: ['move 125 52', 'wait 5'],
    act: (c) => c.moveTo(places.monthItem(1)), still: true },
  { name: "January's month view", replay: ['click left', 'wait 150'],
    act: (c) => c.click(), still: true },
  { name: 'the day page', replay: ['move 344 142', 'click left', 'wait 100'],
    act: async (c) => {
      await c.clickAt(DAY);
      await until(async () => (await c.canvasIndex(300, 300)) === WHITE, 'the day page opens');
      // The editor hides the pointer: no arrow over the empty page.
      const seen = await c.picture();
      for (const [dx, dy] of ARROW_SAMPLES) {
        assert.equal(colourIndex(seen.pixel(DAY[0] + dx, DAY[1] + dy)), WHITE, `no arrow at (${dx}, ${dy})`);
      }
    } },
  { name: 'Shift+H', replay: ['key shift+h'], act: async (c) => {
    await c.page.keyboard.down('Shift');
    await typeInto(c, () => c.page.keyboard.press('KeyH'), places.cell(0, 0));
    await c.page.keyboard.up('Shift');
  } },
  { name: 'e y', replay: ['key e', 'key y'], act: async (c) => {
    await typeInto(c, () => c.page.keyboard.press('KeyE'), places.cell(1, 0));
    await typeInto(c, () => c.page.keyboard.press('KeyY'), places.cell(2, 0));
  } },
  { name: 'Backspace', replay: ['key backspace'], act: async (c) => {
    await c.page.keyboard.press('Backspace');
    await until(async () => !(await c.cellInked(places.cell(2, 0))), 'Backspace erases y');
  } },
  { name: 'o Enter', replay: ['key o', 'key enter'], act: async (c) => {
    await typeInto(c, () => c.page.keyboard.press('KeyO'), places.cell(2, 0));
    await c.page.keyboard.press('Enter');
  } },
  { name: 'Shift+1 2', replay: ['key shift+1', 'key 2'], act: async (c) => {
    await c.page.keyboard.down('Shift');
    await typeInto(c, () => c.page.keyboard.press('Digit1'), places.cell(0, 1));
    await c.page.keyboard.up('Shift');
    await typeInto(c, () => c.page.keyboard.press('Digit2'), places.cell(1, 1));
  } },
  { name: 'Caps Lock b', replay: ['capslock on', 'key b', 'capslock off'],
    act: (c) => typeInto(c, () => typeWithCapsLock(c, 'KeyB', 'B'), places.cell(2, 1)) },
  { name: 'Esc', replay: ['key esc', 'wait 1500'],
    act: (c) => c.page.keyboard.press('Escape'), still: true },
];

function referenceRun() {
  const lines = [];
  journey.forEach((step, i) => {
    lines.push(...step.replay);
    if (step.still) lines.push(`shot step${i}.png`);
  });
  lines.push('click right', 'wait 100');
  const run = replay(lines.join('\n') + '\n');
  assert.equal(run.status, 0, run.err);
  assert.match(run.out, /!2B/, 'the reference run typed its text');
  return run;
}

// Whether the canvas itself holds the reference picture.
async function canvasShows(calendar, reference) {
  const url = await calendar.page.locator('#picture').evaluate((canvas) => canvas.toDataURL('image/png'));
  const canvas = decodePng(Buffer.from(url.split(',')[1], 'base64'));
  return differingPixels(canvas, reference) === 0;
}

// Every screen pixel's square on the page against the reference, the
// arrow's box excepted, which must show the arrow's own cells.
async function checkPage(calendar, reference, pointer, what) {
  const seen = await calendar.picture();
  const wrong = [];
  const inArrow = (x, y) => x >= pointer[0] && x < pointer[0] + ARROW_WIDTH &&
                            y >= pointer[1] && y < pointer[1] + ARROW_HEIGHT;
  for (let y = 0; y < HEIGHT && wrong.length < 5; ++y) {
    for (let x = 0; x < WIDTH && wrong.length < 5; ++x) {
      if (inArrow(x, y)) continue;
      const want = colourIndex(reference.rgb(x, y));
      for (const colour of seen.square(x, y)) {
        if (colourIndex(colour) !== want) {
          wrong.push(`(${x}, ${y}) shows ${colour} instead of colour ${want}`);
          break;
        }
      }
    }
  }
  assert.deepEqual(wrong, [], `${what}: the page differs from the replay's picture`);
  for (const [dx, dy, cell] of ARROW_SAMPLES) {
    const x = pointer[0] + dx, y = pointer[1] + dy;
    if (x >= WIDTH || y >= HEIGHT) continue;
    const want = cell === 'X' ? BLACK : cell === '.' ? WHITE : colourIndex(reference.rgb(x, y));
    assert.equal(colourIndex(seen.pixel(x, y)), want, `${what}: arrow cell (${dx}, ${dy}) '${cell}'`);
  }
}

// Two page sizes: the picture at scale 1 and at scale 2.
const pageSizes = [
  { width: 1000, height: 600, scale: 1 },
  { width: 1700, height: 1000, scale: 2 },
];

const reference = referenceRun();

for (const size of pageSizes) {
  test(`journey at ${size.width}x${size.height} (scale ${size.scale})`, async () => {
    const calendar = await CalendarPage.open(size);
    try {
      const box = await calendar.measure();
      assert.equal(calendar.scale, size.scale, 'the largest whole scale that fits');
      const stageWidth = size.width - SIDE_PANEL_WIDTH;
      assert.equal(box.x, Math.floor((stageWidth - WIDTH * size.scale) / 2), 'centred across');
      assert.equal(box.y, Math.floor((size.height - HEIGHT * size.scale) / 2), 'centred down');

      for (let i = 0; i < journey.length; ++i) {
        const step = journey[i];
        await step.act(calendar);
        if (!step.still) continue;
        const shot = reference.shots[`step${i}.png`];
        assert.ok(shot, `the replay took a screenshot for ${step.name}`);
        await until(() => canvasShows(calendar, shot), `the canvas shows ${step.name}`);
        await checkPage(calendar, shot, calendar.mouseAt, step.name);
      }

      await calendar.click('right');
      await calendar.untilState('ended');
      assert.equal(await calendar.printout(), reference.out, 'the panel holds what the program printed');
      assert.equal(await calendar.page.locator('#message-text').textContent(), 'The calendar has ended.');
      assert.deepEqual(calendar.errors, []);
    } finally {
      await calendar.close();
    }
  });
}
