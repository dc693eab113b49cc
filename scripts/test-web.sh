#!/bin/sh
# Proves the page that scripts/build-web.sh made in Debian's Chromium, headless (tests/web/tst_page.py);
# its screenshots land in build/web/shots.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh --web-test
[ -f build/web/site/index.html ] || { echo "No page in build/web/site: run scripts/build-web.sh first." >&2; exit 1; }
# Debian's Python, which has Debian's websocket and imaging modules.
exec /usr/bin/python3 tests/web/tst_page.py build/web/site build/web/shots
