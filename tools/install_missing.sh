#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# bash tools/install_missing.sh PACKAGE...: installs those of the Debian packages that are not
# installed yet (as root directly, otherwise through sudo), after apt-get update; waits for
# another apt or dpkg run that holds the lock. Does nothing, and needs no network, when all are.
# "a|b" is either package: none is missing while one is installed, and the first that the
# archive offers is the one installed.
set -euo pipefail
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for entry in "$@"; do
    IFS='|' read -ra choices <<<"$entry"
    found=false
    for choice in "${choices[@]}"; do
        if installed "$choice"; then
            found=true
            break
        fi
    done
    "$found" || missing+=("$entry")
done
[ ${#missing[@]} -gt 0 ] || exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1200 update
chosen=()
for entry in "${missing[@]}"; do
    IFS='|' read -ra choices <<<"$entry"
    pick=${choices[0]} # when none is offered, apt-get names the first
    for choice in "${choices[@]}"; do
        if apt-cache policy "$choice" 2>/dev/null | grep -q 'Candidate: [^(]'; then
            pick=$choice
            break
        fi
    done
    chosen+=("$pick")
done
echo "Installing: ${chosen[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=1200 \
    install -y --no-install-recommends "${chosen[@]}"
