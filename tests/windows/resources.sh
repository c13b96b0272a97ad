#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
# What Windows reads from the programs besides their code: a version resource (Properties ->
# Details) naming the product, the file, the version (the project's as four numbers, the build's
# as text, a development build's naming its commit) and the copyright; and a
# manifest that declares the Windows versions they are written for, the current common controls
# for the message boxes, the user's own rights, awareness of each monitor's DPI and UTF-8 as
# the code page of every narrow interface.
#   bash tests/windows/resources.sh WINDRES VERSION BUILD_VERSION PROGRAM.exe...
set -euo pipefail
windres=${1:?usage: resources.sh WINDRES VERSION BUILD_VERSION PROGRAM.exe...}
version=${2:?usage: resources.sh WINDRES VERSION BUILD_VERSION PROGRAM.exe...}
built=${3:?usage: resources.sh WINDRES VERSION BUILD_VERSION PROGRAM.exe...}
shift 3
command -v wrestool >/dev/null || { echo "SKIP: wrestool is not installed (icoutils)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The version as the resource's four numbers.
read -ra numbers <<<"${version//./ } 0 0 0"
commas="${numbers[0]}, ${numbers[1]}, ${numbers[2]}, ${numbers[3]}"
for program in "$@"; do
    name=$(basename "$program" .exe)
    "$windres" --input "$program" --output-format rc >"$work/$name.rc" 2>/dev/null ||
        fail "$name.exe: windres cannot read its resources"
    grep -q "^ FILEVERSION $commas\$" "$work/$name.rc" ||
        fail "$name.exe: no FILEVERSION $commas: $(grep FILEVERSION "$work/$name.rc")"
    for value in "ProductName\", \"climate-map" "ProductVersion\", \"$built\"" \
        "FileVersion\", \"$built\"" "OriginalFilename\", \"$name.exe" \
        "InternalName\", \"$name" "LegalCopyright\", \"Copyright (C) " "FileDescription\", \"[^\"]"; do
        grep -q "VALUE \"$value" "$work/$name.rc" ||
            fail "$name.exe: the version resource has no '${value//\", \"/ = }'"
    done

    wrestool --extract --raw --type=24 --name=1 "$program" >"$work/$name.manifest" 2>/dev/null
    [ -s "$work/$name.manifest" ] || fail "$name.exe has no manifest"
    python3 - "$work/$name.manifest" "$name" "$version" <<'PYTHON' || exit 1
import sys
import xml.etree.ElementTree as ElementTree

path, name, version = sys.argv[1:]
v1 = "{urn:schemas-microsoft-com:asm.v1}"
v3 = "{urn:schemas-microsoft-com:asm.v3}"
compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
settings = {year: "{http://schemas.microsoft.com/SMI/%s/WindowsSettings}" % year
            for year in ("2005", "2016", "2019")}
try:
    root = ElementTree.parse(path).getroot()
except ElementTree.ParseError as error:
    sys.exit("FAIL: %s.exe: its manifest is not well-formed XML: %s" % (name, error))

def text(tag):
    found = root.find(".//" + tag)
    return None if found is None else (found.text or "").strip()

numbers = (version.split(".") + ["0"] * 4)[:4]
wants = [
    ("its identity's version", root.find(v1 + "assemblyIdentity").get("version"),
     ".".join(numbers)),
    ("Windows 10 and 11 among its systems",
     "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in
     [os.get("Id") for os in root.iter(compatibility + "supportedOS")], True),
    ("common controls 6",
     [(a.get("name"), a.get("version")) for a in root.iter(v1 + "assemblyIdentity")
      if a.get("name") == "Microsoft.Windows.Common-Controls"],
     [("Microsoft.Windows.Common-Controls", "6.0.0.0")]),
    ("its execution level", [e.get("level") for e in root.iter(v3 + "requestedExecutionLevel")],
     ["asInvoker"]),
    ("its DPI awareness", text(settings["2016"] + "dpiAwareness"), "PerMonitorV2, PerMonitor"),
    ("its DPI awareness before Windows 10", text(settings["2005"] + "dpiAware"), "true/pm"),
    ("its code page", text(settings["2019"] + "activeCodePage"), "UTF-8"),
]
for what, got, wanted in wants:
    if got != wanted:
        sys.exit("FAIL: %s.exe: the manifest's %s is %r, not %r" % (name, what, got, wanted))
PYTHON
    echo "$name.exe: version $version, manifest for Windows 7 to 11, common controls 6, per-monitor DPI, UTF-8"
done
