// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The land code: the page opened with #land=CODE replays that land, and once the fifth answer
// is in, the land's link to keep or share and its picture, a PNG of the screen with its code.

var land = document.getElementById('land');
var landLinkButton = document.getElementById('land-link-button');
var landLink = document.getElementById('land-link');
var landCopied = document.getElementById('land-copied');
var savePictureButton = document.getElementById('save-picture');
var notice = document.getElementById('notice');
var canvas = document.getElementById('canvas');

// Whoever places the page: told when a notice or the land's controls come.
var layoutChanged = function () {};

// The page opened with #land=CODE replays that land; the program reads the code and says
// whether it could. Until it has typed the code's keys, the user's keys wait.
var landHash = /^#land=(.*)$/.exec(location.hash);
var openedCode = '';
if (landHash) {
  try {
    openedCode = decodeURIComponent(landHash[1]);
  } catch {
    openedCode = landHash[1]; // not percent-encoded as a URL would be: as it stands
  }
}
var replaying = landHash !== null;
var landCode = '';
var palette = [];

function showNotice(text) {
  notice.textContent = text;
  notice.hidden = false;
  layoutChanged();
}

function landAddress() {
  return location.href.split('#')[0] + '#land=' + landCode;
}

// Copied where the browser lets the page write the clipboard; otherwise the address is
// selected, for the user to copy.
function copyLandLink() {
  var selectLink = function () {
    landCopied.textContent = 'Select and copy';
    landLink.focus();
    landLink.select();
  };
  landLink.value = landAddress();
  if (navigator.clipboard && navigator.clipboard.writeText && window.isSecureContext) {
    navigator.clipboard.writeText(landLink.value).then(function () {
      landCopied.textContent = 'Copied';
    }, selectLink);
  } else {
    selectLink();
  }
}

// --- The picture: the screen as it stands, as a PNG of the 16 colours, its land code in a
// text chunk.

var crcTable = (function () {
  var table = new Uint32Array(256);
  for (var n = 0; n < 256; ++n) {
    var c = n;
    for (var k = 0; k < 8; ++k) {
      c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    table[n] = c >>> 0;
  }
  return table;
})();

function pngChunk(type, data) {
  var chunk = new Uint8Array(12 + data.length);
  var view = new DataView(chunk.buffer);
  view.setUint32(0, data.length);
  for (var i = 0; i < 4; ++i) {
    chunk[4 + i] = type.charCodeAt(i);
  }
  chunk.set(data, 8);
  var crc = 0xffffffff;
  for (var j = 4; j < 8 + data.length; ++j) {
    crc = crcTable[(crc ^ chunk[j]) & 255] ^ (crc >>> 8);
  }
  view.setUint32(8 + data.length, (crc ^ 0xffffffff) >>> 0);
  return chunk;
}

function bytesOf(text) {
  var bytes = new Uint8Array(text.length);
  for (var i = 0; i < text.length; ++i) {
    bytes[i] = text.charCodeAt(i) & 255;
  }
  return bytes;
}

// The zlib stream of the rows: compressed where the browser can, in stored blocks where not.
function zlibOf(raw) {
  if (typeof CompressionStream === 'function') {
    var stream = new Blob([raw]).stream().pipeThrough(new CompressionStream('deflate'));
    return new Response(stream).arrayBuffer().then(function (buffer) {
      return new Uint8Array(buffer);
    });
  }
  var blocks = Math.max(1, Math.ceil(raw.length / 65535));
  var out = new Uint8Array(2 + raw.length + blocks * 5 + 4);
  out[0] = 0x78;
  out[1] = 0x01;
  var at = 2, a = 1, b = 0;
  for (var block = 0; block < blocks; ++block) {
    var part = raw.subarray(block * 65535, Math.min(raw.length, (block + 1) * 65535));
    out[at] = block === blocks - 1 ? 1 : 0;
    out[at + 1] = part.length & 255;
    out[at + 2] = part.length >> 8;
    out[at + 3] = ~part.length & 255;
    out[at + 4] = (~part.length >> 8) & 255;
    out.set(part, at + 5);
    at += 5 + part.length;
  }
  for (var i = 0; i < raw.length; ++i) {
    a = (a + raw[i]) % 65521;
    b = (b + a) % 65521;
  }
  new DataView(out.buffer).setUint32(at, ((b << 16) | a) >>> 0);
  return Promise.resolve(out);
}

// The canvas's pixels as palette indices, four bits each; null if a pixel is not one of the
// palette's colours.
function pictureRows() {
  var copy = document.createElement('canvas');
  copy.width = canvas.width;
  copy.height = canvas.height;
  var context = copy.getContext('2d');
  context.drawImage(canvas, 0, 0);
  var pixels = context.getImageData(0, 0, copy.width, copy.height).data;
  var index = {};
  for (var p = 0; p < 16; ++p) {
    var key = (palette[p * 3] << 16) | (palette[p * 3 + 1] << 8) | palette[p * 3 + 2];
    if (!(key in index)) {
      index[key] = p;
    }
  }
  var rowBytes = copy.width / 2 + 1;
  var raw = new Uint8Array(rowBytes * copy.height);
  for (var y = 0; y < copy.height; ++y) {
    for (var x = 0; x < copy.width; ++x) {
      var at = (y * copy.width + x) * 4;
      var colour = index[(pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2]];
      if (colour === undefined) {
        return null;
      }
      raw[y * rowBytes + 1 + (x >> 1)] |= x & 1 ? colour : colour << 4;
    }
  }
  return { width: copy.width, height: copy.height, raw: raw };
}

export function savePicture() {
  var rows = landCode && palette.length === 48 ? pictureRows() : null;
  if (!rows) {
    return;
  }
  var code = landCode;
  zlibOf(rows.raw).then(function (compressed) {
    var header = new Uint8Array(13);
    var view = new DataView(header.buffer);
    view.setUint32(0, rows.width);
    view.setUint32(4, rows.height);
    header.set([4, 3, 0, 0, 0], 8); // 4 bits a pixel, indexed
    var text = bytesOf('land-code\0' + code);
    var parts = [new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]), pngChunk('IHDR', header),
      pngChunk('PLTE', new Uint8Array(palette)), pngChunk('tEXt', text),
      pngChunk('IDAT', compressed), pngChunk('IEND', new Uint8Array(0))];
    var url = URL.createObjectURL(new Blob(parts, { type: 'image/png' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = 'climate-map-' + code + '.png';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  });
}

// Whether a land is being replayed: until it is, the user's keys wait.
export function isReplaying() {
  return replaying;
}

// The code the page was opened with (#land=CODE), or ''.
export function openedLandCode() {
  if (landHash && openedCode === '') {
    replaying = false;
    showNotice('This link\u2019s land code is empty: here is a new land instead.');
  }
  return openedCode;
}

export function showBadLandCode(why) {
  replaying = false;
  showNotice('This link\u2019s land code cannot be read (' + why +
    '): here is a new land instead.');
}

export function showReplay(done) {
  replaying = !done;
}

// The land as it stands; after the fifth answer its link and its picture are offered.
export function showLandCode(code, complete) {
  landCode = code;
  landLink.value = landAddress();
  landLink.title = landLink.value;
  if (complete && land.hidden) {
    land.hidden = false;
    layoutChanged();
  }
}

export function showPalette(rgb) {
  palette = rgb;
}

// The land's controls; `fit` places the page again when a notice or the controls come.
export function startLand(fit) {
  layoutChanged = fit;
  landLinkButton.addEventListener('click', copyLandLink);
  savePictureButton.addEventListener('click', savePicture);
  [landLinkButton, savePictureButton].forEach(function (button) {
    // The program keeps the keyboard.
    button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  });
  // Another #land= typed into the address bar of the open page: that land, from its start.
  window.addEventListener('hashchange', function () {
    if (/^#land=/.test(location.hash) && location.hash !== (landHash && landHash[0])) {
      location.reload();
    }
  });
}
