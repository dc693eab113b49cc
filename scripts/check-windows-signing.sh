#!/bin/sh
# Proves that the Windows packages can be signed, with a throwaway self-signed certificate made here:
# a build beside build folder $1, with its settings, signs the program and its console starter as it
# links them and the installer and its uninstaller as NSIS writes them. Each verifies against that
# certificate, and the zip's program and the installer's are the same signed bytes.
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
signed="$(dirname "$build")/signed"
work=$(mktemp -d)
# The certificate's path stays the same from run to run, so that the signed build keeps its settings
# and signs again whenever the file is made anew.
certificate="$(dirname "$build")/throwaway-certificate"
failures=0
checks=0
. "$root/scripts/wine-session.sh"
cleanup() {
    wine_stop
    rm -rf "$work" "$certificate"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
unset WINEPATH

check() { # description, then the command that must succeed
    what=$1
    shift
    checks=$((checks + 1))
    if "$@"; then
        printf "ok   %s\n" "$what"
    else
        printf "FAIL %s\n" "$what"
        failures=$((failures + 1))
    fi
}

rm -rf "$certificate"
mkdir -p "$certificate"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=QEL throwaway test certificate" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
printf 'throwaway\n' >"$certificate/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$certificate/cert.p12" \
    -passout "file:$certificate/password"
export QEL_SIGN_PASSWORD_FILE="$certificate/password"
unset QEL_SIGN_TIMESTAMP_URL

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
QEL_WINDOWS_QT=$(cache CMAKE_PREFIX_PATH) cmake -S "$root" -B "$signed" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$(cache CMAKE_TOOLCHAIN_FILE)" \
    -DCMAKE_PREFIX_PATH="$(cache CMAKE_PREFIX_PATH)" \
    -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" \
    -DQEL_QT_SOURCE="$(cache QEL_QT_SOURCE)" \
    -DBUILD_TESTING=OFF \
    -DQEL_SIGN_PKCS12="$certificate/cert.p12" >/dev/null
cmake --build "$signed" >/dev/null
(cd "$signed" && cpack -G "NSIS;ZIP" >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$signed/CMakeCache.txt")
setup="$signed/qel-predictions-$version-setup.exe"
unzip -q "$signed/qel-predictions-$version-windows-x64.zip" -d "$work/zip"
shipped="$work/zip/qel-predictions-$version-windows-x64"

verifies() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.txt" 2>&1 || { cat "$work/verify.txt"; return 1; }; }
check "the zip's program is signed with the certificate" verifies "$shipped/qel-predictions.exe"
check "the zip's console starter is signed with the certificate" verifies "$shipped/qel-predictions.com"
check "the installer is signed with the certificate" verifies "$setup"
check "an unsigned build's program does not verify" sh -c '! osslsigncode verify -CAfile "$1" -in "$2" >/dev/null 2>&1' \
    - "$work/cert.pem" "$build/qel-predictions.exe"

wine_start_x
wine_prefix "$work/prefix"
wine "$setup" /S
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/QEL Predictions"
check "the installed uninstaller is signed with the certificate" verifies "$installed/uninstall.exe"
check "the installer's program is the zip's, byte for byte" cmp "$installed/qel-predictions.exe" "$shipped/qel-predictions.exe"
check "the installer's console starter is the zip's, byte for byte" \
    cmp "$installed/qel-predictions.com" "$shipped/qel-predictions.com"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
