#!/usr/bin/env bash
# Sets up and runs the whole test suite (offscreen, no display or sound card needed: the suites
# that need a real window get one from the Xvfb started here). Arguments go to ctest (-R NAME,
# -L core, ...).
# VELMORA_TEST_BUILD_DIR=DIR runs the suites of another build tree instead of building build/
# (scripts/package.sh --arch arm64 runs its cross-built core suites under qemu so).
# With CI=true or VELMORA_PACKAGE_TEST=1, and as root, the Debian package is built, installed,
# run and removed first (scripts/package.sh --test).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VELMORA_TEST_BUILD_DIR:-build}
if [ -z "${VELMORA_TEST_BUILD_DIR:-}" ]; then
    bash scripts/build.sh
    if [ "${CI:-}" != true ] && [ "${VELMORA_PACKAGE_TEST:-}" != 1 ]; then
        echo "package install test skipped: it builds the Debian package and installs it on this" \
            "machine; VELMORA_PACKAGE_TEST=1 turns it on (CI runs it)"
    else
        bash scripts/package.sh --test
    fi
fi
runtime=$(mktemp -d /tmp/velmora-runtime.XXXXXX)
chmod 700 "$runtime"
mkdir "$runtime/tmp"
# Test folders go under the runtime folder, so that a server a crashed test left behind is
# found there by its pid file and stopped.
export XDG_RUNTIME_DIR=$runtime TMPDIR=$runtime/tmp QT_QPA_PLATFORM=offscreen QTEST_DISABLE_STACK_DUMP=1
stop_servers() {
    find "$runtime" -name nginx.pid -print0 2>/dev/null | while IFS= read -r -d '' pidfile; do
        kill "$(cat "$pidfile")" 2>/dev/null || true
    done
}
# A private session bus for the media player interface's tests, stopped by its pid.
{ read -r bus_address; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$bus_address
pulse_pid=""
xvfb_pid=""
weston_pid=""
a11y_pid=""
stop_all() {
    stop_servers
    for pid in "$weston_pid" "$a11y_pid" "$xvfb_pid"; do
        [ -z "$pid" ] || { kill "$pid"; wait "$pid"; } 2>/dev/null || true
    done
    kill "$bus_pid" 2>/dev/null || true
    [ -z "$pulse_pid" ] || { kill "$pulse_pid"; wait "$pulse_pid"; } 2>/dev/null || true
    rm -rf "$runtime"
}
trap stop_all EXIT
# A display for the suites that read the application in a real window (the accessibility
# suite), on the first free display number, stopped by its pid.
Xvfb -displayfd 3 -screen 0 1024x900x24 -nolisten tcp 3>"$runtime/display" >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$runtime/display" ] && break; sleep 0.1; done
display_number=$(tr -dc 0-9 <"$runtime/display")
if [ -z "$display_number" ]; then
    echo "Xvfb did not start:" >&2
    cat "$runtime/xvfb.log" >&2
    exit 1
fi
export DISPLAY=:$display_number
# The accessibility bus on the private session bus, as a desktop session has it: the
# application and the AT-SPI client both find it there. Stopped by its pid; the bus daemon and
# registry it starts go with it.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$runtime/at-spi.log" 2>&1 &
a11y_pid=$!
for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
# A sound server with a null sink, so that the player really streams on a machine without a
# sound card (as root too: it only warns), stopped by its pid.
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
    --load=module-always-sink >"$runtime/pulseaudio.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
if ! pactl info >/dev/null 2>&1; then
    echo "PulseAudio did not start:" >&2
    cat "$runtime/pulseaudio.log" >&2
    exit 1
fi
# A headless Wayland compositor of a phone's size for the Wayland and touch tests, with a socket
# in a runtime folder of its own, stopped by its pid.
mkdir -m 700 "$runtime/wayland"
XDG_RUNTIME_DIR=$runtime/wayland weston --backend=headless-backend.so --socket=velmora-test \
    --width=480 --height=800 --idle-time=0 --no-config >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 50); do [ -S "$runtime/wayland/velmora-test" ] && break; sleep 0.1; done
if [ ! -S "$runtime/wayland/velmora-test" ]; then
    echo "Weston did not start:" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi
export VELMORA_TEST_WAYLAND_DISPLAY=$runtime/wayland/velmora-test
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"
