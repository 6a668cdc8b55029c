#!/usr/bin/env bash
# Starts or stops the Firebird server on loopback for the server-mode tests.
#   scripts/firebird-server.sh start|stop|status
# "start" also makes sure the program's database user exists with the test
# password (KVO_TEST_DB_PASSWORD, default "kvoqz").
set -euo pipefail
source "$(dirname "$0")/common.sh"

INIT=/etc/init.d/firebird3.0
SECDB=/var/lib/firebird/3.0/system/security3.fdb
PASSWORD=${KVO_TEST_DB_PASSWORD:-kvoqz}

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

case "${1:-}" in
  start)
    if ! grep -qE '^\s*RemoteBindAddress\s*=\s*(localhost|127\.0\.0\.1)' /etc/firebird/3.0/firebird.conf; then
      as_root sed -i 's/^#\?\s*RemoteBindAddress\s*=.*/RemoteBindAddress = localhost/' /etc/firebird/3.0/firebird.conf
      grep -qE '^\s*RemoteBindAddress' /etc/firebird/3.0/firebird.conf \
        || echo 'RemoteBindAddress = localhost' | as_root tee -a /etc/firebird/3.0/firebird.conf >/dev/null
    fi
    # The user is created through the embedded engine, which needs the
    # security database free: stop the server first.
    as_root "$INIT" stop >/dev/null 2>&1 || true
    lockdir=$(mktemp -d)
    printf "CREATE OR ALTER USER QTMQIRA8 PASSWORD '%s';\nCOMMIT;\n" "$PASSWORD" \
      | as_root env FIREBIRD_LOCK="$lockdir" isql-fb -q -user SYSDBA "$SECDB"
    as_root rm -rf "$lockdir"
    # Lock files left by engines of other users keep the server from starting.
    as_root rm -f /run/firebird3.0/fb_guard
    as_root chown -R firebird:firebird "$SECDB" /run/firebird3.0 /tmp/firebird 2>/dev/null || true
    as_root "$INIT" start >/dev/null
    for _ in $(seq 50); do listening && break; sleep 0.2; done
    listening || { echo "Firebird server did not start" >&2; exit 1; }
    mkdir -p /tmp/kvoqz-server-tests && chmod 1777 /tmp/kvoqz-server-tests
    echo "Firebird server listening on localhost:3050"
    ;;
  stop)
    as_root "$INIT" stop >/dev/null 2>&1 || true
    ;;
  status)
    listening && echo running || { echo stopped; exit 1; }
    ;;
  *)
    echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
