#!/usr/bin/env python3
"""Checks a Windows shortcut (.lnk): it starts TARGET and shows the icon at index 0 of ICON_FILE.

    check_shortcut.py SHORTCUT.lnk TARGET ICON_FILE

Paths as Windows writes them (C:\\...), compared without regard to case. Exit 1 if either differs.
"""
import struct
import sys

HAS_LINK_TARGET_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x01, 0x02, 0x04, 0x08
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80


def read(path):
    data = open(path, "rb").read()
    flags, = struct.unpack_from("<I", data, 0x14)
    icon_index, = struct.unpack_from("<i", data, 0x38)
    offset = 0x4C
    if flags & HAS_LINK_TARGET_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = None
    if flags & HAS_LINK_INFO:
        size, header, info_flags, _, local_base = struct.unpack_from("<IIIII", data, offset)
        if info_flags & 1:
            if header >= 0x24:
                unicode_base, = struct.unpack_from("<I", data, offset + 0x1C)
                end = data.index(b"\0\0", offset + unicode_base)
                target = data[offset + unicode_base:end + (end - offset - unicode_base) % 2].decode("utf-16-le")
            else:
                end = data.index(b"\0", offset + local_base)
                target = data[offset + local_base:end].decode("mbcs" if sys.platform == "win32" else "latin-1")
        offset += size
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if flags & flag:
            count, = struct.unpack_from("<H", data, offset)
            width = 2 if flags & IS_UNICODE else 1
            raw = data[offset + 2:offset + 2 + count * width]
            strings[flag] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            offset += 2 + count * width
    return target, strings.get(HAS_ICON_LOCATION), icon_index


def main(arguments):
    if len(arguments) != 3:
        sys.exit(__doc__)
    shortcut, target, icon = arguments
    found_target, found_icon, index = read(shortcut)
    print(f"target {found_target!r}, icon {found_icon!r} index {index}")
    same = lambda a, b: (a or "").lower() == b.lower()
    return 0 if same(found_target, target) and same(found_icon, icon) and index == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
