#!/usr/bin/env bash
# Sets up and runs the whole test suite (offscreen, no display or sound card needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
runtime=$(mktemp -d /tmp/velmora-runtime.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen QTEST_DISABLE_STACK_DUMP=1
# A private session bus for the media player interface's tests, stopped by its pid.
{ read -r bus_address; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$bus_address
trap 'kill "$bus_pid" 2>/dev/null; rm -rf "$runtime"' EXIT
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
