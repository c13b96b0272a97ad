#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""Zips a folder's contents the same way every time, for release artefacts that must be
identical bit for bit from any checkout: members in byte order of their names, every one dated
SOURCE_DATE_EPOCH (in UTC, as zip has no time zone), with fixed permissions (0755 for folders
and executables, 0644 for the rest) and no extra fields.

Usage: SOURCE_DATE_EPOCH=... tools/repro_zip.py OUT.zip FOLDER
The members are FOLDER's contents, named relative to FOLDER.
"""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out, folder = sys.argv[1], sys.argv[2]
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    # Zip's times start in 1980.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    names = []
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            names.append(os.path.relpath(os.path.join(top, name), folder))
    with zipfile.ZipFile(out + ".tmp", "w") as archive:
        for name in sorted(names, key=lambda n: n.replace(os.sep, "/").encode()):
            path = os.path.join(folder, name)
            member = name.replace(os.sep, "/")
            if os.path.isdir(path):
                info = zipfile.ZipInfo(member + "/", stamp)
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info = zipfile.ZipInfo(member, stamp)
            executable = os.stat(path).st_mode & 0o111
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.create_system = 3
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                archive.writestr(info, source.read(), compresslevel=9)
    os.replace(out + ".tmp", out)


main()
