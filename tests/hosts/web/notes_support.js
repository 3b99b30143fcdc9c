// What the notes book's browser tests share: the headings of January's
// first days, the replay runner's journey to a January day, the stored
// book and the page's sentence about it, waiting for the calendar to
// start again, a page whose book is kept, writing a day page, and a file
// to import.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { places, until, chooseJanuary, withPage } = require('./support.js');

const BOOK_KEY = 'veldrin-notes-book';

const JAN1 = '== 1998-01-01 Thursday ==\n';
const JAN2 = '== 1998-01-02 Friday ==\n';
const JAN3 = '== 1998-01-03 Saturday ==\n';
const JAN4 = '== 1998-01-04 Sunday ==\n';

// The replay runner's journey that opens day index `day` of January.
const openJanuaryDay = (day) => [
  'wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left', 'wait 150',
  `move ${places.note(places.januaryStart, day).join(' ')}`, 'click left', 'wait 100',
];

function storedBook(calendar) {
  return calendar.page.evaluate((key) => localStorage.getItem(key), BOOK_KEY);
}
function notesMessage(calendar) {
  return calendar.page.locator('#notes-message').textContent();
}

// Does `action`, which starts the calendar afresh, and waits until the new
// run shows its desktop.
async function restarting(calendar, action) {
  await calendar.page.evaluate(() => {
    window.statesSeen = [];
    new MutationObserver(() => window.statesSeen.push(document.body.dataset.state))
      .observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
  });
  await action();
  await until(() => calendar.page.evaluate(() => window.statesSeen.includes('loading') &&
                                                 document.body.dataset.state === 'running'),
              'the calendar starts again');
  await until(async () => (await calendar.canvasIndex(300, 300)) === 7, 'the desktop shows');
}

async function turnNotesOn(calendar) {
  await restarting(calendar, () => calendar.page.locator('#keep-notes').check());
}

// Runs `body` on a page that keeps the book `book`, stored before Keep
// notes is turned on; `beforeNotesOn(calendar)` runs in between.
async function withBook(book, body, beforeNotesOn = async () => {}) {
  await withPage(async (calendar) => {
    await calendar.page.evaluate(([key, text]) => localStorage.setItem(key, text), [BOOK_KEY, book]);
    await beforeNotesOn(calendar);
    await turnNotesOn(calendar);
    await body(calendar);
  });
}

// Opens January's day index `day`, types `keys` (key codes) and ends the
// page with Esc, waiting until its lines are printed.
async function writePage(calendar, day, keys) {
  const before = (await calendar.printout()).length;
  await chooseJanuary(calendar);
  await calendar.clickAt(places.note(places.januaryStart, day));
  await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
  for (const code of keys) await calendar.page.keyboard.press(code);
  await calendar.page.keyboard.press('Escape');
  await until(async () => (await calendar.printout()).length > before, 'the page is printed');
}

function chosenFile(name, text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'veldrin-notes-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, text);
  return file;
}

module.exports = {
  BOOK_KEY, JAN1, JAN2, JAN3, JAN4, openJanuaryDay, storedBook, notesMessage, restarting, turnNotesOn,
  withBook, writePage, chosenFile,
};
