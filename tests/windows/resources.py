#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The climate-map developers
# SPDX-License-Identifier: GPL-2.0-or-later
"""What Windows reads from the programs besides their code: a version resource (Properties ->
Details) naming the product, the file, the version (the project's as four numbers, the build's
as text, a development build's naming its commit) and the copyright; and a manifest that
declares the Windows versions they are written for, the current common controls for the
message boxes, the user's own rights, awareness of each monitor's DPI and UTF-8 as the code
page of every narrow interface.

    python3 tests/windows/resources.py WINDRES VERSION BUILD_VERSION PROGRAM.exe...
"""
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

V1 = "{urn:schemas-microsoft-com:asm.v1}"
V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS = {year: "{http://schemas.microsoft.com/SMI/%s/WindowsSettings}" % year
            for year in ("2005", "2016", "2019")}
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def version_resource(windres, program, name, version, built):
    done = subprocess.run([windres, "--input", program, "--output-format", "rc"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        fail("%s.exe: windres cannot read its resources" % name)
    rc = done.stdout
    commas = ", ".join((version.split(".") + ["0"] * 4)[:4])
    if not re.search(r"^ FILEVERSION %s$" % re.escape(commas), rc, re.M):
        fail("%s.exe: no FILEVERSION %s: %s" % (name, commas, re.findall(".*FILEVERSION.*", rc)))
    values = [("ProductName", "climate-map"), ("ProductVersion", built + '"'),
              ("FileVersion", built + '"'), ("OriginalFilename", name + ".exe"),
              ("InternalName", name), ("LegalCopyright", "Copyright (C) ")]
    for key, start in values:
        if 'VALUE "%s", "%s' % (key, start) not in rc:
            fail("%s.exe: the version resource has no '%s = %s'" % (name, key, start))
    if not re.search(r'VALUE "FileDescription", "[^"]', rc):
        fail("%s.exe: the version resource has no FileDescription" % name)


def manifest(program, name, version):
    done = subprocess.run(["wrestool", "--extract", "--raw", "--type=24", "--name=1", program],
                          capture_output=True)
    if not done.stdout:
        fail("%s.exe has no manifest" % name)
    try:
        root = ElementTree.fromstring(done.stdout)
    except ElementTree.ParseError as error:
        fail("%s.exe: its manifest is not well-formed XML: %s" % (name, error))

    def text(tag):
        found = root.find(".//" + tag)
        return None if found is None else (found.text or "").strip()

    numbers = (version.split(".") + ["0"] * 4)[:4]
    wants = [
        ("its identity's version", root.find(V1 + "assemblyIdentity").get("version"),
         ".".join(numbers)),
        ("Windows 10 and 11 among its systems",
         WINDOWS_10 in [os_.get("Id") for os_ in root.iter(COMPATIBILITY + "supportedOS")], True),
        ("common controls 6",
         [(a.get("name"), a.get("version")) for a in root.iter(V1 + "assemblyIdentity")
          if a.get("name") == "Microsoft.Windows.Common-Controls"],
         [("Microsoft.Windows.Common-Controls", "6.0.0.0")]),
        ("its execution level",
         [e.get("level") for e in root.iter(V3 + "requestedExecutionLevel")], ["asInvoker"]),
        ("its DPI awareness", text(SETTINGS["2016"] + "dpiAwareness"), "PerMonitorV2, PerMonitor"),
        ("its DPI awareness before Windows 10", text(SETTINGS["2005"] + "dpiAware"), "true/pm"),
        ("its code page", text(SETTINGS["2019"] + "activeCodePage"), "UTF-8"),
    ]
    for what, got, wanted in wants:
        if got != wanted:
            fail("%s.exe: the manifest's %s is %r, not %r" % (name, what, got, wanted))


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: resources.py WINDRES VERSION BUILD_VERSION PROGRAM.exe...")
    windres, version, built = sys.argv[1:4]
    if not shutil.which("wrestool"):
        print("SKIP: wrestool is not installed (icoutils)")
        sys.exit(77)
    for program in sys.argv[4:]:
        name = os.path.basename(program)[: -len(".exe")]
        version_resource(windres, program, name, version, built)
        manifest(program, name, version)
        print("%s.exe: version %s, manifest for Windows 7 to 11, common controls 6,"
              " per-monitor DPI, UTF-8" % (name, version))
    print("PASS")


if __name__ == "__main__":
    main()
