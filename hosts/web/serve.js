#!/usr/bin/env node
// Serves a folder over HTTP on 127.0.0.1 at a free port (or the one given)
// and prints the address to open, so that the page can fetch its .wasm
// (a page opened as a file cannot).
//   node hosts/web/serve.js FOLDER [PORT]
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Starts serving `root`; resolves to the server and the address to open.
function serve(root, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, wanted.endsWith('/') ? wanted + 'index.html' : wanted);
    const type = TYPES[path.extname(file)];
    if (!file.startsWith(root + path.sep) || !type || request.method !== 'GET') {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-cache' }).end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  serve(process.argv[2] || '.', Number(process.argv[3] || 0)).then(({ server, url }) => {
    console.log(`The calendar is at ${url} (Ctrl+C stops the server)`);
    for (const signal of ['SIGINT', 'SIGTERM']) {
      process.on(signal, () => server.close(() => process.exit(0)));
    }
  }, (error) => {
    console.error(`serve.js: ${error.message}`);
    process.exit(1);
  });
}
