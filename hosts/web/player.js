// The recordings' part the page fetches only when it is needed, with the
// replay module (after its factory in replay.js): the player's controls
// and links that hold a recording. Fetched the first time a recording is
// opened, a link to one is opened or Copy link is pressed.
//
// Copy link puts on the clipboard a link to the page whose fragment (which
// no request carries to a server) holds the recording: the link's version,
// a dot, and the recording compressed (deflate-raw) in base64url, after
// the mark "#recording=" that recordings.js looks for. A later page reads
// the links of every earlier version; a link of a later version than this
// page's says which it needs.

// Links that hold a recording, apart from the page so that they can be
// tested alone: the link to a page holding one, and the replay of the
// recording a page's fragment holds.
const veldrinRecordingSources = (() => {
  'use strict';
  const LINK_MARK = '#recording=';
  const LINK_VERSION = 1;

  const squeezed = (blob, stream) => new Response(blob.stream().pipeThrough(stream)).arrayBuffer();
  const cutShort = () => new Error('the link was cut short or changed');

  // The recording's bytes from what follows the mark.
  function recordingOfLink(fragment) {
    const dot = fragment.indexOf('.');
    const version = Number(fragment.slice(0, dot));
    if (dot < 1 || !Number.isInteger(version) || version < 1) {
      return Promise.reject(new Error('the link holds no recording this page can read'));
    }
    if (version > LINK_VERSION) {
      return Promise.reject(new Error('the link is of version ' + version + ' and needs a page that reads it; ' +
                                      'this page reads links up to version ' + LINK_VERSION));
    }
    try {
      const binary = atob(fragment.slice(dot + 1).replace(/-/g, '+').replace(/_/g, '/'));
      const packed = Uint8Array.from(binary, (c) => c.charCodeAt(0));
      return squeezed(new Blob([packed]), new DecompressionStream('deflate-raw'))
        .then((buffer) => new Uint8Array(buffer), () => {
          throw cutShort();
        });
    } catch (error) {
      return Promise.reject(cutShort());
    }
  }

  return {
    // Resolves to the link to the page at `address` (any fragment it has
    // replaced) that holds the recording of `lines`.
    link(address, lines) {
      return squeezed(new Blob(lines), new CompressionStream('deflate-raw')).then((packed) => {
        let binary = '';
        for (const byte of new Uint8Array(packed)) binary += String.fromCharCode(byte);
        const data = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
        return address.split('#')[0] + LINK_MARK + LINK_VERSION + '.' + data;
      });
    },
    // The replay of the recording a page's fragment `hash` holds; null
    // when it holds none. Rejects with what is wrong with the link.
    fromLink(hash) {
      if (!hash.startsWith(LINK_MARK)) return null;
      return recordingOfLink(hash.slice(LINK_MARK.length))
        .then((bytes) => ({ replay: { name: 'the recording in the link', bytes } }));
    },
  };
})();

// `page` is what recordings.js lends: element(id), currentRun(),
// restart(options), show() (the controls brought up to date), tell(sentence)
// on the status line, and keepUnsaved(lines) (offers to save the lines).
function createPlayer(page) {
  'use strict';

  const LONGEST_LINK = 32 * 1024;

  const { element } = page;
  const progress = element('replay-progress');
  const copyLink = element('copy-link');

  // A step goes on to the next input and STEP_ANSWER_MS of the clock past
  // it, where the program has answered it, and holds there; a jump ahead
  // goes there as fast as it goes, and a jump back replays from the start
  // as fast as it goes, the pause kept either way.
  const STEP_ANSWER_MS = 100;
  const replaying = () => {
    const run = page.currentRun();
    return run && run.replay && !run.ended ? run : null;
  };
  element('replay-pause').addEventListener('click', () => {
    const run = replaying();
    if (!run) return;
    run.player.held = !run.player.held;
    page.show();
  });
  element('replay-step').addEventListener('click', () => {
    const run = replaying();
    if (!run) return;
    run.player.held = true;
    run.player.rushUntil = Math.max(run.player.rushUntil, run.player.nextEventMs + STEP_ANSWER_MS);
    page.show();
  });
  progress.addEventListener('click', (event) => {
    const run = replaying();
    if (!run || !run.player.lengthMs) return;
    const box = progress.getBoundingClientRect();
    const fraction = Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
    const target = Math.round(fraction * run.player.lengthMs);
    if (target >= run.player.clockMs) {
      run.player.rushUntil = target;
    } else {
      page.restart({ replay: Object.assign({}, run.replay, { jumpTo: target, held: run.player.held }) });
    }
  });
  element('replay-stop').addEventListener('click', () => {
    const run = page.currentRun();
    if (!run || !run.replay) return;
    // The replay takes the quit only where it is not held.
    run.player.held = false;
    run.side.queueInput('quit', 0, 0);
  });

  return {
    // The recording a page's fragment `hash` holds, as the options of its
    // replay. Rejects with what is wrong with the link.
    linked(hash) {
      return veldrinRecordingSources.fromLink(hash);
    },
    // Copies a link holding the recording `lines`, or says it is too long
    // for one.
    copyLink(lines) {
      return veldrinRecordingSources.link(location.href, lines).then((link) => {
        if (link.length > LONGEST_LINK) {
          page.keepUnsaved(lines);
          page.tell('The recording is too long for a link (' + Math.ceil(link.length / 1024) +
                    ' KiB, past ' + LONGEST_LINK / 1024 + ' KiB): save it as a file instead.');
          return undefined;
        }
        copyLink.dataset.link = link;
        return navigator.clipboard.writeText(link).then(
          () => page.tell('The link to the recording is copied (' + Math.ceil(link.length / 1024) + ' KiB).'));
      });
    },
  };
}
