#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, checks the
# formatting, starts the Firebird server on loopback and runs every test.
# With --sanitize it then builds again in a second folder with the address
# and undefined-behaviour sanitizers and runs every test there too.
# Knobs: KVO_BUILD (build folder, default ./build), KVO_SANITIZE_BUILD
# (the sanitizer's folder, default $KVO_BUILD-sanitize), KVO_TEST_DB_PASSWORD.
set -euo pipefail
source "$(dirname "$0")/common.sh"

sanitize=0
for a in "$@"; do
  case "$a" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
SANITIZE_BUILD=${KVO_SANITIZE_BUILD:-$KVO_BUILD-sanitize}

install_packages
configure -DKVO_WERROR=ON
build
if [ $sanitize = 1 ]; then
  echo "== sanitizer build ($SANITIZE_BUILD)"
  # Warnings are the normal build's: with the sanitizers GCC warns falsely
  # (array bounds) on sound code.
  KVO_BUILD=$SANITIZE_BUILD configure -DKVO_WERROR=OFF -DKVO_SANITIZE=ON -DKVO_BUILD_BENCHMARKS=OFF
  KVO_BUILD=$SANITIZE_BUILD build
fi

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
(cd "$KVO_BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

if [ $sanitize = 1 ]; then
  echo "== tests with the sanitizers"
  # Leaks are errors; the suppressions file lists only other libraries' own
  # (and says why thread-local storage is not scanned).
  export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0
  export LSAN_OPTIONS=suppressions=$KVO_ROOT/scripts/lsan.supp:print_suppressions=0:use_tls=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd "$SANITIZE_BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900)
fi
