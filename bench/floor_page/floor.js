// The floor the browser page's first picture is measured against: the
// least a page does to show a 640×480 picture as the calendar's page does,
// one putImageData of the whole picture in RGBA (here light grey in a blue
// frame, as the calendar's desktop), marked once it is on the canvas. The
// picture is copied together from two prepared rows, so that making it
// costs next to nothing.
'use strict';

const WIDTH = 640;
const HEIGHT = 480;
const FRAME = 8;
const BLUE = [0x00, 0x00, 0xaa, 0xff];
const LIGHT_GREY = [0xaa, 0xaa, 0xaa, 0xff];

function row(colourAt) {
  const pixels = new Uint8ClampedArray(WIDTH * 4);
  for (let x = 0; x < WIDTH; ++x) pixels.set(colourAt(x), 4 * x);
  return pixels;
}

const frameRow = row(() => BLUE);
const middleRow = row((x) => (x < FRAME || x >= WIDTH - FRAME ? BLUE : LIGHT_GREY));
const picture = new Uint8ClampedArray(WIDTH * HEIGHT * 4);
for (let y = 0; y < HEIGHT; ++y) {
  picture.set(y < FRAME || y >= HEIGHT - FRAME ? frameRow : middleRow, 4 * WIDTH * y);
}
document.getElementById('picture').getContext('2d', { alpha: false })
  .putImageData(new ImageData(picture, WIDTH, HEIGHT), 0, 0);
performance.mark('floor-first-picture');
