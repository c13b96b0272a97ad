#!/usr/bin/env bash
# skip_without_npm.sh SOURCE_DIR COMMAND...: runs a browser test, or skips it (status 77) with
# the reason when the npm packages of package-lock.json are not installed in SOURCE_DIR.
set -euo pipefail
source=${1:?source folder}
shift
for package in playwright-core pngjs; do
    if [ ! -f "$source/node_modules/$package/package.json" ]; then
        echo "SKIP: the npm package $package is not installed (npm ci, or bash tools/dev.sh test)"
        exit 77
    fi
done
exec "$@"
