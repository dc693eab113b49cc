#!/usr/bin/env python3
"""Checks what Explorer shows of the built program: its version resource and its icon.

    check_resources.py PROGRAM.exe KEY=VALUE... --icon-sizes 16,32

Each KEY=VALUE must stand in the version resource's strings exactly (FileVersion=1.1.0.0, ...), and
the first icon group must hold an icon of every size given. Prints what differs; exit 1 if anything.
"""
import sys

import pefile


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode("utf-8")] = value.decode("utf-8")
    return strings


def icon_sizes(pe):
    group_icon = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
    for resource_type in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if resource_type.id != group_icon:
            continue
        group = resource_type.directory.entries[0].directory.entries[0].data.struct
        data = pe.get_data(group.OffsetToData, group.Size)
        count = int.from_bytes(data[4:6], "little")
        # GRPICONDIRENTRY: width and height bytes first, 0 meaning 256.
        return sorted({data[6 + 14 * i] or 256 for i in range(count)})
    return []


def main(arguments):
    if not arguments or "--icon-sizes" not in arguments:
        sys.exit(__doc__)
    program = arguments[0]
    index = arguments.index("--icon-sizes")
    expected = dict(pair.split("=", 1) for pair in arguments[1:index])
    sizes = [int(size) for size in arguments[index + 1].split(",")]
    pe = pefile.PE(program)
    strings = version_strings(pe)
    wrong = []
    for key, value in expected.items():
        if strings.get(key) != value:
            wrong.append(f"{key}: {strings.get(key)!r}, not {value!r}")
    found = icon_sizes(pe)
    for size in sizes:
        if size not in found:
            wrong.append(f"no {size}x{size} icon (the icon has {found})")
    for line in wrong:
        print(line)
    print(f"version strings: {strings}; icon sizes: {found}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
