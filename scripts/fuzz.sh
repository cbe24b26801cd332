#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ into build-fuzz/ (clang, ASan and UBSan) and runs each for
# SECONDS (default 60), up to JOBS at a time (-j, default 1). Each target's corpus lives in
# build-fuzz/corpus/<target>, seeded from the shipped sample files; inputs that crash go to
# build-fuzz/findings/<run>/<target>/. Exits non-zero when a target crashed. Not part of CI.
#   scripts/fuzz.sh [-j JOBS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1
seconds=60
while [ $# -gt 0 ]; do
    case "$1" in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    *) seconds=$1; shift ;;
    esac
done
[[ "$seconds" =~ ^[0-9]+$ && "$jobs" =~ ^[0-9]+$ && "$jobs" -gt 0 ]] || {
    echo "usage: $0 [-j JOBS] [SECONDS]" >&2
    exit 2
}

bash scripts/install-deps.sh
missing=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

targets=()
for source in fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
done

[ -f build-fuzz/CMakeCache.txt ] || cmake -S . -B build-fuzz -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON >/dev/null
mkdir -p build-fuzz/logs
# clang warns where g++ does not; the normal build is the one kept warning-free.
cmake --build build-fuzz -j 6 --target "${targets[@]}" >build-fuzz/logs/build.log 2>&1 || {
    tail -n 40 build-fuzz/logs/build.log >&2
    exit 1
}

# The sample answers each reader is seeded with.
seeds() {
    case "$1" in
    fuzz_module_decoder) ls assets/*.json server/www/content/*/*.json ;;
    fuzz_shows_feed) ls assets/QXShowsFeed.json server/www/content/*/QXShowsFeed.json ;;
    fuzz_twitter_search) ls server/www/twitter/* ;;
    fuzz_youtube_playlist) find server/www/youtube -type f ;;
    fuzz_flickr_answer) find server/www/flickr -type f ;;
    fuzz_picasa_answer) find server/www/picasa -type f ;;
    fuzz_mastodon_answer) find server/www/mastodon -type f ;;
    fuzz_bluesky_answer) find server/www/bluesky -type f ;;
    fuzz_peertube_answer) find server/www/peertube -type f ;;
    fuzz_youtubedata_answer) find server/www/youtubedata -type f ;;
    fuzz_html_text) find server/www/mastodon -type f ;;
    fuzz_pixelfed_answer) find server/www/pixelfed/statuses -type f ;;
    esac
    find tests/fixtures -type f -name '*.json'
}

run=$(date -u +%Y%m%dT%H%M%SZ)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

fuzz_one() {
    local target=$1 corpus=build-fuzz/corpus/$1 findings=build-fuzz/findings/$run/$1
    mkdir -p "$corpus" "$findings"
    seeds "$target" | while IFS= read -r seed; do
        cp "$seed" "$corpus/seed-$(sha1sum <"$seed" | cut -c1-16)"
    done
    "build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -max_len=65536 -rss_limit_mb=2048 -artifact_prefix="$findings/" "$corpus" \
        >"build-fuzz/logs/$target.log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    echo "fuzzing $target for ${seconds}s"
    fuzz_one "$target" &
    running=$((running + 1))
done
wait

status=0
printf '%-24s %8s %14s %8s\n' target seconds inputs crashes
for target in "${targets[@]}"; do
    log=build-fuzz/logs/$target.log
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    crashes=$(find "build-fuzz/findings/$run/$target" -type f | wc -l)
    printf '%-24s %8s %14s %8s\n' "$target" "$seconds" "${inputs:-?}" "$crashes"
    if [ "$crashes" -gt 0 ] || [ -z "$inputs" ]; then
        status=1
        find "build-fuzz/findings/$run/$target" -type f -printf '  %p\n'
        echo "  log: $log"
    fi
done
exit $status
