// The page around the calendar: ending and starting again, a reload while
// a day page is written, re-fitting on resize, the keys kept from the
// browser, the screenshot button, and a plain sentence when the calendar
// cannot start.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { decodePng } = require('./png.js');
const {
  WIDTH, HEIGHT, LIGHT_GREY, places, until, replay, colourIndex, differingPixels, chooseJanuary,
  withPage,
} = require('./support.js');

const OPEN_JANUARY_FIRST = [
  'wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left', 'wait 150',
  'move 344 142', 'click left', 'wait 100',
];

async function openJanuaryFirst(calendar) {
  await chooseJanuary(calendar);
  await calendar.clickAt(places.note(places.januaryStart, 0));
  await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
}

test('a right click ends the calendar, and it can be started again afresh', async () => {
  await withPage({}, async (calendar) => {
    await calendar.moveTo([300, 300]);
    await calendar.click('right');
    await calendar.untilState('ended');
    assert.equal(await calendar.page.locator('#message-text').textContent(), 'The calendar has ended.');
    assert.ok(await calendar.page.locator('#start-again').isVisible());
    assert.equal(await calendar.page.locator('#pointer').isVisible(), false, 'no arrow after the end');

    await calendar.page.locator('#start-again').click();
    await calendar.untilState('running');
    assert.equal(await calendar.page.locator('#message').isVisible(), false);
    // A fresh run starts at the desktop again and answers the mouse.
    await until(async () => (await calendar.canvasIndex(300, 300)) === LIGHT_GREY, 'the desktop shows again');
    await calendar.clickAt(places.dropButton);
    await until(async () => (await calendar.canvasIndex(125, 100)) === 15, 'the new run opens its month list');
    assert.deepEqual(calendar.errors, []);
  });
});

// Each button by itself: the middle button inside the open list keeps it
// open and outside closes it, as the left one would not; both buttons
// together do not end the calendar, as the right one alone does.
test('the left, middle and right buttons reach the program as themselves', async () => {
  const LIST_INSIDE = [60, 100];
  const DESKTOP = [300, 300];
  const listOpen = async (calendar) => (await calendar.canvasIndex(40, 150)) === 15;
  await withPage({}, async (calendar) => {
    await calendar.clickAt(places.dropButton);
    await until(() => listOpen(calendar), 'the month list opens');
    await calendar.clickAt(LIST_INSIDE, 'middle');
    await calendar.page.waitForTimeout(300);
    assert.ok(await listOpen(calendar), 'a middle click inside the list keeps it open');
    assert.equal(await calendar.canvasIndex(72, 200), LIGHT_GREY, 'and chose no month');
    await calendar.clickAt(DESKTOP, 'middle');
    await until(async () => !(await listOpen(calendar)), 'a middle click outside closes the list');

    const mouse = calendar.page.mouse;
    await mouse.down({ button: 'left' });
    await mouse.down({ button: 'right' });
    await mouse.up({ button: 'right' });
    await mouse.up({ button: 'left' });
    await calendar.page.waitForTimeout(300);
    assert.equal(await calendar.state(), 'running', 'both buttons together do not end it');
    await calendar.click('right');
    await calendar.untilState('ended');
  });
});

// A pointer off the picture (over the black border or the side panel)
// stands at the nearest edge pixel, as in the window.
test('the pointer is held at the picture\'s edge when it leaves the picture', async () => {
  await withPage({ width: 1000, height: 600 }, async (calendar) => {
    const cases = [
      { page: [2, 2], screen: [0, 0] },
      { page: [900, 300], screen: [639, 300 - calendar.top] },
      { page: [calendar.left + 100, 598], screen: [100, 479] },
    ];
    for (const { page, screen } of cases) {
      await calendar.page.mouse.move(...page);
      await until(async () => {
        const seen = await calendar.picture();
        // The arrow's outline runs down its left column from the tip.
        return [0, 1, 2].every((dy) => screen[1] + dy >= 480 ||
          colourIndex(seen.pixel(screen[0], screen[1] + dy)) === 0);
      }, `the arrow's tip stands at (${screen}) for the page point (${page})`);
    }
  });
});

test('reloading while a day page is written asks first, then shows its lines', async () => {
  const reference = replay([...OPEN_JANUARY_FIRST, 'type abc', 'close', 'wait 100'].join('\n') + '\n');
  assert.equal(reference.status, 0, reference.err);
  assert.match(reference.out, /^abc\n/);
  await withPage({}, async (calendar) => {
    await openJanuaryFirst(calendar);
    for (const [i, code] of ['KeyA', 'KeyB', 'KeyC'].entries()) {
      await calendar.page.keyboard.press(code);
      await until(() => calendar.cellInked(places.cell(i, 0)), `${code} is drawn`);
    }
    assert.equal(await calendar.printout(), '', 'nothing printed before the reload');
    const asked = [];
    calendar.page.on('dialog', (dialog) => {
      asked.push(dialog.type());
      dialog.accept();
    });
    await calendar.page.reload();
    await calendar.untilState('running');
    assert.deepEqual(asked, ['beforeunload'], 'the browser asked before leaving typed text');
    assert.equal(await calendar.printout(), reference.out);
    // Once printed, leaving asks no more.
    await calendar.page.reload();
    await calendar.untilState('running');
    assert.deepEqual(asked, ['beforeunload']);
    assert.equal(await calendar.printout(), reference.out, 'the panel keeps what was printed');
  });
});

// The panel keeps the newest part of a long printout for the tab. It is
// seeded in the page's stored form (chunks of CHUNK_CHARS characters under
// 'veldrin-printout-N', their numbers in 'veldrin-printout-chunks'); the
// storage then takes at most `room` characters more than it holds. Printing a day page then adds to the end: the text already in the
// panel stays where it is, storage takes only the new text, the oldest
// chunk goes when the printout is longer than KEPT_CHARS or when storage
// is full, the note says so, and a reload shows what the panel showed.
test('a long printout keeps its newest part, appended, and says when older text goes', async () => {
  const CHUNK_CHARS = 16 * 1024;
  const KEPT_CHARS = 512 * 1024;
  const seededChunk = (n) => {
    const line = `chunk ${n} `.padEnd(63, '.') + '\n';
    return line.repeat(CHUNK_CHARS / line.length);
  };
  const reference = replay([...OPEN_JANUARY_FIRST, 'type abc', 'key esc', 'wait 200'].join('\n') + '\n');
  assert.match(reference.out, /^abc\n/, reference.err);
  const cases = [
    { name: 'past the length kept', seeded: KEPT_CHARS / CHUNK_CHARS, room: Infinity,
      keptFrom: 1, note: /^Older text of the printout is no longer kept\.$/, reloaded: 'the same' },
    { name: 'past what storage takes', seeded: 2, room: 10,
      keptFrom: 1, note: /^Older text of the printout is no longer kept\.$/, reloaded: 'the same' },
    { name: 'with storage full', seeded: 0, room: 0,
      keptFrom: 0, note: /^The browser keeps none of the printout for this tab/, reloaded: '' },
  ];
  for (const c of cases) {
    await withPage({}, async (calendar) => {
      const seeded = Array.from({ length: c.seeded }, (_, n) => seededChunk(n));
      await calendar.page.addInitScript(([seeded, room]) => {
        const set = Storage.prototype.setItem;
        const held = (storage, except) => {
          let total = 0;
          for (let i = 0; i < storage.length; ++i) {
            const key = storage.key(i);
            if (key !== except) total += key.length + storage.getItem(key).length;
          }
          return total;
        };
        if (sessionStorage.getItem('seeded') === null) {
          seeded.forEach((text, n) => set.call(sessionStorage, 'veldrin-printout-' + n, text));
          if (seeded.length > 0) set.call(sessionStorage, 'veldrin-printout-chunks', `0 ${seeded.length} 0`);
          set.call(sessionStorage, 'seeded', String(held(sessionStorage) + room));
        }
        const limit = Number(sessionStorage.getItem('seeded'));
        window.charactersStored = 0;
        Storage.prototype.setItem = function (key, value) {
          const total = held(this, key) + key.length + String(value).length;
          if (total > limit) throw new DOMException('full', 'QuotaExceededError');
          window.charactersStored += String(value).length;
          return set.call(this, key, value);
        };
      }, [seeded, Number.isFinite(c.room) ? c.room : 1e9]);
      await calendar.load();
      const before = seeded.join('');
      assert.equal(await calendar.printout(), before, `${c.name}: the seeded printout is shown`);
      assert.equal(await calendar.page.locator('#printout-note').isVisible(), false, c.name);

      await calendar.page.evaluate(() => {
        window.charactersStored = 0;
        window.nodesBefore = Array.from(document.getElementById('printout').childNodes);
      });
      await openJanuaryFirst(calendar);
      for (const [i, code] of ['KeyA', 'KeyB', 'KeyC'].entries()) {
        await calendar.page.keyboard.press(code);
        await until(() => calendar.cellInked(places.cell(i, 0)), `${code} is drawn`);
      }
      await calendar.page.keyboard.press('Escape');
      const expected = seeded.slice(c.keptFrom).join('') + reference.out;
      await until(async () => (await calendar.printout()) === expected, `${c.name}: the panel ends with the day page`);

      assert.match(await calendar.page.locator('#printout-note').textContent(), c.note, c.name);
      assert.ok(await calendar.page.locator('#printout-note').isVisible(), c.name);
      const { stored, nodesKept } = await calendar.page.evaluate((keptFrom) => {
        const nodes = Array.from(document.getElementById('printout').childNodes);
        const kept = window.nodesBefore.slice(keptFrom);
        return { stored: window.charactersStored, nodesKept: kept.every((node, i) => nodes[i] === node) };
      }, c.keptFrom);
      assert.ok(nodesKept, `${c.name}: the text already shown stays in place`);
      assert.ok(stored <= reference.out.length + 64,
        `${c.name}: storage took ${stored} characters for a printout of ${reference.out.length}`);

      await calendar.load();
      const reloaded = c.reloaded === 'the same' ? expected : c.reloaded;
      assert.equal(await calendar.printout(), reloaded, `${c.name}: after a reload`);
      assert.equal(await calendar.page.locator('#printout-note').isVisible(), reloaded !== '', c.name);
      assert.deepEqual(calendar.errors, [], c.name);
    });
  }
});

// The host puts the picture on the canvas only when it changed, and at
// most once a frame's time (of a 60 Hz screen) unless a frame came: while
// the page gets no frames, a burst of drawing is put a frame's time apart
// at most, and the rest waits for the next frame.
test('the canvas is written at most once a frame, and not while nothing changes', async () => {
  await withPage({}, async (calendar) => {
    await calendar.page.addInitScript(() => {
      window.writes = 0;
      window.putTimes = [];
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (this.canvas.id === 'picture') {
          window.writes += 1;
          window.putTimes.push(performance.now());
        }
        return put.apply(this, args);
      };
      // Frames can be held back: their callbacks wait until let go.
      const request = window.requestAnimationFrame.bind(window);
      let held = null;
      window.holdFrames = () => { held = held || []; };
      window.releaseFrames = () => {
        const waiting = held || [];
        held = null;
        for (const callback of waiting) request(callback);
      };
      window.requestAnimationFrame = (callback) => {
        if (held) held.push(callback);
        else request(callback);
        return 0;
      };
      // Two frames of the browser's own, after which a frame asked for
      // before the hold has run.
      window.framesPassed = () => new Promise((done) => request(() => request(done)));
    });
    await calendar.load();
    const writes = () => calendar.page.evaluate(() => {
      const count = window.writes;
      window.writes = 0;
      return count;
    });
    await openJanuaryFirst(calendar);

    // Keys typed a millisecond or two apart, each a change of the picture.
    await calendar.page.evaluate(() => window.holdFrames());
    await calendar.page.evaluate(() => window.framesPassed());
    await calendar.page.evaluate(() => { window.putTimes = []; });
    const typed = 'abcdefghijklmnopqrst';
    await calendar.page.keyboard.type(typed);
    await calendar.page.waitForTimeout(300);
    // The puts of one picture come in one task, within a millisecond.
    const pictures = await calendar.page.evaluate(() => window.putTimes.filter(
      (at, i, times) => i === 0 || at - times[i - 1] > 2));
    for (let i = 1; i < pictures.length; ++i) {
      assert.ok(pictures[i] - pictures[i - 1] >= 16,
        `pictures put ${(pictures[i] - pictures[i - 1]).toFixed(1)} ms apart with no frame`);
    }
    await calendar.page.evaluate(() => window.releaseFrames());
    await until(() => calendar.cellInked(places.cell(typed.length - 1, 0)),
      'the last key typed shows once frames come');
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()).startsWith(typed), 'the page is printed');

    // The ending page may still be drawing on a loaded machine: from a
    // quiet 300 ms on, nothing is written.
    await until(async () => {
      await writes();
      await calendar.page.waitForTimeout(300);
      return (await writes()) === 0;
    }, 'the page is quiet once the day page has ended');
    await calendar.page.waitForTimeout(1000);
    assert.equal(await writes(), 0, 'writes while nothing changed');
    await calendar.moveTo([200, 200]);
    await calendar.moveTo([400, 300]);
    await calendar.page.waitForTimeout(300);
    assert.equal(await writes(), 0, 'the arrow moves without writing the picture');
  });
});

test('the picture is re-fitted when the page is resized', async () => {
  await withPage({ width: 1000, height: 600 }, async (calendar) => {
    const sizes = [
      { width: 1700, height: 1000, scale: 2 },
      { width: 2300, height: 1500, scale: 3 },
      // Too narrow for the panel beside 640x480: it goes under the
      // picture, which takes the whole width, sharply scaled.
      { width: 900, height: 700, scale: 900 / 640, panel: 'under' },
      // Too small for 640x480 anywhere: under the panel the picture is
      // larger, shrunk to fit the page's height.
      { width: 700, height: 400, scale: 533 / 640, panel: 'under' },
      { width: 1300, height: 900, scale: 980 / 640, panel: 'beside' },
    ];
    for (const size of sizes) {
      await calendar.page.setViewportSize(size);
      await until(async () => {
        await calendar.measure();
        return calendar.scale === size.scale;
      }, `the picture is at scale ${size.scale} on a ${size.width}x${size.height} page`);
      if (size.panel) {
        assert.equal(await calendar.page.evaluate(() => document.body.dataset.panel), size.panel);
      }
      // The pointer maps back through the new scale.
      await calendar.moveTo(places.dropButton);
      await calendar.click();
      await until(async () => (await calendar.canvasIndex(125, 100)) === 15, 'the month list opens');
      await calendar.moveTo([300, 300]);
      await calendar.click();
      await until(async () => (await calendar.canvasIndex(125, 100)) !== 15, 'the month list closes');
    }
  });
});

test('keys the browser would act on stay with the page, its own shortcuts do not', async () => {
  const cases = [
    { code: 'Tab', kept: true }, { code: 'Backspace', kept: true }, { code: 'F1', kept: true },
    { code: 'ArrowUp', kept: true }, { code: 'ArrowLeft', kept: true }, { code: 'Space', kept: true },
    { code: 'F5', ctrlKey: true, kept: false }, { code: 'KeyR', ctrlKey: true, kept: false },
    { code: 'KeyL', altKey: true, kept: false },
  ];
  await withPage({}, async (calendar) => {
    const kept = await calendar.page.locator('#picture').evaluate((canvas, cases) => cases.map((c) =>
      !canvas.dispatchEvent(new KeyboardEvent('keydown', { ...c, bubbles: true, cancelable: true }))), cases);
    assert.deepEqual(kept, cases.map((c) => c.kept));
    const menuKept = await calendar.page.locator('#picture').evaluate((canvas) =>
      !canvas.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
    assert.equal(menuKept, true, 'no context menu over the picture');
    assert.equal(await calendar.page.locator('#picture').evaluate((c) => getComputedStyle(c).cursor), 'none');
  });
});

test('the screenshot button saves the picture without the pointer as a PNG', async () => {
  const reference = replay('wait 20\nshot desktop.png\n');
  const desktop = reference.shots['desktop.png'];
  await withPage({}, async (calendar) => {
    await calendar.moveTo([300, 300]);
    const [download] = await Promise.all([
      calendar.page.waitForEvent('download'),
      calendar.page.locator('#screenshot').click(),
    ]);
    assert.match(download.suggestedFilename(), /^veldrin-\d{8}-\d{6}\.png$/);
    const png = decodePng(require('node:fs').readFileSync(await download.path()));
    assert.equal(png.width, WIDTH);
    assert.equal(png.height, HEIGHT);
    assert.equal(differingPixels(png, desktop), 0,
      'pixels that differ from the replay runner\'s screenshot');
  });
});

test('the panel names the version the programs name', async () => {
  await withPage({}, async (calendar) => {
    await until(async () => (await calendar.page.locator('#about').count()) === 1, 'the panel is placed');
    assert.equal(await calendar.page.locator('#about').textContent(),
      `Veldrin Calendar ${process.env.VELDRIN_VERSION}, under the MIT licence`);
  });
});

test('a page that cannot start says so in a sentence', async () => {
  const cases = [
    { name: 'no WebAssembly', prepare: (page) => page.addInitScript(() => { delete window.WebAssembly; }),
      sentence: /^This browser cannot run the calendar: it has no WebAssembly\.$/ },
    { name: 'the program cannot be fetched', prepare: (page) => page.route('**/index.wasm', (route) => route.abort()),
      sentence: /^The calendar could not start: / },
  ];
  for (const failure of cases) {
    await withPage({}, async (calendar) => {
      await failure.prepare(calendar.page);
      await calendar.page.goto(calendar.url);
      await calendar.untilState('failed');
      assert.match(await calendar.page.locator('#message-text').textContent(), failure.sentence, failure.name);
      assert.ok(await calendar.page.locator('#message').isVisible(), failure.name);
    });
  }
});
