#!/bin/bash
# The fixture of the Windows checks: the installer and the zip of build folder $1, as
# scripts/build-windows.sh makes them, and the same installer with the lower version $2 in folder $3.
set -euo pipefail
build=$1
cpack --config "$build/CPackConfig.cmake" -B "$build" -G "NSIS;ZIP"
rm -rf "$3"
(cd "$build" && cpack -G NSIS -D CPACK_PACKAGE_VERSION="$2" -B "$3")
