// The browser page's figures, printed by `make bench` (none of them is a
// test): what a visitor downloads (index.wasm and index.js, as they are and
// gzip-compressed), the time from navigation to the first picture on the
// canvas beside the floor page's (floor_page/, a bare canvas page served
// the same way, in a second tab of the same browser, the two loaded in
// turn: reloaded, and opened anew from a blank tab), and the renderer's
// CPU use while the page idles at the month view and on a day page with
// its blinking cursor (Chrome DevTools Protocol Performance.getMetrics
// TaskDuration over 5 s, as a fraction of one core).
//
//   VELDRIN_WEB_PAGE=build-web node bench/web_bench.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require('../hosts/web/serve.js');
const { CalendarPage, chooseJanuary, places, until } = require('../tests/hosts/web/support.js');

const LOADS = 15;
// How long a loaded page is left alone before its mark is looked for.
const UNWATCHED_MS = 500;
const IDLE_SECONDS = 5;
const SETTLE_MS = 1000;

function downloadSizes(folder) {
  const rows = [];
  let raw = 0, gzipped = 0;
  for (const name of ['index.wasm', 'index.js']) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    rows.push([name, bytes.length, packed]);
    raw += bytes.length;
    gzipped += packed;
  }
  rows.push(['together', raw, gzipped]);
  return rows;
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

// The first picture of the calendar's page and of the floor page, each
// loaded LOADS times with the cache off, reloaded and then visited, one
// after the other in turn so that a change in the machine's load falls on
// both alike.
async function firstPictures(calendar) {
  const floorServer = await serve(path.join(__dirname, 'floor_page'));
  const floorPage = await calendar.context.newPage();
  const calendarUrl = calendar.page.url();
  const tabs = [[calendar.page, 'veldrin-first-picture', calendarUrl], [floorPage, 'floor-first-picture', floorServer.url]];
  const reloaded = [[], []];
  const visited = [[], []];
  const sessions = [];
  try {
    await floorPage.goto(floorServer.url);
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
    await floorPage.close();
    floorServer.server.closeAllConnections();
    await new Promise((resolve) => floorServer.server.close(resolve));
  }
  const figures = (times) => ({ calendar: spread(times[0]), floor: spread(times[1]) });
  return { reloaded: figures(reloaded), visited: figures(visited) };
}

async function idleFraction(calendar) {
  const cdp = await calendar.context.newCDPSession(calendar.page);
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
  try {
    const first = await firstPictures(calendar);
    for (const [how, label, figure] of [['reloaded', 'reloaded', first.reloaded], ['visited', 'opened in a blank tab', first.visited]]) {
      console.log(`  navigation to first picture, ${label} (${LOADS} loads each, cache off):`);
      for (const [name, times] of [['calendar', figure.calendar], ['floor page', figure.floor]]) {
        console.log(`    ${name.padEnd(10)} median ${times.median.toFixed(1)} ms, slowest ${times.worst.toFixed(1)} ms`);
      }
      console.log(`    first_picture_over_floor_${how} ${(figure.calendar.median / figure.floor.median).toFixed(2)} (medians)`);
    }
    await calendar.load();
    await chooseJanuary(calendar);
    await calendar.moveTo([600, 460]);
    console.log(`  renderer idle at the month view: ${(100 * await idleFraction(calendar)).toFixed(2)}% of a core`);
    await calendar.clickAt(places.note(places.januaryStart, 0));
    await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
    await calendar.page.keyboard.press('KeyA');
    console.log(`  renderer idle on a day page (cursor blinking): ${(100 * await idleFraction(calendar)).toFixed(2)}% of a core`);
    await calendar.load();
    console.log(`  replay_jump_across_ten_minutes_ms ${(await jumpAcrossTenMinutes(calendar)).toFixed(0)}`);
  } finally {
    await calendar.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
