// "Keep notes in a file on this computer": the book kept in a file as
// well as in the browser. Headless Chromium cannot show a file picker, so
// the page's pickers hand it a real file of the origin's private file
// system (navigator.storage.getDirectory()), through the same
// FileSystemFileHandle calls a chosen file takes. Each save writes the
// whole book to the file; a change made to the file elsewhere (as the
// window's calendar makes it) is added to the book by Import's rule before
// the file is written again; a reload finds the file again; a write that
// fails is said and the book stays in the browser.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { until } = require('./support.js');
const { JAN1, JAN2, JAN3, JAN4, storedBook, restarting, writePage, withBook: withStoredBook } =
  require('./notes_support.js');

// The private file system's notes.txt, as the pickers hand it over.
function offerPrivateFile(calendar) {
  return calendar.page.evaluate(() => {
    const file = () => navigator.storage.getDirectory()
      .then((folder) => folder.getFileHandle('notes.txt', { create: true }));
    window.showSaveFilePicker = file;
    window.showOpenFilePicker = () => file().then((handle) => [handle]);
  });
}
function fileText(calendar) {
  return calendar.page.evaluate(() => navigator.storage.getDirectory()
    .then((folder) => folder.getFileHandle('notes.txt'))
    .then((handle) => handle.getFile())
    .then((file) => file.text())
    .catch((error) => 'no file: ' + error.name));
}
// Writes the file as another program would, outside the page.
function writeOutside(calendar, text) {
  return calendar.page.evaluate(async (written) => {
    const folder = await navigator.storage.getDirectory();
    const handle = await folder.getFileHandle('notes.txt', { create: true });
    const out = await handle.createWritable();
    await out.write(written);
    await out.close();
  }, text);
}
const fileMessage = (calendar) => calendar.page.locator('#notes-file-message').textContent();
const untilFileHolds = (calendar, text, what) =>
  until(async () => (await fileText(calendar)) === text, what);

const withBook = (book, body) => withStoredBook(book, body, async (calendar) => {
  assert.equal(await calendar.page.locator('#notes-file-choice').isVisible(), false,
               'not offered while the browser keeps no notes');
});

test('the book is kept in a chosen file: written at each save, changes made elsewhere added, found after a reload', async () => {
  await withBook(JAN1 + 'one\n', async (calendar) => {
    assert.equal(await calendar.page.evaluate(() => typeof showSaveFilePicker), 'function',
                 'this Chromium can write chosen files');
    assert.equal(await calendar.page.locator('#notes-file-choice').isVisible(), true);
    assert.equal(await calendar.page.evaluate(() => typeof createNotesFile), 'undefined',
                 'the file\'s script is not fetched before the choice');
    await offerPrivateFile(calendar);
    await writeOutside(calendar, '');
    await calendar.page.locator('#notes-in-file').check();
    await calendar.page.getByRole('button', { name: 'New notes file' }).click();
    await untilFileHolds(calendar, JAN1 + 'one\n', 'the book is written to the new file');
    // Said once the write has ended, which the file's contents show a moment before.
    await until(async () => (await fileMessage(calendar)) === 'The notes are kept in "notes.txt" too.',
                'the page says the notes are kept in the file');

    await writePage(calendar, 1, ['KeyA', 'KeyB']);
    const saved = JAN1 + 'one\n\n' + JAN2 + 'ab\n';
    assert.equal(await storedBook(calendar), saved);
    await untilFileHolds(calendar, saved, 'the save is written to the file');

    // The window adds a day and changes one the page holds; the next save
    // brings the new day in and asks about the changed one, without the
    // choice to import nothing, and the file is written only once it is
    // settled.
    const outside = JAN1 + 'one\n\n' + JAN2 + 'from the window\n\n' + JAN3 + 'window\n';
    await writeOutside(calendar, outside);
    await writePage(calendar, 3, ['KeyC']);
    await until(() => calendar.page.locator('#notes-choice').isVisible(), 'the day both hold is shown');
    assert.deepEqual(await calendar.page.locator('#notes-days pre').allTextContents(), ['ab', 'from the window']);
    assert.equal(await calendar.page.locator('#notes-cancel').isVisible(), false);
    assert.equal(await fileText(calendar), outside, 'the file is not written over before the choice');
    await calendar.page.locator('#notes-days select').selectOption('both');
    await restarting(calendar, () => calendar.page.locator('#notes-add').click());
    const merged = JAN1 + 'one\n\n' + JAN2 + 'ab\nfrom the window\n\n' + JAN3 + 'window\n\n' + JAN4 + 'c\n';
    assert.equal(await storedBook(calendar), merged);
    await untilFileHolds(calendar, merged, 'the merged book is written to the file');

    // Changed again while the page is away: the reload finds the file and
    // brings the new day in as the calendar starts.
    await writeOutside(calendar, merged + '\n' + JAN3.replace('03 Saturday', '05 Monday') + 'later\n');
    await calendar.page.reload();
    await calendar.untilState('running');
    const reloaded = merged + '\n== 1998-01-05 Monday ==\nlater\n';
    await until(async () => (await storedBook(calendar)) === reloaded, 'the reload adds the file\'s new day');
    assert.ok(await calendar.page.locator('#notes-in-file').isChecked(), 'the choice is remembered');
    await untilFileHolds(calendar, reloaded, 'and writes the book back');
    await until(async () => (await calendar.canvasIndex(300, 300)) === 7, 'the desktop shows');
    await writePage(calendar, 0, ['KeyD']);
    const written = reloaded.replace('one\n', 'oned\n');
    assert.equal(await storedBook(calendar), written);
    await untilFileHolds(calendar, written, 'a save after the reload is written to the file');
    assert.equal(await calendar.page.locator('#notes-file-message').isVisible(), true);

    // With the browser's book off, the file's choice and its line go too.
    await restarting(calendar, () => calendar.page.locator('#keep-notes').uncheck());
    assert.equal(await calendar.page.locator('#notes-file-choice').isVisible(), false);
    assert.equal(await calendar.page.locator('#notes-file-message').isVisible(), false);
    assert.deepEqual(calendar.errors, []);
  });
});

test('a file that holds a book is added to the browser\'s when chosen; a failed write is said and the book stays', async () => {
  await withBook(JAN2 + 'mine\n', async (calendar) => {
    await offerPrivateFile(calendar);
    await writeOutside(calendar, JAN1 + 'theirs\n');
    await calendar.page.locator('#notes-in-file').check();
    await restarting(calendar, () => calendar.page.getByRole('button', { name: 'Use a notes file' }).click());
    const both = JAN1 + 'theirs\n\n' + JAN2 + 'mine\n';
    assert.equal(await storedBook(calendar), both);
    await untilFileHolds(calendar, both, 'the book with the file\'s days is written to it');

    await calendar.page.evaluate(() => navigator.storage.getDirectory()
      .then((folder) => folder.removeEntry('notes.txt')));
    await writePage(calendar, 2, ['KeyE']);
    const kept = both + '\n' + JAN3 + 'e\n';
    assert.equal(await storedBook(calendar), kept, 'the browser keeps the page');
    await until(async () => /^The notes could not be written to "notes\.txt": .+\. They stay in this browser\.$/
      .test(await fileMessage(calendar)), 'the failed write is said');
    assert.equal(await fileText(calendar), 'no file: NotFoundError');

    // Turned off, the file is no longer written; the book stays.
    await calendar.page.locator('#notes-in-file').uncheck();
    await writeOutside(calendar, 'not ours\n');
    await writePage(calendar, 2, ['KeyF']);
    assert.equal(await fileText(calendar), 'not ours\n');
    assert.equal(await storedBook(calendar), both + '\n' + JAN3 + 'ef\n');
    assert.deepEqual(calendar.errors, []);
  });
});

test('a chosen file that is no notes book is not written over', async () => {
  await withBook(JAN1 + 'one\n', async (calendar) => {
    await offerPrivateFile(calendar);
    await writeOutside(calendar, 'shopping list\n');
    await calendar.page.locator('#notes-in-file').check();
    await restarting(calendar, () => calendar.page.getByRole('button', { name: 'Use a notes file' }).click());
    await until(async () => /^"notes\.txt" is not kept: it is not a notes book \(line 1: .+\)\. The notes stay in this browser\.$/
      .test(await fileMessage(calendar)), 'the file is refused');
    assert.equal(await calendar.page.locator('#notes-in-file').isChecked(), false);
    await writePage(calendar, 0, ['KeyA']);
    assert.equal(await storedBook(calendar), JAN1 + 'onea\n');
    assert.equal(await fileText(calendar), 'shopping list\n');
    assert.deepEqual(calendar.errors, []);
  });
});

test('a second tab, which keeps no notes, writes nothing to a file it chooses', async () => {
  await withBook(JAN1 + 'one\n', async (calendar) => {
    const second = await calendar.context.newPage();
    await second.goto(calendar.url);
    await until(() => second.evaluate(() => document.body.dataset.state === 'running'), 'the second tab runs');
    await until(async () => /Another tab keeps the notes book/.test(await second.locator('#notes-message').textContent()),
                'the second tab says it keeps no notes');
    await offerPrivateFile({ page: second });
    await writeOutside(calendar, '');
    await second.locator('#notes-in-file').check();
    await second.getByRole('button', { name: 'New notes file' }).click();
    await until(async () => (await second.locator('#notes-file-message').textContent()) ===
                'Another tab keeps the notes book, so this tab writes nothing to "notes.txt".', 'the tab says so');
    assert.equal(await fileText(calendar), '');
    assert.deepEqual(calendar.errors, []);
  });
});
