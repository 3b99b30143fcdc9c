// The notes book's choice after an Import, fetched the first time one
// asks: the days the book and the file both hold with other pages, each
// shown both ways with a choice of what the book keeps; the choices go to
// the next run's rule (calendar/notesmerge.h).
//
// `page` is what notes.js lends: element(id), the choice's panel
// (`choice`), tell(sentence) beside the notes book, restart(options).
// `imported` is the Import (the file's name, text and the choices made so
// far), `days` the days asked about ({ date, ours, theirs }).
function askAboutImport(page, imported, days) {
  'use strict';
  const CHOICES = [['book', "Keep the book's page"], ['file', "Take the file's page"],
                   ['both', "Keep both, the book's first"]];
  const { element, choice } = page;
  const list = element('notes-days');
  list.textContent = '';
  const picks = days.map(({ date, ours, theirs }) => {
    const day = document.createElement('fieldset');
    const legend = document.createElement('legend');
    legend.textContent = date;
    day.append(legend);
    for (const [label, text] of [['In the book', ours], ['In "' + imported.name + '"', theirs]]) {
      const named = document.createElement('div');
      named.textContent = label + ':';
      const shown = document.createElement('pre');
      shown.textContent = text;
      day.append(named, shown);
    }
    const pick = document.createElement('select');
    pick.dataset.date = date;
    pick.setAttribute('aria-label', 'For ' + date);
    for (const [value, label] of CHOICES) pick.add(new Option(label, value));
    day.append(pick);
    list.append(day);
    return pick;
  });
  element('notes-choice-text').textContent = '"' + imported.name + '" and the notes book hold other pages for ' +
    (days.length === 1 ? 'one day' : days.length + ' days') + ': choose what the book keeps.';
  element('notes-add').onclick = () => {
    choice.hidden = true;
    const choices = picks.map((pick) => pick.dataset.date + ' ' + pick.value).join('\n');
    page.restart({ importNotes: { ...imported, choices: (imported.choices ? imported.choices + '\n' : '') + choices } });
  };
  // The notes file kept beside the book (notes_file.js) brings in days
  // written elsewhere and nowhere else: they cannot be left out.
  element('notes-cancel').hidden = Boolean(imported.fromFile);
  element('notes-cancel').onclick = () => {
    choice.hidden = true;
    page.tell('Nothing was imported from "' + imported.name + '".');
  };
  choice.hidden = false;
}
