#!/usr/bin/env python3
"""Checks the application manifest that Windows reads from a program before it runs it.

    check_manifest.py PROGRAM.exe...

Each program must carry one RT_MANIFEST resource that asks for no elevation (asInvoker), names
Windows 10 and 11 as supported, is per-monitor (v2) DPI aware and runs with UTF-8 as its code page.
Prints what is wrong; exit 1 if anything.
"""
import sys
import xml.etree.ElementTree as ElementTree

import pefile

WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
# Element (namespace, name) and the text or attribute it must have.
EXPECTED = [
    ("urn:schemas-microsoft-com:asm.v3", "requestedExecutionLevel", "level", "asInvoker"),
    ("urn:schemas-microsoft-com:compatibility.v1", "supportedOS", "Id", WINDOWS_10),
    ("http://schemas.microsoft.com/SMI/2016/WindowsSettings", "dpiAwareness", None, "PerMonitorV2"),
    ("http://schemas.microsoft.com/SMI/2019/WindowsSettings", "activeCodePage", None, "UTF-8"),
]


def manifests(pe):
    found = []
    for resource_type in getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None).entries:
        if resource_type.id != pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            continue
        for name in resource_type.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                found.append(pe.get_data(data.OffsetToData, data.Size))
    return found


def problems(program):
    texts = manifests(pefile.PE(program))
    if len(texts) != 1:
        return [f"{len(texts)} manifests, not one"]
    root = ElementTree.fromstring(texts[0])
    wrong = []
    for namespace, name, attribute, value in EXPECTED:
        elements = root.findall(f".//{{{namespace}}}{name}")
        values = [(e.get(attribute) if attribute else (e.text or "").strip()) for e in elements]
        if value not in values:
            wrong.append(f"{name}: {values}, not {value!r}")
    return wrong


def main(programs):
    if not programs:
        sys.exit(__doc__)
    failed = False
    for program in programs:
        for line in problems(program):
            print(f"{program}: {line}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
