// Makes the page's icons from the program's own: runs the icon printer
// (icon_pixels.cpp, built for node) and writes its pixels, each enlarged
// to a square of whole pixels, as RGBA PNGs of the sizes the manifest
// names.
//   node icons.js ICON_PRINTER.js FOLDER
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const SIZES = [192, 512];

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// `pixel(x, y)` gives 0xAARRGGBB.
function png(size, pixel) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA, deflate, no filter, no interlace
  const rows = Buffer.alloc(size * (1 + 4 * size));
  for (let y = 0; y < size; ++y) {
    const row = y * (1 + 4 * size);
    for (let x = 0; x < size; ++x) {
      const argb = pixel(x, y);
      rows.set([(argb >>> 16) & 0xff, (argb >>> 8) & 0xff, argb & 0xff, argb >>> 24], row + 1 + 4 * x);
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const [printer, folder] = process.argv.slice(2);
const icon = execFileSync(process.execPath, [printer], { encoding: 'utf8' })
  .trim().split('\n').map((line) => line.trim().split(' ').map((word) => parseInt(word, 16)));
for (const size of SIZES) {
  const cell = size / icon.length;
  fs.writeFileSync(path.join(folder, `icon-${size}.png`),
                   png(size, (x, y) => icon[Math.floor(y / cell)][Math.floor(x / cell)]));
}
