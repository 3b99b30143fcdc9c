// The page's scale and place of the picture (hosts/web/picture_scale.js),
// held against the window's (hosts/picture_layout.cpp) at every size that
// the native table prints, and where the side panel goes. Runs under node
// alone, in the plain CTest run; the table's program is named by
// VELDRIN_PICTURE_LAYOUT_TABLE.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const { loadPageScript } = require('./page_script.js');

const { pictureScale, panelBeside } = loadPageScript('picture_scale.js', ['pictureScale', 'panelBeside']);

test('the page scales and places the picture as the window does at every size', () => {
  const table = execFileSync(process.env.VELDRIN_PICTURE_LAYOUT_TABLE, { maxBuffer: 1 << 28 })
    .toString().trim().split('\n');
  assert.ok(table.length > 50000, `the table has ${table.length} lines`);
  const wrong = [];
  let shrunk = 0;
  for (const line of table) {
    const [width, height, wholeOnly, left, top, drawnWidth, drawnHeight, wholeScale, across, down] =
      line.split(' ').map(Number);
    const page = pictureScale(width, height, wholeOnly === 1);
    if (width < 640 || height < 480) {
      // The window shows 640x480 cropped; the page shrinks it to fit, keeping its shape.
      ++shrunk;
      const fits = page.width <= width && page.height <= height &&
                   (page.width === width || page.height === height) &&
                   Math.abs(page.width * 3 - page.height * 4) <= 4 && !page.whole;
      if (!fits) wrong.push(`${width}x${height}: shrunk to ${JSON.stringify(page)}`);
      continue;
    }
    const expected = {
      left, top, width: drawnWidth, height: drawnHeight, whole: wholeScale !== 0,
      enlargeX: wholeScale !== 0 ? 1 : across, enlargeY: wholeScale !== 0 ? 1 : down,
    };
    if (JSON.stringify(page) !== JSON.stringify(expected)) {
      wrong.push(`${width}x${height}${wholeOnly ? ' whole only' : ''}: the page has ` +
                 `${JSON.stringify(page)}, the window ${JSON.stringify(expected)}`);
    }
    if (wrong.length >= 10) break;
  }
  assert.deepEqual(wrong, []);
  assert.ok(shrunk > 0, 'sizes under 640x480 were looked at');
});

test('the side panel goes under the picture where beside it the picture would shrink', () => {
  const cases = [
    // CSS width, height, device pixels per CSS pixel, beside?
    { size: [1400, 1100, 1], beside: true },
    { size: [960, 720, 1], beside: true },  // 640 wide beside the panel: 1×
    { size: [959, 720, 1], beside: false },
    { size: [900, 700, 1], beside: false },
    { size: [800, 600, 1], beside: false },
    { size: [900, 700, 2], beside: true },  // 580 CSS pixels are 1160 device pixels
    { size: [600, 400, 1], beside: false },  // 1× fits nowhere, but under it is larger
    { size: [390, 844, 3], beside: false },
    { size: [2000, 300, 1], beside: true },  // the height limits it either way
  ];
  for (const c of cases) {
    assert.equal(panelBeside(...c.size, 320), c.beside, `a ${c.size.join('×')} view`);
  }
});
