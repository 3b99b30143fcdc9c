// Loads one of the page's scripts (hosts/web/) into a context of its own
// under node, as the page joins them, and hands back the functions it
// defines by name: the page's logic that needs no browser, tested alone.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

function loadPageScript(name, names, globals = {}) {
  const file = path.join(__dirname, '..', '..', '..', 'hosts', 'web', name);
  const source = fs.readFileSync(file, 'utf8');
  const context = vm.createContext({ ...globals });
  return vm.runInContext(`${source}\n;({ ${names.join(', ')} })`, context, { filename: file });
}

module.exports = { loadPageScript };
