# Sourced, after the values, by the checks that run the packages under Wine: the harness, the Wine
# session's functions and a scratch folder ($work), which an exit ends and removes.
# shellcheck shell=bash
. "$(dirname "${BASH_SOURCE[0]}")/../check.sh"
. "$source_dir/scripts/wine-session.sh"
work=$(mktemp -d)
cleanup() {
    wine_stop
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# Each check's prefix finds its libraries in the shipped folder, not in the build's Qt.
unset WINEPATH
