// Standard output and standard error reach the page byte for byte, rather
// than through Emscripten's console lines: the program's printout goes to
// the page's panel as a terminal would show it, its errors to the
// browser's console.
mergeInto(LibraryManager.library, {
  fd_write: function (fd, iov, iovcnt, pnum) {
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var start = HEAP32[(iov + i * 8) >> 2];
      var length = HEAP32[(iov + i * 8 + 4) >> 2];
      Module.page.write(fd, HEAPU8.slice(start, start + length));
      written += length;
    }
    HEAP32[pnum >> 2] = written;
    return 0;
  },
});
