// The program's screen items (host.cpp's PageReader) as elements over the
// picture, for screen readers, keyboards and fingers: a button for each
// item the program answers a click on, in the screen's reading order, each
// invisible until focused and at least MIN CSS pixels a side, centred on
// its item (a tap on it clicks the item's own point, touch.js); the day page's text as a read-only text field named by its
// heading; the title in the page's title; and what the program announces
// in one polite live region. Activating an element clicks the program's
// own mouse where the item says. The days' buttons take one stop of the
// Tab order, the arrow keys moving among them as in a grid; Esc on a
// month of the list closes the list. On a screen too small for the list's
// rows, its months stand in a list of their own, large, over the picture.
//
// `parts`: the `stage`, the `live` region, the screen's `place` (screen.js),
// `queue(kind, a, b)` for the run in progress, and `keysFocus()`, which
// gives the keys to the program.
function createItems(parts) {
  'use strict';

  const { stage, live, place, queue, keysFocus } = parts;
  const MIN = 24;
  const layer = document.createElement('div');
  layer.id = 'items';
  // [title, item...]; an item is [role, left, top, right, bottom, name,
  // detail, selected, row, column, click x (-1: none), click y, text, cursor].
  let screen = null;
  let placed = false;
  let shownKeys = '';
  let acted = '';  // the key of the element last activated
  let gridAt = '';  // the key of the days' button in the Tab order
  let wasPage = false;  // a day page took the keys at the last render
  let returnTo = '';  // the key of the element to go back to when the page ends
  const made = new Map();  // key -> element

  const coarse = typeof matchMedia === 'function' ? matchMedia('(pointer: coarse)') : { matches: false };
  const keyOf = (item) => item[0] + ' ' + item[5];
  const pageOpen = () => Boolean(screen) && screen.some((item, i) => i > 0 && item[0] === 'text');

  function click(item) {
    queue('move', item[10], item[11]);
    queue('button', 0, 1);
    queue('button', 0, 0);
  }

  function element(item) {
    const key = keyOf(item);
    let el = made.get(key);
    if (!el) {
      const role = item[0];
      el = document.createElement({ text: 'textarea', heading: 'h2', label: 'p', list: 'div' }[role] ||
                                  'button');
      el.dataset.k = key;
      if (role === 'list') {
        el.setAttribute('role', 'group');
        el.setAttribute('aria-label', item[5]);
      } else if (role === 'text') {
        el.readOnly = true;
        el.tabIndex = -1;
      } else if (el.tagName === 'BUTTON') {
        el.type = 'button';
        el.addEventListener('click', () => {
          acted = key;
          if (el.item[10] >= 0) click(el.item);
        });
        el.addEventListener('keydown', (event) => move(event, el));
      }
      made.set(key, el);
    }
    el.item = item;
    return el;
  }

  // The big list's way out: the list's own click.
  function closer(item) {
    const key = 'close ' + item[5];
    let el = made.get(key);
    if (!el) {
      el = document.createElement('button');
      el.type = 'button';
      el.dataset.k = key;
      el.textContent = 'Close the list';
      el.addEventListener('click', () => click(item));
      made.set(key, el);
    }
    return el;
  }

  // Arrows among the days, Esc out of the list.
  function move(event, from) {
    const item = from.item;
    if (event.key === 'Escape' && item[0] === 'option') {
      const list = screen.find((found) => found[0] === 'list');
      if (list) click(list);
      event.preventDefault();
      return;
    }
    const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 }[event.key];
    if (!step || item[0] !== 'grid') return;
    event.preventDefault();
    const days = screen.filter((found, i) => i > 0 && found[0] === 'grid');
    const to = days[days.findIndex((day) => keyOf(day) === keyOf(item)) + step];
    if (to) {
      gridAt = keyOf(to);
      render();
      made.get(gridAt).focus();
    }
  }

  // A month of the list keeps its own height: its neighbours are as near.
  function setPlace(el, item, scale) {
    const width = (item[3] - item[1] + 1) * scale;
    const height = (item[4] - item[2] + 1) * scale;
    const least = item[0] === 'option' ? height : MIN;
    const style = el.style;
    setStyle(style, 'left', place.left + item[1] * scale - Math.max(0, MIN - width) / 2 + 'px');
    setStyle(style, 'top', place.top + item[2] * scale - Math.max(0, least - height) / 2 + 'px');
    setStyle(style, 'width', Math.max(MIN, width) + 'px');
    setStyle(style, 'height', Math.max(least, height) + 'px');
  }

  // The screen comes again whenever anything on it changed (the cursor's
  // blink among them): only what differs is written, since every write
  // to the document costs the page a style pass and a layout.
  function setAttribute(el, name, value) {
    if (el.getAttribute(name) !== value) el.setAttribute(name, value);
  }
  function setStyle(style, name, value) {
    if (style[name] !== value) style[name] = value;
  }

  function render() {
    if (!placed || !screen) return;
    const scale = place.cssScale;
    const focused = document.activeElement;
    const hadFocus = layer.contains(focused) ? focused.dataset.k : '';
    if (document.title !== screen[0]) document.title = screen[0];
    const tops = [];
    const inGroup = [];
    let group = null;  // the list the options go in
    let list = null;
    let big = false;
    const days = screen.filter((item, i) => i > 0 && item[0] === 'grid');
    if (days.length && !days.some((day) => keyOf(day) === gridAt)) gridAt = keyOf(days[0]);
    for (const item of screen.slice(1)) {
      const el = element(item);
      const role = item[0];
      if (role !== 'option') group = null;
      if (role === 'list') {
        group = list = el;
        big = coarse.matches && (item[4] - item[2] + 1) / 13 * scale < MIN;
        if (el.className !== (big ? 'big' : '')) el.className = big ? 'big' : '';
        if (big) inGroup.push(closer(item));
        tops.push(el);
        continue;
      }
      if (role === 'text') {
        if (el.value !== item[12]) el.value = item[12];
        setAttribute(el, 'aria-label', item[5]);
      } else {
        const text = item[5] + (item[6] ? ', ' + item[6] : '');
        if (el.textContent !== text) el.textContent = text;
      }
      if (role === 'option') setAttribute(el, 'aria-current', item[7] ? 'true' : 'false');
      if (role === 'grid') el.tabIndex = keyOf(item) === gridAt ? 0 : -1;
      if (big && role === 'option') {
        if (el.hasAttribute('style')) el.removeAttribute('style');
      } else {
        setPlace(el, item, scale);
      }
      (group ? inGroup : tops).push(el);
    }
    const keys = [...tops, ...inGroup].map((el) => el.dataset.k).join('\n');
    if (keys !== shownKeys) {
      shownKeys = keys;
      layer.replaceChildren(...tops);
      if (list) list.replaceChildren(...inGroup);
      for (const [key, el] of made) if (!layer.contains(el)) made.delete(key);
    }
    // A day page takes the keys' focus; when it ends, the focus goes back
    // to the element that opened it, or (opened by the mouse or a tap)
    // where the keys went before. An element the focus was on that went
    // gives it to its like on the new screen.
    const page = pageOpen();
    const opened = page && !wasPage;
    const ended = !page && wasPage;
    if (opened) returnTo = hadFocus ? acted : '';
    wasPage = page;
    if (page) {
      if (opened || hadFocus || focused === document.body) keysFocus();
    } else if (ended || (hadFocus && !layer.contains(focused))) {
      const back = ended ? returnTo && (made.get(returnTo) || made.get(gridAt))
        : made.get(acted) || made.get(gridAt) || layer.querySelector('button');
      if (back) back.focus({ preventScroll: true }); else if (ended) keysFocus();
    }
  }

  // The mouse and the finger pass through the elements to the picture
  // (index.html's style), but for the big list's, which are their own.
  const own = (event) => event.stopPropagation();
  layer.addEventListener('mousedown', own);
  layer.addEventListener('pointerdown', own);

  return {
    pageOpen,
    // The click of the element a tap at a page point falls on, if any.
    target(clientX, clientY) {
      for (const el of layer.querySelectorAll('button')) {
        const box = el.getBoundingClientRect();
        if (el.item && el.item[10] >= 0 && clientX >= box.left && clientX < box.right &&
            clientY >= box.top && clientY < box.bottom) return [el.item[10], el.item[11]];
      }
      return null;
    },
    // The host's news: the screen (JSON, '' for unchanged) and sentences.
    screenItems(json, sentences) {
      if (json) {
        screen = JSON.parse(json);
        render();
      }
      const said = JSON.parse(sentences);
      if (said.length) live.textContent = said.join('. ');
    },
    // Once the first picture is up.
    place() {
      if (placed) return;
      placed = true;
      stage.insertBefore(layer, stage.querySelector('#pointer'));
      render();
    },
    fit: render,
    ended() {
      screen = null;
      wasPage = false;
      layer.replaceChildren();
      made.clear();
      shownKeys = '';
    },
  };
}
