// Where the picture stands on the page and how it is scaled, and which
// screen pixel a page point falls on.
//
// The picture is scaled by a whole number of device pixels when the
// largest whole multiple that fits is at least WHOLE_ENOUGH (85%, as in the window)
// of the largest size that fits: each screen pixel is then a square of
// device pixels. Otherwise it is scaled sharply to the largest size that
// fits (in sixteenths): nearest-neighbour up to the next whole multiple,
// then smoothed down to that size, so the pixels stay crisp and only their
// edges blend. The choice "whole numbers only" keeps whole multiples
// wherever one fits. Either way it is centred on black.
//
// `picture` is the 640x480 canvas the host draws on; it stays where the
// picture is shown (the visitor's events and the keyboard focus are its),
// shown itself at a whole scale and see-through over `sharp` otherwise,
// which shows the sharply scaled copy. `pointer` is the arrow's canvas.
function createScreen(parts) {
  'use strict';

  const { stage, picture, sharp, pointer } = parts;
  const WIDTH = 640;
  const HEIGHT = 480;
  const WHOLE_ENOUGH = 0.85;
  const STEPS = 16;

  // In CSS pixels of the stage; `scale` in device pixels per screen pixel.
  const place = { left: 0, top: 0, cssScale: 1, scale: 1, whole: true };
  const shownPointer = { visible: false, x: 0, y: 0 };
  let wholeOnly = false;

  // The enlarged copy's canvas and the contexts that draw the sharp copy,
  // made when a scale that is not whole first needs them.
  let enlarged = null;
  let enlargedContext = null;
  let sharpContext = null;
  let enlargement = 1;

  function makeSharpCopy() {
    if (enlarged) return;
    enlarged = document.createElement('canvas');
    enlargedContext = enlarged.getContext('2d', { alpha: false });
    sharpContext = sharp.getContext('2d', { alpha: false });
  }

  function chooseScale(largest) {
    const whole = Math.floor(largest);
    if (whole >= 1 && (wholeOnly || whole >= WHOLE_ENOUGH * largest)) return { scale: whole, whole: true };
    return { scale: Math.max(1, Math.floor(largest * STEPS)) / STEPS, whole: false };
  }

  // The sharp copy of rows `top` to `top + rows` of the picture: enlarged
  // by nearest neighbour, then the whole copy smoothed down from it.
  function redraw(top, rows) {
    if (place.whole) return;
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(picture, 0, top, WIDTH, rows,
                              0, top * enlargement, WIDTH * enlargement, rows * enlargement);
    sharpContext.imageSmoothingEnabled = true;
    sharpContext.imageSmoothingQuality = 'low';
    sharpContext.drawImage(enlarged, 0, 0, sharp.width, sharp.height);
  }

  function placePointer(shown) {
    pointer.hidden = !(shown && shownPointer.visible);
    pointer.style.left = place.left + shownPointer.x * place.cssScale + 'px';
    pointer.style.top = place.top + shownPointer.y * place.cssScale + 'px';
    pointer.style.width = pointer.width * place.cssScale + 'px';
    pointer.style.height = pointer.height * place.cssScale + 'px';
  }

  return {
    place,
    pointer: shownPointer,

    // Places the picture for the stage's present size.
    fit(pointerShown) {
      const ratio = window.devicePixelRatio || 1;
      const width = Math.round(stage.clientWidth * ratio);
      const height = Math.round(stage.clientHeight * ratio);
      const { scale, whole } = chooseScale(Math.min(width / WIDTH, height / HEIGHT));
      const shownWidth = Math.round(WIDTH * scale);
      const shownHeight = Math.round(HEIGHT * scale);
      place.scale = scale;
      place.whole = whole;
      place.cssScale = scale / ratio;
      place.left = Math.max(0, Math.floor((width - shownWidth) / 2)) / ratio;
      place.top = Math.max(0, Math.floor((height - shownHeight) / 2)) / ratio;
      for (const canvas of [picture, sharp]) {
        canvas.style.left = place.left + 'px';
        canvas.style.top = place.top + 'px';
        canvas.style.width = shownWidth / ratio + 'px';
        canvas.style.height = shownHeight / ratio + 'px';
      }
      document.body.dataset.scale = whole ? 'whole' : 'sharp';
      sharp.hidden = whole;
      if (!whole) {
        makeSharpCopy();
        enlargement = Math.ceil(scale);
        enlarged.width = WIDTH * enlargement;
        enlarged.height = HEIGHT * enlargement;
        sharp.width = shownWidth;
        sharp.height = shownHeight;
        redraw(0, HEIGHT);
      }
      placePointer(pointerShown);
    },
    setWholeOnly(on) {
      wholeOnly = on;
    },
    // The host put rows `top` to `top + rows` on the picture.
    presented(top, rows) {
      redraw(top, rows);
    },
    showPointer(shown, visible, x, y) {
      shownPointer.visible = visible;
      shownPointer.x = x;
      shownPointer.y = y;
      placePointer(shown);
    },
    // The screen pixel under a page point; points off the picture give the
    // nearest edge pixel, as in the window.
    screenPixel(clientX, clientY) {
      const clamp = (value, limit) => Math.min(limit - 1, Math.max(0, value));
      const box = stage.getBoundingClientRect();
      const x = Math.floor((clientX - box.left - place.left) / place.cssScale);
      const y = Math.floor((clientY - box.top - place.top) / place.cssScale);
      return [clamp(x, WIDTH), clamp(y, HEIGHT)];
    },
  };
}
