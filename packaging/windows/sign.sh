#!/bin/sh
# Signs the Windows program or installer $1 in place (Authenticode, SHA-256) with the PKCS#12 file
# $QEL_SIGN_PKCS12, whose password, if any, is in the file $QEL_SIGN_PASSWORD_FILE. With
# $QEL_SIGN_TIMESTAMP_URL an RFC 3161 server time-stamps the signature, so that it outlives the
# certificate; without one the signing time is $SOURCE_DATE_EPOCH, and the same input signs to the
# same bytes.
set -eu
file=$1
signed="$file.signed"
trap 'rm -f "$signed"' EXIT
set -- sign -pkcs12 "$QEL_SIGN_PKCS12" -h sha256 -n "QEL Предсказания" -in "$file" -out "$signed"
[ -z "${QEL_SIGN_PASSWORD_FILE:-}" ] || set -- "$@" -readpass "$QEL_SIGN_PASSWORD_FILE"
if [ -n "${QEL_SIGN_TIMESTAMP_URL:-}" ]; then
    set -- "$@" -ts "$QEL_SIGN_TIMESTAMP_URL"
else
    set -- "$@" -time "${SOURCE_DATE_EPOCH:?SOURCE_DATE_EPOCH or QEL_SIGN_TIMESTAMP_URL must be set}"
fi
osslsigncode "$@" >/dev/null
mv "$signed" "$file"
