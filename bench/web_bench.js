// The browser page's figures, printed by `make bench` (none of them is a
// test): what a visitor downloads (index.wasm and index.js, as they are and
// gzip-compressed), the time from navigation to the first picture on the
// canvas, and the renderer's CPU use while the page idles at the month view
// and on a day page with its blinking cursor (Chrome DevTools Protocol
// Performance.getMetrics TaskDuration over 5 s, as a fraction of one core).
//
//   VELDRIN_WEB_PAGE=build-web node bench/web_bench.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { CalendarPage, chooseJanuary, places, until } = require('../tests/hosts/web/support.js');

const LOADS = 7;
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

async function firstPictureMs(calendar) {
  const cdp = await calendar.context.newCDPSession(calendar.page);
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    await calendar.page.reload();
    await until(() => calendar.page.evaluate(() =>
      performance.getEntriesByName('veldrin-first-picture').length > 0), 'the first picture');
    times.push(await calendar.page.evaluate(() =>
      performance.getEntriesByName('veldrin-first-picture')[0].startTime));
  }
  await cdp.detach();
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], worst: times[times.length - 1] };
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

async function main() {
  const folder = process.env.VELDRIN_WEB_PAGE;
  console.log('Web page (build-web/), headless Chromium');
  console.log('  download                   bytes      gzip -9');
  for (const [name, raw, packed] of downloadSizes(folder)) {
    console.log(`  ${name.padEnd(22)} ${String(raw).padStart(9)} ${String(packed).padStart(12)}`);
  }
  const calendar = await CalendarPage.open({ width: 1000, height: 600 });
  try {
    const first = await firstPictureMs(calendar);
    console.log(`  navigation to first picture: median ${first.median.toFixed(1)} ms, ` +
                `slowest ${first.worst.toFixed(1)} ms of ${LOADS} loads (cache off)`);
    await calendar.load();
    await chooseJanuary(calendar);
    await calendar.moveTo([600, 460]);
    console.log(`  renderer idle at the month view: ${(100 * await idleFraction(calendar)).toFixed(2)}% of a core`);
    await calendar.clickAt(places.note(places.januaryStart, 0));
    await until(async () => (await calendar.canvasIndex(300, 300)) === 15, 'the day page opens');
    await calendar.page.keyboard.press('KeyA');
    console.log(`  renderer idle on a day page (cursor blinking): ${(100 * await idleFraction(calendar)).toFixed(2)}% of a core`);
  } finally {
    await calendar.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
