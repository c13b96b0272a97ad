#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# tools/dev.sh with the package tools, CMake and CTest replaced by stand-ins that log their
# calls: --help and an unknown mode print the usage before anything is installed or built, and
# the packages asked for are those the archive offers, without version numbers where it has
# such a name (an archive like Debian 12's, and one like Ubuntu 22.04's); test and web mode
# install the npm packages, and web mode builds the browser build and serves it.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the script in a tree of its own, where there is no program to start.
mkdir -p "$work/bin" "$work/repo/tools"
cp "$repo/tools/dev.sh" "$repo/tools/install_missing.sh" "$work/repo/tools/"
# dpkg-query: the packages in $work/installed are installed.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
name=${*: -1}
grep -qx -- "$name" "$FAKE_WORK/installed" && { echo 'install ok installed'; exit 0; }
exit 1
FAKE
# apt-cache policy: the archive offers the packages in $work/offered.
cat >"$work/bin/apt-cache" <<'FAKE'
#!/usr/bin/env bash
grep -qx -- "$2" "$FAKE_WORK/offered" && printf '%s:\n  Installed: (none)\n  Candidate: 1.0\n' "$2"
exit 0
FAKE
for tool in apt-get cmake ctest npm emcmake python3; do
    printf '#!/usr/bin/env bash\necho "%s $*" >>"$FAKE_WORK/log"\n' "$tool" >"$work/bin/$tool"
done
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work"/bin/*
export FAKE_WORK=$work PATH="$work/bin:$PATH"

dev() { # args...: runs dev.sh with a fresh log
    : >"$work/log"
    bash "$work/repo/tools/dev.sh" "$@" >"$work/out" 2>"$work/err"
}

# The usage, and nothing else done.
: >"$work/installed"
: >"$work/offered"
dev --help || fail "--help failed"
grep -q '^usage: bash tools/dev.sh' "$work/out" || fail "--help shows no usage"
[ ! -s "$work/log" ] || fail "--help ran: $(cat "$work/log")"
status=0
dev bogus || status=$?
[ "$status" -eq 2 ] || fail "an unknown mode gave status $status"
grep -q "unknown mode 'bogus'" "$work/err" && grep -q '^usage:' "$work/err" ||
    fail "an unknown mode: $(cat "$work/err")"
[ ! -s "$work/log" ] || fail "an unknown mode ran: $(cat "$work/log")"

installs() { sed -n 's/^apt-get .*install -y --no-install-recommends //p' "$work/log" | tr ' ' '\n'; }
all="build-essential cmake ninja-build pkg-config libsdl1.2-compat-dev libsdl1.2-dev libpng-dev
libgif-dev libx11-dev libgtest-dev libbenchmark-dev xvfb openbox wmctrl xdotool imagemagick faketime
x11-utils clang libclang-rt-dev libclang-rt-14-dev valgrind desktop-file-utils python3
console-data shellcheck xscreensaver emscripten chromium"

# An archive like Debian 12's offers both SDL 1.2 packages and the unversioned runtime.
tr ' ' '\n' <<<"$all" | sed '/^$/d' >"$work/offered"
dev test || fail "test mode failed: $(cat "$work/err")"
for wanted in libsdl1.2-compat-dev libclang-rt-dev libgif-dev shellcheck; do
    installs | grep -qx "$wanted" || fail "Debian-like: $wanted not installed: $(installs | xargs)"
done
for unwanted in libsdl1.2-dev libclang-rt-14-dev; do
    installs | grep -qx "$unwanted" && fail "Debian-like: $unwanted installed"
done
grep -q '^apt-get .*update$' "$work/log" || fail "no apt-get update"
grep -q '^apt-get -o DPkg::Lock::Timeout=[1-9][0-9]* install ' "$work/log" ||
    fail "the install does not wait for another apt run's lock: $(cat "$work/log")"
grep -q '^npm ci' "$work/log" || fail "test mode did not install the npm packages"

# The unit tests alone: the build's packages, no test tools, no browser, no npm packages.
dev test -L unit || fail "test -L unit failed: $(cat "$work/err")"
grep -q '^ctest --preset release -j [0-9]* -L unit$' "$work/log" ||
    fail "ctest not run with the arguments: $(cat "$work/log")"
installs | grep -qx libgtest-dev || fail "test -L unit: no GoogleTest: $(installs | xargs)"
for unwanted in xvfb emscripten chromium shellcheck; do
    installs | grep -qx "$unwanted" && fail "test -L unit installs $unwanted"
done
grep -q '^npm' "$work/log" && fail "test -L unit ran npm: $(cat "$work/log")"
# A selection that takes in the browser tests installs the browser too.
dev test --label-regex 'unit|web' || fail "test -L 'unit|web' failed: $(cat "$work/err")"
installs | grep -qx chromium || fail "test -L 'unit|web' installs no browser"
grep -q '^npm ci' "$work/log" || fail "test -L 'unit|web' did not install the npm packages"

# One like Ubuntu 22.04's has neither the compatibility layer nor the unversioned runtime.
grep -vx -e libsdl1.2-compat-dev -e libclang-rt-dev <<<"$(tr ' ' '\n' <<<"$all")" >"$work/offered"
dev test || fail "test mode failed: $(cat "$work/err")"
for wanted in libsdl1.2-dev libclang-rt-14-dev; do
    installs | grep -qx "$wanted" || fail "Ubuntu-like: $wanted not installed: $(installs | xargs)"
done

# The build alone needs no test packages; with everything installed nothing is installed.
dev run || true # the program to start is not there
installs | grep -qx xvfb && fail "run mode installs the test packages"
cp "$work/offered" "$work/installed"
dev test || fail "test mode failed: $(cat "$work/err")"
grep -q '^apt-get' "$work/log" && fail "apt-get ran with everything installed: $(cat "$work/log")"
grep -qx 'cmake --preset release' "$work/log" && grep -qx 'cmake --build --preset release' "$work/log" ||
    fail "nothing was built with the release preset: $(cat "$work/log")"

# Web mode: the browser packages but neither the desktop's libraries nor the window tests', the
# npm packages, the browser build with the web preset, its folder installed apart, then
# the server of that folder alone on port 8000 or --port N; no native build.
: >"$work/installed"
dev web || fail "web mode failed: $(cat "$work/err")"
for wanted in emscripten chromium cmake; do
    installs | grep -qx "$wanted" || fail "web mode: $wanted not installed: $(installs | xargs)"
done
for unwanted in xvfb build-essential libsdl1.2-compat-dev libpng-dev libgtest-dev; do
    installs | grep -qx "$unwanted" && fail "web mode installs $unwanted"
done
grep -q '^npm ci' "$work/log" || fail "web mode did not install the npm packages"
grep -qx 'cmake --preset web' "$work/log" &&
    grep -qx 'cmake --build --preset web' "$work/log" &&
    grep -qx 'cmake --install build-web --prefix build-web/site' "$work/log" ||
    fail "web mode: $(cat "$work/log")"
tail -n 1 "$work/log" | grep -qx 'python3 tools/serve_folder.py build-web/site 8000' ||
    fail "web mode does not end serving build-web/site: $(cat "$work/log")"
grep -q 'preset release' "$work/log" && fail "web mode built the native build"
for port in '--port 8123' '--port=8123'; do
    # shellcheck disable=SC2086 # the option and its value as two words, or one
    dev web $port || fail "web $port failed: $(cat "$work/err")"
    tail -n 1 "$work/log" | grep -qx 'python3 tools/serve_folder.py build-web/site 8123' ||
        fail "web $port does not serve on 8123: $(cat "$work/log")"
done
# A port that is no port, or an unknown option: one line, and nothing installed or built.
for bad in '--port' '--port http' '--port 65536' '--colour'; do
    status=0
    # shellcheck disable=SC2086
    dev web $bad || status=$?
    [ "$status" -eq 2 ] || fail "web $bad gave status $status"
    [ ! -s "$work/log" ] || fail "web $bad ran: $(cat "$work/log")"
    grep -q "^dev.sh: " "$work/err" || fail "web $bad: $(cat "$work/err")"
done
echo "dev.sh: ok"
