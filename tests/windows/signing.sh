#!/bin/bash
# Proves that the Windows packages can be signed as a maintainer signs them now: with a throwaway key
# on a PKCS#11 token (SoftHSM2) and time stamps from a throwaway RFC 3161 server on 127.0.0.1. A build
# beside this one, with its settings, signs every program file it ships: the program and its console
# starter as it links them, Qt's and the compiler's libraries on their way into the folder, the
# installer and its uninstaller as NSIS writes them. Each verifies against the certificate with a
# verified time stamp; the zip's program and the installer's are the same signed bytes; and each
# signed file carries the same Authenticode content as the unsigned build's, so that a signed download
# can be checked against a release's unsigned checksums.
#   signing.sh VALUES
set -euo pipefail
. "$1"
here=$(dirname "$0")
. "$here/session.sh"
build=$build_dir
signed="$(dirname "$build")/signed"
# The settings' path stays the same from run to run, so that the signed build keeps its
# configuration and signs again whenever the file is made anew.
settings="$(dirname "$build")/throwaway-signing"
server=""
# Besides the session's own: the time-stamp server and the throwaway settings.
cleanup() {
    wine_stop
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    rm -rf "$work" "$settings"
}

# The code-signing certificate, its key put on a fresh token and deleted here.
rm -rf "$settings"
mkdir -p "$settings/tokens"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=QEL throwaway test certificate" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$settings/cert.pem" 2>/dev/null
openssl pkcs8 -topk8 -nocrypt -in "$work/key.pem" -out "$work/key8.pem"
printf 'directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n' "$settings/tokens" \
    >"$settings/softhsm2.conf"
export SOFTHSM2_CONF="$settings/softhsm2.conf"
printf '1234\n' >"$settings/pin"
softhsm2-util --init-token --free --label qel-throwaway --pin 1234 --so-pin 987654 >/dev/null
softhsm2-util --import "$work/key8.pem" --token qel-throwaway --label qel-signing --id 01 --pin 1234 >/dev/null
rm "$work/key.pem" "$work/key8.pem"

# The time-stamp authority, with its own certificate.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=QEL throwaway time-stamp authority" \
    -addext "extendedKeyUsage=critical,timeStamping" -keyout "$work/tsa-key.pem" -out "$work/tsa.pem" 2>/dev/null
printf '01\n' >"$work/tsa-serial"
cat >"$work/tsa.cnf" <<EOF
[tsa]
default_tsa = throwaway
[throwaway]
serial = $work/tsa-serial
signer_cert = $work/tsa.pem
signer_key = $work/tsa-key.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
mkfifo "$work/port"
/usr/bin/python3 "$here/timestamp_server.py" "$work/tsa.cnf" >"$work/port" &
server=$!
read -r port <"$work/port"

cat >"$settings/signing.conf" <<EOF
QEL_SIGN_PKCS11_MODULE=$(find /usr/lib -name libsofthsm2.so -print -quit)
QEL_SIGN_KEY='pkcs11:token=qel-throwaway;object=qel-signing;type=private'
QEL_SIGN_CERT='$settings/cert.pem'
QEL_SIGN_PASSWORD_FILE='$settings/pin'
QEL_SIGN_TIMESTAMP_URL=http://127.0.0.1:$port/
SOFTHSM2_CONF='$SOFTHSM2_CONF'
EOF

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
QEL_WINDOWS_QT=$(cache CMAKE_PREFIX_PATH) cmake -S "$source_dir" -B "$signed" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$(cache CMAKE_TOOLCHAIN_FILE)" \
    -DCMAKE_PREFIX_PATH="$(cache CMAKE_PREFIX_PATH)" \
    -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" \
    -DBUILD_TESTING=OFF \
    -DQEL_SIGN_CONFIG="$settings/signing.conf" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$signed" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
(cd "$signed" && cpack -G "NSIS;ZIP") >"$work/cpack.log" 2>&1 || { tail -n 40 "$work/cpack.log"; exit 1; }
# The signed build's packages, named as this build's are.
signed_setup="$signed/$(basename "$setup")"
folder=$(basename "$zip" .zip)
unzip -q "$signed/$folder.zip" -d "$work/zip"
shipped="$work/zip/$folder"
unzip -q "$zip" -d "$work/unsigned"
unsigned="$work/unsigned/$folder"

program_files() { find "$shipped" -type f \( -iname '*.exe' -o -iname '*.com' -o -iname '*.dll' \) -print0; }
# Signed with the token's key, time-stamped by the server, with the program's Latin name and web
# site as UAC and the file's properties show them.
verifies() {
    osslsigncode verify -CAfile "$settings/cert.pem" -TSA-CAfile "$work/tsa.pem" -in "$1" >"$work/verify.txt" 2>&1 &&
        grep -q "^Timestamp Server Signature verification: ok" "$work/verify.txt" &&
        grep -Fqx "	Text description: $latin_name" "$work/verify.txt" &&
        grep -Fqx "	URL description: $homepage" "$work/verify.txt" || { cat "$work/verify.txt"; return 1; }
}
every_file_verifies() {
    local file count=0
    while IFS= read -r -d '' file; do
        verifies "$file" || { echo "not signed as it should be: ${file#"$shipped"/}"; return 1; }
        count=$((count + 1))
    done < <(program_files)
    echo "$count files signed"
}
# The Authenticode content (what the signature covers) of each signed file is that of the unsigned
# build's file of the same name.
same_content_as_unsigned() {
    local file relative
    while IFS= read -r -d '' file; do
        relative=${file#"$shipped"/}
        osslsigncode extract-data -h sha256 -in "$file" -out "$work/a.der" >/dev/null 2>&1 &&
            osslsigncode extract-data -h sha256 -in "$unsigned/$relative" -out "$work/b.der" >/dev/null 2>&1 &&
            cmp -s "$work/a.der" "$work/b.der" || { echo "differs: $relative"; return 1; }
        rm -f "$work/a.der" "$work/b.der"
    done < <(program_files)
}
check "every program file of the zip is signed on the token and time-stamped" every_file_verifies
check "the installer is signed on the token and time-stamped" verifies "$signed_setup"
check "each signed file covers what the unsigned build's file holds" same_content_as_unsigned
check "an unsigned build's program does not verify" \
    bash -c '! osslsigncode verify -CAfile "$1" -in "$2" >/dev/null 2>&1' - "$settings/cert.pem" "$unsigned/$package.exe"

wine_start_x
wine_prefix "$work/prefix"
wine "$signed_setup" /S /AllUsers
wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/$latin_name"
check "the installed uninstaller is signed on the token and time-stamped" verifies "$installed/uninstall.exe"
check "the installer's program is the zip's, byte for byte" cmp "$installed/$package.exe" "$shipped/$package.exe"
check "the installer's console starter is the zip's, byte for byte" \
    cmp "$installed/$package.com" "$shipped/$package.com"

checks_done
