// Minifies a module's linked script in place with terser: Emscripten's
// factory and, in index.js, the page's scripts after it. The names a
// script declares at its top level are left as they are, since the page's
// scripts share one global scope (index.js and the replay module's
// replay.js, added later); the names inside its functions are shortened.
//   node minify.js FILE
'use strict';

const fs = require('node:fs');
const { minify } = require('terser');

async function main() {
  const file = process.argv[2];
  const result = await minify(fs.readFileSync(file, 'utf8'), {
    compress: { passes: 2 },
    format: { comments: false },
  });
  fs.writeFileSync(file, result.code);
}

main().catch((error) => {
  console.error(`${process.argv[2]} could not be minified: ${error.message}`);
  process.exit(1);
});
