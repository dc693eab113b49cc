#!/bin/bash
# Runs the README's test command (scripts/test.sh), or with --windows the Windows command
# (scripts/build-windows.sh), with --web the page's (scripts/build-web.sh), with --release the release
# check (scripts/check-reproducible.sh), on the committed HEAD in a fresh root of another Debian release, made
# with debootstrap from the Debian archive and cached between runs.
#
#   scripts/test-in-debian.sh [--keep] [--reuse] [--refresh] [--windows | --web | --release] SUITE
#   scripts/test-in-debian.sh [--refresh] SUITE --shell [-- COMMAND...]
#
# SUITE is bookworm, trixie or forky. Needs root (debootstrap, mount, chroot).
set -euo pipefail

usage() {
    cat <<'EOF'
Usage: scripts/test-in-debian.sh [OPTIONS] SUITE [--shell [-- COMMAND...]]

Clones the current commit into a fresh root of the Debian SUITE (bookworm, trixie or forky) and
runs scripts/test.sh there as root with a clean environment.

  --windows   run scripts/build-windows.sh instead: Qt for Windows from the SUITE's own qt6-base
              source (kept between runs), the suites under the SUITE's Wine, the packages
  --web       run scripts/build-web.sh instead: Qt for WebAssembly from the SUITE's own qt6-base
              source (kept between runs) and the page, copied to web-cache/site
  --release   run scripts/check-reproducible.sh instead: two releases of the commit made there, with
              both Qts above, compared byte for byte (keep the root with --keep to read the report)
  --keep      leave the clone and its builds in the root (/root/qel) for inspection
  --reuse     run in the root left by the last run (packages installed) instead of a fresh copy
  --refresh   make the cached debootstrap root afresh
  --shell     run COMMAND (default: an interactive bash) in the root instead of the tests; it
              starts in /root/qel when a kept clone is there
  -h, --help  show this

Roots live under build/debian-roots/SUITE (or $QEL_DEBIAN_ROOTS/SUITE): base/ is debootstrap's
output, root/ the copy the tests ran in, apt-archives/ the downloaded packages, logs/ one log a run,
windows-cache/ the Qt for Windows that --windows builds, web-cache/ the Qt for WebAssembly and the
page that --web builds.
The archive and its security archive are those that this machine's apt sources name for its own
release, unless $QEL_DEBIAN_MIRROR and $QEL_DEBIAN_SECURITY_MIRROR name others.
EOF
}

die() {
    echo "test-in-debian: $*" >&2
    exit 2
}

args=("$@")
keep=0 reuse=0 refresh=0 shell=0 suite=""
run=scripts/test.sh
cmd=()
while [ $# -gt 0 ]; do
    case $1 in
    --keep) keep=1 ;;
    --reuse) reuse=1 ;;
    --refresh) refresh=1 ;;
    --shell) shell=1 ;;
    --windows) run=scripts/build-windows.sh ;;
    --web) run=scripts/build-web.sh ;;
    --release) run=scripts/check-reproducible.sh ;;
    -h | --help)
        usage
        exit 0
        ;;
    --)
        shift
        cmd=("$@")
        break
        ;;
    -*) die "unknown option $1 (see --help)" ;;
    *)
        [ -z "$suite" ] || die "one suite only (see --help)"
        suite=$1
        ;;
    esac
    shift
done
case $suite in
bookworm | trixie | forky) ;;
*) die "SUITE must be bookworm, trixie or forky (see --help)" ;;
esac
[ ${#cmd[@]} -eq 0 ] || [ $shell -eq 1 ] || die "a COMMAND needs --shell"
[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, mount, chroot)"

repo=$(cd "$(dirname "$0")/.." && pwd -P)
# The archives this machine's apt sources use for its own release (apt-get update must have run).
machine_archive() { # the suite's suffix: "" or "-security"
    local release
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
        awk -v suite="$release$1" '$2 == suite { sub(/\/$/, "", $1); print $1; exit }'
}
mirror=${QEL_DEBIAN_MIRROR:-$(machine_archive "")}
security_mirror=${QEL_DEBIAN_SECURITY_MIRROR:-$(machine_archive -security)}
[ -n "$mirror" ] || die "no Debian archive in this machine's apt sources: set QEL_DEBIAN_MIRROR"
roots=${QEL_DEBIAN_ROOTS:-$repo/build/debian-roots}
mkdir -p "$roots"
roots=$(cd "$roots" && pwd -P)
# /proc/self/mountinfo escapes blanks and backslashes; a plain path keeps the mount check simple.
case $roots in
*[[:space:]\\]*) die "the roots folder must have no blanks or backslashes: $roots" ;;
esac

# Everything below runs in private mount and PID namespaces: the mounts made for the root are never
# seen by the rest of the machine and vanish with the namespace even if this script is killed, and
# no process started in the root outlives the run.
if [ "${QEL_DEBIAN_NS:-}" != 1 ]; then
    QEL_DEBIAN_NS=1 exec unshare --mount --pid --fork --propagation private -- "$0" "${args[@]}"
fi

dir=$roots/$suite
base=$dir/base
work=$dir/root
mkdir -p "$dir/logs" "$dir/apt-archives/partial"
exec 9>"$dir/lock"
flock -n 9 || die "another run is using $dir"

mounted=()

mounts_under() {
    awk -v d="$1" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' \
        /proc/self/mountinfo
}

# Removes a folder of this script's own, never one with a mount inside.
remove_tree() {
    case $1 in
    "$dir"/?*) ;;
    *) die "refusing to remove $1: not inside $dir" ;;
    esac
    [ -e "$1" ] || return 0
    if mounts_under "$1"; then
        die "refusing to remove $1: something is still mounted inside"
    fi
    rm -rf --one-file-system -- "$1"
}

# shellcheck disable=SC2317 # reached through the EXIT trap
kill_root_processes() {
    local p r i left
    # What a test left running (a compositor, an X server) keeps the root's mounts busy.
    for ((i = 0; i < 50; i++)); do
        left=0
        for p in /proc/[0-9]*; do
            r=$(readlink "$p/root" 2>/dev/null) || continue
            case $r in
            "$work" | "$work"/*)
                left=1
                kill -KILL "${p#/proc/}" 2>/dev/null || true
                ;;
            esac
        done
        [ "$left" -eq 1 ] || return 0
        sleep 0.1
    done
}

# shellcheck disable=SC2317 # reached through the EXIT trap
unmount_all() {
    local i try
    [ ${#mounted[@]} -gt 0 ] || return 0
    kill_root_processes
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        # A file closed by a process just ended may hold the mount for a moment.
        for ((try = 0; try < 10; try++)); do
            umount "${mounted[i]}" 2>/dev/null && continue 2
            sleep 0.1
        done
        # Detached at once, it is gone for good with this run's mount namespace.
        umount -l "${mounted[i]}" || echo "test-in-debian: could not unmount ${mounted[i]}" >&2
    done
    mounted=()
}

# shellcheck disable=SC2317 # reached through the EXIT trap
cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    unmount_all
    if [ "$keep" -eq 0 ] && [ "$shell" -eq 0 ] && [ -d "$work/root/qel" ] && ! mounts_under "$work"; then
        remove_tree "$work/root/qel"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

mount_in_root() {
    local target=$work$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

duration() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

make_base() {
    local script=$suite started=$SECONDS
    # Debian 12's debootstrap knows no forky; testing is made the way sid is.
    [ -e "/usr/share/debootstrap/scripts/$suite" ] || script=sid
    if ! command -v debootstrap >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
    fi
    remove_tree "$base.new"
    echo "== debootstrap $suite from $mirror"
    # debootstrap checks the Release file's signature, not its Valid-Until.
    debootstrap --variant=minbase "$suite" "$base.new" "$mirror" "$script" \
        >"$dir/logs/debootstrap.log" 2>&1 ||
        die "debootstrap failed, see $dir/logs/debootstrap.log"
    {
        echo "deb $mirror $suite main"
        if [ "$suite" != forky ]; then
            echo "deb $mirror $suite-updates main"
            [ -z "$security_mirror" ] || echo "deb $security_mirror $suite-security main"
        fi
    } >"$base.new/etc/apt/sources.list"
    # A testing or snapshot Release file may be past its Valid-Until.
    cat >"$base.new/etc/apt/apt.conf.d/99test-in-debian" <<'EOF'
Acquire::Check-Valid-Until "false";
Acquire::Languages "none";
EOF
    # No service starts inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$base.new/usr/sbin/policy-rc.d"
    chmod 755 "$base.new/usr/sbin/policy-rc.d"
    remove_tree "$base"
    mv "$base.new" "$base"
    echo "   made in $(duration $((SECONDS - started)))"
}

if [ $refresh -eq 1 ] || [ ! -d "$base" ]; then
    make_base
fi
if [ ! -d "$work" ] || { [ $reuse -eq 0 ] && [ $shell -eq 0 ]; }; then
    remove_tree "$work"
    cp -a --reflink=auto "$base" "$work"
fi

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts --bind /dev/pts
mount_in_root /dev/shm -t tmpfs tmpfs
mount_in_root /tmp -t tmpfs tmpfs
mount_in_root /var/cache/apt/archives --bind "$dir/apt-archives"
# Qt for Windows takes an hour to build: it outlives the root's copy, as the downloads do.
mkdir -p "$dir/windows-cache" "$dir/web-cache"
mount_in_root /root/windows-cache --bind "$dir/windows-cache"
mount_in_root /root/web-cache --bind "$dir/web-cache"
cp -L /etc/resolv.conf "$work/etc/resolv.conf"

# A clean environment, but for the time a release gives its packages (scripts/release.sh), so that a
# page built here carries the time it would carry built from the release's tarball.
in_root() {
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 TERM="${TERM:-dumb}" ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} \
        chroot "$work" "$@"
}

if [ $shell -eq 1 ]; then
    [ ${#cmd[@]} -gt 0 ] || cmd=(/bin/bash -l)
    in_root /bin/sh -c 'cd /root/qel 2>/dev/null || cd /root; exec "$@"' sh "${cmd[@]}"
    exit
fi

commit=$(git -C "$repo" rev-parse HEAD)
remove_tree "$work/root/qel"
git clone -q --no-hardlinks --no-checkout "$repo" "$work/root/qel"
git -C "$work/root/qel" fetch -q "$repo" HEAD
git -C "$work/root/qel" -c advice.detachedHead=false checkout -q --detach "$commit"

log=$dir/logs/$(date +%Y%m%d-%H%M%S)-${commit:0:10}.log
echo "== $suite, $run, commit ${commit:0:10}, log $log"
started=$SECONDS
status=0
# The page is copied to the cache beside the root, which outlives it. The release check makes its
# second release as another user, who must reach the clone and both Qts under /root.
[ "$run" != scripts/check-reproducible.sh ] || chmod 755 "$work/root"
in_root /usr/bin/env QEL_WINDOWS_QT=/root/windows-cache/qt QEL_WEB_QT=/root/web-cache/qt /bin/sh -c \
    'cd /root/qel && "$1" && if [ "$1" = scripts/build-web.sh ]; then
        rm -rf /root/web-cache/site /root/web-cache/bare &&
        cp -a build/web/site build/web/bare /root/web-cache/; fi' sh "$run" \
    </dev/null 2>&1 |
    while IFS= read -r line; do
        t=$((SECONDS - started))
        printf '[%3d:%02d] %s\n' $((t / 60)) $((t % 60)) "$line"
    done | tee "$log" || status=$?
elapsed=$((SECONDS - started))

# shellcheck disable=SC2016 # dpkg-query's own format
qt=$(in_root dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo "not installed")
echo
echo "== Summary: $suite, Qt $qt, commit ${commit:0:10}"
grep -E '^\[[ 0-9:]+\] (== |Building Qt|[0-9]+ passed, [0-9]+ failed|[0-9]+% tests passed|Total Test time|The same bytes|The following tests|Errors while running|[[:space:]]+[0-9]+ - )' \
    "$log" || true
if [ $status -eq 0 ]; then
    echo "PASS in $(duration $elapsed)"
else
    echo "FAIL (status $status) after $(duration $elapsed); log: $log"
fi
exit $status
