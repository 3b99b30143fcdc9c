// What the browser tests share: the page served from the web build on
// 127.0.0.1, Debian's headless Chromium through playwright-core, the
// calendar's places on its screen, the picture read back from the page
// through its scale, and the replay runner's run of the same journey.
//
// VELDRIN_WEB_PAGE names the web build's folder, VELDRIN_REPLAY the
// native replay runner.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const { serve } = require('../../../hosts/web/serve.js');
const { decodePng } = require('./png.js');

const WIDTH = 640;
const HEIGHT = 480;
const SIDE_PANEL_WIDTH = 320;
const CHROMIUM = '/usr/bin/chromium';

const PALETTE = [
  [0x00, 0x00, 0x00], [0x00, 0x00, 0xaa], [0x00, 0xaa, 0x00], [0x00, 0xaa, 0xaa],
  [0xaa, 0x00, 0x00], [0xaa, 0x00, 0xaa], [0xaa, 0x55, 0x00], [0xaa, 0xaa, 0xaa],
  [0x55, 0x55, 0x55], [0x55, 0x55, 0xff], [0x55, 0xff, 0x55], [0x55, 0xff, 0xff],
  [0xff, 0x55, 0x55], [0xff, 0x55, 0xff], [0xff, 0xff, 0x55], [0xff, 0xff, 0xff],
];
const BLACK = 0, LIGHT_GREY = 7, WHITE = 15;

function required(variable) {
  const value = process.env[variable];
  if (!value) throw new Error(`${variable} is not set`);
  return value;
}

// Where things are on the calendar's screen.
const places = {
  dropButton: [140, 30],
  // Near the right end of month item i's band (i from 1).
  monthItem: (item) => [125, 45 + 12 * (item - 1) + 7],
  // The middle of the note button of day index d in a month whose first
  // day falls on weekday `start` (0 Monday).
  note: (start, day) => [127 + 70 * ((start + day) % 7) + 7, 137 + 50 * Math.floor((start + day) / 7) + 5],
  januaryStart: 3,
  // The editor's character cell at column c of row r.
  cell: (column, row) => ({ left: 50 + 8 * column, top: 95 + 12 * row, right: 57 + 8 * column, bottom: 103 + 12 * row }),
};

// Polls `condition` until it holds; fails with `what` after `limitMs`.
async function until(condition, what, limitMs = 10000) {
  const end = Date.now() + limitMs;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > end) assert.fail(`timed out waiting until ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// The replay runner on `script`, with its screenshots by name; given
// `notes`, the text of a notes book, on that book in notes.txt, whose text
// after the run is `notes` of the result; `args`, options before them all.
function replay(script, { notes, args: options = [] } = {}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'veldrin-web-replay-'));
  try {
    fs.writeFileSync(path.join(folder, 'journey.txt'), script);
    const args = [...options, 'journey.txt'];
    if (notes !== undefined) {
      fs.writeFileSync(path.join(folder, 'notes.txt'), notes);
      args.unshift('--notes', 'notes.txt');
    }
    const run = spawnSync(path.resolve(required('VELDRIN_REPLAY')), args, { cwd: folder });
    const shots = {};
    for (const name of fs.readdirSync(folder)) {
      if (name.endsWith('.png')) shots[name] = decodePng(fs.readFileSync(path.join(folder, name)));
    }
    const kept = notes === undefined ? undefined : fs.readFileSync(path.join(folder, 'notes.txt'), 'utf8');
    return { status: run.status, out: run.stdout.toString('utf8'), err: run.stderr.toString(), shots, notes: kept };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The colour index of an RGB triple, or -1 when it is none of the palette's.
function colourIndex([r, g, b]) {
  return PALETTE.findIndex(([pr, pg, pb]) => pr === r && pg === g && pb === b);
}

// How many screen pixels two decoded 640x480 pictures show in different
// colours.
function differingPixels(a, b) {
  let differing = 0;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (colourIndex(a.rgb(x, y)) !== colourIndex(b.rgb(x, y))) ++differing;
    }
  }
  return differing;
}

// A browser with the page open, and what a person does to it.
// `mobile` emulates a phone or a tablet (touch, the mobile viewport) at
// `deviceScaleFactor`; the page's service worker is kept out unless
// `serviceWorkers` is 'allow', so that each load fetches what a test routes.
class CalendarPage {
  static async open({
    width = 1000, height = 600, deviceScaleFactor = 1, mobile = false, serviceWorkers = 'block',
  } = {}) {
    const calendar = new CalendarPage();
    try {
      const { server, url } = await serve(required('VELDRIN_WEB_PAGE'));
      calendar.server = server;
      calendar.url = url;
      calendar.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'veldrin-chromium-'));
      const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync'];
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      calendar.context = await chromium.launchPersistentContext(calendar.profile, {
        executablePath: CHROMIUM, headless: true, args, viewport: { width, height },
        deviceScaleFactor, isMobile: mobile, hasTouch: mobile, acceptDownloads: true, serviceWorkers,
      });
      calendar.page = calendar.context.pages()[0] || await calendar.context.newPage();
      calendar.errors = [];
      calendar.mouseAt = [320, 240];  // where the mouse driver starts
      calendar.page.on('pageerror', (error) => calendar.errors.push(error.message));
      await calendar.load();
      return calendar;
    } catch (error) {
      await calendar.close();
      throw error;
    }
  }

  // Stops the browser and the server; safe to call more than once.
  async close() {
    if (this.context) await this.context.close().catch(() => {});
    this.context = null;
    if (this.server) {
      this.server.closeAllConnections();
      await new Promise((resolve) => this.server.close(resolve));
    }
    this.server = null;
    if (this.profile) fs.rmSync(this.profile, { recursive: true, force: true });
    this.profile = null;
  }

  async load() {
    await this.page.goto(this.url);
    await this.untilState('running');
    await this.measure();
    // The first picture: the desktop's light grey work area.
    await until(async () => (await this.canvasIndex(300, 300)) === LIGHT_GREY, 'the desktop shows');
  }

  state() {
    return this.page.evaluate(() => document.body.dataset.state);
  }
  async untilState(state) {
    await until(async () => (await this.state()) === state, `the page is ${state}`);
  }

  // The picture's place on the page, in CSS pixels.
  async measure() {
    const box = await this.page.locator('#picture').boundingBox();
    this.left = box.x;
    this.top = box.y;
    this.scale = box.width / WIDTH;
    return box;
  }

  // The page point at the middle of a screen pixel's square.
  point([x, y]) {
    return [this.left + (x + 0.5) * this.scale, this.top + (y + 0.5) * this.scale];
  }
  // The screen pixel the mouse was last moved to, where the arrow is.
  async moveTo(place) {
    this.mouseAt = place;
    await this.page.mouse.move(...this.point(place));
  }
  async click(button = 'left') {
    await this.page.mouse.down({ button });
    await this.page.mouse.up({ button });
  }
  async clickAt(place, button = 'left') {
    await this.moveTo(place);
    await this.click(button);
  }

  // What the canvas itself holds at a screen pixel, as a colour index; for
  // waiting on the program, not for checking the page.
  canvasIndex(x, y) {
    return this.page.evaluate(([x, y]) => {
      const data = document.getElementById('picture').getContext('2d').getImageData(x, y, 1, 1).data;
      return [data[0], data[1], data[2]];
    }, [x, y]).then(colourIndex);
  }
  // Ink in a character cell beside its two left columns, where the
  // blinking cursor stands before the character is drawn.
  async cellInked(cell) {
    const inked = await this.page.evaluate((c) => {
      const data = document.getElementById('picture').getContext('2d')
        .getImageData(c.left + 2, c.top, c.right - c.left - 1, c.bottom - c.top + 1).data;
      for (let i = 0; i < data.length; i += 4) if (data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0) return true;
      return false;
    }, cell);
    return inked;
  }

  // The page as a person sees it, read back at each screen pixel through
  // the scale: pixel(x, y) is the RGB at the middle of that pixel's square.
  async picture() {
    const png = decodePng(await this.page.screenshot({ type: 'png' }));
    return {
      png,
      pixel: (x, y) => {
        const [px, py] = this.point([x, y]).map(Math.floor);
        return png.rgb(px, py);
      },
      // Every device pixel of a screen pixel's square.
      square: (x, y) => {
        const colours = [];
        for (let dy = 0; dy < this.scale; ++dy) {
          for (let dx = 0; dx < this.scale; ++dx) {
            colours.push(png.rgb(Math.round(this.left + x * this.scale + dx), Math.round(this.top + y * this.scale + dy)));
          }
        }
        return colours;
      },
    };
  }

  printout() {
    return this.page.locator('#printout').textContent();
  }
}

// Opens the month list, highlights January and chooses it, waiting for
// each step to show.
async function chooseJanuary(calendar) {
  await calendar.clickAt(places.dropButton);
  await until(async () => (await calendar.canvasIndex(125, 100)) === 15, 'the month list opens');
  await calendar.moveTo(places.monthItem(1));
  await until(async () => (await calendar.canvasIndex(36, places.monthItem(1)[1])) === 14, 'January is highlighted');
  await calendar.click();
  await until(async () => (await calendar.canvasIndex(72, 200)) === 0, 'the month view opens');
}

// Runs `body` with a page opened with `options` (which may be left out),
// and closes it whatever happens.
async function withPage(options, body) {
  if (typeof options === 'function') [options, body] = [{}, options];
  const calendar = await CalendarPage.open(options);
  try {
    await body(calendar);
  } finally {
    await calendar.close();
  }
}

// Every screen pixel of the canvas as a colour index.
async function canvasIndexes(calendar) {
  const rgba = await calendar.page.evaluate(() =>
    Array.from(document.getElementById('picture').getContext('2d').getImageData(0, 0, 640, 480).data));
  const indexes = [];
  for (let i = 0; i < rgba.length; i += 4) indexes.push(colourIndex([rgba[i], rgba[i + 1], rgba[i + 2]]));
  return indexes;
}

// How many of the canvas's colour indexes differ from a screenshot's.
function differingFromShot(indexes, shot) {
  let differing = 0;
  for (let y = 0; y < HEIGHT; ++y) {
    for (let x = 0; x < WIDTH; ++x) {
      if (indexes[y * WIDTH + x] !== colourIndex(shot.rgb(x, y))) ++differing;
    }
  }
  return differing;
}

module.exports = {
  WIDTH, HEIGHT, SIDE_PANEL_WIDTH, PALETTE, BLACK, WHITE, LIGHT_GREY,
  places, until, replay, colourIndex, differingPixels, CalendarPage, chooseJanuary,
  withPage, canvasIndexes, differingFromShot,
};
