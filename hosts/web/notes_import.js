// The notes book's Import, fetched the first time a run imports a file (an
// Import, or the kept file's own changes, notes_file.js) or an import is
// undone: the store of such a run, which hands the run's rule the file and
// keeps what the rule made of it until the program has taken it, and the
// Undo.
//
// `book` is what notes.js lends: element(id), the choice's panel
// (`choice`), tell(sentence) beside the notes book, storedBook() and
// storeBook(text) (which returns '' or why it could not), replaceBook(text)
// (a run's save: storeBook's answer, the Undo forgotten), saved(text,
// imported) for the file kept beside the book, forgetUndo(),
// restart(options), addedScript(src) (recordings.js), fileBook() (the
// kept file, or null), undo() (the book before the last import and the
// file's name, or null) and offerUndo(before, name).
function createNotesImport(book) {
  'use strict';
  const { tell, storedBook, storeBook, saved } = book;

  // The days the book and the file both hold with other pages, for the
  // visitor to choose about (notes_choice.js, added to the page the first
  // time an Import asks).
  function askAbout(imported, days) {
    book.addedScript('notes_choice.js').then(
      () => askAboutImport({ element: book.element, choice: book.choice, tell, restart: book.restart }, imported, days),
      (error) => tell('The days of "' + imported.name + '" could not be added to the notes book: ' +
                      error.message + '.'));
  }

  return {
    // The store of a run with `imported` (the file's name, text and the
    // visitor's choices): the book with the file's days added, once the
    // run's rule has added them, until the program has taken it.
    store(imported) {
      let added = null;
      const asked = [];
      return {
        fileName: () => (added === null ? '' : imported.name),
        read: () => (added === null ? storedBook() : added),
        replace: book.replaceBook,
        imported: () => imported.text,
        choices: () => imported.choices || '',
        added(text) {
          added = text;
        },
        ask(date, ours, theirs) {
          asked.push({ date, ours, theirs });
        },
        // The file changes nothing, for `why`, or has the days asked about.
        unchanged(why) {
          const fileBook = book.fileBook();
          if (asked.length) {
            askAbout(imported, asked);
          } else if (imported.fromFile) {
            if (fileBook) fileBook.unchanged(imported, why);
          } else {
            tell('"' + imported.name + '" changes nothing in the notes book: ' + why + '.');
          }
        },
        // The program took the book; a refused one leaves this undone.
        taken() {
          if (added === null) return;
          const fileBook = book.fileBook();
          const before = storedBook();
          const why = before === added ? '' : storeBook(added);
          if (why) {
            tell('The days of "' + imported.name + '" could not be added to the notes book: ' + why + '.');
            if (imported.fromFile && fileBook) fileBook.refused(imported, why);
          } else if (imported.fromFile) {
            // Its days were written elsewhere and are nowhere else: no Undo.
            if (before !== added) tell('The days added to "' + imported.name + '" elsewhere are in the notes book.');
          } else if (before === added) {
            tell('"' + imported.name + '" holds no page the notes book does not.');
          } else {
            tell('The days of "' + imported.name + '" are added to the notes book.');
            book.offerUndo(before, imported.name);
          }
          if (!why) saved(added, imported);
          added = null;
        },
        refused: () => added !== null,
        // The import of the kept file's own text, if this is one.
        fromFile: imported.fromFile ? imported : null,
      };
    },

    // Between runs: the book as it was before the import, unless a page
    // was saved since.
    undo() {
      const undo = book.undo();
      if (!undo) {
        tell('The import cannot be undone: a page has been kept since.');
        return;
      }
      const why = storeBook(undo.before);
      tell(why ? 'The import could not be undone: ' + why + '.'
               : 'The notes book is as it was before "' + undo.name + '" was imported.');
      if (!why) {
        saved(undo.before);
        book.forgetUndo();
      }
    },
  };
}
