// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The page's layout: the 640x480 screen scaled to fit any window, on whole device pixels, with
// a notice above it where there is one, the line of the keys and the controls under it, and
// the keypad, where there is one, beside or below it.

import { keypadShown } from './keypad.js';

var screen = document.getElementById('screen');
var frame = document.getElementById('frame');
var canvas = document.getElementById('canvas');
var summary = document.getElementById('summary');
var controls = document.getElementById('controls');
var keypad = document.getElementById('keypad');
var keypadSwitch = document.getElementById('keypad-switch');
var notice = document.getElementById('notice');

var screenWidth = 640, screenHeight = 480;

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
export function fit() {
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

// Placed now, and again whenever the window, full screen or the screen mode changes.
export function startFitting() {
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // The program sets the canvas's size with its screen mode.
  new MutationObserver(fit).observe(canvas,
    { attributes: true, attributeFilter: ['width', 'height'] });
  fit();
}
