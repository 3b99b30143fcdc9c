// The notes book kept in this browser, off until the visitor turns on
// "Keep notes in this browser" (the choice kept under 'veldrin-keep-notes').
// The book's text, in the notes book's own format, is kept in local
// storage under 'veldrin-notes-book'; the program reads it when a run
// starts and replaces it whole at each save, through the store that each
// run that keeps notes is handed as Module.notes (browser_notes.cpp).
//
// One tab keeps the book at a time: the tab that turned it on or loaded
// with it on holds the Web Lock 'veldrin-notes-book' while it keeps it,
// and a tab that cannot have the lock keeps no notes and says so.
//
// Import starts a run on the chosen file in the book's place, so the
// program checks it as it checks the book; the page keeps it as the book
// only once the program has taken it (it opened its screen). A file the
// program refuses ends that run with the program's message, which the page
// shows, and a run on the book as it was starts again.
//
// `page` is what the page lends: element(id) finds one of its elements,
// restart(options) ends the run in progress (as leaving the page would)
// and then starts one with `options`.
function createNotes(page) {
  'use strict';

  const BOOK_KEY = 'veldrin-notes-book';
  const CHOICE_KEY = 'veldrin-keep-notes';
  const LOCK = 'veldrin-notes-book';
  // How long a tab waits for the lock: the document a reload replaces may
  // still hold it for a moment.
  const LOCK_WAIT_MS = 3000;

  const { element } = page;
  const keep = element('keep-notes');
  const exportButton = element('export-notes');
  const importButton = element('import-notes');
  const fileInput = element('notes-file');
  const sentence = element('notes-message');

  let releaseLock = null;  // lets the held lock go; null when none is held

  function tell(text) {
    sentence.textContent = text;
    sentence.hidden = !text;
  }

  function showChoice() {
    exportButton.hidden = !keep.checked;
    importButton.hidden = !keep.checked;
  }

  function storedBook() {
    try {
      return localStorage.getItem(BOOK_KEY) || '';
    } catch (e) {
      return null;
    }
  }

  // Stores `text` as the book; returns '' or why it could not.
  function storeBook(text) {
    try {
      localStorage.setItem(BOOK_KEY, text);
      return '';
    } catch (e) {
      return e && e.name === 'QuotaExceededError' ? "the browser's storage for this page is full"
                                                  : 'the browser lets this page keep nothing';
    }
  }

  // Resolves to whether this tab holds the lock, waiting for it a while.
  // Without Web Locks every tab keeps the book and the last save wins.
  function takeLock() {
    if (releaseLock || !navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request(LOCK, { signal: AbortSignal.timeout(LOCK_WAIT_MS) }, () => {
        resolve(true);
        return new Promise((release) => { releaseLock = release; });
      }).catch(() => resolve(false));
    });
  }

  function letLockGo() {
    if (releaseLock) releaseLock();
    releaseLock = null;
  }

  // The store of one run: the book, or the imported file ({ name, text })
  // in its place until the program has taken it.
  function store(imported) {
    return {
      fileName: () => (imported ? imported.name : ''),
      read: () => (imported ? imported.text : storedBook()),
      replace: storeBook,
      // The program took the file; a refused one leaves this undone.
      taken() {
        if (!imported) return;
        const why = storeBook(imported.text);
        tell(why ? 'The notes book could not be replaced by "' + imported.name + '": ' + why + '.'
                 : 'The notes book now holds "' + imported.name + '".');
        imported = null;
      },
      refused: () => Boolean(imported),
    };
  }

  keep.checked = (() => {
    try {
      return localStorage.getItem(CHOICE_KEY) === '1';
    } catch (e) {
      return false;
    }
  })();
  showChoice();

  keep.addEventListener('change', () => {
    try {
      localStorage.setItem(CHOICE_KEY, keep.checked ? '1' : '0');
    } catch (e) {
      // Not kept; the choice holds for this visit.
    }
    if (keep.checked && navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().catch(() => {});
    }
    showChoice();
    tell('');
    page.restart({});
  });

  exportButton.addEventListener('click', () => {
    veldrinFiles.save(new Blob([storedBook() || ''], { type: 'text/plain' }), 'notes.txt');
  });

  importButton.addEventListener('click', () => fileInput.click());
  fileInput.addEventListener('change', () => {
    const file = fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    file.text().then((text) => {
      tell('');
      page.restart({ importNotes: { name: file.name, text } });
    }, (error) => tell('veldrin: cannot read "' + file.name + '": ' + error.message));
  });

  return {
    // Resolves to the store for a run with `options`, or null for a run
    // that keeps no notes.
    forRun(options) {
      if (!keep.checked || options.replay) {
        if (!keep.checked) letLockGo();
        return Promise.resolve(null);
      }
      return takeLock().then((held) => {
        if (held) return store(options.importNotes || null);
        tell('Another tab keeps the notes book, so notes written in this tab are not kept. ' +
             'Close that tab and reload this one to keep them here.');
        return null;
      });
    },
    // The run's program opened its screen, so it took its book.
    opened(run) {
      if (run.notes) run.notes.taken();
    },
    // A line the run's program wrote to standard error: about its book,
    // when it keeps one (a refused book, a failed save).
    error(run, line) {
      if (run && run.notes) tell(line);
    },
    // The options of the run to start after `finished`: the book as it
    // was, when the program refused an imported file; else null.
    nextRun(finished) {
      return finished.notes && finished.notes.refused() ? {} : null;
    },
  };
}
