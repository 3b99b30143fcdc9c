// Recordings in the page: a journey recorded on the page and saved,
// replayed by the replay runner to the same printout and the same
// screenshots; and recordings opened in the page (chosen or dropped),
// replayed there to the runner's picture and printout, or refused with the
// runner's own message.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { test } = require('node:test');
const { decodePng } = require('./png.js');
const {
  WHITE, places, until, replay, differingPixels, chooseJanuary, withPage, canvasIndexes,
  differingFromShot,
} = require('./support.js');

const bodyData = (calendar, name) => calendar.page.evaluate((name) => document.body.dataset[name], name);

async function download(calendar, click) {
  const [saved] = await Promise.all([calendar.page.waitForEvent('download'), click()]);
  return { name: saved.suggestedFilename(), bytes: fs.readFileSync(await saved.path()) };
}

// The recording ends either with Stop and save while the calendar runs
// (the runner then ends it, status 3), or with the calendar's own end by
// the right button, after which the page offers to save it (status 0).
test('a journey recorded on the page replays with veldrin-replay to the same printout and shots', async () => {
  const endings = [
    {
      name: 'stopped', status: 3,
      end: (calendar) => download(calendar, () => calendar.page.locator('#record').click()),
    },
    {
      name: 'ended by the calendar', status: 0,
      end: async (calendar) => {
        await calendar.clickAt([300, 300], 'right');
        await calendar.untilState('ended');
        assert.equal(await calendar.page.locator('#record').textContent(), 'Save recording');
        return download(calendar, () => calendar.page.locator('#record').click());
      },
    },
  ];
  for (const ending of endings) {
    await withPage(async (calendar) => {
      await calendar.clickAt(places.dropButton);
      await until(async () => (await calendar.canvasIndex(125, 100)) === 15, 'the month list of the first run opens');
      const before = await calendar.printout();

      await calendar.page.locator('#record').click();
      await until(async () => (await bodyData(calendar, 'recording')) === 'on' &&
                              (await calendar.state()) === 'running', 'a recorded run starts');
      assert.equal(await calendar.page.locator('#record').textContent(), 'Stop and save');
      await until(async () => (await calendar.canvasIndex(125, 100)) !== 15, 'the new run starts at the desktop');

      await chooseJanuary(calendar);
      await calendar.clickAt(places.note(places.januaryStart, 0));
      await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the day page opens');
      for (const [i, key] of ['Shift+KeyH', 'KeyI', 'Shift+Digit1'].entries()) {
        await calendar.page.keyboard.press(key);
        await until(() => calendar.cellInked(places.cell(i, 0)), `${key} is drawn`);
      }
      const shots = [await download(calendar, () => calendar.page.locator('#screenshot').click())];
      await calendar.page.locator('#picture').focus();
      await calendar.page.keyboard.press('Escape');
      await until(async () => (await calendar.printout()).length > before.length, 'the day page is printed');
      shots.push(await download(calendar, () => calendar.page.locator('#screenshot').click()));
      const recording = await ending.end(calendar);
      const printed = (await calendar.printout()).slice(before.length);

      assert.match(recording.name, /^veldrin-\d{8}-\d{6}(-\d+)?\.txt$/, ending.name);
      const text = recording.bytes.toString('utf8');
      assert.match(text, /^# recorded by veldrin in a browser page on \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC; play it back with: veldrin-replay FILE\n/);
      assert.equal(await bodyData(calendar, 'recording'), 'off', ending.name);
      const replayed = replay(text);
      assert.equal(replayed.status, ending.status, `${ending.name}: ${replayed.err}`);
      assert.equal(replayed.out, printed, ending.name);
      assert.match(printed, /^Hi!\n/, ending.name);
      assert.equal(new Set(shots.map((shot) => shot.name)).size, shots.length, 'each screenshot has a name of its own');
      for (const shot of shots) {
        assert.ok(replayed.shots[shot.name], `${ending.name}: the replay wrote ${shot.name}`);
        assert.equal(differingPixels(decodePng(shot.bytes), replayed.shots[shot.name]), 0,
          `${ending.name}: pixels of ${shot.name} that differ from the replay's`);
      }
      assert.deepEqual(calendar.errors, [], ending.name);
    });
  }
});

const JOURNEY = [
  'wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left', 'wait 150',
  'move 344 142', 'click left', 'wait 100', 'type Hello, page!', 'key enter', 'type Second line',
  'key esc', 'wait 100', 'move 200 300', 'shot final.png', 'wait 20',
].join('\n') + '\n';

test('a recording opened in the page replays there as the replay runner replays it', async () => {
  const reference = replay(JOURNEY);
  assert.equal(reference.status, 3, reference.err);
  assert.match(reference.out, /^Hello, page!\nSecond line\n/);
  const final = reference.shots['final.png'];
  const badLine = 'move 10 10\njump 3\n';
  const refused = replay(badLine);
  assert.equal(refused.status, 2);
  const runnersMessage = refused.err.trim().replace(/^veldrin-replay: /, '');
  assert.match(runnersMessage, /^journey\.txt: line 2: /);

  const cases = [
    { name: 'chosen, at its own pace', how: 'choose', speed: '1', text: JOURNEY,
      sentence: 'The recording has ended; the calendar was still running.' },
    { name: 'dropped, as fast as it goes', how: 'drop', speed: '0', text: JOURNEY,
      sentence: 'The recording has ended; the calendar was still running.' },
    { name: 'with a bad line', how: 'choose', speed: '1', text: badLine,
      sentence: 'The recording cannot be replayed: ' + runnersMessage },
    { name: 'stopped halfway', how: 'choose', speed: '1', text: 'wait 20\nmove 140 30\nclick left\nwait 60000\n',
      stop: true, sentence: 'The calendar has ended.' },
  ];
  for (const c of cases) {
    await withPage(async (calendar) => {
      const before = await calendar.printout();
      await calendar.page.locator('#replay-speed').selectOption(c.speed);
      if (c.how === 'choose') {
        await calendar.page.locator('#recording-file').setInputFiles(
          { name: 'journey.txt', mimeType: 'text/plain', buffer: Buffer.from(c.text) });
      } else {
        await calendar.page.evaluate((text) => {
          const carried = new DataTransfer();
          carried.items.add(new File([text], 'journey.txt', { type: 'text/plain' }));
          window.dispatchEvent(new DragEvent('drop', { dataTransfer: carried, bubbles: true, cancelable: true }));
        }, c.text);
      }
      if (c.stop) {
        await until(async () => (await calendar.canvasIndex(125, 100)) === 15, 'the replay opens the month list');
        assert.ok(await calendar.page.locator('#record').isDisabled(), 'no recording during a replay');
        await calendar.page.locator('#replay-stop').click();
      }
      await calendar.untilState('ended');
      assert.equal(await calendar.page.locator('#message-text').textContent(), c.sentence, c.name);
      assert.ok(await calendar.page.locator('#replay').isVisible(), c.name);
      assert.equal(await calendar.page.locator('#replay-name').textContent(), 'journey.txt', c.name);
      assert.ok(await calendar.page.locator('#replay-stop').isDisabled(), `${c.name}: nothing left to stop`);
      if (c.text === JOURNEY) {
        assert.equal(await calendar.page.locator('#replay-progress').evaluate((bar) => bar.value), 1, c.name);
        assert.equal((await calendar.printout()).slice(before.length), reference.out, c.name);
        assert.equal(differingFromShot(await canvasIndexes(calendar), final), 0,
          `${c.name}: canvas pixels that differ from the runner's final.png`);
      } else {
        assert.equal(await calendar.printout(), before, c.name);
      }
      // The next run is the visitor's own again.
      await calendar.page.locator('#start-again').click();
      await calendar.untilState('running');
      await calendar.clickAt(places.dropButton);
      await until(async () => (await calendar.canvasIndex(125, 100)) === 15, `${c.name}: the visitor's run answers the mouse`);
      assert.deepEqual(calendar.errors, [], c.name);
    });
  }
});

// Records on the page a run that writes `keys` on January 1st's page,
// ends it with Esc (printed) and then the calendar with the right button;
// gives what it printed.
async function recordTypedPage(calendar, keys) {
  await calendar.page.locator('#record').click();
  await until(async () => (await bodyData(calendar, 'recording')) === 'on' &&
                          (await calendar.state()) === 'running', 'a recorded run starts');
  const before = await calendar.printout();
  await chooseJanuary(calendar);
  await calendar.clickAt(places.note(places.januaryStart, 0));
  await until(async () => (await calendar.canvasIndex(300, 300)) === WHITE, 'the day page opens');
  for (const [i, key] of keys.entries()) {
    await calendar.page.keyboard.press(key);
    if (key !== 'Space') await until(() => calendar.cellInked(places.cell(i, 0)), `${key} is drawn`);
  }
  await calendar.page.keyboard.press('Escape');
  await until(async () => (await calendar.printout()).length > before.length, 'the day page is printed');
  await calendar.clickAt([300, 300], 'right');
  await calendar.untilState('ended');
  return (await calendar.printout()).slice(before.length);
}

// Copy link after a recording ends: the link opens the page, which replays
// the recording to the same printout; a link of a later version, or one
// cut short, is refused with what it needs.
test('a link copied after a recording replays it where it is opened, and a bad link says why', async () => {
  await withPage(async (calendar) => {
    assert.ok(!(await calendar.page.locator('#copy-link').isVisible()), 'no link before a recording');
    const printed = await recordTypedPage(calendar, ['KeyL', 'KeyI', 'KeyN', 'KeyK']);
    assert.match(printed, /^link\n/);

    await calendar.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await calendar.page.locator('#copy-link').click();
    await until(async () => Boolean(await calendar.page.locator('#copy-link').getAttribute('data-link')), 'the link is made');
    const link = await calendar.page.locator('#copy-link').getAttribute('data-link');
    const base = calendar.url.split('#')[0];
    assert.ok(link.startsWith(base + '#recording=1.'), link);
    assert.ok(link.length < 32 * 1024, `${link.length} characters`);
    assert.equal(await calendar.page.evaluate(() => navigator.clipboard.readText()), link);

    // The fragment is the recording itself, deflated, as any tool can read it.
    const packed = Buffer.from(link.slice(link.indexOf('.', base.length) + 1), 'base64url');
    const carried = require('node:zlib').inflateRawSync(packed).toString('utf8');
    assert.match(carried, /^# recorded by veldrin in a browser page on /);
    assert.equal(replay(carried).out, printed);
    await calendar.page.goto('about:blank');
    await calendar.page.goto(link);
    await calendar.untilState('ended');
    assert.equal(await calendar.page.locator('#replay-name').textContent(), 'the recording in the link');
    assert.ok((await calendar.printout()).endsWith(printed), await calendar.printout());

    const refusals = [
      { fragment: '#recording=9.AAAA', says: /version 9 .*up to version 1/ },
      { fragment: link.slice(base.length, base.length + Math.floor((link.length - base.length) / 2)), says: /cut short or changed/ },
    ];
    for (const refusal of refusals) {
      await calendar.page.goto('about:blank');
      await calendar.page.goto(base + refusal.fragment);
      await calendar.untilState('failed');
      assert.match(await calendar.page.locator('#message-text').textContent(), refusal.says);
      assert.ok(await calendar.page.locator('#start-again').isVisible(), 'the calendar can be started instead');
    }
    assert.deepEqual(calendar.errors, []);
  });
});

// The player: Pause holds the replay where it is, Step goes on to the next
// input and holds just past it, a click on the bar jumps ahead as fast as
// it goes or back by replaying from the start, the pause kept; the last
// picture is left as it is, the notice below it.
test('a replay in the page pauses, steps to the next input and jumps both ways', async () => {
  // The month list opens with the click at 1020 ms, then a long wait.
  const recording = 'wait 20\nmove 140 30\nwait 1000\nclick left\nwait 60000\n';
  await withPage(async (calendar) => {
    const clock = async () => Number(await calendar.page.locator('#replay-progress').getAttribute('data-clock-ms'));
    const listOpen = async () => (await calendar.canvasIndex(125, 100)) === 15;
    await calendar.page.locator('#replay-speed').selectOption('1');
    await calendar.page.locator('#recording-file').setInputFiles(
      { name: 'player.txt', mimeType: 'text/plain', buffer: Buffer.from(recording) });
    await calendar.untilState('running');
    await calendar.page.locator('#replay-pause').click();
    assert.equal(await calendar.page.locator('#replay-pause').textContent(), 'Play');
    // The pause holds from the replay's next turn of the page's.
    await new Promise((resolve) => setTimeout(resolve, 200));
    const held = await clock();
    assert.ok(held < 1020, `held at ${held} ms, before the click`);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.equal(await clock(), held, 'the clock stands while paused');
    assert.ok(!(await listOpen()), 'the click has not come');

    await calendar.page.locator('#replay-step').click();
    await until(listOpen, 'the step reaches the click and the month list opens');
    await until(async () => (await clock()) >= 1120, 'the step goes a moment past the click');
    const stepped = await clock();
    assert.ok(stepped < 1400, `the step held at ${stepped} ms`);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await clock(), stepped, 'held again after the step');

    const jumpTo = async (fraction) => {
      const box = await calendar.page.locator('#replay-progress').boundingBox();
      await calendar.page.mouse.click(box.x + box.width * fraction, box.y + box.height / 2);
    };
    await jumpTo(0.9);
    await until(async () => (await clock()) >= 0.9 * 61050 - 1000, 'the jump ahead gets there at once');
    assert.ok(await listOpen());
    await jumpTo(0.005);
    await until(async () => (await calendar.state()) === 'running' && (await clock()) > 0 && (await clock()) < 1020,
      'the jump back replays from the start to before the click');
    const back = await clock();
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await clock(), back, 'still paused after the jump back');
    assert.ok(!(await listOpen()), 'back before the click, the list is closed');

    await calendar.page.locator('#replay-speed').selectOption('0');
    await calendar.page.locator('#replay-pause').click();
    await calendar.untilState('ended');
    // The notice sits below: the picture's middle is the picture's own.
    const onTop = await calendar.page.evaluate(() => {
      const box = document.getElementById('picture').getBoundingClientRect();
      return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2).id;
    });
    assert.equal(onTop, 'picture');
    assert.ok(await listOpen(), 'the last picture is as the replay left it');
    assert.deepEqual(calendar.errors, []);
  });
});

// A recording that writes on a day page replays in the page as the runner
// replays it, at every pace: the same printout and the same last picture,
// the cursor's blink included, whether it ends on the day page (status 3)
// or with the calendar's own end by the right button (status 0), which the
// page says as such, not as "the recording has ended". The blinking is
// counted on the program's clock in a replay, as the runner counts it,
// however fast the page's own time goes; and a replay that went as fast as
// it goes still leaves the picture the calendar ended on.
test('a recording on a day page, ended by it or by the right button, replays in the page at every pace', async () => {
  const dayPage = [
    'wait 20', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left', 'wait 150',
    'move 344 142', 'click left', 'wait 100', 'type ab', 'wait 1500', 'type cd', 'wait 733',
  ];
  const endings = [
    { name: 'on the day page', status: 3, lines: ['shot final.png', 'wait 1'],
      sentence: 'The recording has ended; the calendar was still running.', speeds: ['1', '8', '0'] },
    { name: 'by the right button', status: 0,
      lines: ['key esc', 'wait 100', 'move 300 300', 'shot final.png', 'down right', 'wait 2'],
      sentence: 'The calendar has ended.', speeds: ['1', '8', '0'] },
    // As fast as it goes, a minute of blinking is over at once (it took a
    // minute of the page's time when the page's time counted the blinks).
    { name: 'after a minute on the day page', status: 3, lines: ['wait 60000', 'shot final.png', 'wait 1'],
      sentence: 'The recording has ended; the calendar was still running.', speeds: ['0'] },
  ];
  for (const ending of endings) {
    const recording = [...dayPage, ...ending.lines].join('\n') + '\n';
    const reference = replay(recording);
    assert.equal(reference.status, ending.status, reference.err);
    for (const speed of ending.speeds) {
      const what = `${ending.name}, speed ${speed}`;
      await withPage(async (calendar) => {
        const before = await calendar.printout();
        await calendar.page.locator('#replay-speed').selectOption(speed);
        await calendar.page.locator('#recording-file').setInputFiles(
          { name: 'day.txt', mimeType: 'text/plain', buffer: Buffer.from(recording) });
        await calendar.untilState('ended');
        assert.equal(await calendar.page.locator('#message-text').textContent(), ending.sentence, what);
        assert.equal((await calendar.printout()).slice(before.length), reference.out, what);
        assert.equal(differingFromShot(await canvasIndexes(calendar), reference.shots['final.png']), 0,
          `${what}: canvas pixels that differ from the runner's final.png`);
        assert.deepEqual(calendar.errors, [], what);
      });
    }
  }
});

// Save recording without my text: the recording the page made, with every
// letter and digit typed made x (a capital an X), its checks recomputed,
// so that the replay runner replays it with status 0, its checks holding,
// to the redacted printout; and the same text as `veldrin-replay --redact`
// writes for the page's own recording.
test('a recording saved without my text replays with the runner, every letter and digit typed made x', async () => {
  await withPage(async (calendar) => {
    const printed = await recordTypedPage(calendar, ['Shift+KeyM', 'KeyE', 'Space', 'Digit4', 'Shift+Digit1']);
    assert.match(printed, /^Me 4!\n/);
    const original = await download(calendar, () => calendar.page.locator('#record').click());

    assert.ok(await calendar.page.locator('#save-redacted').isVisible(), 'offered once the recording ended');
    const redacted = await download(calendar, () => calendar.page.locator('#save-redacted').click());
    assert.match(redacted.name, /^veldrin-\d{8}-\d{6}(-\d+)?\.txt$/);
    const text = redacted.bytes.toString('utf8');
    const typed = text.split('\n').filter((line) => /^(key|press|release|type) /.test(line));
    assert.ok(typed.length > 0, text);
    for (const line of typed) {
      assert.doesNotMatch(line.replace(/^\w+ /, '').replace(/[lr]shift\+/, ''), /^[a-wyzA-WYZ0-9]$/, line);
    }
    assert.match(text, /^check [0-9a-f]{16}$/m);
    const replayed = replay(text);
    assert.equal(replayed.status, 0, replayed.err);
    assert.doesNotMatch(replayed.err, /check/);
    // Shift kept: the ! typed as Shift and 1 is a capital X.
    assert.match(replayed.out, /^Xx xX\n/);
    const byRunner = replay(original.bytes.toString('utf8'), { args: ['--redact'] });
    assert.equal(byRunner.status, 0, byRunner.err);
    assert.equal(text, byRunner.out, 'the same text as the runner redacts');
    assert.deepEqual(calendar.errors, []);
  });
});

// The player's bar marks where a day page was opened and where it was
// printed, at the clock readings the runner's transcript gives for them,
// already before the replay gets there.
test('the replay bar marks where a page was opened and printed before the replay gets there', async () => {
  const recording = [
    'wait 3000', 'move 140 30', 'click left', 'move 125 52', 'wait 5', 'click left', 'wait 150',
    'move 344 142', 'click left', 'wait 100', 'type one', 'key esc', 'wait 400',
    'move 414 142', 'click left', 'wait 100', 'type two', 'key esc', 'wait 400',
  ].join('\n') + '\n';
  const folder = fs.mkdtempSync(require('node:path').join(require('node:os').tmpdir(), 'veldrin-marks-'));
  const transcriptFile = require('node:path').join(folder, 'heard.txt');
  const reference = replay(recording, { args: ['--transcript', transcriptFile] });
  assert.equal(reference.status, 3, reference.err);
  const heard = fs.readFileSync(transcriptFile, 'utf8');
  fs.rmSync(folder, { recursive: true, force: true });
  const expected = [];
  for (const line of heard.split('\n')) {
    const [, ms, sentence] = line.match(/^(\d+) (.*)$/) || [];
    if (/^Page of /.test(sentence)) expected.push(['opened', Number(ms)]);
    if (/^Printed: /.test(sentence)) expected.push(['printed', Number(ms)]);
  }
  assert.deepEqual(expected.map(([kind]) => kind), ['opened', 'printed', 'opened', 'printed'], heard);

  await withPage(async (calendar) => {
    await calendar.page.locator('#replay-speed').selectOption('1');
    await calendar.page.locator('#recording-file').setInputFiles(
      { name: 'marks.txt', mimeType: 'text/plain', buffer: Buffer.from(recording) });
    await calendar.untilState('running');
    const marks = () => calendar.page.locator('.replay-mark').evaluateAll(
      (all) => all.map((mark) => [mark.dataset.kind, Number(mark.dataset.ms), mark.getBoundingClientRect().left]));
    await until(async () => (await marks()).length === expected.length, 'the marks are on the bar');
    const clock = Number(await calendar.page.locator('#replay-progress').getAttribute('data-clock-ms'));
    assert.ok(clock < expected[0][1], `marked at ${clock} ms, before the first page opened at ${expected[0][1]} ms`);
    const shown = await marks();
    assert.deepEqual(shown.map(([kind, ms]) => [kind, ms]), expected);
    // Placed along the bar in the order of their times, within it.
    const box = await calendar.page.locator('#replay-progress').boundingBox();
    for (let i = 0; i < shown.length; ++i) {
      assert.ok(shown[i][2] >= box.x - 2 && shown[i][2] <= box.x + box.width, `mark ${i} within the bar`);
      if (i > 0) assert.ok(shown[i][2] > shown[i - 1][2], `mark ${i} after mark ${i - 1}`);
    }
    await calendar.page.locator('#replay-speed').selectOption('0');
    await calendar.untilState('ended');
    assert.equal((await marks()).length, expected.length, 'the marks stay once the replay has ended');
    assert.deepEqual(calendar.errors, []);
  });
});
