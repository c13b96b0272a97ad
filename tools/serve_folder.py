# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Serves one folder on http://127.0.0.1:PORT/ until Ctrl+C, as a plain static host would.

  python3 tools/serve_folder.py FOLDER PORT      (PORT 0: a free port, said when listening)

tools/dev.sh web serves the browser folder with it. It says the address only once it listens,
and a port that is taken ends it with one line naming the port and dev.sh's option.
"""
import errno
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Some systems' tables lack these; a browser compiles the program while it arrives only
    # when it comes as application/wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".css": "text/css",
        ".html": "text/html",
        ".png": "image/png",
        ".webmanifest": "application/manifest+json",
    }


def main(folder, port):
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            print(f"dev.sh web: port {port} is in use; choose another with --port N",
                  file=sys.stderr)
        else:
            print(f"dev.sh web: cannot listen on port {port}: {error.strerror}", file=sys.stderr)
        return 1
    print(f"Serving {folder} on http://127.0.0.1:{server.server_port}/ (Ctrl+C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        print("usage: python3 tools/serve_folder.py FOLDER PORT", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], int(sys.argv[2])))
