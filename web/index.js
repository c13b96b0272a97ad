// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page around the program, and its loading. It places the canvas, scaled to fit, with a
// line of the keys under it and, on a touch screen or when asked for, a keypad beside or below
// it (fit.js); the keypad and the pace's two buttons type through the same key events as the
// keyboard, and the browser keeps its own keys (keypad.js); the land's link, its picture and
// its replay are land.js. It starts the program when the browser can run it, and says so when
// the program cannot start or has ended (messages.js, which also speaks where no module runs:
// a page opened from a folder on disk). The program calls climatePage for full screen, for the
// pace, for its turns, for its land, for its end and for its failures.

import { fit, startFitting } from './fit.js';
import { startKeypad } from './keypad.js';
import * as land from './land.js';

// messages.js, a classic script that runs before this module.
var messages = window.climateMessages;

// The layer under the program listens for the page's unload, a deprecated event whose listener
// keeps the page out of the browser's back/forward cache. The program needs no word of its
// page's end, so that listener is never added.
(function () {
  var add = window.addEventListener;
  window.addEventListener = function (type) {
    if (type !== 'unload') {
      add.apply(this, arguments);
    }
  };
})();

var screen = document.getElementById('screen');
var loading = document.getElementById('loading');
var paceText = document.getElementById('pace-text');
var spoken = document.getElementById('spoken');

// --- Turns -----------------------------------------------------------------------------------

// The program's sleeps, and its yields (sleeps of 0), end here. A yield resumes on a message
// the page posts itself, as soon as the browser has nothing else to do: a timer set from a
// timer would wait at least 4 ms. While the page is hidden every turn waits on a timer, which
// the browser holds back, so that a hidden map costs next to nothing; shown again, the turn
// that waits ends at once, or at its own time if that is still to come.
var turns = new MessageChannel();
var waiting = null;
var turnCount = 0;

function endTurn(turn) {
  if (waiting === turn) {
    waiting = null;
    clearTimeout(turn.timer);
    turn.resume();
  }
}

function scheduleTurn(turn) {
  clearTimeout(turn.timer);
  var left = turn.due - performance.now();
  if (left <= 0 && document.visibilityState !== 'hidden') {
    turns.port2.postMessage(turn.id);
  } else {
    turn.timer = setTimeout(function () { endTurn(turn); }, Math.max(0, left));
  }
}

turns.port1.onmessage = function (event) {
  if (waiting && waiting.id === event.data) {
    endTurn(waiting);
  }
};
document.addEventListener('visibilitychange', function () {
  if (waiting && document.visibilityState !== 'hidden') {
    scheduleTurn(waiting);
  }
});

function turn(milliseconds) {
  return new Promise(function (resume) {
    waiting = { id: ++turnCount, resume: resume, due: performance.now() + milliseconds,
      timer: undefined };
    scheduleTurn(waiting);
  });
}

// --- Start -----------------------------------------------------------------------------------

// Until now the page showed nothing, so that without a script only the message that it
// needs one is seen; from here the layout is placed before the first paint.
document.documentElement.classList.add('scripted');
startKeypad(fit);
startFitting();

// What the program asks of its page (window/browser_page.cpp), a global for it.
var climatePage = window.climatePage = {
  // Alt+Enter: the canvas's black surround fills the screen, or the page comes back. A
  // browser grants full screen only shortly after a key or a click, and in a frame only
  // when the frame allows it; refused, nothing happens.
  toggleFullScreen: function () {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.fullscreenEnabled && screen.requestFullscreen) {
      screen.requestFullscreen().catch(function () {});
    }
  },
  isFullScreen: function () { return document.fullscreenElement === screen; },
  // The machine's pace, whenever a key or a button changed it.
  showPace: function (text) { paceText.textContent = text; },
  // Whoever asks for less motion: the program starts at a slower pace.
  prefersReducedMotion: function () {
    return !!window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  },
  // Lines of the screen's text, for the live region: the last few are kept.
  tell: function (text) {
    var line = document.createElement('p');
    line.textContent = text;
    spoken.appendChild(line);
    while (spoken.childNodes.length > 20) {
      spoken.removeChild(spoken.firstChild);
    }
  },
  // The program has stopped, as on Ctrl+Break or after the error box's No.
  showEnded: messages.showEnded,
  // The program could not be loaded, or stopped on a fault of its own (the reason is on
  // the browser's console).
  showFailure: messages.showFailure,
  showServeOverHttp: messages.showServeOverHttp,
  showUnsupported: messages.showUnsupported,
  // A sleep of the program, or with 0 a turn for the browser; resolves when it is over.
  turn: turn,
  // The code the page was opened with (#land=CODE), or ''; what the program made of it; the
  // land as it stands; the palette and the picture.
  landCode: land.openedLandCode,
  showBadLandCode: land.showBadLandCode,
  showReplay: land.showReplay,
  showLandCode: land.showLandCode,
  showPalette: land.showPalette,
  savePicture: land.savePicture,
  started: function () { loading.hidden = true; },
  loading: function () { loading.hidden = false; },
};

// The program's files, beside the page.
var programFiles = ['index.js', 'fit.js', 'keypad.js', 'land.js', 'messages.js', 'climate-map.js',
  'climate-map.wasm'].map(function (file) {
  return new URL(file, document.baseURI).href;
});

// The program's code, fetched and compiled here so that a missing or damaged file is named.
function instantiateProgram(imports, receiveInstance) {
  var file = 'climate-map.wasm';
  var failed = function (why) {
    climatePage.showFailure(file + ' could not be loaded: ' + why + '.');
  };
  var url = new URL(file, document.baseURI).href;
  fetch(url, { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) {
      failed('the server answered ' + (response.status + ' ' + response.statusText).trim());
      return;
    }
    // Compiled while it arrives where the server names it as WebAssembly.
    var streamed = typeof WebAssembly.instantiateStreaming === 'function' &&
      /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
    var made = streamed ? WebAssembly.instantiateStreaming(response, imports)
      : response.arrayBuffer().then(function (bytes) {
        return WebAssembly.instantiate(bytes, imports);
      });
    return made.then(function (result) {
      receiveInstance(result.instance, result.module);
    }, function (error) {
      console.error(error);
      var damaged = error instanceof WebAssembly.CompileError ||
        error instanceof WebAssembly.LinkError;
      failed(damaged ? 'it is not a program this browser can run' : 'the connection failed');
    });
  }, function () {
    failed('the connection failed');
  });
  return {};
}

// The layer under the program finds it as a global.
var Module = window.Module = {
  canvas: document.getElementById('canvas'),
  // The program writes every pixel it shows, so the canvas need not be read back on a lock.
  screenIsReadOnly: true,
  instantiateWasm: instantiateProgram,
  onRuntimeInitialized: function () { climatePage.started(); },
  onAbort: function () { climatePage.showFailure('The program stopped on an internal error.'); },
};

// A fault in the layer under the program (a canvas that cannot be drawn on, say) ends it with
// an exception, not a report; the page would stay blank. Errors of other scripts (a host's,
// an extension's) are not the program's.
window.addEventListener('error', function (event) {
  if (programFiles.indexOf(event.filename) >= 0) {
    climatePage.showFailure('The program stopped on an internal error.');
  }
});
window.addEventListener('unhandledrejection', function (event) {
  var stack = String((event.reason && event.reason.stack) || '');
  if (programFiles.some(function (file) { return stack.indexOf(file) >= 0; })) {
    climatePage.showFailure('The program stopped on an internal error.');
  }
});

// After one visit the page's files come from the cache of its release (service-worker.js), so
// that it also starts offline.
function keepForOffline() {
  if (!('serviceWorker' in navigator)) {
    return;
  }
  navigator.serviceWorker.register('service-worker.js').catch(function (error) {
    console.warn('The page will not work offline: ' + error.message);
  });
}

(function start() {
  if (location.protocol === 'file:') {
    climatePage.showServeOverHttp();
  } else if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    climatePage.showUnsupported();
  } else {
    // The layer under the program reads the canvas back once for each screen mode, and the
    // browser warns at a second read of a canvas not made for reading. The program draws
    // every pixel itself, so a canvas kept in memory for reading costs it nothing.
    Module.canvas.getContext('2d', { willReadFrequently: true });
    climatePage.loading();
    var program = document.createElement('script');
    program.src = 'climate-map.js';
    program.onerror = function () {
      climatePage.showFailure('climate-map.js could not be loaded.');
    };
    document.body.appendChild(program);
    if (document.readyState === 'complete') {
      keepForOffline();
    } else {
      window.addEventListener('load', keepForOffline);
    }
  }
})();
