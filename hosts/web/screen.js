// Where the picture stands on the page and how it is scaled, and which
// screen pixel a page point falls on.
//
// The scale is the window's (picture_scale.js), in device pixels: a whole
// multiple, each screen pixel a square of device pixels, or the largest
// size that fits scaled sharply: nearest-neighbour up to the window's
// whole multiples on a canvas of its own, then smoothed down to that size,
// so the pixels stay crisp and only their edges blend. The choice "whole
// numbers only" keeps whole multiples wherever one fits. Either way it is
// centred on black. The side panel goes under the picture where beside it
// the picture would shrink below its own size (panelBeside).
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
  const PANEL_WIDTH = 320;  // the side panel's CSS width (index.html)

  // In CSS pixels of the stage; `scale` in device pixels per screen pixel.
  const place = { left: 0, top: 0, cssScale: 1, cssScaleY: 1, scale: 1, whole: true };
  const shownPointer = { visible: false, x: 0, y: 0 };
  let wholeOnly = false;

  // The enlarged copy's canvas and the contexts that draw the sharp copy,
  // made when a scale that is not whole first needs them.
  let enlarged = null;
  let enlargedContext = null;
  let sharpContext = null;
  let enlargeX = 1;
  let enlargeY = 1;

  function makeSharpCopy() {
    if (enlarged) return;
    enlarged = document.createElement('canvas');
    enlargedContext = enlarged.getContext('2d', { alpha: false });
    sharpContext = sharp.getContext('2d', { alpha: false });
  }

  // The sharp copy of rows `top` to `top + rows` of the picture: enlarged
  // by nearest neighbour, then the whole copy smoothed down from it.
  function redraw(top, rows) {
    if (place.whole) return;
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(picture, 0, top, WIDTH, rows,
                              0, top * enlargeY, WIDTH * enlargeX, rows * enlargeY);
    sharpContext.imageSmoothingEnabled = true;
    sharpContext.imageSmoothingQuality = 'low';
    sharpContext.drawImage(enlarged, 0, 0, sharp.width, sharp.height);
  }

  function placePointer(shown) {
    pointer.hidden = !(shown && shownPointer.visible);
    pointer.style.left = place.left + shownPointer.x * place.cssScale + 'px';
    pointer.style.top = place.top + shownPointer.y * place.cssScaleY + 'px';
    pointer.style.width = pointer.width * place.cssScale + 'px';
    pointer.style.height = pointer.height * place.cssScaleY + 'px';
  }

  return {
    place,
    pointer: shownPointer,

    // Places the picture for the stage's present size.
    fit(pointerShown) {
      const ratio = window.devicePixelRatio || 1;
      const view = document.documentElement;
      const beside = panelBeside(view.clientWidth, view.clientHeight, ratio, PANEL_WIDTH);
      const panel = beside ? 'beside' : 'under';
      if (document.body.dataset.panel !== panel) document.body.dataset.panel = panel;
      const width = Math.round(stage.clientWidth * ratio);
      const height = Math.round(stage.clientHeight * ratio);
      const shown = pictureScale(width, height, wholeOnly);
      const whole = shown.whole;
      place.scale = shown.width / WIDTH;
      place.whole = whole;
      place.cssScale = place.scale / ratio;
      place.cssScaleY = shown.height / HEIGHT / ratio;
      place.left = shown.left / ratio;
      place.top = shown.top / ratio;
      for (const canvas of [picture, sharp]) {
        canvas.style.left = place.left + 'px';
        canvas.style.top = place.top + 'px';
        canvas.style.width = shown.width / ratio + 'px';
        canvas.style.height = shown.height / ratio + 'px';
      }
      document.body.dataset.scale = whole ? 'whole' : 'sharp';
      sharp.hidden = whole;
      if (!whole) {
        makeSharpCopy();
        enlargeX = shown.enlargeX;
        enlargeY = shown.enlargeY;
        enlarged.width = WIDTH * enlargeX;
        enlarged.height = HEIGHT * enlargeY;
        sharp.width = shown.width;
        sharp.height = shown.height;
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
      const y = Math.floor((clientY - box.top - place.top) / place.cssScaleY);
      return [clamp(x, WIDTH), clamp(y, HEIGHT)];
    },
  };
}
