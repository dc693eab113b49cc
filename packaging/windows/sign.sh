#!/bin/bash
# Signs the Windows programs, libraries or installers given in place (Authenticode, SHA-256) with the
# first of these that is set:
#   QEL_SIGN_COMMAND        a command of the maintainer's (a cloud signing service's own tool), run
#                           once per file with the file's path appended; it signs the file in place
#   QEL_SIGN_PKCS11_MODULE  a key on a hardware token or in an HSM: the token's PKCS#11 module, with
#                           QEL_SIGN_KEY the key's pkcs11: URI and QEL_SIGN_CERT the certificate, as a
#                           file or a pkcs11: URI; QEL_SIGN_PKCS11_ENGINE names OpenSSL's PKCS#11 engine
#                           where osslsigncode does not find it by itself
#   QEL_SIGN_PKCS12         a PKCS#12 file with the certificate and its key
# QEL_SIGN_PASSWORD_FILE holds the token's PIN or the key's password. With QEL_SIGN_TIMESTAMP_URL an
# RFC 3161 server time-stamps each signature, so that it outlives the certificate; without one the
# signing time is $SOURCE_DATE_EPOCH, and the same input signs to the same bytes.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 FILE..." >&2; exit 2; }

if [ -n "${QEL_SIGN_COMMAND:-}" ]; then
    for file; do
        # The maintainer's command as written, words and all.
        eval "$QEL_SIGN_COMMAND \"\$file\""
    done
    exit 0
fi

if [ -n "${QEL_SIGN_PKCS11_MODULE:-}" ]; then
    how=(-pkcs11module "$QEL_SIGN_PKCS11_MODULE" -key "${QEL_SIGN_KEY:?QEL_SIGN_KEY must name the key on the token}")
    [ -z "${QEL_SIGN_PKCS11_ENGINE:-}" ] || how+=(-pkcs11engine "$QEL_SIGN_PKCS11_ENGINE")
    case ${QEL_SIGN_CERT:?QEL_SIGN_CERT must name the certificate} in
    pkcs11:*) how+=(-pkcs11cert "$QEL_SIGN_CERT") ;;
    *) how+=(-certs "$QEL_SIGN_CERT") ;;
    esac
elif [ -n "${QEL_SIGN_PKCS12:-}" ]; then
    how=(-pkcs12 "$QEL_SIGN_PKCS12")
else
    echo "$0: nothing to sign with: set QEL_SIGN_COMMAND, QEL_SIGN_PKCS11_MODULE or QEL_SIGN_PKCS12." >&2
    exit 2
fi
[ -z "${QEL_SIGN_PASSWORD_FILE:-}" ] || how+=(-readpass "$QEL_SIGN_PASSWORD_FILE")
if [ -n "${QEL_SIGN_TIMESTAMP_URL:-}" ]; then
    how+=(-ts "$QEL_SIGN_TIMESTAMP_URL")
else
    how+=(-time "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH or QEL_SIGN_TIMESTAMP_URL must be set}")
fi
# The name UAC shows: osslsigncode writes it as an IA5 (ASCII) string, which Windows would show a
# Cyrillic name in as mojibake, so it is the program's Latin name.
how+=(-h sha256 -n "QEL Predictions" -i "${QEL_SIGN_URL:?QEL_SIGN_URL must name the web site of the program}")

signed=""
trap 'rm -f "$signed"' EXIT
for file; do
    signed=$file.signed
    osslsigncode sign "${how[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1 || {
        cat "$signed.log" >&2
        rm -f "$signed.log"
        echo "$0: could not sign $file." >&2
        exit 1
    }
    rm -f "$signed.log"
    mv "$signed" "$file"
done
