// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';
// The page around the program. It places the canvas, scaled to fit, with a line of the keys
// under it and, on a touch screen or when asked for, a keypad beside or below it; the keypad
// and the pace's two buttons type through the same key events as the keyboard. It leaves the
// browser its own keys, starts the program when the browser can run it, and says so when the
// program cannot start or has ended. The program calls climatePage for full screen, for the
// pace, for its end and for its failures.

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

var climatePage = (function () {
  var screen = document.getElementById('screen');
  var frame = document.getElementById('frame');
  var canvas = document.getElementById('canvas');
  var summary = document.getElementById('summary');
  var controls = document.getElementById('controls');
  var keypad = document.getElementById('keypad');
  var keypadSwitch = document.getElementById('keypad-switch');
  var message = document.getElementById('message');
  var loading = document.getElementById('loading');
  var pace = document.getElementById('pace');
  var paceText = document.getElementById('pace-text');
  var notice = document.getElementById('notice');
  var land = document.getElementById('land');
  var landLinkButton = document.getElementById('land-link-button');
  var landLink = document.getElementById('land-link');
  var landCopied = document.getElementById('land-copied');
  var savePictureButton = document.getElementById('save-picture');
  var spoken = document.getElementById('spoken');

  var screenWidth = 640, screenHeight = 480;

  // --- Keys ----------------------------------------------------------------------------------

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
      if (replaying && !frontEndKey(event)) {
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

  // --- The keypad ----------------------------------------------------------------------------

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

  function keypadShown() {
    return keypadChosen !== null ? keypadChosen : coarse.matches || touched;
  }

  function noticeTouch() {
    if (!touched) {
      touched = true;
      fit();
    }
  }

  // --- The layout ----------------------------------------------------------------------------

  var gap = 6;
  // The keypad's buttons: big enough for a finger, not so big that they look like a toy.
  var keyMin = { width: 44, height: 44 }, keyMax = { width: 96, height: 64 };
  var keypadRows = 5, keypadColumns = 4;

  // The scale of the 640x480 screen in an area: where it fits at its own size or more, the
  // largest whole factor in device pixels, as on the desktop; where not, one smaller factor
  // for the whole screen.
  function screenScale(width, height, ratio) {
    if (width >= screenWidth && height >= screenHeight) {
      var factor = Math.floor(Math.min(width * ratio / screenWidth, height * ratio / screenHeight));
      if (factor >= 1) {
        return factor / ratio;
      }
    }
    return Math.max(0, Math.min(width / screenWidth, height / screenHeight));
  }

  // The layout's top: below the notice, when one is shown.
  var placeTop = 0;

  function place(element, x, y, width, height, ratio) {
    // Whole device pixels, or the browser would smear the edges. A box of text, as tall as its
    // text, has its width rounded up, so that text measured to fit the width still fits.
    var snap = function (v) { return Math.floor(v * ratio + 1e-6) / ratio; };
    var snapUp = function (v) { return Math.ceil(v * ratio - 1e-6) / ratio; };
    element.style.left = snap(x) + 'px';
    element.style.top = snap(y + placeTop) + 'px';
    element.style.width = (height === undefined ? snapUp(width) : snap(width)) + 'px';
    if (height !== undefined) {
      element.style.height = snap(height) + 'px';
    }
  }

  // Whole CSS pixels, rounded up, so that text rounded by the browser still fits.
  function heightAt(element, width) {
    element.style.width = width + 'px';
    element.style.height = '';
    return Math.ceil(element.getBoundingClientRect().height);
  }

  // The summary of the keys at a width: on one line, in a smaller type where needed, and only
  // on a narrow screen on two.
  var summaryType = { largest: 13, smallest: 12 };
  function summaryNaturalWidth() {
    summary.style.fontSize = summaryType.largest + 'px';
    summary.style.whiteSpace = 'nowrap';
    summary.style.width = '';
    var natural = summary.scrollWidth;
    summary.style.whiteSpace = '';
    return natural;
  }
  function summaryHeight(width) {
    var natural = summaryNaturalWidth();
    if (natural > width) {
      var size = Math.max(summaryType.smallest,
        Math.floor(summaryType.largest * width / natural * 10) / 10);
      summary.style.fontSize = size + 'px';
    }
    return heightAt(summary, width);
  }

  function shownSize(length, scale, ratio) {
    return Math.floor(length * scale * ratio + 1e-6) / ratio;
  }

  var padMin = {
    width: keypadColumns * keyMin.width + (keypadColumns - 1) * gap,
    height: keypadRows * keyMin.height + (keypadRows - 1) * gap,
  };
  var padMax = {
    width: keypadColumns * keyMax.width + (keypadColumns - 1) * gap,
    height: keypadRows * keyMax.height + (keypadRows - 1) * gap,
  };

  // The screen's scale with the keypad below it or beside it, whichever gives the larger
  // picture; `line` is the height of the line under the screen, `tools` that of the controls
  // above the keypad.
  function arrange(width, height, ratio, pad, line, tools) {
    if (!pad) {
      return { scale: screenScale(width, height - line, ratio), beside: false };
    }
    var below = screenScale(width, height - line - 2 * gap - tools - padMin.height, ratio);
    var beside = screenScale(width - gap - padMin.width, height - line, ratio);
    if (below > beside || (below === beside && height >= width)) {
      return { scale: below, beside: false };
    }
    return { scale: beside, beside: true };
  }

  // The line's height is foretold from the text's measures, which a browser's fonts and its
  // rounding at some device pixel ratios can still belie: what was placed is measured, and
  // placed again with the line as it came out, so that the block is centred as shown and
  // stays inside the window whatever the fonts.
  function fit() {
    if (screen.classList.contains('said')) {
      return;
    }
    var shown = layOut(null);
    for (var pass = 0; pass < 3 && Math.abs(shown.line - shown.planned) > 0.01; ++pass) {
      shown = layOut(shown.line);
    }
  }

  // Places everything for a line of the given height under the screen, or of the foretold
  // one; returns the height planned and the height the line came out.
  function layOut(lineShown) {
    var ratio = window.devicePixelRatio || 1;
    var width = screen.clientWidth, height = screen.clientHeight;
    var full = document.fullscreenElement === screen;
    // A notice stands above everything else, on whole CSS pixels.
    placeTop = 0;
    if (!notice.hidden) {
      var noticeHeight = heightAt(notice, width);
      place(notice, 0, 0, width, undefined, ratio);
      placeTop = Math.min(height, noticeHeight + gap);
      height -= placeTop;
    }
    var pad = keypadShown();
    keypad.hidden = !pad;
    keypadSwitch.setAttribute('aria-pressed', String(pad));
    // In full screen only the picture is left, and the keypad where there is one.
    summary.hidden = full;
    controls.hidden = full && !pad;
    controls.style.width = '';
    controls.style.left = '0';
    var toolsBox = controls.getBoundingClientRect();
    var tools = controls.hidden ? 0 : Math.ceil(toolsBox.height);
    var toolsWidth = controls.hidden ? 0 : Math.ceil(toolsBox.width);
    // With the keypad the controls take its width, on more than one row where they must.
    var toolsAt = function (toolsWidthThere) {
      return controls.hidden ? 0 : heightAt(controls, toolsWidthThere);
    };
    var toolsBelow = pad ? toolsAt(Math.min(width, padMax.width)) : tools;

    // Under the screen, the summary of the keys, wrapped to the screen's width (or a little
    // wider, where there is room); without the keypad the controls go with it: on its line
    // where both fit, the summary in its smallest type at most, and otherwise under it.
    var withLine = !pad && !controls.hidden;
    var beside = false;
    var lineWidth = function (shownWidth) {
      return beside ? shownWidth : Math.max(shownWidth, Math.min(width, 320));
    };
    var summaryLength = full ? 0 : summaryNaturalWidth() * summaryType.smallest /
      summaryType.largest;
    var sharing = function (shownWidth) {
      return withLine && summaryLength + gap + toolsWidth <= lineWidth(shownWidth);
    };
    var summaryWidth = function (shownWidth) {
      return lineWidth(shownWidth) - (sharing(shownWidth) ? toolsWidth + gap : 0);
    };
    var lineFor = function (shownWidth) {
      var tall = full ? 0 : summaryHeight(summaryWidth(shownWidth));
      if (withLine) {
        tall = sharing(shownWidth) ? Math.max(tall, tools) : tall + (tall ? gap : 0) + tools;
      }
      return tall ? gap + tall : 0;
    };
    // The line's height depends on the screen's width, and the screen's size on the line's
    // height: from the line of the widest screen, the shortest, a few rounds of taller lines
    // settle both at the largest screen whose line fits under it.
    var line = lineFor(width);
    var needed = line;
    var arrangement;
    for (var round = 0; round < 4; ++round) {
      arrangement = arrange(width, height, ratio, pad, line, toolsBelow);
      beside = arrangement.beside;
      needed = lineFor(shownSize(screenWidth, arrangement.scale, ratio));
      if (needed <= line) {
        break;
      }
      line = needed;
    }
    line = Math.min(line, needed); // the block is centred as it is shown
    if (lineShown !== null) {
      line = lineShown;
      arrangement = arrange(width, height, ratio, pad, line, toolsBelow);
      beside = arrangement.beside;
    }
    var scale = arrangement.scale;
    // The 640x480 screen decides the scale, so the text screen before it is not larger.
    var shownWidth = shownSize(screenWidth, scale, ratio);
    var shownHeight = shownSize(screenHeight, scale, ratio);
    canvas.classList.toggle('downscaled', scale * ratio < 1);

    // The screen and what belongs to it, centred as one block on whole device pixels.
    var half = function (space) {
      return Math.floor(Math.max(0, space) * ratio / 2 + 1e-6) / ratio;
    };
    var x, y;
    if (pad && beside) {
      var padWidth = Math.min(width - shownWidth - gap, padMax.width);
      var toolsBeside = toolsAt(padWidth);
      var padHeight = Math.max(0, Math.min(height - toolsBeside - gap, padMax.height));
      var toolsHeight = toolsBeside + gap + padHeight;
      var blockHeight = Math.max(shownHeight + line, toolsHeight);
      x = half(width - shownWidth - gap - padWidth);
      y = half(height - blockHeight);
      var toolsX = x + shownWidth + gap;
      var toolsY = y + half(blockHeight - toolsHeight);
      place(controls, toolsX, toolsY, padWidth, undefined, ratio);
      place(keypad, toolsX, toolsY + toolsBeside + gap, padWidth, padHeight, ratio);
    } else if (pad) {
      var padWidthBelow = Math.min(width, padMax.width);
      var padHeightBelow = Math.max(0, Math.min(height - shownHeight - line - toolsBelow -
        2 * gap, padMax.height));
      x = half(width - shownWidth);
      y = half(height - shownHeight - line - toolsBelow - 2 * gap - padHeightBelow);
      var padX = half(width - padWidthBelow);
      var padY = y + shownHeight + line + gap;
      place(controls, padX, padY, padWidthBelow, undefined, ratio);
      place(keypad, padX, padY + toolsBelow + gap, padWidthBelow, padHeightBelow, ratio);
    } else {
      x = half(width - shownWidth);
      y = half(height - shownHeight - line);
    }
    // A text screen shorter than 480 lines sits at the top of the place kept for the screen.
    place(frame, x, y, shownWidth, shownSize(canvas.height, scale, ratio), ratio);
    var lineLeft = Math.max(0, x + (shownWidth - lineWidth(shownWidth)) / 2);
    var summaryTall = 0;
    if (!full) {
      summaryTall = summaryHeight(summaryWidth(shownWidth)); // its type for this width
      place(summary, lineLeft, y + shownHeight + gap, summaryWidth(shownWidth), undefined, ratio);
    }
    if (withLine) {
      var lineToolsY = y + shownHeight + gap + (sharing(shownWidth) ? 0 : summaryTall + gap);
      place(controls, Math.max(0, lineLeft + lineWidth(shownWidth) - toolsWidth), lineToolsY,
        toolsWidth, undefined, ratio);
    }
    var lineBottom = y + shownHeight;
    if (!full) {
      lineBottom = Math.max(lineBottom, summary.getBoundingClientRect().bottom);
    }
    if (withLine) {
      lineBottom = Math.max(lineBottom, controls.getBoundingClientRect().bottom);
    }
    var screenTop = screen.getBoundingClientRect().top;
    return { planned: line, line: Math.ceil((lineBottom - screenTop - placeTop - y - shownHeight) *
      ratio - 0.05) / ratio };
  }

  // --- Messages ------------------------------------------------------------------------------

  var said = false;

  // Replaces the screen with lines of text, each on a line of its own: strings, or
  // { link, action } for a link, { code } for a command to copy.
  function say(lines, role) {
    if (said) {
      return;
    }
    said = true;
    screen.classList.add('said');
    message.textContent = '';
    message.setAttribute('role', role);
    lines.forEach(function (line) {
      var paragraph = document.createElement('p');
      if (typeof line === 'string') {
        paragraph.textContent = line;
      } else if (line.code) {
        var code = document.createElement('code');
        code.textContent = line.code;
        paragraph.appendChild(code);
      } else {
        var link = document.createElement('a');
        link.href = line.href || '';
        link.textContent = line.link;
        if (line.action) {
          link.addEventListener('click', function (event) {
            event.preventDefault();
            line.action();
          });
        }
        paragraph.appendChild(link);
      }
      message.appendChild(paragraph);
    });
    message.hidden = false;
    loading.hidden = true;
  }

  var again = function (text) {
    return { link: text, action: function () { location.reload(); } };
  };

  function showFailure(what) {
    say([what, again('Try again')], 'alert');
  }

  // Opened from a folder on disk, the browser will not load the program's files: the folder
  // must come from a web server, which Python has built in.
  function showServeOverHttp() {
    var path = decodeURIComponent(location.pathname);
    path = path.slice(0, path.lastIndexOf('/') + 1).replace(/^\/([A-Za-z]:\/)/, '$1');
    var folder = /^[\w./:-]+$/.test(path) ? path : '"' + path + '"';
    say([
      'This page runs its program only when its folder is served over HTTP, ' +
        'not opened from a file.',
      'To serve the folder on this computer:',
      { code: 'python3 -m http.server --bind 127.0.0.1 --directory ' + folder + ' 8000' },
      'then open',
      { link: 'http://127.0.0.1:8000/', href: 'http://127.0.0.1:8000/' },
    ], 'alert');
  }

  // --- Turns ---------------------------------------------------------------------------------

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

  // --- Focus ---------------------------------------------------------------------------------

  // The layer under the program cancels a press on the canvas, so a page in a frame would
  // never get the keyboard: a press anywhere on the program gives it the keyboard.
  function takeKeyboard() {
    if (document.activeElement !== canvas) {
      canvas.focus({ preventScroll: true });
    }
  }

  // --- The land code -------------------------------------------------------------------------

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
    fit();
  }

  // Another #land= typed into the address bar of the open page: that land, from its start.
  window.addEventListener('hashchange', function () {
    if (/^#land=/.test(location.hash) && location.hash !== (landHash && landHash[0])) {
      location.reload();
    }
  });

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

  function savePicture() {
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

  // --- Start ---------------------------------------------------------------------------------

  // Until now the page showed nothing, so that without a script only the message that it
  // needs one is seen; from here the layout is placed before the first paint.
  document.documentElement.classList.add('scripted');
  buildKeypad();
  // The pace between its two buttons.
  pace.insertBefore(keyButton('Slower'), paceText);
  pace.appendChild(keyButton('Faster'));
  keypadSwitch.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  landLinkButton.addEventListener('click', copyLandLink);
  savePictureButton.addEventListener('click', savePicture);
  [landLinkButton, savePictureButton].forEach(function (button) {
    // The program keeps the keyboard.
    button.addEventListener('pointerdown', function (event) { event.preventDefault(); });
  });
  keypadSwitch.addEventListener('click', function () {
    keypadChosen = !keypadShown();
    fit();
  });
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
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // The program sets the canvas's size with its screen mode.
  new MutationObserver(fit).observe(canvas,
    { attributes: true, attributeFilter: ['width', 'height'] });
  fit();

  return {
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
    showEnded: function () {
      if (document.fullscreenElement) {
        document.exitFullscreen().catch(function () {});
      }
      say(['The program has ended.', again('Start again')], 'status');
    },
    // The program could not be loaded, or stopped on a fault of its own (the reason is on
    // the browser's console).
    showFailure: showFailure,
    showServeOverHttp: showServeOverHttp,
    showUnsupported: function () {
      say(['This program needs a browser that runs WebAssembly.'], 'alert');
    },
    // A sleep of the program, or with 0 a turn for the browser; resolves when it is over.
    turn: turn,
    // The code the page was opened with (#land=CODE), or ''.
    landCode: function () {
      if (landHash && openedCode === '') {
        replaying = false;
        showNotice('This link\u2019s land code is empty: here is a new land instead.');
      }
      return openedCode;
    },
    showBadLandCode: function (why) {
      replaying = false;
      showNotice('This link\u2019s land code cannot be read (' + why +
        '): here is a new land instead.');
    },
    showReplay: function (done) { replaying = !done; },
    // The land as it stands; after the fifth answer its link and its picture are offered.
    showLandCode: function (code, complete) {
      landCode = code;
      landLink.value = landAddress();
      landLink.title = landLink.value;
      if (complete && land.hidden) {
        land.hidden = false;
        fit();
      }
    },
    showPalette: function (rgb) { palette = rgb; },
    savePicture: savePicture,
    started: function () { loading.hidden = true; },
    loading: function () { loading.hidden = false; },
  };
})();

// The program's files, beside the page.
var programFiles = ['index.js', 'climate-map.js', 'climate-map.wasm'].map(function (file) {
  return new URL(file, document.baseURI).href;
});

// The program's code, fetched and compiled here so that a missing or damaged file is named.
function instantiateProgram(imports, receiveInstance) {
  var file = 'climate-map.wasm';
  var failed = function (why) {
    climatePage.showFailure(file + ' could not be loaded: ' + why + '.');
  };
  fetch(programFiles[2], { credentials: 'same-origin' }).then(function (response) {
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

var Module = {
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
