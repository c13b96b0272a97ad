#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# skip_unless_ready.sh MISSING NPM_FOLDER COMMAND...: runs a browser test's COMMAND, or skips it
# (status 77) with the reason: MISSING names the tools the build did not find ("-" when all
# were found), NPM_FOLDER is where the npm packages of package-lock.json must be installed ("-"
# for a step that needs none).
set -euo pipefail
missing=${1:?missing tools, or -}
npm_folder=${2:?folder of node_modules, or -}
shift 2
if [ "$missing" != - ]; then
    echo "SKIP: no $missing here (bash tools/dev.sh test installs them)"
    exit 77
fi
if [ "$npm_folder" != - ]; then
    for package in playwright-core pngjs; do
        if [ ! -f "$npm_folder/node_modules/$package/package.json" ]; then
            echo "SKIP: the npm package $package is not installed (npm ci, or bash tools/dev.sh test)"
            exit 77
        fi
    done
fi
exec "$@"
