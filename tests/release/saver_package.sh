#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package puts the screen saver where the X screen saver daemon looks: the hack in
# /usr/libexec/xscreensaver/ (executable), its settings in the daemon's config folder, its
# entry among the screen savers and its manual page; once installed, dpkg lists the same files
# and the installed hack answers --help.
#   bash saver_package.sh DEB
set -euo pipefail
deb=${1:?the climate-map .deb}
fail() { echo "FAIL: $*"; exit 1; }
wanted=(/usr/libexec/xscreensaver/climate-map-saver
    /usr/share/xscreensaver/config/climate-map-saver.xml
    /usr/share/applications/screensavers/climate-map-saver.desktop
    /usr/share/man/man6/climate-map-saver.6.gz)

# dpkg-deb -c: "MODE OWNER SIZE DATE TIME ./PATH".
listing=$(dpkg-deb -c "$deb" | awk '{print $1, substr($6, 2)}')
for file in "${wanted[@]}"; do
    grep -q " $file\$" <<<"$listing" || fail "the package holds no $file"
done
mode=$(awk -v f="${wanted[0]}" '$2 == f {print $1}' <<<"$listing")
[[ "$mode" = -rwxr-xr-x ]] || fail "${wanted[0]} has the mode $mode"

if dpkg-query -W -f='${Status}' climate-map 2>/dev/null | grep -q 'install ok installed'; then
    installed=$(dpkg -L climate-map)
    for file in "${wanted[@]}"; do
        grep -qx "$file" <<<"$installed" || fail "dpkg -L climate-map does not list $file"
    done
    "${wanted[0]}" --help | grep -q '^Usage: climate-map-saver' ||
        fail "the installed hack does not answer --help"
fi
echo "PASS"
