// What the page's Import does to the notes book it keeps: days only in the
// file are added and the book's own stay; a day both hold with other pages
// is shown, and the book keeps what the visitor chooses; the import can be
// undone; a file that is empty or no notes book changes nothing and says
// so; a second tab says why it imports nothing. Turning "Keep notes" on
// while a day page is being written keeps that page, and where the
// browser has not promised to keep the notes the page says so.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { places, until, chooseJanuary, withPage } = require('./support.js');
const {
  BOOK_KEY, JAN1, JAN2, JAN3, storedBook, notesMessage, restarting, turnNotesOn, withBook, chosenFile,
} = require('./notes_support.js');

// The book, and a file that holds one of its days as it is, one with
// another page, and one it lacks.
const BOOK = JAN1 + 'same\n\n' + JAN2 + 'ours\n';
const FILE = JAN3 + 'new\n\n' + JAN2 + 'theirs\n\n' + JAN1 + 'same\n';

function importing(calendar, name, text) {
  return calendar.page.locator('#notes-file').setInputFiles(chosenFile(name, text));
}

const visible = (calendar, id) => calendar.page.locator('#' + id).isVisible();

test('Import adds the file\'s days, asks about a day both hold, keeps the choice, and can be undone', async () => {
  const choices = [
    { value: 'book', book: JAN1 + 'same\n\n' + JAN2 + 'ours\n\n' + JAN3 + 'new\n' },
    { value: 'file', book: JAN1 + 'same\n\n' + JAN2 + 'theirs\n\n' + JAN3 + 'new\n' },
    { value: 'both', book: JAN1 + 'same\n\n' + JAN2 + 'ours\ntheirs\n\n' + JAN3 + 'new\n' },
  ];
  await withBook(BOOK, async (calendar) => {
    for (const choice of choices) {
      await importing(calendar, 'mine.txt', FILE);
      await until(() => visible(calendar, 'notes-choice'), 'the day both hold is shown');
      assert.equal(await calendar.page.locator('#notes-choice-text').textContent(),
                   '"mine.txt" and the notes book hold other pages for one day: choose what the book keeps.');
      assert.deepEqual(await calendar.page.locator('#notes-days legend').allTextContents(), ['1998-01-02']);
      assert.deepEqual(await calendar.page.locator('#notes-days pre').allTextContents(), ['ours', 'theirs']);
      assert.equal(await storedBook(calendar), BOOK, `${choice.value}: nothing changes before the choice`);

      await calendar.page.locator('#notes-days select').selectOption(choice.value);
      await restarting(calendar, () => calendar.page.locator('#notes-add').click());
      assert.equal(await storedBook(calendar), choice.book, choice.value);
      assert.equal(await notesMessage(calendar), 'The days of "mine.txt" are added to the notes book.');
      assert.equal(await visible(calendar, 'notes-choice'), false);

      await restarting(calendar, () => calendar.page.locator('#undo-import').click());
      assert.equal(await storedBook(calendar), BOOK, `${choice.value}: undone`);
      assert.equal(await notesMessage(calendar), 'The notes book is as it was before "mine.txt" was imported.');
      assert.equal(await visible(calendar, 'undo-import'), false);
    }

    await importing(calendar, 'mine.txt', FILE);
    await until(() => visible(calendar, 'notes-choice'), 'the day both hold is shown');
    await calendar.page.locator('#notes-cancel').click();
    assert.equal(await notesMessage(calendar), 'Nothing was imported from "mine.txt".');
    assert.equal(await storedBook(calendar), BOOK);
    assert.deepEqual(calendar.errors, []);
  });
});

test('an import is no longer undone once a page has been kept after it', async () => {
  await withBook(BOOK, async (calendar) => {
    await restarting(calendar, () => importing(calendar, 'more.txt', JAN3 + 'new\n'));
    assert.equal(await visible(calendar, 'undo-import'), true);
    await chooseJanuary(calendar);
    await calendar.clickAt(places.note(places.januaryStart, 4));
    await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
    await calendar.page.keyboard.press('KeyA');
    await calendar.page.keyboard.press('Escape');
    const kept = JAN1 + 'same\n\n' + JAN2 + 'ours\n\n' + JAN3 + 'new\n\n== 1998-01-05 Monday ==\na\n';
    await until(async () => (await storedBook(calendar)) === kept, 'the page is kept');
    assert.equal(await visible(calendar, 'undo-import'), false, 'Undo would lose the page');
  });
});

test('a file that is empty, or no notes book, or holds nothing new changes nothing and says so', async () => {
  const files = [
    { name: 'empty.txt', text: '', said: '"empty.txt" changes nothing in the notes book: it holds no day\'s page.' },
    { name: 'blank.txt', text: JAN3 + '\n  \n',
      said: '"blank.txt" changes nothing in the notes book: it holds no day\'s page.' },
    { name: 'diary.txt', text: 'Dear diary,\n' + JAN3 + 'new\n',
      said: '"diary.txt" changes nothing in the notes book: it is not a notes book ' +
            '(line 1: text before the first date heading).' },
    { name: 'dates.txt', text: JAN3 + 'new\n== 3 January ==\n',
      said: '"dates.txt" changes nothing in the notes book: it is not a notes book (line 3: not a date heading).' },
    { name: 'copy.txt', text: BOOK, said: '"copy.txt" holds no page the notes book does not.' },
  ];
  await withBook(BOOK, async (calendar) => {
    for (const file of files) {
      await restarting(calendar, () => importing(calendar, file.name, file.text));
      assert.equal(await notesMessage(calendar), file.said);
      assert.equal(await storedBook(calendar), BOOK, file.name);
      assert.equal(await visible(calendar, 'undo-import'), false, file.name);
      assert.equal(await visible(calendar, 'notes-choice'), false, file.name);
    }
  });
});

test('an Import in a second tab says that the other tab keeps the book, and changes nothing', async () => {
  await withBook(BOOK, async (calendar) => {
    const second = await calendar.context.newPage();
    await second.goto(calendar.url);
    const said = () => second.locator('#notes-message').textContent();
    await until(async () => (await said()) !== '', 'the second tab says it keeps no notes', 15000);
    await second.locator('#notes-file').setInputFiles(chosenFile('other.txt', JAN3 + 'new\n'));
    await until(async () => /^"other\.txt"/.test(await said()), 'the second tab says why', 15000);
    assert.equal(await said(), '"other.txt" is not imported: another tab keeps the notes book. ' +
                 'Import it there, or close that tab and reload this one.');
    assert.equal(await storedBook(calendar), BOOK);
  });
});

test('turning Keep notes on while a day page is being written keeps the page', async () => {
  const books = [
    { what: 'into a book without it', book: null, kept: '== 1998-01-05 Monday ==\nabc\n' },
    { what: 'after the page the book holds for the date', book: '== 1998-01-05 Monday ==\nold\n',
      kept: '== 1998-01-05 Monday ==\nold\nabc\n' },
  ];
  for (const { what, book, kept } of books) {
    await withPage(async (calendar) => {
      if (book !== null) {
        await calendar.page.evaluate(([key, text]) => localStorage.setItem(key, text), [BOOK_KEY, book]);
      }
      await chooseJanuary(calendar);
      await calendar.clickAt(places.note(places.januaryStart, 4));
      await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
      for (const code of ['KeyA', 'KeyB', 'KeyC']) await calendar.page.keyboard.press(code);
      await turnNotesOn(calendar);
      assert.equal(await storedBook(calendar), kept, what);
      assert.deepEqual(calendar.errors, []);
    });
  }
});

test('where the browser has not promised to keep the notes, the page says so beside the choice', async () => {
  for (const granted of [false, true]) {
    await withPage(async (calendar) => {
      await calendar.context.addInitScript((promised) => {
        const answer = () => Promise.resolve(promised);
        Object.defineProperty(StorageManager.prototype, 'persist', { value: answer });
        Object.defineProperty(StorageManager.prototype, 'persisted', { value: answer });
      }, granted);
      await calendar.load();
      assert.equal(await visible(calendar, 'notes-lasting'), false, 'nothing is said while notes are off');
      await turnNotesOn(calendar);
      await until(async () => (await visible(calendar, 'notes-lasting')) === !granted, 'the page tells');
      await calendar.page.reload();
      await calendar.untilState('running');
      await until(async () => (await visible(calendar, 'notes-lasting')) === !granted, 'told again on the next visit');
      await calendar.page.locator('#keep-notes').uncheck();
      assert.equal(await visible(calendar, 'notes-lasting'), false, 'nothing is said once notes are off');
    });
  }
});
