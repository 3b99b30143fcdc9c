// The notes book kept in this browser, off until the visitor turns on
// "Keep notes in this browser" (the choice kept under 'veldrin-keep-notes').
// The book's text, in the notes book's own format, is kept in local
// storage under 'veldrin-notes-book'; the program reads it when a run
// starts and replaces it whole at each save, through the store that each
// run that keeps notes is handed as Module.notes (browser_notes.cpp).
// Turned on while a run is in progress, the choice hands that run a store
// before it ends, so the day page being written goes into the book.
//
// One tab keeps the book at a time: the tab that turned it on or loaded
// with it on holds the Web Lock 'veldrin-notes-book' while it keeps it,
// and a tab that cannot have the lock keeps no notes and says so, and
// imports nothing.
//
// Import adds the chosen file's days to the book: the next run's module
// adds them by the program's own rule (calendar/notesmerge.h) and reads
// the result, so the program checks it as it checks the book; the page
// keeps it as the book only once the program has taken it (it opened its
// screen), and offers to undo that until the book is next saved. A file
// that changes nothing is said so; days both hold with other pages are
// shown to the visitor, whose choices the next run's rule follows; a book
// the program refuses ends that run with the program's message, which the
// page shows, and a run on the book as it was starts again. The store of
// such a run and the Undo are notes_import.js's, fetched the first time a
// run imports or an import is undone.
//
// Where the browser can write a file the visitor chooses, "Keep notes in
// a file on this computer" keeps the book in such a file too
// (notes_file.js, fetched once the choice is on): each
// save is written there, and the file's own changes come in as an Import
// of it.
//
// `page` is what the page lends: element(id) finds one of its elements,
// restart(options) ends the run in progress (as leaving the page would)
// and then starts one with `options`, and lendNotes(store) hands the run
// in progress a store from now on (false when it cannot take one).
function createNotes(page) {
  'use strict';

  const BOOK_KEY = 'veldrin-notes-book';
  const CHOICE_KEY = 'veldrin-keep-notes';
  const FILE_CHOICE_KEY = 'veldrin-notes-in-file';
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
  const lasting = element('notes-lasting');
  const undoButton = element('undo-import');
  const choice = element('notes-choice');
  const inFile = element('notes-in-file');
  const fileChoice = element('notes-file-choice');
  const canKeepFile = typeof showOpenFilePicker === 'function' && typeof showSaveFilePicker === 'function';

  let releaseLock = null;  // lets the held lock go; null when none is held
  // The book as it was before the last import, and the file's name, while
  // the import may be undone.
  let undo = null;
  // The file kept beside the book (notes_file.js), once its script is in.
  let fileBook = null;

  function tell(text) {
    sentence.textContent = text;
    sentence.hidden = !text;
  }

  function showChoice() {
    exportButton.hidden = !keep.checked;
    importButton.hidden = !keep.checked;
    if (!keep.checked) {
      lasting.hidden = true;
      forgetUndo();
    }
    choice.hidden = true;
    fileChoice.hidden = !keep.checked || !canKeepFile;
    if (fileBook) fileBook.shown();
  }

  // Resolves to the file beside the book, its script fetched the first
  // time; null where none is kept.
  let fileLoading = null;
  function withFile() {
    if (!keep.checked || !inFile.checked) return Promise.resolve(null);
    if (!fileLoading) {
      fileLoading = addedScript('notes_file.js').then(() => (fileBook = createNotesFile({
        element, storedBook, restart: page.restart, keeps: holdsBook,
      })), (error) => {
        fileLoading = null;
        tell('The notes cannot be kept in a file: ' + error.message + '.');
        return null;
      });
    }
    return fileLoading.then((file) => (inFile.checked ? file : null));
  }
  // The book was saved as `text` (from `imported`, an import's store).
  function saved(text, imported) {
    if (fileBook && inFile.checked) fileBook.saved(text, imported);
  }

  // Says beside the choice when the browser may clear what it keeps.
  function showLasting(granted) {
    lasting.hidden = granted || !keep.checked;
  }
  function askLasting(ask) {
    const storage = navigator.storage;
    if (!storage || !storage.persist) {
      showLasting(false);
      return;
    }
    (ask ? storage.persist() : storage.persisted()).then(showLasting, () => showLasting(false));
  }

  function forgetUndo() {
    undo = null;
    undoButton.hidden = true;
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

  // Whether this tab keeps the book: it holds the lock, or the browser has
  // no Web Locks, and then every tab keeps it and the last save wins.
  const holdsBook = () => Boolean(releaseLock) || !navigator.locks;
  // Resolves to whether this tab holds the lock, waiting for it a while.
  function takeLock() {
    if (holdsBook()) return Promise.resolve(true);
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

  // A run's save of the book as `text`: '' or why it was not stored.
  function replaceBook(text) {
    const why = storeBook(text);
    if (!why) {
      forgetUndo();
      saved(text);
    }
    return why;
  }

  // The store of a run that imports nothing: the book.
  function store() {
    return {
      fileName: () => '',
      read: storedBook,
      replace: replaceBook,
      imported: () => null,
      taken() {},
      refused: () => false,
      fromFile: null,
    };
  }

  // The Import's own code (notes_import.js), fetched the first time a run
  // imports a file or an import is undone.
  let importing = null;
  function withImport() {
    if (!importing) {
      importing = addedScript('notes_import.js').then(() => createNotesImport({
        element, choice, tell, storedBook, storeBook, replaceBook, saved, forgetUndo, restart: page.restart,
        addedScript,
        fileBook: () => fileBook,
        undo: () => undo,
        offerUndo(before, name) {
          undo = { before, name };
          undoButton.hidden = false;
        },
      }));
      importing.catch(() => { importing = null; });
    }
    return importing;
  }
  // The store of a run with `imported` (an Import, or the kept file's own
  // changes), or with none.
  function storeFor(imported) {
    return imported ? withImport().then((found) => found.store(imported)) : store();
  }

  // A choice kept in local storage under `key`.
  function remembered(key) {
    try {
      return localStorage.getItem(key) === '1';
    } catch (e) {
      return false;
    }
  }
  function remember(key, on) {
    try {
      localStorage.setItem(key, on ? '1' : '0');
    } catch (e) {
      // Not kept; the choice holds for this visit.
    }
  }

  let lastingAsked = false;
  keep.checked = remembered(CHOICE_KEY);
  inFile.checked = canKeepFile && remembered(FILE_CHOICE_KEY);
  showChoice();

  inFile.addEventListener('change', () => {
    remember(FILE_CHOICE_KEY, inFile.checked);
    if (inFile.checked) {
      withFile();
    } else if (fileBook) {
      fileBook.off();
    }
  });

  keep.addEventListener('change', () => {
    remember(CHOICE_KEY, keep.checked);
    showChoice();
    tell('');
    if (!keep.checked) {
      page.restart({});
      return;
    }
    askLasting(true);
    takeLock().then((held) => {
      if (held) page.lendNotes(store());
      page.restart({});
    });
  });

  undoButton.addEventListener('click', () => page.restart({ undoImport: true }));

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
      choice.hidden = true;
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
        if (held) {
          if (options.importNotes) return storeFor(options.importNotes);
          const undone = options.undoImport
            ? withImport().then((found) => found.undo(), (error) => tell('The import could not be undone: ' + error.message + '.'))
            : null;
          // The file's own changes since the book took it come in first.
          return Promise.resolve(undone).then(withFile).then((file) => (file ? file.beforeRun() : null))
            .then(storeFor);
        }
        tell(options.importNotes
          ? '"' + options.importNotes.name + '" is not imported: another tab keeps the notes book. ' +
            'Import it there, or close that tab and reload this one.'
          : 'Another tab keeps the notes book, so notes written in this tab are not kept. ' +
            'Close that tab and reload this one to keep them here.');
        return null;
      });
    },
    // The run's program opened its screen, so it took its book.
    opened(run) {
      if (run.notes) run.notes.taken();
      // After the first picture, which the question need not hold up.
      if (keep.checked && !lastingAsked) setTimeout(() => askLasting(false), 0);
      lastingAsked = true;
    },
    // A line the run's program wrote to standard error: about its book,
    // when it keeps one (a refused book, a failed save).
    error(run, line) {
      if (run && run.notes) tell(line);
    },
    // The options of the run to start after `finished`: the book as it
    // was, when the program refused an imported file; else null.
    nextRun(finished) {
      if (!finished.notes || !finished.notes.refused()) return null;
      if (finished.notes.fromFile && fileBook) {
        fileBook.refused(finished.notes.fromFile, 'the calendar refuses the notes with its days');
      }
      return {};
    },
  };
}
