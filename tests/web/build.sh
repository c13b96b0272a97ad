#!/usr/bin/env bash
# Builds the browser build for the browser tests, as the README says to build it, into the
# given folder; the error demo's page goes into error-demo/ below it.
#   bash tests/web/build.sh SOURCE BUILD
set -euo pipefail
source=$1 build=$2
emcmake cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
cmake --build "$build" --target climate-error-demo
