// "Keep notes in a file on this computer": the notes book in the browser
// (notes.js) also kept in a file the visitor chooses, in the same format
// as `veldrin --notes FILE`, so the window and the page can keep one book.
// Fetched only where the browser can write a chosen file
// (showOpenFilePicker, showSaveFilePicker) and only once the choice is on.
//
// The browser's book stays the working copy: its saves are synchronous,
// so a page saved as the tab closes is kept there. After each save the
// whole book is written to the file as well (createWritable writes beside
// it and puts it in place when closed). The file's last change time and
// size after our own write are remembered; when they differ at the next
// write or the next start (the window saved it meanwhile), the file's
// text is first brought into the book by the page's Import, whose rule
// adds its days and asks about a day both hold with other pages, and only
// then is the book written back. The file's handle is kept in IndexedDB,
// so a reload finds it again; where the browser asks again for leave to
// write it, a button asks for it. A write that fails is said under the
// choice, and the book stays in the browser.
//
// `notes` is what notes.js lends: element(id), storedBook(), keeps()
// (whether this tab keeps the book: a second tab writes no file),
// and restart(options) to start the calendar afresh (with `importNotes`
// to bring the file's text in).
function createNotesFile(notes) {
  'use strict';

  const DATABASE = 'veldrin-notes-file';
  const SHELF = 'file';
  const KEY = 'book';
  const WRITE = { mode: 'readwrite' };
  const TYPES = [{ description: 'Notes book', accept: { 'text/plain': ['.txt'] } }];

  const { element } = notes;
  const place = element('notes-file-choice');
  const buttons = document.createElement('span');
  const line = document.createElement('p');
  line.id = 'notes-file-message';
  const button = (label, title, action) => {
    const made = document.createElement('button');
    made.type = 'button';
    made.textContent = label;
    made.title = title;
    made.addEventListener('click', action);
    buttons.append(made);
    return made;
  };
  const openButton = button('Use a notes file', 'Keep the notes in a notes file you have, its days added to them',
                            () => choose(() => showOpenFilePicker({ types: TYPES }).then(([chosen]) => chosen)));
  const newButton = button('New notes file', 'Keep the notes in a new file',
                           () => choose(() => showSaveFilePicker({ suggestedName: 'notes.txt', types: TYPES })));
  const allowButton = button('Allow access', 'Let the page write the notes file again', allow);
  place.after(buttons, line);

  // The chosen file's handle, and the last change time and size of the
  // version whose days the book holds (null before the first write).
  let handle = null;
  let known = null;
  let allowed = false;
  // The file's days are being brought in: the book does not hold them
  // yet, so it is not written over them.
  let merging = false;
  // Writes go one after another; `waiting` is the text of the next.
  let writing = Promise.resolve();
  let waiting = null;

  // Says `text` under the choice; the buttons and the line show only while
  // the choice does.
  function show(text) {
    line.textContent = text;
    line.hidden = !text || place.hidden;
    buttons.hidden = !element('notes-in-file').checked || place.hidden;
    openButton.hidden = newButton.hidden = Boolean(handle);
    allowButton.hidden = !handle || allowed;
    if (handle) allowButton.textContent = 'Allow access to "' + handle.name + '"';
  }

  // ---- The handle, kept in IndexedDB.

  function shelf(mode, work) {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open(DATABASE, 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore(SHELF);
      opening.onerror = () => reject(opening.error);
      opening.onsuccess = () => {
        const db = opening.result;
        const kept = db.transaction(SHELF, mode);
        const asked = work(kept.objectStore(SHELF));
        kept.oncomplete = () => {
          db.close();
          resolve(asked && asked.result);
        };
        kept.onerror = kept.onabort = () => {
          db.close();
          reject(kept.error);
        };
      };
    });
  }
  const keepRecord = () => shelf('readwrite', (s) => s.put({ handle, known }, KEY)).catch(() => {});

  const stampOf = (file) => ({ lastModified: file.lastModified, size: file.size });
  const sameStamp = (a, b) => Boolean(a && b) && a.lastModified === b.lastModified && a.size === b.size;

  function failed(what, error) {
    show('The notes could not be ' + what + ' "' + (handle ? handle.name : 'the file') + '": ' +
         String(error && error.message ? error.message : error).replace(/\.$/, '') +
         '. They stay in this browser.');
  }

  // ---- Writing, and bringing in the file's own changes first.

  // The file as it is: its text when it changed since the version the
  // book holds, else null.
  async function changedText() {
    const file = await handle.getFile();
    if (sameStamp(stampOf(file), known)) return null;
    return { text: await file.text(), stamp: stampOf(file) };
  }

  // Starts the calendar afresh with the file's days added to the book.
  function bringIn(changed) {
    merging = true;
    show('"' + handle.name + '" was changed elsewhere: its days are being added to the notes.');
    notes.restart({ importNotes: importOf(changed) });
  }
  const importOf = (changed) => ({ name: handle.name, text: changed.text, fromFile: changed.stamp });

  async function writeNow(text) {
    const changed = await changedText();
    // A file with no text yet (a new one) holds nothing to bring in.
    if (changed && /\S/.test(changed.text)) {
      bringIn(changed);
      return;
    }
    const out = await handle.createWritable();
    await out.write(text);
    await out.close();
    known = stampOf(await handle.getFile());
    await keepRecord();
    show('The notes are kept in "' + handle.name + '" too.');
  }

  function write(text) {
    waiting = text;
    writing = writing.then(() => {
      if (waiting === null || !handle || !allowed || merging) return null;
      if (!notes.keeps()) {
        show('Another tab keeps the notes book, so this tab writes nothing to "' + handle.name + '".');
        return null;
      }
      const next = waiting;
      waiting = null;
      return writeNow(next).catch((error) => failed('written to', error));
    });
  }

  // ---- Choosing the file and the leave to write it.

  function choose(pick) {
    pick().then((chosen) => {
      handle = chosen;
      known = null;
      allowed = true;
      merging = false;
      return keepRecord().then(() => write(notes.storedBook() || ''));
    }, (error) => {
      if (error && error.name === 'AbortError') return;
      show('No file was chosen: ' + error.message);
    });
  }

  function allow() {
    handle.requestPermission(WRITE).then((state) => {
      allowed = state === 'granted';
      show(allowed ? '' : 'The page may not write "' + handle.name + '"; the notes stay in this browser.');
      if (allowed) write(notes.storedBook() || '');
    }, (error) => failed('written to', error));
  }

  // Stops keeping the book in the file, saying `text`; the book stays.
  function forget(text) {
    handle = null;
    known = null;
    allowed = false;
    merging = false;
    shelf('readwrite', (s) => s.delete(KEY)).catch(() => {});
    element('notes-in-file').checked = false;
    show(text);
  }

  const found = shelf('readonly', (s) => s.get(KEY)).then(async (record) => {
    if (!record || !record.handle) return;
    handle = record.handle;
    known = record.known || null;
    allowed = (await handle.queryPermission(WRITE)) === 'granted';
  }).catch(() => {}).then(() => show(handle && !allowed
    ? 'The browser asks again whether the page may write "' + handle.name + '"; until then the notes stay in this browser.'
    : ''));

  return {
    // Resolves to a file import to start the run with, when the file
    // changed since the book took it; else null.
    beforeRun() {
      return found.then(async () => {
        if (!handle || !allowed || merging) return null;
        try {
          const changed = await changedText();
          // The file catches up with pages saved while it was not written.
          if (!changed || !known && !/\S/.test(changed.text)) {
            write(notes.storedBook() || '');
            return null;
          }
          merging = true;
          return importOf(changed);
        } catch (error) {
          failed('read from', error);
          return null;
        }
      });
    },
    // The book was saved as `text`; `imported` is the import it came from,
    // if any. An import of the file's own version ends the bringing in.
    saved(text, imported) {
      if (imported && imported.fromFile) {
        known = imported.fromFile;
        merging = false;
      }
      write(text);
    },
    // The file's version changes nothing in the book, for `why`: one that
    // is no notes book is not written over.
    unchanged(imported, why) {
      merging = false;
      if (/\S/.test(imported.text)) {
        forget('"' + imported.name + '" is not kept: ' + why + '. The notes stay in this browser.');
      } else {
        known = imported.fromFile;
        write(notes.storedBook() || '');
      }
    },
    // The file's days could not be added, for `why` (the program's
    // message or the page's says more): the file is not kept.
    refused(imported, why) {
      forget('"' + imported.name + '" is not kept: ' + why + '. The notes stay in this browser.');
    },
    // The choice was shown or hidden.
    shown: () => show(line.textContent),
    // The choice was turned off: the file is forgotten, the book stays.
    off: () => forget(''),
  };
}
