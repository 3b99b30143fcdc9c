// The links that hold a recording (hosts/web/player.js) under node alone:
// a link's fragment read and written, held against node's own raw deflate
// so that a link another page made still opens.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const { loadPageScript } = require('./page_script.js');

const { veldrinRecordingSources: sources } = loadPageScript('player.js', ['veldrinRecordingSources'], {
  Blob, Response, CompressionStream, DecompressionStream, atob, btoa,
});

const PAGE = 'https://example.org/veldrin/index.html?x=1';
const MARK = '#recording=';

// Every byte value, in an order that makes base64 use '+' and '/'.
const allBytes = Buffer.from(Array.from({ length: 256 }, (_, i) => (i * 7 + 3) % 256));
const recordingLines = ['veldrin-recording 1\n', 'wait 120\n', 'type \u00e9t\u00e9\r\n', 'close\n'];

const fragmentOf = (link) => link.slice(link.indexOf(MARK));
const base64url = (bytes) => Buffer.from(bytes).toString('base64url');

test('a link holds the recording: the page before its fragment, the version, raw deflate in base64url', async () => {
  for (const lines of [recordingLines, [allBytes.toString('latin1')], ['']]) {
    const link = await sources.link(PAGE + '#recording=1.old', lines);
    assert.ok(link.startsWith(PAGE + MARK + '1.'), link);
    const data = link.slice((PAGE + MARK + '1.').length);
    assert.match(data, /^[A-Za-z0-9_-]*$/);
    const inflated = zlib.inflateRawSync(Buffer.from(data, 'base64url'));
    assert.deepEqual(inflated, Buffer.from(lines.join(''), 'utf8'));
  }
});

test('a link opens as the replay of the bytes it holds, whoever deflated them', async () => {
  for (const bytes of [Buffer.from(recordingLines.join('')), allBytes, Buffer.alloc(0)]) {
    const options = await sources.fromLink(MARK + '1.' + base64url(zlib.deflateRawSync(bytes)));
    assert.equal(options.replay.name, 'the recording in the link');
    assert.deepEqual(Buffer.from(options.replay.bytes), bytes);
  }
  const made = await sources.link(PAGE, recordingLines);
  const options = await sources.fromLink(fragmentOf(made));
  assert.equal(Buffer.from(options.replay.bytes).toString('utf8'), recordingLines.join(''));
});

test('a page opened without a recording in its fragment replays none', () => {
  for (const hash of ['', '#', '#recording', '#notes=1.abc', '#Recording=1.abc']) {
    assert.equal(sources.fromLink(hash), null, hash);
  }
});

test('a link the page cannot read is refused with what is wrong with it', async () => {
  const packed = base64url(zlib.deflateRawSync(Buffer.from(recordingLines.join(''))));
  const cases = [
    { fragment: '', why: 'the link holds no recording this page can read' },
    { fragment: packed, why: 'the link holds no recording this page can read' },
    { fragment: '.' + packed, why: 'the link holds no recording this page can read' },
    { fragment: '0.' + packed, why: 'the link holds no recording this page can read' },
    { fragment: '-1.' + packed, why: 'the link holds no recording this page can read' },
    { fragment: '1,' + packed, why: 'the link holds no recording this page can read' },
    { fragment: 'one.' + packed, why: 'the link holds no recording this page can read' },
    { fragment: '2.' + packed,
      why: 'the link is of version 2 and needs a page that reads it; this page reads links up to version 1' },
    { fragment: '1.' + packed.slice(0, packed.length - 6), why: 'the link was cut short or changed' },
    { fragment: '1.' + packed.slice(0, 10) + '%%' + packed.slice(10), why: 'the link was cut short or changed' },
    { fragment: '1.' + base64url(Buffer.from('not deflated at all')), why: 'the link was cut short or changed' },
  ];
  for (const c of cases) {
    await assert.rejects(sources.fromLink(MARK + c.fragment), (error) => {
      assert.equal(error.message, c.why, c.fragment);
      return true;
    });
  }
});
