// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
'use strict';
// The page's messages in place of the screen: the program's failures and its end, and what
// to do when the page cannot run it. A classic script, not a module like the page's others:
// opened from a folder on disk, a browser loads no module, and this script must still say
// that the folder is to be served. The modules find it as climateMessages.

window.climateMessages = (function () {
  var screen = document.getElementById('screen');
  var message = document.getElementById('message');
  var loading = document.getElementById('loading');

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

  function again(text) {
    return { link: text, action: function () { location.reload(); } };
  }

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

  // The program has stopped, as on Ctrl+Break or after the error box's No.
  function showEnded() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    }
    say(['The program has ended.', again('Start again')], 'status');
  }

  function showUnsupported() {
    say(['This program needs a browser that runs WebAssembly.'], 'alert');
  }

  // Opened from a folder on disk the page's modules never run: this script says what to do.
  if (location.protocol === 'file:') {
    document.documentElement.classList.add('scripted');
    showServeOverHttp();
  }

  return {
    showEnded: showEnded,
    showFailure: showFailure,
    showServeOverHttp: showServeOverHttp,
    showUnsupported: showUnsupported,
  };
})();
