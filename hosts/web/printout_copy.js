// Copy of the printout, fetched the first time the Copy button is pressed:
// through the asynchronous clipboard where the page has it, else through a
// selection copied the old way. `show(sentence, untilPress)` says how it
// went on the status line (keyboard.js).
function copyPrintout(text, show) {
  'use strict';

  function copyBySelection() {
    const holder = document.createElement('textarea');
    holder.value = text;
    holder.setAttribute('readonly', '');
    holder.style.position = 'fixed';
    holder.style.opacity = '0';
    document.body.appendChild(holder);
    holder.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (e) {
      copied = false;
    }
    holder.remove();
    show(copied ? 'Printout copied.' : 'The browser would not copy: select the printout and copy it.', true);
  }

  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).then(() => show('Printout copied.', true), copyBySelection);
  } else {
    copyBySelection();
  }
}
