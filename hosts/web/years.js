// The year the calendar shows, the visitor's choice kept under
// 'veldrin-year': 1998 as the old program showed it (nothing kept), this
// year ('now', which follows the date from visit to visit), or another
// year (its number). A run is handed the choice as a number (run.year: 0
// for 1998, -1 for this year, else the year), which the program reads as
// veldrin reads --year (web_main.cpp); the program also tells the page the
// years it can show, which bound the number field, and refuses any other
// with a sentence the page shows under the choice, going back to 1998.
//
// Changing the choice starts the calendar afresh on that year, as the
// notes choice does: a day page being written is finished first, and kept
// when the notes book is on.
//
// `page` is what the page lends: element(id) finds one of its elements,
// restart(options) ends the run in progress (as leaving the page would)
// and then starts one with `options`.
function createYears(page) {
  'use strict';

  const KEY = 'veldrin-year';
  const THIS_YEAR = -1;

  const { element } = page;
  const choice = element('year-choice');
  const number = element('year');
  const sentence = element('year-message');

  let refusedRun = null;  // the run whose year the program refused

  // The choice kept: '', 'now' or a year's digits (anything else kept
  // there is no choice).
  function stored() {
    let value = '';
    try {
      value = localStorage.getItem(KEY) || '';
    } catch (e) {
      value = '';
    }
    return value === 'now' || /^[0-9]+$/.test(value) ? value : '';
  }

  function store(value) {
    try {
      if (value) {
        localStorage.setItem(KEY, value);
      } else {
        localStorage.removeItem(KEY);
      }
    } catch (e) {
      // Not kept; the choice holds for this visit.
    }
  }

  function tell(text) {
    sentence.textContent = text;
    sentence.hidden = !text;
  }

  // Shows `value` ('', 'now' or a year's digits) as the choice.
  function show(value) {
    choice.value = value === '' || value === 'now' ? value : 'other';
    number.hidden = choice.value !== 'other';
    if (choice.value === 'other') number.value = value;
  }

  function choose(value) {
    store(value);
    show(value);
    tell('');
    page.restart({});
  }

  choice.querySelector('option[value="now"]').textContent =
    'this year (' + new Date().getFullYear() + ')';
  show(stored());

  choice.addEventListener('change', () => {
    if (choice.value !== 'other') {
      choose(choice.value);
      return;
    }
    // Another year starts from this one, for the visitor to change.
    choose(number.value || String(new Date().getFullYear()));
    number.focus();
  });
  number.addEventListener('change', () => {
    if (number.value) choose(number.value);
  });

  return {
    // The choice as the program takes it.
    forRun() {
      const value = stored();
      if (value === 'now') return THIS_YEAR;
      return value ? Number(value) : 0;
    },
    // The years the program can show.
    range(first, last) {
      number.min = first;
      number.max = last;
    },
    // The program refused the run's year: it said why, and the next run
    // is of 1998.
    refused(run, text) {
      refusedRun = run;
      store('');
      show('');
      tell(text);
    },
    // The options of the run to start after `finished`: a run of 1998,
    // when the program refused the year; else null.
    nextRun(finished) {
      return finished === refusedRun ? {} : null;
    },
  };
}
