#!/usr/bin/env python3
"""Checks a folder of Windows binaries: every DLL that a shipped .exe or .dll imports is either shipped
beside the program or one of Windows' own system libraries (the folder given as the second argument,
Wine's copies of them here). Prints what is missing and exits with 1 if anything is.

    check_imports.py FOLDER SYSTEM_FOLDER
"""
import os
import sys

import pefile


def imports(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]])
    names = set()
    for attribute in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for entry in getattr(pe, attribute, []):
            names.add(entry.dll.decode("ascii").lower())
    return names


def main(folder, system_folder):
    # The loader looks in the program's own folder (the top one), then in the system's.
    shipped = {name.lower() for name in os.listdir(folder) if name.lower().endswith(".dll")}
    system = {name.lower() for name in os.listdir(system_folder)}
    missing = []
    binaries = 0
    for directory, _, files in os.walk(folder):
        for name in sorted(files):
            if not name.lower().endswith((".exe", ".dll")):
                continue
            path = os.path.join(directory, name)
            binaries += 1
            for dll in sorted(imports(path)):
                if dll in shipped or dll in system or dll.startswith(("api-ms-win-", "ext-ms-win-")):
                    continue
                missing.append(f"{os.path.relpath(path, folder)} imports {dll}, which is neither shipped nor a system library")
    for line in missing:
        print(line)
    print(f"{binaries} binaries checked, {len(missing)} missing imports")
    return 1 if missing or binaries == 0 else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
