// The printout panel: what the program prints, shown as a terminal shows
// it and kept for the tab in session storage, so that a reload still shows
// it.
//
// Text goes in chunks of at most CHUNK_CHARS characters: the panel holds a
// text node for each and storage an item for each ('veldrin-printout-N'),
// with 'veldrin-printout-chunks' saying "FIRST NEXT DROPPED": the number of
// the oldest chunk kept, the number the next one will get, and 1 when
// older text was let go. Printing appends to the last chunk alone, in the
// panel and in storage, so it costs the same however long the printout.
// Only the newest KEPT_CHARS characters or so are kept: past that, and
// when the browser's storage will take no more, the oldest chunks go from
// both, and the note above the panel says that older text is no longer
// kept.
function createPrintout(panel, note) {
  'use strict';

  const CHUNK_CHARS = 16 * 1024;
  const KEPT_CHARS = 512 * 1024;
  const INDEX_KEY = 'veldrin-printout-chunks';
  const chunkKey = (number) => 'veldrin-printout-' + number;

  const chunks = [];  // oldest first: { number, node, text }
  let nextNumber = 0;
  let keptChars = 0;
  let dropped = false;
  let storing = true;
  let restored = false;

  // Storage may be off altogether, when even looking at it throws.
  function storage() {
    try {
      return window.sessionStorage;
    } catch (e) {
      return null;
    }
  }

  function showNote() {
    if (!storing) {
      note.textContent = 'The browser keeps none of the printout for this tab: a reload empties the panel.';
    } else {
      note.textContent = 'Older text of the printout is no longer kept.';
    }
    note.hidden = storing && !dropped;
  }

  function dropOldest() {
    const oldest = chunks.shift();
    oldest.node.remove();
    keptChars -= oldest.text.length;
    dropped = true;
    const store = storage();
    if (store) store.removeItem(chunkKey(oldest.number));
  }

  function saveIndex(store) {
    const first = chunks.length > 0 ? chunks[0].number : nextNumber;
    store.setItem(INDEX_KEY, first + ' ' + nextNumber + ' ' + (dropped ? 1 : 0));
  }

  // Stores the newest chunk, and the index when the chunks changed. What
  // storage refuses makes room by letting the oldest chunks go; when even
  // the newest alone is refused, nothing more is stored for the tab.
  function save(indexChanged) {
    const store = storage();
    if (!storing) return;
    if (!store) {
      stopStoring();
      return;
    }
    const newest = chunks[chunks.length - 1];
    for (;;) {
      try {
        store.setItem(chunkKey(newest.number), newest.text);
        if (indexChanged) saveIndex(store);
        return;
      } catch (e) {
        if (chunks.length <= 1) break;
        dropOldest();
        indexChanged = true;
      }
    }
    stopStoring();
  }

  function stopStoring() {
    storing = false;
    const store = storage();
    if (store) {
      for (const chunk of chunks) store.removeItem(chunkKey(chunk.number));
      store.removeItem(INDEX_KEY);
    }
  }

  function addChunk(number, text) {
    const chunk = { number, node: document.createTextNode(text), text };
    chunks.push(chunk);
    panel.appendChild(chunk.node);
    keptChars += text.length;
    return chunk;
  }

  function appendPiece(text) {
    let newest = chunks[chunks.length - 1];
    let indexChanged = false;
    if (!newest || newest.text.length + text.length > CHUNK_CHARS) {
      newest = addChunk(nextNumber++, text);
      indexChanged = true;
    } else {
      newest.node.appendData(text);
      newest.text += text;
      keptChars += text.length;
    }
    while (keptChars > KEPT_CHARS && chunks.length > 1) {
      dropOldest();
      indexChanged = true;
    }
    save(indexChanged);
  }

  // The end of a piece of `text` from `start`: at most CHUNK_CHARS long,
  // never between the two halves of a character outside the BMP.
  function pieceEnd(text, start) {
    let end = Math.min(text.length, start + CHUNK_CHARS);
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end -= 1;
    return end;
  }

  return {
    // Text the program printed, after what is there (and after what the
    // tab kept, which is restored first if it was not yet).
    append(text) {
      this.restore();
      for (let start = 0; start < text.length;) {
        const end = pieceEnd(text, start);
        appendPiece(text.slice(start, end));
        start = end;
      }
      showNote();
    },
    // What the tab kept from before a reload; only the first call
    // restores it.
    restore() {
      if (restored) return;
      restored = true;
      const store = storage();
      const index = store ? (store.getItem(INDEX_KEY) || '').split(' ').map(Number) : [];
      if (index.length === 3 && index.every(Number.isInteger)) {
        const [first, next, wasDropped] = index;
        for (let number = first; number < next; ++number) {
          const text = store.getItem(chunkKey(number));
          if (text !== null) addChunk(number, text);
        }
        nextNumber = next;
        dropped = wasDropped === 1;
      }
      showNote();
    },
  };
}
