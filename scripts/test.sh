#!/usr/bin/env bash
# Sets up and runs the whole test suite (offscreen, no display or sound card needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
runtime=$(mktemp -d /tmp/velmora-runtime.XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen QTEST_DISABLE_STACK_DUMP=1
trap 'rm -rf "$runtime"' EXIT
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
