// The browser page's figures, printed by `make bench` (none of them is a
// test): what a visitor downloads before the first picture (index.wasm and
// index.js, then with index.html, as they are and gzip-compressed), the time from navigation to the first picture on the
// canvas beside the floor page's (floor_page/, a bare canvas page served
// the same way, in a second tab of the same browser, and the same page as
// two files, an HTML file and its script, in a third, all loaded in turn:
// reloaded, and opened anew from a blank tab), and the page's main thread's
// CPU use while it idles at the month view beside the floor page's, and on
// a day page with its blinking cursor beside the floor page's toggling a
// cell every 320 ms as the cursor blinks (Chrome DevTools Protocol
// Performance.getMetrics TaskDuration over 5 s, as a fraction of one core,
// the calendar and its floor measured in turn three times).
//
//   VELDRIN_WEB_PAGE=build-web node bench/web_bench.js
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require('../hosts/web/serve.js');
const { CalendarPage, chooseJanuary, places, until } = require('../tests/hosts/web/support.js');

const LOADS = 15;
// How long a loaded page is left alone before its mark is looked for.
const UNWATCHED_MS = 500;
const IDLE_SECONDS = 5;
const SETTLE_MS = 1000;
const IDLE_ROUNDS = 3;

// Everything a visit fetches before its first picture: the module and the
// script, the figure the page's download goal is set in, then with the
// page itself.
function downloadSizes(folder) {
  const rows = [];
  let raw = 0, gzipped = 0;
  for (const name of ['index.wasm', 'index.js', 'index.html']) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    if (name === 'index.html') rows.push(['wasm and js together', raw, gzipped]);
    rows.push([name, bytes.length, packed]);
    raw += bytes.length;
    gzipped += packed;
  }
  rows.push(['all three together', raw, gzipped]);
  return rows;
}

// The floor page as two files, its inline script moved out into floor.js
// beside it, in a new folder under the temporary one: an extra row, for
// the cost of fetching a script.
function twoFileFloor() {
  const page = fs.readFileSync(path.join(__dirname, 'floor_page', 'index.html'), 'utf8');
  const inline = /<script>\n([\s\S]*?)<\/script>/;
  const script = page.match(inline);
  if (!script) throw new Error('floor_page/index.html has no inline script');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'veldrin-floor-'));
  fs.writeFileSync(path.join(folder, 'floor.js'), script[1]);
  fs.writeFileSync(path.join(folder, 'index.html'), page.replace(inline, '<script src="floor.js"></script>'));
  return folder;
}

// The milliseconds from navigation to a page's performance mark `mark`,
// over one load by `navigate`. The page is left alone for a while first:
// the first look runs Playwright's own script in the new document, which
// takes the page's thread for a few milliseconds, and looking at once
// (when the load event comes) fell after the floor page's mark but in the
// middle of the calendar's start.
async function loadToMark(page, mark, navigate) {
  await navigate(page);
  await new Promise((resolve) => setTimeout(resolve, UNWATCHED_MS));
  const marked = () => page.evaluate((name) => performance.getEntriesByName(name).length > 0, mark);
  await until(marked, `the mark ${mark}`);
  return page.evaluate((name) => performance.getEntriesByName(name)[0].startTime, mark);
}

// A reload, whose time includes the running page's end and teardown; and
// a visit, the page opened in a tab left blank first, as a visitor opens
// it (and as the window's start is timed, from nothing running).
const reload = (page) => page.reload();
const visitOf = (url) => async (page) => {
  await page.goto('about:blank');
  await page.goto(url);
};

function spread(times) {
  const sorted = [...times].sort((a, b) => a - b);
  return { median: sorted[Math.floor(sorted.length / 2)], worst: sorted[sorted.length - 1] };
}

// The first picture of the calendar's page, of the floor page and of the
// floor page as two files, each loaded LOADS times with the cache off,
// reloaded and then visited, one after the other in turn so that a change
// in the machine's load falls on all alike.
async function firstPictures(calendar, floors) {
  const tabs = [[calendar.page, 'veldrin-first-picture', calendar.page.url()]];
  for (const floor of floors) tabs.push([floor.page, 'floor-first-picture', floor.url]);
  const reloaded = tabs.map(() => []);
  const visited = tabs.map(() => []);
  const sessions = [];
  try {
    for (const [page] of tabs) {
      const cdp = await calendar.context.newCDPSession(page);
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      sessions.push(cdp);
    }
    for (let i = 0; i < LOADS; ++i) {
      for (const [tab, [page, mark]] of tabs.entries()) reloaded[tab].push(await loadToMark(page, mark, reload));
    }
    for (let i = 0; i < LOADS; ++i) {
      for (const [tab, [page, mark, url]] of tabs.entries()) visited[tab].push(await loadToMark(page, mark, visitOf(url)));
    }
  } finally {
    for (const cdp of sessions) await cdp.detach();
  }
  return { reloaded: reloaded.map(spread), visited: visited.map(spread) };
}

// The fraction of one core the page's main thread spent in tasks over
// IDLE_SECONDS, after SETTLE_MS left alone, with the page the browser's
// front tab, as a visitor has the page they look at: a tab behind another
// gets its frames late, at a cost of its own, which would fall on
// whichever page was opened first.
async function idleFraction(context, page) {
  await page.bringToFront();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return metrics.find((metric) => metric.name === 'TaskDuration').value;
  };
  await new Promise((resolve) => setTimeout(resolve, SETTLE_MS));
  const before = await taskSeconds();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const after = await taskSeconds();
  await cdp.detach();
  return (after - before) / IDLE_SECONDS;
}

// The calendar's idle and the floor's, IDLE_ROUNDS times in turn: the
// medians of each, in % of a core.
async function idleBeside(context, calendarPage, floorPage) {
  const calendar = [];
  const floor = [];
  for (let round = 0; round < IDLE_ROUNDS; ++round) {
    calendar.push(100 * await idleFraction(context, calendarPage));
    floor.push(100 * await idleFraction(context, floorPage));
  }
  return { calendar: spread(calendar).median, floor: spread(floor).median };
}

// A floor page served from `folder`, open in a tab of its own.
async function openFloor(context, folder, query = '') {
  const served = await serve(folder);
  const floor = { served, url: served.url + query, page: await context.newPage() };
  await floor.page.goto(floor.url);
  return floor;
}

async function closeFloor(floor) {
  await floor.page.close();
  floor.served.server.closeAllConnections();
  await new Promise((resolve) => floor.served.server.close(resolve));
}

function printIdle(label, figures) {
  console.log(`  ${label}: calendar ${figures.calendar.toFixed(3)}%, floor ${figures.floor.toFixed(3)}% of a core ` +
              `(medians of ${IDLE_ROUNDS}); over the floor ${(figures.calendar - figures.floor).toFixed(3)}%, ` +
              `idle_over_floor ${(figures.calendar / figures.floor).toFixed(2)}`);
}

// A jump across a ten-minute session: a recording of the month view
// opened, a day page written and printed, and the pointer moved every half
// second for ten minutes; opened at its own pace and, once going, a click
// near the end of the progress bar, timed until the clock is there.
async function jumpAcrossTenMinutes(calendar) {
  const lines = ['move 140 30', 'click left', 'move 60 51', 'click left', 'wait 200',
    'move 344 142', 'click left', 'type A day page', 'key esc'];
  for (let ms = 0; ms < 10 * 60 * 1000; ms += 500) lines.push('wait 500', `move ${100 + (ms / 500) % 400} 300`);
  await calendar.page.locator('#replay-speed').selectOption('1');
  await calendar.page.locator('#recording-file').setInputFiles(
    { name: 'ten-minutes.txt', mimeType: 'text/plain', buffer: Buffer.from(lines.join('\n') + '\n') });
  await calendar.untilState('running');
  const bar = calendar.page.locator('#replay-progress');
  const box = await bar.boundingBox();
  const clock = async () => Number(await bar.getAttribute('data-clock-ms'));
  const fraction = 0.995;
  await until(async () => (await clock()) >= 100, 'the replay is under way');
  const start = performance.now();
  await calendar.page.mouse.click(box.x + box.width * fraction, box.y + box.height / 2);
  // The bar's box has a border of its own: the jump lands within 1 %.
  await until(async () => (await clock()) >= (fraction - 0.01) * 10 * 60 * 1000, 'the jump gets there');
  return performance.now() - start;
}

async function main() {
  const folder = process.env.VELDRIN_WEB_PAGE;
  console.log('Web page (build-web/), headless Chromium');
  console.log('  download                   bytes      gzip -9');
  for (const [name, raw, packed] of downloadSizes(folder)) {
    console.log(`  ${name.padEnd(22)} ${String(raw).padStart(9)} ${String(packed).padStart(12)}`);
  }
  const calendar = await CalendarPage.open({ width: 1000, height: 600 });
  const twoFiles = twoFileFloor();
  const floors = [];
  try {
    floors.push(await openFloor(calendar.context, path.join(__dirname, 'floor_page')));
    floors.push(await openFloor(calendar.context, twoFiles));
    const first = await firstPictures(calendar, floors);
    for (const [how, label, figure] of [['reloaded', 'reloaded', first.reloaded], ['visited', 'opened in a blank tab', first.visited]]) {
      console.log(`  navigation to first picture, ${label} (${LOADS} loads each, cache off):`);
      for (const [tab, name] of ['calendar', 'floor page', 'floor page as two files'].entries()) {
        console.log(`    ${name.padEnd(23)} median ${figure[tab].median.toFixed(1)} ms, slowest ${figure[tab].worst.toFixed(1)} ms`);
      }
      console.log(`    first_picture_over_floor_${how} ${(figure[0].median / figure[1].median).toFixed(2)} (medians; ` +
                  `over the two files' ${(figure[0].median / figure[2].median).toFixed(2)})`);
    }
    for (const floor of floors.splice(0)) await closeFloor(floor);

    await calendar.load();
    await chooseJanuary(calendar);
    await calendar.moveTo([600, 460]);
    floors.push(await openFloor(calendar.context, path.join(__dirname, 'floor_page')));
    printIdle('main thread idle at the month view (floor: the floor page)',
              await idleBeside(calendar.context, calendar.page, floors[0].page));
    await closeFloor(floors.pop());

    await calendar.clickAt(places.note(places.januaryStart, 0));
    await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
    await calendar.page.keyboard.press('KeyA');
    floors.push(await openFloor(calendar.context, path.join(__dirname, 'floor_page'), '?blink'));
    printIdle('main thread idle on a day page, cursor blinking (floor: the floor page toggling a cell every 320 ms)',
              await idleBeside(calendar.context, calendar.page, floors[0].page));
    await closeFloor(floors.pop());
    await calendar.load();
    console.log(`  replay_jump_across_ten_minutes_ms ${(await jumpAcrossTenMinutes(calendar)).toFixed(0)}`);
  } finally {
    for (const floor of floors) await closeFloor(floor);
    fs.rmSync(twoFiles, { recursive: true, force: true });
    await calendar.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
