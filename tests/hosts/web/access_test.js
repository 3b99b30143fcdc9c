// The calendar as a document: the program's screen items as elements over
// the picture, checked with axe-core on each screen (no serious or
// critical violation); a journey by keyboard alone (Tab, Enter, the
// arrows, typing, Esc), with no trap for the focus; a journey by touch
// alone on a phone, every tap 10 CSS pixels off the item's middle; and the
// first hint, the live region, the page's title, and a day page whose
// blinking cursor leaves the document as it is.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { WHITE, until, withPage } = require('./support.js');

const AXE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// axe-core's serious and critical violations on the page as it is now.
async function graveViolations(calendar) {
  await calendar.page.addScriptTag({ content: AXE });
  const violations = await calendar.page.evaluate(async () => {
    const result = await window.axe.run(document);
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  return violations;
}

const focusedName = (calendar) => calendar.page.evaluate(() => {
  const el = document.activeElement;
  return el ? (el.getAttribute('aria-label') || el.textContent || el.id).trim() : '';
});
const heard = (calendar) => calendar.page.locator('#heard').textContent();
const itemButton = (calendar, name) => calendar.page.locator('#items button', { hasText: name }).first();

async function untilButton(calendar, name) {
  await until(async () => (await itemButton(calendar, name).count()) === 1, `"${name}" is there`);
}

// Presses Tab until the focus is on `name`; fails after `limit` presses.
async function tabTo(calendar, name, limit = 40) {
  for (let i = 0; i < limit; ++i) {
    if ((await focusedName(calendar)).startsWith(name)) return;
    await calendar.page.keyboard.press('Tab');
  }
  assert.fail(`Tab never reached "${name}"`);
}

test('every screen has its elements and no serious or critical violation', async () => {
  await withPage(async (calendar) => {
    await untilButton(calendar, 'Choose a month');
    assert.match(await heard(calendar), /Choose a month with the green button, then a day's note button/);
    assert.match(await calendar.page.locator('#hint').textContent(), /green button.*note button/s);
    assert.deepEqual(await graveViolations(calendar), [], 'the desktop');

    await itemButton(calendar, 'Choose a month').evaluate((el) => el.click());
    await untilButton(calendar, 'March');
    assert.equal(await calendar.page.locator('#items [role=group] button').count(), 12);
    assert.match(await heard(calendar), /List of months open/);
    assert.deepEqual(await graveViolations(calendar), [], 'the list');

    await itemButton(calendar, 'March').evaluate((el) => el.click());
    await untilButton(calendar, 'Thursday March 12, 1998');
    assert.equal(await calendar.page.title(), 'March 1998 - Calendar');
    assert.equal(await calendar.page.locator('#items button').count(), 1 + 31);
    assert.match(await heard(calendar), /March 1998/);
    assert.deepEqual(await graveViolations(calendar), [], 'the month view');

    // Each element is at least 24 CSS pixels a side, centred on its item.
    const sizes = await calendar.page.locator('#items button').evaluateAll((buttons) =>
      buttons.map((b) => [b.getBoundingClientRect().width, b.getBoundingClientRect().height]));
    for (const [width, height] of sizes) assert.ok(width >= 24 && height >= 24, `${width}x${height}`);

    await itemButton(calendar, 'Thursday March 12, 1998').evaluate((el) => el.click());
    const page = calendar.page.locator('#items textarea');
    await until(async () => (await page.count()) === 1, 'the day page is there');
    assert.equal(await page.getAttribute('aria-label'), 'Thursday March 12, 1998');
    assert.equal(await calendar.page.title(), 'Thursday March 12, 1998 - Calendar');
    assert.match(await heard(calendar), /Esc ends the page/);
    assert.deepEqual(await graveViolations(calendar), [], 'the day page');
    // The cursor's blinks bring the screen again, but nothing stated on
    // it changed: the document is left as it is (each write would cost
    // the page a style pass and a layout at every blink).
    const written = await calendar.page.evaluate(() => new Promise((resolve) => {
      const writes = [];
      const watch = new MutationObserver((records) => {
        for (const r of records) writes.push(`${r.type} ${r.target.id || r.target.nodeName} ${r.attributeName || ''}`);
      });
      watch.observe(document, { subtree: true, attributes: true, childList: true, characterData: true });
      setTimeout(() => {
        watch.disconnect();
        resolve(writes);
      }, 2000);
    }));
    assert.deepEqual(written, [], 'over three blinks of the cursor');
    assert.deepEqual(calendar.errors, []);
  });
});

test('by keyboard alone: choose March, open the 12th, type, Esc, and Tab leaves', async () => {
  await withPage(async (calendar) => {
    await untilButton(calendar, 'Choose a month');
    // Tab goes round the page's controls and the calendar's elements.
    const seen = new Set();
    for (let i = 0; i < 25; ++i) {
      await calendar.page.keyboard.press('Tab');
      seen.add(await calendar.page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
    }
    assert.ok(seen.size >= 8, `the focus reached only ${[...seen].join(', ')}`);
    assert.ok(seen.has('Choose a month') && seen.has('record'), [...seen].join(', '));
    // No text field is focused while no page takes the keys.
    assert.notEqual(await calendar.page.evaluate(() => document.activeElement.id), 'typing');

    await tabTo(calendar, 'Choose a month');
    await calendar.page.keyboard.press('Enter');
    await untilButton(calendar, 'March');
    await tabTo(calendar, 'March');
    await calendar.page.keyboard.press('Enter');
    await untilButton(calendar, 'Thursday March 12, 1998');
    await until(async () => (await focusedName(calendar)).startsWith('Sunday March 1, 1998'),
                'the focus is on the 1st');
    // One Tab stop for the days: the arrows move among them.
    for (let i = 0; i < 4; ++i) await calendar.page.keyboard.press('ArrowRight');
    await calendar.page.keyboard.press('ArrowDown');
    await calendar.page.keyboard.press('ArrowDown');
    await calendar.page.keyboard.press('ArrowUp');
    await calendar.page.keyboard.press('ArrowLeft');
    await calendar.page.keyboard.press('ArrowRight');
    assert.equal(await focusedName(calendar), 'Thursday March 12, 1998');
    await calendar.page.keyboard.press('Enter');
    await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the day page opens');
    await calendar.page.keyboard.type('Hi there');
    const page = calendar.page.locator('#items textarea');
    await until(async () => (await page.inputValue().catch(() => '')) === 'Hi there', 'the text is read back');
    await calendar.page.keyboard.press('Tab');  // a key of the page, not a way out
    await calendar.page.keyboard.press('Escape');
    await until(async () => (await calendar.printout()).includes('Hi there'), 'the page is printed');
    await until(async () => (await focusedName(calendar)) === 'Thursday March 12, 1998',
                'the focus is back on the day');
    assert.match(await heard(calendar), /Printed: Hi there/);
    assert.deepEqual(calendar.errors, []);
  });
});

test('by touch alone on a phone, every tap 10 CSS pixels off the middle', async () => {
  await withPage({ width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true }, async (calendar) => {
    await untilButton(calendar, 'Choose a month');
    const tapOff = async (locator) => {
      const box = await locator.boundingBox();
      await calendar.page.touchscreen.tap(box.x + box.width / 2 + 10, box.y + box.height / 2);
      await calendar.page.waitForTimeout(200);  // the tap's click is over
    };
    // The month button is no bigger on the picture than a few pixels.
    assert.ok(calendar.scale < 1, `the picture at ${calendar.scale}`);
    await tapOff(itemButton(calendar, 'Choose a month'));
    await untilButton(calendar, 'March');
    await tapOff(itemButton(calendar, 'March'));
    await untilButton(calendar, 'Thursday March 12, 1998');
    await tapOff(itemButton(calendar, 'Thursday March 12, 1998'));
    await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the day page opens');
    // No text field holds the focus until the keyboard is asked for.
    assert.notEqual(await calendar.page.evaluate(() => document.activeElement.id), 'typing');
    await tapOff(calendar.page.locator('#keyboard'));
    await until(async () => (await calendar.page.evaluate(() => document.activeElement.id)) === 'typing',
                'the phone keyboard is asked for');
    await calendar.page.keyboard.insertText('Hi');
    const page = calendar.page.locator('#items textarea');
    await until(async () => (await page.inputValue().catch(() => '')) === 'Hi', 'the text is read back');
    await tapOff(calendar.page.locator('#keys [data-key=Escape]'));
    await until(async () => (await calendar.printout()).includes('Hi'), 'the page is printed');
    assert.notEqual(await calendar.page.evaluate(() => document.activeElement.id), 'typing',
                    'the phone keyboard goes with the page');
    assert.deepEqual(calendar.errors, []);
  });
});
