// The boundary with the WebAssembly module: the module itself, and texts crossing in both
// directions. Captions and messages are UTF-8 (a message quoting a settings file's bytes
// that are no UTF-8 reads them as Windows-1252, as the desktop's settings programs show
// them); a settings file's text is bytes in the file's own code page, kept here one
// character a byte.
(function (page) {
  "use strict";

  page.M = null;       // the module, once it has loaded
  page.tables = null;  // the dialog's tables, from the module
  page.el = (id) => document.getElementById(id);

  function messageAt(pointer) {
    return page.M.UTF8ToString(pointer);
  }

  // The bytes at `pointer`: `length` of them, or up to the first NUL byte.
  function bytesAt(pointer, length) {
    const heap = page.M.HEAPU8;
    let end = pointer;
    if (length === undefined) {
      while (heap[end] !== 0) ++end;
    } else {
      end = pointer + length;
    }
    let text = "";
    for (let at = pointer; at < end; at += 8192) {
      text += String.fromCharCode.apply(null, heap.subarray(at, Math.min(end, at + 8192)));
    }
    return text;
  }

  // A settings text the module has just handed over, NUL bytes and all.
  function handedBytes(pointer) {
    return bytesAt(pointer, page.M._vg_last_text_length());
  }

  // Runs use(pointer, length) with the text's bytes in the module's memory (a NUL after them).
  function withBytes(text, use) {
    const M = page.M;
    const pointer = M._malloc(text.length + 1);
    const heap = M.HEAPU8;
    for (let i = 0; i < text.length; ++i) heap[pointer + i] = text.charCodeAt(i) & 255;
    heap[pointer + text.length] = 0;
    try {
      return use(pointer, text.length);
    } finally {
      M._free(pointer);
    }
  }

  function withUtf8(text, use) {
    const M = page.M;
    const size = M.lengthBytesUTF8(text) + 1;
    const pointer = M._malloc(size);
    M.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      M._free(pointer);
    }
  }

  function bytesToArray(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
    return bytes;
  }

  // $00BBGGRR to #rrggbb
  function hexOf(rgb) {
    const r = rgb & 255, g = (rgb >> 8) & 255, b = (rgb >> 16) & 255;
    return "#" + [r, g, b].map((v) => v.toString(16).padStart(2, "0")).join("");
  }

  function rgbOf(hex) {
    const v = parseInt(hex.slice(1), 16);
    return ((v >> 16) & 255) | (v & 0xff00) | ((v & 255) << 16);
  }

  function randomSeed() {
    const seed = new Uint32Array(1);
    crypto.getRandomValues(seed);
    return seed[0];
  }

  function colourDepth() {
    return screen.colorDepth || 24;
  }

  Object.assign(page, { messageAt, bytesAt, handedBytes, withBytes, withUtf8, bytesToArray, hexOf, rgbOf,
                        randomSeed, colourDepth });
})(page);
