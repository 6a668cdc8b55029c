#!/usr/bin/env bash
# Starts or stops the Firebird server on loopback for the server-mode tests.
#   scripts/firebird-server.sh start|stop|status
# "start" also makes sure the program's database user exists with the test
# password (KVO_TEST_DB_PASSWORD, default "kvoqz"); a server already serving
# that user is left running.
set -euo pipefail
source "$(dirname "$0")/common.sh"

INIT=/etc/init.d/firebird3.0
SECDB=/var/lib/firebird/3.0/system/security3.fdb
PASSWORD=${KVO_TEST_DB_PASSWORD:-kvoqz}

listening() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

# The server answers past the login for the program's user: a probe attach to
# a file that does not exist fails on the file, not on the user.
user_ready() {
  local answer
  answer=$(echo "quit;" | timeout 20 isql-fb -q -user QTMQIRA8 -password "$PASSWORD" \
    "localhost:/nonexistent/kvoqz-probe.fdb" 2>&1 || true)
  [[ $answer == *"I/O error"* ]]
}

server_running() { pidof /usr/sbin/fbguard /usr/sbin/firebird >/dev/null 2>&1; }

# Stops the server and waits until its processes are gone and the port is
# free: a start right after a stop otherwise fails with "startup error".
stop_server() {
  as_root "$INIT" stop >/dev/null 2>&1 || true
  for _ in $(seq 150); do
    server_running || listening || return 0
    sleep 0.2
  done
  echo "Firebird server did not stop" >&2
  return 1
}

start_server() {
  as_root "$INIT" start >/dev/null
  for _ in $(seq 50); do listening && return 0; sleep 0.2; done
  return 1
}

case "${1:-}" in
  start)
    conf_changed=0
    if ! grep -qE '^\s*RemoteBindAddress\s*=\s*(localhost|127\.0\.0\.1)' /etc/firebird/3.0/firebird.conf; then
      as_root sed -i 's/^#\?\s*RemoteBindAddress\s*=.*/RemoteBindAddress = localhost/' /etc/firebird/3.0/firebird.conf
      grep -qE '^\s*RemoteBindAddress' /etc/firebird/3.0/firebird.conf \
        || echo 'RemoteBindAddress = localhost' | as_root tee -a /etc/firebird/3.0/firebird.conf >/dev/null
      conf_changed=1
    fi
    mkdir -p /tmp/kvoqz-server-tests && chmod 1777 /tmp/kvoqz-server-tests
    # A server already serving the program's user is left alone: other
    # suites may be using it.
    if [ $conf_changed = 0 ] && listening && user_ready; then
      echo "Firebird server listening on localhost:3050"
      exit 0
    fi
    # The user is created through the embedded engine, which needs the
    # security database free: stop the server first.
    stop_server
    lockdir=$(mktemp -d)
    printf "CREATE OR ALTER USER QTMQIRA8 PASSWORD '%s';\nCOMMIT;\n" "$PASSWORD" \
      | as_root env FIREBIRD_LOCK="$lockdir" isql-fb -q -user SYSDBA "$SECDB"
    as_root rm -rf "$lockdir"
    # Lock files left by engines of other users keep the server from starting.
    as_root rm -f /run/firebird3.0/fb_guard
    as_root chown -R firebird:firebird "$SECDB" /run/firebird3.0 /tmp/firebird 2>/dev/null || true
    # One more try when the guardian gave up on a server that failed to start.
    start_server || { stop_server && start_server; } || { echo "Firebird server did not start" >&2; exit 1; }
    echo "Firebird server listening on localhost:3050"
    ;;
  stop)
    stop_server
    ;;
  status)
    listening && echo running || { echo stopped; exit 1; }
    ;;
  *)
    echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
