// The notes book kept in the browser: off by default, a note kept and
// found again after a reload, Export in the book's own format (the same
// text the replay runner keeps for the same journey), Import of a good
// file and refusal of a book that damaged ones would make, with the
// program's own message naming the line (the book untouched), a save that
// the storage refuses, and a second tab that may not keep the book.
// (book_test.js: what Import adds, asks and undoes.)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { places, until, replay, chooseJanuary, withPage } = require('./support.js');
const {
  BOOK_KEY, openJanuaryDay, storedBook, notesMessage, restarting, turnNotesOn, writePage, chosenFile,
} = require('./notes_support.js');

// The character cells of the first row that show ink, up to `columns`.
async function inkedColumns(calendar, columns) {
  const inked = [];
  for (let column = 0; column < columns; ++column) {
    if (await calendar.cellInked(places.cell(column, 0))) inked.push(column);
  }
  return inked;
}

async function openDay(calendar, day) {
  await chooseJanuary(calendar);
  await calendar.clickAt(places.note(places.januaryStart, day));
  await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
  await calendar.page.waitForTimeout(200);
}

test('without the choice nothing is kept, and a day page opens empty again', async () => {
  await withPage(async (calendar) => {
    assert.equal(await calendar.page.locator('#keep-notes').isChecked(), false, 'off by default');
    assert.equal(await calendar.page.locator('#export-notes').isVisible(), false);
    assert.equal(await calendar.page.locator('#import-notes').isVisible(), false);
    await writePage(calendar, 0, ['KeyA', 'KeyB', 'KeyC']);
    await calendar.page.reload();
    await calendar.untilState('running');
    await openDay(calendar, 0);
    assert.deepEqual(await inkedColumns(calendar, 4), [], 'the page starts empty');
    const stored = await calendar.page.evaluate(() => Object.keys(localStorage));
    assert.deepEqual(stored.filter((key) => key.includes('notes')), [], 'nothing about notes is stored');
  });
});

test('a kept note is found again after a reload, written on and exported in the book\'s format', async () => {
  const first = replay([...openJanuaryDay(0), 'key a', 'key b', 'key c', 'key esc', 'wait 100', 'close', 'wait 100'].join('\n') + '\n',
                       { notes: '' });
  assert.equal(first.status, 0, first.err);
  const second = replay([...openJanuaryDay(0), 'key d', 'key esc', 'wait 100', 'close', 'wait 100'].join('\n') + '\n',
                        { notes: first.notes });
  assert.equal(second.status, 0, second.err);
  assert.equal(second.notes, '== 1998-01-01 Thursday ==\nabcd\n', 'the runner appends to the line');

  await withPage(async (calendar) => {
    await turnNotesOn(calendar);
    assert.ok(await calendar.page.locator('#export-notes').isVisible());
    await writePage(calendar, 0, ['KeyA', 'KeyB', 'KeyC']);
    assert.equal(await storedBook(calendar), first.notes, 'Esc keeps the page as the runner does');

    await calendar.page.reload();
    await calendar.untilState('running');
    assert.ok(await calendar.page.locator('#keep-notes').isChecked(), 'the choice is remembered');
    await until(async () => (await calendar.canvasIndex(300, 300)) === 7, 'the desktop shows');
    await openDay(calendar, 0);
    assert.deepEqual(await inkedColumns(calendar, 4), [0, 1, 2], 'the page opens with its text');
    await calendar.page.keyboard.press('KeyD');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await storedBook(calendar)) === second.notes, 'the typing goes on after the text');

    const [download] = await Promise.all([
      calendar.page.waitForEvent('download'),
      calendar.page.locator('#export-notes').click(),
    ]);
    assert.equal(download.suggestedFilename(), 'notes.txt');
    assert.equal(fs.readFileSync(await download.path(), 'utf8'), second.notes);
  });
});

// Files to import: a good one, and damaged ones of later dates, which the
// program refuses, added to the good one, with the replay runner's own
// message for the same book.
const GOOD_BOOK = '== 1998-01-01 Thursday ==\n\\== not a heading\n\n== 1998-01-02 Friday ==\nhello \\\n';
const DAMAGED_BOOKS = [
  { name: 'tilde.txt', text: '== 1998-01-05 Monday ==\nfine\nnot ~ this\n', line: 9 },
  { name: 'date.txt', text: '== 1998-01-03 Saturday ==\nfine\n\n== 1998-02-30 Monday ==\nx\n', line: 10 },
];

test('Import adds a good book and refuses one the program would refuse, with its line, leaving the book', async () => {
  const good = replay([...openJanuaryDay(1), 'key esc', 'wait 100', 'close', 'wait 100'].join('\n') + '\n', { notes: GOOD_BOOK });
  assert.equal(good.status, 0, good.err);

  await withPage(async (calendar) => {
    await turnNotesOn(calendar);
    await restarting(calendar, () => calendar.page.locator('#notes-file')
      .setInputFiles(chosenFile('good.txt', GOOD_BOOK)));
    assert.equal(await notesMessage(calendar), 'The days of "good.txt" are added to the notes book.');
    assert.equal(await storedBook(calendar), GOOD_BOOK);
    await openDay(calendar, 1);
    assert.deepEqual(await inkedColumns(calendar, 7), [0, 1, 2, 3, 4], 'the 2nd opens with "hello "');
    const before = (await calendar.printout()).length;
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()).length > before, 'the page is printed');
    assert.equal((await calendar.printout()).slice(before), good.out, 'printed as the runner prints it');
    assert.equal(await storedBook(calendar), GOOD_BOOK, 'an unchanged page is not written again');

    for (const damaged of DAMAGED_BOOKS) {
      const runner = replay('wait 10\n', { notes: GOOD_BOOK + '\n' + damaged.text });
      assert.equal(runner.status, 2, damaged.name);
      const why = runner.err.trim().replace(/^[^:]+: "notes\.txt": /, '');
      assert.match(why, new RegExp(`^line ${damaged.line}: .*; the notes book is left as it is$`));

      await restarting(calendar, () => calendar.page.locator('#notes-file')
        .setInputFiles(chosenFile(damaged.name, damaged.text)));
      assert.equal(await notesMessage(calendar), `veldrin: the notes book with "${damaged.name}" added: ${why}`);
      assert.equal(await storedBook(calendar), GOOD_BOOK, `${damaged.name} leaves the book as it was`);
      await openDay(calendar, 1);
      assert.deepEqual(await inkedColumns(calendar, 7), [0, 1, 2, 3, 4], 'the run goes on with the book');
      await calendar.page.keyboard.press('Escape');
    }
    assert.deepEqual(calendar.errors, []);
  });
});

// The page has no limit of its own: the module refuses a file over the
// hosts' limit for a book, in the runner's words, before it copies it.
test('Import refuses a file over the book\'s limit as the runner refuses such a book', async () => {
  const tooLarge = '\n'.repeat(64 * 1024 * 1024 + 1);
  const runner = replay('wait 10\n', { notes: tooLarge });
  assert.equal(runner.status, 2);
  const why = runner.err.trim().replace(/^[^:]+: cannot keep notes in "notes\.txt": /, '');
  assert.equal(why, 'larger than 64 MiB');

  await withPage(async (calendar) => {
    await turnNotesOn(calendar);
    await restarting(calendar, () => calendar.page.locator('#notes-file')
      .setInputFiles(chosenFile('large.txt', tooLarge)));
    assert.equal(await notesMessage(calendar), `"large.txt" changes nothing in the notes book: ${why}.`);
    assert.equal(await storedBook(calendar), null, 'the book is as it was');
    assert.deepEqual(calendar.errors, []);
  });
});

test('a save the storage refuses is said on the page, and the calendar goes on', async () => {
  await withPage(async (calendar) => {
    await turnNotesOn(calendar);
    await calendar.page.evaluate((key) => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (name, value) {
        if (name === key) throw new DOMException('full', 'QuotaExceededError');
        return setItem.call(this, name, value);
      };
    }, BOOK_KEY);
    await writePage(calendar, 0, ['KeyA']);
    await until(async () => (await notesMessage(calendar)) !== '', 'the page says the save failed');
    assert.equal(await notesMessage(calendar), "veldrin: cannot save the notes book in this browser: " +
                 "the browser's storage for this page is full; it stays as it was");
    assert.equal(await storedBook(calendar), null, 'the book is as it was');
    await writePage(calendar, 1, ['KeyB']);
    assert.equal(await calendar.state(), 'running', 'the calendar goes on');
    await calendar.moveTo([300, 450]);
    await calendar.click('right');
    await calendar.untilState('ended');
    assert.equal(await calendar.page.locator('#message-text').textContent(),
                 'The calendar has ended with status 1.');
  });
});

test('a second tab does not keep the book while the first one does', async () => {
  await withPage(async (calendar) => {
    await turnNotesOn(calendar);
    await writePage(calendar, 0, ['KeyA']);
    const kept = await storedBook(calendar);
    const second = await calendar.context.newPage();
    await second.goto(calendar.url);
    await until(async () => (await second.locator('#notes-message').textContent()) !== '',
                'the second tab says it keeps no notes', 15000);
    assert.match(await second.locator('#notes-message').textContent(), /^Another tab keeps the notes book/);
    assert.equal(await second.evaluate((key) => localStorage.getItem(key), BOOK_KEY), kept);
  });
});
