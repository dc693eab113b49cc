#!/bin/bash
# Builds the libFuzzer targets with clang (-DQEL_FUZZ=ON) and runs each for SECONDS (default 60),
# starting from its seed corpus in tests/fuzz/TARGET. New inputs collect in build/fuzz/corpus/TARGET,
# crashes and hangs in build/fuzz/findings/TARGET; each run's log is build/fuzz/TARGET.log.
#   tests/fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(commandline gtksettings kdeglobals portalreply)
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2; }

build=build/fuzz
cmake -S . -B "$build/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DQEL_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build/build" -j 2 --target "${targets[@]/#/fuzz_}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for target in "${targets[@]}"; do
    mkdir -p "$build/corpus/$target" "$build/findings/$target"
    echo "== $target: $seconds s"
    # Qt's offscreen platform, should anything ask for one; the program's answers on the console go
    # nowhere (-close_fd_mask), the fuzzer's own report to the log.
    if ! (cd "$scratch" && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        "$OLDPWD/$build/build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$OLDPWD/$build/findings/$target/" \
        "$OLDPWD/$build/corpus/$target" "$OLDPWD/tests/fuzz/$target") >"$build/$target.log" 2>&1; then
        failed=1
        echo "   FOUND something: see $build/$target.log and $build/findings/$target/" >&2
    fi
    grep -aE '^#[0-9]+ +DONE|^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$target.log" | sed 's/^/   /' || true
done
exit $failed
