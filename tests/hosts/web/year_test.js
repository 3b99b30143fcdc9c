// The page's choice of year: 1998 unless chosen, another year drawn as the
// replay runner draws it with --year, the choice remembered across a
// reload, a page being written kept when the choice starts the calendar
// afresh, and a year the program cannot show refused with its sentence.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { places, until, replay, chooseJanuary, withPage, canvasIndexes, differingFromShot } =
  require('./support.js');
const { BOOK_KEY, restarting } = require('./notes_support.js');

// January, by the replay runner, then a right click.
const JANUARY = ['wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left',
                 'wait 150', 'shot january.png', 'click right', 'wait 100'].join('\n') + '\n';

async function chooseYear(calendar, year) {
  await restarting(calendar, async () => {
    await calendar.page.locator('#year-choice').selectOption('other');
  });
  await restarting(calendar, () => calendar.page.locator('#year').fill(String(year))
    .then(() => calendar.page.locator('#year').dispatchEvent('change')));
}

async function januaryIs(calendar, shot, what) {
  await chooseJanuary(calendar);
  await until(async () => differingFromShot(await canvasIndexes(calendar), shot) === 0, what);
}

test('another year is drawn as the runner draws it, and the choice is remembered', async () => {
  const of1998 = replay(JANUARY);
  const of2027 = replay(JANUARY, { args: ['--year', '2027'] });
  assert.equal(of2027.status, 0, of2027.err);
  await withPage(async (calendar) => {
    assert.equal(await calendar.page.locator('#year-choice').inputValue(), '', '1998 by default');
    assert.ok(await calendar.page.locator('#year').isHidden());
    await januaryIs(calendar, of1998.shots['january.png'], 'January of 1998 by default');

    await chooseYear(calendar, 2027);
    assert.equal(await calendar.page.locator('#year').getAttribute('min'), '1583');
    assert.equal(await calendar.page.locator('#year').getAttribute('max'), '9999');
    await januaryIs(calendar, of2027.shots['january.png'], 'January of 2027');

    await calendar.page.reload();
    await calendar.untilState('running');
    assert.equal(await calendar.page.locator('#year-choice').inputValue(), 'other');
    assert.equal(await calendar.page.locator('#year').inputValue(), '2027');
    await until(async () => (await calendar.canvasIndex(300, 300)) === 7, 'the desktop shows');
    await januaryIs(calendar, of2027.shots['january.png'], 'January of 2027 after the reload');

    const thisYear = new Date().getFullYear();
    const ofThisYear = replay(JANUARY, { args: ['--year', String(thisYear)] });
    await restarting(calendar, () => calendar.page.locator('#year-choice').selectOption('now'));
    await januaryIs(calendar, ofThisYear.shots['january.png'], 'January of this year');
  });
});

test('changing the year keeps the page being written in the book, under its own year', async () => {
  await withPage(async (calendar) => {
    await restarting(calendar, () => calendar.page.locator('#keep-notes').check());
    await chooseYear(calendar, 2027);
    await chooseJanuary(calendar);
    await calendar.clickAt(places.note(4, 0));  // the 1st of January 2027 is a Friday
    await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
    await calendar.page.waitForTimeout(200);
    await calendar.page.keyboard.press('KeyA');
    await calendar.page.keyboard.press('KeyB');
    await until(async () => calendar.cellInked(places.cell(1, 0)), 'the page takes the keys');

    await restarting(calendar, () => calendar.page.locator('#year-choice').selectOption(''));
    assert.equal(await calendar.page.evaluate((key) => localStorage.getItem(key), BOOK_KEY),
                 '== 2027-01-01 Friday ==\nab\n');
    assert.ok((await calendar.printout()).endsWith('ab\nfuku\nshit man'), 'the page was printed');
  });
});

test('a year the program cannot show is refused with its sentence, and 1998 shown', async () => {
  await withPage(async (calendar) => {
    await calendar.page.evaluate(() => localStorage.setItem('veldrin-year', '1582'));
    await calendar.page.reload();
    await until(async () => (await calendar.page.locator('#year-message').textContent()) ===
                  'The calendar cannot show the year 1582: it shows a year from 1583 to 9999 ' +
                  '(the Gregorian calendar, four digits).', 'the refusal is said');
    await calendar.untilState('running');
    assert.equal(await calendar.page.locator('#year-choice').inputValue(), '');
    assert.equal(await calendar.page.evaluate(() => localStorage.getItem('veldrin-year')), null);
    await until(async () => (await calendar.canvasIndex(300, 300)) === 7, 'the desktop shows');
    await januaryIs(calendar, replay(JANUARY).shots['january.png'], 'January of 1998');
  });
});

test('a recording of another year replays in the page in its year, unasked', async () => {
  const journey = ['year 2027', 'wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5',
                   'click left', 'wait 150'].join('\n') + '\n';
  const reference = replay(journey + 'shot january.png\n');
  assert.equal(reference.status, 3, reference.err);
  await withPage(async (calendar) => {
    await calendar.page.locator('#replay-speed').selectOption('0');
    await calendar.page.locator('#recording-file').setInputFiles(
      { name: 'journey.txt', mimeType: 'text/plain', buffer: Buffer.from(journey) });
    await calendar.untilState('ended');
    assert.equal(differingFromShot(await canvasIndexes(calendar), reference.shots['january.png']), 0,
                 'canvas pixels that differ from the runner\'s January of 2027');
    assert.equal(await calendar.page.locator('#year-choice').inputValue(), '', 'the choice stays');
  });
});
