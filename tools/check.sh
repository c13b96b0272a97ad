#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The suites beyond the README's test command, each in a build directory of its own:
#   bash tools/check.sh lint     the style and the linters over every tracked file, each step run
#                                and every failing one named: no merge-conflict marker, no
#                                trailing blank or missing last newline, clang-format (no change),
#                                clang-tidy on the program (.clang-tidy), shellcheck, flake8 on the
#                                Python (.flake8), ESLint on the JavaScript (eslint.config.mjs);
#                                installs what it needs itself
#   bash tools/check.sh asan     unit and snapshot tests under AddressSanitizer + UBSan
#   bash tools/check.sh tsan     unit and snapshot tests under ThreadSanitizer
#   bash tools/check.sh fuzz [S] both number entry fuzzers, S seconds each (default 60)
#   bash tools/check.sh bench    every benchmark once, briefly, so they keep building and running
#   bash tools/check.sh window-tsan, window-asan
#                                the real program under ThreadSanitizer, or AddressSanitizer and
#                                UBSan, through one scripted session in a virtual X server (and,
#                                under ThreadSanitizer, the scenarios in one process); any report
#                                fails it, bar the third-party ones the suppression files in
#                                tests/e2e name
#   bash tools/check.sh windows  the Windows cross build, its tests under Wine and the users' zip
#                                (installs what it needs itself; see tools/windows_check.sh)
#   bash tools/check.sh release  reuse lint, the AppStream metadata, tools/release.sh twice from
#                                two clones compared byte for byte, lintian on the Debian package
#                                and the installed package's own test (see
#                                tests/release/release_check.sh)
# Run `bash tools/dev.sh test` first: it installs the packages the others need.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:?usage: bash tools/check.sh lint|asan|tsan|fuzz|bench|window-tsan|window-asan|windows|release}

# Each suite is a build and a test preset of CMakePresets.json. A sanitizer's unit and snapshot
# tests and its real program share one configuration and build folder: what both need is built
# once.
preset() { # configuration name [wrapper command...]: the tests run under the wrapper
    local configuration=$1 name=$2
    shift 2
    cmake --preset "$configuration" >/dev/null
    cmake --build --preset "$name"
    "$@" ctest --preset "$name" -j "$(nproc)"
}
# TSan needs the address space laid out as it expects; without randomisation it always is.
unrandomised=(setarch "$(uname -m)" -R)

# Each lint step runs, whatever the one before found; the suite fails if any did.
failed=()
step() { # name command...
    echo "lint: $1"
    "${@:2}" || failed+=("$1")
}
no_markers() {
    # What git leaves in a file whose merge conflict was never resolved.
    ! git grep -nE '^(<<<<<<< |=======$|>>>>>>> )'
}
plain_lines() {
    # The .editorconfig's rules that a check can read, in every tracked text file but the
    # fuzzers' inputs (arbitrary bytes by design).
    local file found=0
    git grep -nIE '[[:blank:]]+$' -- ':!tests/fuzz/corpus' && found=1
    while IFS= read -r -d '' file; do
        if [ -s "$file" ] && [ "$(tail -c 1 "$file")" != "" ]; then
            echo "$file: no newline at its end"
            found=1
        fi
    done < <(git grep -zlI '' -- ':!tests/fuzz/corpus')
    [ "$found" -eq 0 ]
}
tidy() {
    # The compile commands of the Linux build (clang's), configured only: every source of the
    # program (all but the tests, the benchmarks and what the build generates), each with the
    # repository's headers that it includes.
    cmake --preset lint >/dev/null
    local root
    root=$(pwd | sed 's/[][\.*^$+?(){}|]/\\&/g')
    run-clang-tidy -quiet -p build-lint -j "$(nproc)" -header-filter "^$root/" \
        "^$root/(?!tests/|bench/|build)" 2>&1 |
        sed -e 's/\x1b\[[0-9;]*m//g' -e '/^[0-9]* warnings\? generated\.$/d' \
            -e '/^clang-tidy[-0-9]* .* -quiet /d'
}
eslint_pinned() {
    # package-lock.json's ESLint, installed by npm ci unless it is there already.
    local wanted have
    wanted=$(node -p "require('./package.json').devDependencies.eslint")
    have=$(node -p "require('./node_modules/eslint/package.json').version" 2>/dev/null || true)
    [ "$wanted" = "$have" ] || npm ci --no-audit --no-fund
    git ls-files -z '*.js' '*.mjs' | xargs -0 node_modules/.bin/eslint --max-warnings 0
}

case "$suite" in
lint)
    npm=()
    command -v npm >/dev/null || npm=(nodejs npm)
    bash tools/install_missing.sh git cmake ninja-build pkg-config clang clang-format clang-tidy \
        libpng-dev libgif-dev libx11-dev 'libsdl1.2-compat-dev|libsdl1.2-dev' shellcheck flake8 "${npm[@]}"
    step "merge-conflict markers" no_markers
    step "trailing blanks and last newlines" plain_lines
    step clang-format bash -c "git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror"
    step shellcheck bash -c "git ls-files -z '*.sh' .ci/run debian/tests/installed-programs |
        xargs -0 shellcheck -S warning"
    step flake8 bash -c "git ls-files -z '*.py' | xargs -0 flake8"
    step eslint eslint_pinned
    step clang-tidy tidy
    if [ ${#failed[@]} -gt 0 ]; then
        echo "lint failed: $(IFS=,; echo "${failed[*]}" | sed 's/,/, /g')" >&2
        exit 1
    fi
    echo "lint: all clean"
    ;;
asan)
    preset asan asan
    ;;
tsan)
    preset tsan tsan "${unrandomised[@]}"
    ;;
fuzz)
    bash tests/fuzz/run.sh "${2:-60}"
    ;;
windows)
    bash tools/windows_check.sh
    ;;
release)
    bash tests/release/release_check.sh
    ;;
window-tsan)
    preset tsan window-tsan "${unrandomised[@]}"
    ;;
window-asan)
    # The preset asks for the full unwinder on allocation: the fast one stops in SDL2, which is
    # built without frame pointers, before the library frames the leak suppressions name.
    preset asan window-asan
    ;;
bench)
    [ -x build/climate-bench ] || { echo "no build/climate-bench: run bash tools/dev.sh test" >&2; exit 2; }
    build/climate-bench --benchmark_min_time=0.01
    bash bench/browser.sh build build/web
    bash bench/soak.sh 1 # the soak's shortest run: it keeps working; its figures take 10 minutes
    ;;
*)
    echo "usage: bash tools/check.sh lint|asan|tsan|fuzz|bench|window-tsan|window-asan|windows|release" >&2
    exit 2
    ;;
esac
