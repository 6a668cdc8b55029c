#!/usr/bin/env bash
# Creates an accounting database file from db/schema/*.sql and db/seed/*.sql
# (in name order) through the embedded Firebird engine.
#   scripts/make-db.sh OUTPUT.fdb [--no-seed]
set -euo pipefail
out=$1
seed=1
[ "${2:-}" = "--no-seed" ] && seed=0
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$(dirname "$out")"
# The embedded engine keeps its lock files apart from a server's.
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-$(dirname "$out")/fblock}
mkdir -p "$FIREBIRD_LOCK"
tmp="$out.new.fdb"
rm -f "$tmp"
{
  echo "SET SQL DIALECT 3;"
  echo "SET NAMES UTF8;"
  echo "CREATE DATABASE '$tmp' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;"
  for f in "$here"/db/schema/*.sql; do cat "$f"; echo; echo "COMMIT;"; done
  if [ $seed = 1 ]; then
    for f in "$here"/db/seed/*.sql; do [ -e "$f" ] && { cat "$f"; echo; echo "COMMIT;"; }; done
  fi
  echo "COMMIT;"
} | isql-fb -q -bail -ch UTF8 -user SYSDBA > "$tmp.log" 2>&1 || { cat "$tmp.log" >&2; rm -f "$tmp" "$tmp.log"; exit 1; }
rm -f "$tmp.log"
chmod 666 "$tmp"
mv -f "$tmp" "$out"
