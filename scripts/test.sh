#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the
# formatting, starts the Firebird server on loopback and runs every test.
# Knobs: KVO_BUILD (build folder, default ./build), KVO_TEST_DB_PASSWORD.
set -euo pipefail
source "$(dirname "$0")/common.sh"

install_packages
configure -DKVO_WERROR=ON
build

echo "== formatting"
"$KVO_ROOT/scripts/format.sh" --check

echo "== Firebird server"
# Stopped again at the end unless it was running before.
was_running=0
"$KVO_ROOT/scripts/firebird-server.sh" status >/dev/null 2>&1 && was_running=1
"$KVO_ROOT/scripts/firebird-server.sh" start
cleanup() { [ $was_running = 1 ] || "$KVO_ROOT/scripts/firebird-server.sh" stop; }
trap cleanup EXIT

echo "== tests"
cd "$KVO_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
