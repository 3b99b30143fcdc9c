// The recordings' controls (recordings.js), fetched the first time one is
// used or a run records or replays: Record, which becomes Stop and save
// while a run records and Save recording once a recorded run has ended by
// itself, Open recording and a file dropped on the page, the replay's bar
// and player buttons as shown, Copy link and Save recording without my
// text (both through the player, player.js).
//
// `recordings` is what recordings.js lends: element(id), the `state` the
// controls speak of ({ unsaved, lastRecording, shownRun }), player() (the
// player, its script fetched the first time), saveRecording(lines),
// restart(options), currentRun(), say(sentence) in the page's message and
// tell(sentence) on the status line.
function createRecordingControls(recordings) {
  'use strict';

  const { element, state } = recordings;
  const record = element('record');
  const bar = element('replay');
  const barName = element('replay-name');
  const stop = element('replay-stop');
  const pause = element('replay-pause');
  const step = element('replay-step');
  const copyLink = element('copy-link');
  const saveRedacted = element('save-redacted');
  const { tell } = recordings;

  const controls = {
    // Shows the controls as the recordings stand.
    show() {
      const run = state.shownRun;
      const recording = run && run.recording === 'on';
      document.body.dataset.recording = recording ? 'on' : 'off';
      record.textContent = recording ? 'Stop and save' : state.unsaved ? 'Save recording' : 'Record';
      record.title = recording ? 'End the recording and save it as a file'
                   : state.unsaved ? 'Save the recording of the calendar that has ended'
                   : 'Start the calendar again and record what you do';
      const replaying = Boolean(run && run.replay && !run.ended);
      record.disabled = replaying;
      copyLink.hidden = !state.lastRecording || recording;
      saveRedacted.hidden = copyLink.hidden;
      bar.hidden = !(run && run.replay);
      stop.disabled = !replaying;
      pause.disabled = !replaying;
      step.disabled = !replaying;
      pause.textContent = replaying && run.player.held ? 'Play' : 'Pause';
      if (run && run.replay) barName.textContent = run.replay.name;
    },

    // Record, Stop and save, or Save recording.
    record() {
      const run = recordings.currentRun();
      if (run && run.recording === 'on') {
        run.saveWhenDone = true;
        run.side.queueInput('stopRecording', 0, 0);
      } else if (state.unsaved) {
        recordings.saveRecording(state.unsaved);
        state.unsaved = null;
        controls.show();
      } else {
        recordings.restart({ record: true });
      }
    },

    // A recording chosen or dropped on the page, replayed.
    openFile(file) {
      if (!file) return;
      file.arrayBuffer().then(
        (buffer) => recordings.restart({ replay: { name: file.name, bytes: new Uint8Array(buffer) } }),
        (error) => recordings.say('The recording could not be read: ' + error.message));
    },

    copyLink() {
      const lines = state.lastRecording;
      recordings.player().then((loaded) => loaded.copyLink(lines))
        .catch((error) => tell('The link could not be made: ' + error.message));
    },

    saveRedacted() {
      const lines = state.lastRecording;
      recordings.player().then((loaded) => loaded.redacted(lines))
        .then((text) => recordings.saveRecording([text]),
              (error) => tell('The recording could not be redacted: ' + error.message));
    },
  };
  return controls;
}
