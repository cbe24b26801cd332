#!/usr/bin/env bash
# Peak memory while a track streams, against the app idle on the home page.
#
#   bash bench/stream_memory.sh [RUNS]     (default 3; needs xvfb xdotool imagemagick pulseaudio)
#
# Each run starts the app in a real X window against the demo backend, waits on the home page and
# reads VmRSS, resets the peak (clear_refs 5), opens Music and the first row (a streamed track in
# the sample) and reads VmRSS there, plays it and reads VmHWM after 5 s (still inside the 5.5 s
# sample track) and after 10 s. Growth is the 10 s peak over the idle footprint, streaming the peak
# over the song page before play. Prints one line a run and min/median/max of both.
# STREAM_MEMORY_SHOTS=DIR keeps a screenshot a run; STREAM_MEMORY_LOG=1 lists the audio requests.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
[ -x build/velmora ] || { echo "build first: bash scripts/build.sh" >&2; exit 2; }
work=$(mktemp -d /tmp/velmora-streammem.XXXXXX)
chmod 700 "$work"
export XDG_RUNTIME_DIR=$work
pulse_pid="" backend=""
cleanup() {
    [ -z "$backend" ] || bash server/demo-backend.sh stop "$backend" >/dev/null 2>&1 || true
    [ -z "$pulse_pid" ] || { kill "$pulse_pid"; wait "$pulse_pid"; } 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A null sink, so that the player really decodes and plays without a sound card.
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
    --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" \
    --load=module-always-sink >"$work/pulseaudio.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { cat "$work/pulseaudio.log" >&2; exit 1; }
backend=$work/backend
bash server/demo-backend.sh start "$backend" >/dev/null

kib() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$2/status"; }

growths=()
streamings=()
printf '%-4s %12s %12s %12s %12s %14s %12s %14s\n' run idle_rss_kib idle_hwm_kib page_rss_kib hwm_5s_kib stream_hwm_kib growth_kib streaming_kib
for run in $(seq "$runs"); do
    rm -rf "$work/storage" "$work/pid"
    mkfifo "$work/steps"
    # xdrive reads its steps from the fifo, so each tap goes out when this script sends it.
    # shellcheck disable=SC2016 # $$ and $@ belong to the inner shell
    "${XDRIVE:-/work/shared/tools/xdrive}" --out "$work/shots" -- sh -c 'echo $$ >"$0"; exec "$@"' "$work/pid" \
        build/velmora --settings "$backend/velmora.ini" --storage-dir "$work/storage" \
        <"$work/steps" >"$work/xdrive.log" 2>&1 &
    xdrive_pid=$!
    exec 3>"$work/steps"
    for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
    pid=$(cat "$work/pid")
    sleep 8
    idle_rss=$(kib VmRSS "$pid")
    idle_hwm=$(kib VmHWM "$pid")
    echo 5 >"/proc/$pid/clear_refs"
    echo "tap 143 760" >&3 # Music tab
    sleep 2
    echo "tap 220 160" >&3 # first row
    sleep 2
    page_rss=$(kib VmRSS "$pid")
    echo "tap 245 585" >&3 # play
    sleep 5
    track_hwm=$(kib VmHWM "$pid")
    sleep 5
    echo "shot playing-$run" >&3
    sleep 1
    stream_hwm=$(kib VmHWM "$pid")
    # Only a run that fetched the stream and fed the sound server counts.
    sinks=$(pactl list sink-inputs short | wc -l)
    fetched=$(grep -c ' /stream/' "$backend/access.log" || true)
    exec 3>&-
    wait "$xdrive_pid" || true
    rm -f "$work/steps"
    if [ "$sinks" -lt 1 ] || [ "$fetched" -lt 1 ]; then
        echo "run $run did not stream (sink inputs: $sinks, stream requests: $fetched)" >&2
        exit 1
    fi
    [ -z "${STREAM_MEMORY_LOG:-}" ] || grep -E ' /(stream|content)/[^ ]*mp3' "$backend/access.log" >&2 || true
    : >"$backend/access.log"
    growth=$((stream_hwm - idle_rss))
    growths+=("$growth")
    streaming=$((stream_hwm - page_rss))
    streamings+=("$streaming")
    printf '%-4s %12s %12s %12s %12s %14s %12s %14s\n' "$run" "$idle_rss" "$idle_hwm" "$page_rss" "$track_hwm" "$stream_hwm" "$growth" "$streaming"
    [ -z "${STREAM_MEMORY_SHOTS:-}" ] || cp "$work/shots/playing-$run.png" "$STREAM_MEMORY_SHOTS/"
done
# min, median and max of the numbers (KiB) on standard input, in MiB, after a label.
spread() {
    sort -n | awk -v label="$1" '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s MiB: min %.1f  median %.1f  max %.1f\n", label, v[1] / 1024, m / 1024, v[NR] / 1024
    }'
}
printf '%s\n' "${growths[@]}" | spread "growth over idle"
printf '%s\n' "${streamings[@]}" | spread "streaming over the song page"
