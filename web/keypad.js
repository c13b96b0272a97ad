// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page's keys for the program: what a key on the page sends, so that it reaches the program
// as the physical key would; whose a key of the keyboard is (the browser's, the page's or the
// program's); the keypad, shown on a touch screen or when asked for, and the page's controls
// under the screen: the pace's two buttons, which type through the same key events as the
// keyboard, the keypad's switch and the land's link and picture.

import { isReplaying, startLand } from './land.js';

var screen = document.getElementById('screen');
var canvas = document.getElementById('canvas');
var controls = document.getElementById('controls');
var keypad = document.getElementById('keypad');
var keypadSwitch = document.getElementById('keypad-switch');
var message = document.getElementById('message');
var pace = document.getElementById('pace');
var paceText = document.getElementById('pace-text');
var landLink = document.getElementById('land-link');

// Whoever places the page: told when the keypad comes or goes.
var layoutChanged = function () {};

// --- Keys ------------------------------------------------------------------------------------

// What a US keyboard sends for a key, so that a key on the keypad reaches the program exactly
// as the physical key would: the key's code, and the character its press types (char).
function letter(name, shifted) {
  var code = name.toUpperCase().charCodeAt(0);
  return { key: name, code: 'Key' + name.toUpperCase(), keyCode: code,
    char: name.charCodeAt(0), shift: shifted };
}
var keys = {
  '-': { key: '-', code: 'Minus', keyCode: 189, char: 45 },
  '.': { key: '.', code: 'Period', keyCode: 190, char: 46 },
  '&': { key: '&', code: 'Digit7', keyCode: 55, char: 38, shift: true },
  '+': { key: '+', code: 'Equal', keyCode: 187, char: 43, shift: true },
  '"': { key: '"', code: 'Quote', keyCode: 222, char: 34, shift: true },
  'Backspace': { key: 'Backspace', code: 'Backspace', keyCode: 8 },
  'Enter': { key: 'Enter', code: 'Enter', keyCode: 13, char: 13 },
  'Pause': { key: 'Pause', code: 'Pause', keyCode: 19 },
  'Full screen': { key: 'Enter', code: 'Enter', keyCode: 13, alt: true },
  't': letter('t', false),
  'a': letter('a', false),
};
for (var digit = 0; digit <= 9; ++digit) {
  keys[String(digit)] = { key: String(digit), code: 'Digit' + digit, keyCode: 48 + digit,
    char: 48 + digit };
}
'ABCDEFHO'.split('').forEach(function (name) { keys[name] = letter(name, true); });
// The pace's buttons are its keys, Ctrl+F11 and Ctrl+F12.
keys.Slower = { key: 'F11', code: 'F11', keyCode: 122, ctrl: true };
keys.Faster = { key: 'F12', code: 'F12', keyCode: 123, ctrl: true };
var shiftKey = { key: 'Shift', code: 'ShiftLeft', keyCode: 16, location: 1 };
var altKey = { key: 'Alt', code: 'AltLeft', keyCode: 18, location: 1 };
var ctrlKey = { key: 'Control', code: 'ControlLeft', keyCode: 17, location: 1 };

function sendKey(type, keystroke, modifiers) {
  var pressed = type === 'keypress';
  var code = pressed ? keystroke.char : keystroke.keyCode;
  var init = {
    key: keystroke.key, code: keystroke.code, location: keystroke.location || 0,
    keyCode: code, which: code, charCode: pressed ? keystroke.char : 0,
    shiftKey: !!modifiers.shift, altKey: !!modifiers.alt, ctrlKey: !!modifiers.ctrl,
    bubbles: true, cancelable: true, view: window,
  };
  var event = new KeyboardEvent(type, init);
  // A browser that leaves the legacy codes out of a made event gets them as its own.
  if (event.keyCode !== init.keyCode || event.charCode !== init.charCode) {
    ['keyCode', 'which', 'charCode'].forEach(function (name) {
      Object.defineProperty(event, name, { value: init[name] });
    });
  }
  canvas.dispatchEvent(event);
}

// A key going down as a keyboard sends it: its modifier first, the key and the character it
// types, then the modifier up again, so that another key held at the same time is not
// shifted. The program repeats a held key itself until it goes up.
function keyDown(keystroke) {
  var modifier =
    keystroke.shift ? shiftKey : keystroke.alt ? altKey : keystroke.ctrl ? ctrlKey : null;
  var held = { shift: keystroke.shift, alt: keystroke.alt, ctrl: keystroke.ctrl };
  if (modifier) {
    sendKey('keydown', modifier, held);
  }
  sendKey('keydown', keystroke, held);
  if (keystroke.char) {
    sendKey('keypress', keystroke, held);
  }
  if (modifier) {
    sendKey('keyup', modifier, {});
  }
}

function keyUp(keystroke) {
  sendKey('keyup', keystroke, {});
}

// The browser's own keys: reload, zoom, its tabs and windows, its full screen and its
// developer tools. These never reach the program; every other key is the program's.
function browserKeeps(event) {
  if (event.getModifierState && event.getModifierState('AltGraph')) {
    return false; // a character of the layout
  }
  var name = event.key || '';
  var key = name.length === 1 ? name.toLowerCase() : name;
  var command = event.ctrlKey || event.metaKey;
  var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
  return key === 'F5' || (command && key === 'r') ||
    (command && ['+', '=', '-', '_', '0'].indexOf(key) >= 0) ||
    (event.ctrlKey && !event.altKey && ['t', 'n', 'w'].indexOf(key) >= 0) ||
    (event.ctrlKey && ['Tab', 'PageUp', 'PageDown'].indexOf(key) >= 0) ||
    (plain && (key === 'F11' || key === 'F12')) ||
    (event.ctrlKey && event.shiftKey && ['i', 'j', 'c'].indexOf(key) >= 0);
}

// The keys the front end acts on itself, which never reach the questions.
function frontEndKey(event) {
  var key = event.key || '';
  var withCtrl = ['F10', 'F11', 'F12', 'Cancel', 'Pause', 'ScrollLock'];
  return (event.ctrlKey && withCtrl.indexOf(key) >= 0) ||
    (event.altKey && key === 'Enter') || key === 'Pause' ||
    ['Control', 'Alt', 'Shift'].indexOf(key) >= 0;
}

// Whose a key is: the program's while the canvas has the keyboard, or nothing on the page
// has it (but Tab, which then moves to the page's first control); a focused control's
// otherwise, so that Tab, Enter and Space work there as on any page. Ctrl+F6 is never the
// program's: it has no use for it (an answer skips it, the map and the error box ignore it;
// Esc would not do, the error box's No), and it leaves the canvas, so that a page in a frame
// never keeps the keyboard.
function leavesCanvas(event) {
  return event.key === 'F6' && event.ctrlKey && !event.altKey && !event.metaKey;
}
function pageKeeps(event) {
  var target = event.target;
  var nowhere = target === document.body || target === document.documentElement ||
    target === document || target === window;
  return (target !== canvas && !nowhere) || (nowhere && event.key === 'Tab') ||
    leavesCanvas(event);
}

// Ctrl+F6 on the canvas: the keyboard goes to the page's first control after it, from where
// Tab goes on through the page and out of it.
function leaveCanvas() {
  var next = controls.hidden ? null : controls.querySelector('button');
  if (next) {
    next.focus();
  } else {
    canvas.blur();
  }
}

function routeKeyboard() {
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (browserKeeps(event)) {
        event.stopImmediatePropagation();
        return;
      }
      if (pageKeeps(event)) {
        event.stopImmediatePropagation();
        if (type === 'keydown' && leavesCanvas(event) && event.target === canvas) {
          event.preventDefault();
          leaveCanvas();
        }
        return;
      }
      // A land being replayed types its own keys: the user's wait until it has, but for the
      // front end's own (the pace, the picture, full screen, Pause, Ctrl+Break), which never
      // reach the questions.
      if (isReplaying() && !frontEndKey(event)) {
        event.stopImmediatePropagation();
        event.preventDefault();
        return;
      }
      if (type !== 'keydown') {
        return;
      }
      // The browser's own repeats would come on top of the program's, which repeats a held
      // key itself as on the desktop.
      if (event.repeat) {
        event.stopImmediatePropagation();
        event.preventDefault();
        return;
      }
      // Keys that type no character (Ctrl+G, F3, Alt with a letter) would also act on the
      // browser, finding text or opening menus; a key that types one must go on as it is, or
      // its character would not arrive.
      var typed = (event.key || '').length === 1 && !event.ctrlKey && !event.metaKey &&
        (!event.altKey || event.getModifierState('AltGraph'));
      if (!typed) {
        event.preventDefault();
      }
    }, true);
  });
}

// --- The keypad ------------------------------------------------------------------------------

// Each button shows its key, and is named by what it shows: a sign is named after its key, and
// a hint goes with the key's name.
var looks = {
  'Backspace': { label: '\u232b' },
  'Full screen': { label: 'Full screen', word: true },
  'Pause': { label: 'Pause', word: true },
  'Enter': { label: 'Enter', word: true },
  't': { hint: 'temperature' },
  'a': { hint: 'altitude' },
};
var mapRow = ['t', 'a', 'Pause', 'Full screen'];
// Every character an answer can hold: the decimal forms first, the others a tap away.
var answerPages = {
  digits: ['7', '8', '9', 'Backspace', '4', '5', '6', '-', '1', '2', '3', '.',
    '0', 'E', 'more', 'Enter'],
  more: ['A', 'B', 'C', 'Backspace', 'D', 'E', 'F', '+', '&', 'H', 'O', '"',
    'digits', 'Enter'],
};
var pageTurns = {
  more: { name: 'more keys', label: '&H \u2026', to: 'more' },
  digits: { name: 'digits', label: '0\u20139', to: 'digits', wide: true },
};
var pageGrids = {};

function keyButton(name) {
  var look = looks[name] || {};
  var button = document.createElement('button');
  button.type = 'button';
  button.textContent = look.label || name;
  if (look.label && !look.word) {
    button.setAttribute('aria-label', name);
  }
  if (look.word) {
    button.className = 'word';
  }
  if (look.hint) {
    button.appendChild(document.createTextNode(' '));
    var hint = document.createElement('small');
    hint.textContent = look.hint;
    button.appendChild(hint);
  }
  var keystroke = keys[name];
  var down = function () {
    button.classList.add('held');
    keyDown(keystroke);
  };
  var up = function () {
    button.classList.remove('held');
    keyUp(keystroke);
  };
  // The key is down while the finger or the mouse button that pressed it is.
  var pointer = null;
  button.addEventListener('pointerdown', function (event) {
    if (event.button !== 0 || pointer !== null) {
      return;
    }
    event.preventDefault(); // the program keeps the focus, and no text is selected
    takeKeyboard();
    pointer = event.pointerId;
    button.setPointerCapture(event.pointerId);
    down();
  });
  ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
    button.addEventListener(type, function (event) {
      if (event.pointerId === pointer) {
        pointer = null;
        up();
      }
    });
  });
  // A press without a pointer (a screen reader's, say) is a tap.
  button.addEventListener('click', function (event) {
    if (event.detail === 0 && pointer === null) {
      down();
      up();
    }
  });
  return button;
}

function turnButton(turn) {
  var button = document.createElement('button');
  button.type = 'button';
  button.className = 'word' + (turn.wide ? ' wide' : '');
  button.textContent = turn.label;
  // Its name says what the sign stands for, after what it shows.
  var said = document.createElement('span');
  said.className = 'unseen';
  said.textContent = ' ' + turn.name;
  button.appendChild(said);
  button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  button.addEventListener('click', function () { showAnswerPage(turn.to); });
  return button;
}

function showAnswerPage(name) {
  Object.keys(pageGrids).forEach(function (page) {
    pageGrids[page].hidden = page !== name;
  });
}

function buildKeypad() {
  var row = document.createElement('div');
  row.className = 'keys map-keys';
  mapRow.forEach(function (name) { row.appendChild(keyButton(name)); });
  keypad.appendChild(row);
  Object.keys(answerPages).forEach(function (page) {
    var grid = document.createElement('div');
    grid.className = 'keys answer-keys';
    answerPages[page].forEach(function (name) {
      grid.appendChild(pageTurns[name] ? turnButton(pageTurns[name]) : keyButton(name));
    });
    pageGrids[page] = grid;
    keypad.appendChild(grid);
  });
  showAnswerPage('digits');
}

// Shown on a touch screen and once a touch arrives, unless the user chose with the switch.
var coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : { matches: false };
var touched = false;
var keypadChosen = null;

export function keypadShown() {
  return keypadChosen !== null ? keypadChosen : coarse.matches || touched;
}

function noticeTouch() {
  if (!touched) {
    touched = true;
    layoutChanged();
  }
}

// --- Focus -----------------------------------------------------------------------------------

// The layer under the program cancels a press on the canvas, so a page in a frame would
// never get the keyboard: a press anywhere on the program gives it the keyboard.
function takeKeyboard() {
  if (document.activeElement !== canvas) {
    canvas.focus({ preventScroll: true });
  }
}

// The keyboard's routes, the keypad and the page's controls; `fit` places the page again when
// the keypad or the land's controls come or go.
export function startKeypad(fit) {
  layoutChanged = fit;
  routeKeyboard();
  buildKeypad();
  // The pace between its two buttons.
  pace.insertBefore(keyButton('Slower'), paceText);
  pace.appendChild(keyButton('Faster'));
  keypadSwitch.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  keypadSwitch.addEventListener('click', function () {
    keypadChosen = !keypadShown();
    fit();
  });
  startLand(fit);
  window.addEventListener('pointerdown', function (event) {
    if (event.pointerType === 'touch') {
      noticeTouch();
    }
    if (screen.contains(event.target) && !message.contains(event.target) &&
        event.target !== landLink) {
      takeKeyboard();
    }
  }, true);
  window.addEventListener('touchstart', noticeTouch, { capture: true, passive: true });
  if (coarse.addEventListener) {
    coarse.addEventListener('change', fit);
  }
}
