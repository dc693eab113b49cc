# Sourced by the scripts that make the page: this release's Qt ($page_qt), and whether that Qt, 6.8
# or later, builds the page here, or a Debian 13 root must (scripts/test-in-debian.sh --web).
# shellcheck shell=bash
page_qt=$(apt-cache policy qt6-base-dev-tools 2>/dev/null | awk '/Candidate:/ { print $2 }')
page_built_here() { [ -n "$page_qt" ] && dpkg --compare-versions "$page_qt" ge 6.8; }
