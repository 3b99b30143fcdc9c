// The picture's scale and place on the page, by the window's rule
// (hosts/picture_layout.cpp), against which tests/hosts/web holds it at
// every size; and where the side panel goes. Plain arithmetic, no page.
//
// In device pixels: the largest whole multiple of 640x480 that fits when
// it is at least 85% as wide and as tall as the largest picture that fits
// (or whenever one fits, with whole numbers only); otherwise that largest
// picture, whose other side is rounded half up, enlarged first by the
// whole multiples across and down that keep the middle of every screen
// pixel's square its exact colour. Centred, rounded down. Where not even
// 640x480 fits the window shows it cropped; the page shrinks it to fit.
function pictureScale(width, height, wholeOnly) {
  'use strict';

  const WIDTH = 640;
  const HEIGHT = 480;
  const WHOLE_SHARE = 85;

  // a·b/c rounded half up, for positive c.
  const roundedProduct = (a, b, c) => Math.floor((2 * a * b + c) / (2 * c));
  // The multiple a side of `screen` pixels drawn over `drawn` is enlarged
  // to: the next whole one above the scale, and under twice the screen's
  // size at least drawn / (drawn − screen).
  const enlargement = (screen, drawn) =>
    Math.max(Math.ceil(drawn / screen), Math.ceil(drawn / (drawn - screen)));

  const multiple = Math.min(Math.floor(width / WIDTH), Math.floor(height / HEIGHT));
  const fills = 100 * multiple * WIDTH >= WHOLE_SHARE * width ||
                100 * multiple * HEIGHT >= WHOLE_SHARE * height;
  let drawn;
  let whole = false;
  if (multiple >= 1 && (wholeOnly || fills)) {
    whole = true;
    drawn = [WIDTH * multiple, HEIGHT * multiple];
  } else if (height * WIDTH <= width * HEIGHT) {
    drawn = [roundedProduct(height, WIDTH, HEIGHT), height];
  } else {
    drawn = [width, roundedProduct(width, HEIGHT, WIDTH)];
  }
  const [drawnWidth, drawnHeight] = drawn.map((side) => Math.max(1, side));
  const sharp = !whole && multiple >= 1;
  return {
    left: Math.floor((width - drawnWidth) / 2),
    top: Math.floor((height - drawnHeight) / 2),
    width: drawnWidth,
    height: drawnHeight,
    whole,
    // 1 across and down for a picture shrunk to fit: smoothed alone.
    enlargeX: sharp ? enlargement(WIDTH, drawnWidth) : 1,
    enlargeY: sharp ? enlargement(HEIGHT, drawnHeight) : 1,
  };
}

// Whether the side panel (`panelWidth` CSS pixels) stays beside the
// picture on a `width` × `height` CSS pixel view at `ratio` device pixels
// each; else it goes under the picture, which then has the whole width and
// at most three quarters of it in height. It stays unless beside it the
// picture would be smaller than 640x480 where under it that size fits, or
// smaller than under it where neither does.
function panelBeside(width, height, ratio, panelWidth) {
  'use strict';

  const largest = (w, h) => Math.min(w * ratio / 640, h * ratio / 480);
  const beside = largest(width - panelWidth, height);
  const under = largest(width, Math.min(height, width * 3 / 4));
  return beside >= Math.min(1, under);
}
