#!/bin/bash
# The fixture of the browser test: the page of build folder $1 as build-web.sh puts it together, the
# bare page and the catalogue page, each in a folder of its own under $2.
set -euo pipefail
rm -rf "$2"
cmake --install "$1" --prefix "$2/site"
for page in bare catalogue; do
    cmake --install "$1" --component "$page" --prefix "$2/$page"
done
