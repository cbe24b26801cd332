#!/usr/bin/env bash
# Starts or stops the demo backend: one nginx on a free loopback port serving the content
# server tree and the sample answers of the outside services.
#
#   server/demo-backend.sh start STATE_DIR [ROOT]   prints the settings file and its lines
#   server/demo-backend.sh stop STATE_DIR
#
# ROOT defaults to server/www. The settings land in STATE_DIR/velmora.ini.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:-}
state=${2:-}
[ -n "$cmd" ] && [ -n "$state" ] || { echo "usage: $0 start|stop STATE_DIR [ROOT]" >&2; exit 2; }

stop() {
    if [ -f "$state/nginx.pid" ]; then
        pid=$(cat "$state/nginx.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
        rm -f "$state/nginx.pid"
    fi
}

# Every ROOT/<path>.in becomes STATE/dyn/<path> with the backend's host and today's dates filled
# in (expand-template.pl); @MD5(name)@ then becomes the digest of the expanded file of that name
# beside it, so the shows module names the feed dated at this start.
expand_templates() {
    local root=$1 dyn=$2 host=$3 now rel out file name digest
    rm -rf "$dyn"
    mkdir -p "$dyn"
    now=$(date +%s)
    while IFS= read -r -d '' rel; do
        rel=${rel#./}
        out=$dyn/${rel%.in}
        mkdir -p "$(dirname "$out")"
        HOST=$host NOW=$now LC_ALL=C perl "$here/expand-template.pl" < "$root/$rel" > "$out"
    done < <(cd "$root" && find . -path './.*' -prune -o -type f -name '*.in' -print0)
    while IFS= read -r -d '' file; do
        for name in $(grep -o '@MD5([A-Za-z0-9._-]*)@' "$file" | sort -u | sed 's/^@MD5(//; s/)@$//'); do
            digest=$(md5sum "$(dirname "$file")/$name" | cut -d' ' -f1)
            sed -i "s/@MD5($name)@/$digest/g" "$file"
        done
    done < <(grep -rlZ '@MD5(' "$dyn" || true)
}

case "$cmd" in
stop)
    stop
    exit 0
    ;;
start)
    root=$(cd "${3:-$here/www}" && pwd)
    mkdir -p "$state"
    state=$(cd "$state" && pwd)
    stop
    nginx=$(command -v nginx || echo /usr/sbin/nginx)
    user_line=""
    [ "$(id -u)" -eq 0 ] && user_line="user root root;"
    services=""
    [ -f "$here/services.conf" ] && services=$(cat "$here/services.conf")
    for _ in $(seq 20); do
        port=$(( 20000 + RANDOM % 30000 ))
        SERVICES="$services" awk -v user="$user_line" -v state="$state" -v port="$port" -v root="$root" '
            { gsub(/@USER@/, user); gsub(/@STATE@/, state); gsub(/@PORT@/, port); gsub(/@ROOT@/, root)
              if ($0 ~ /@SERVICES@/) { print ENVIRON["SERVICES"]; next } print }' \
            "$here/nginx.conf.in" > "$state/nginx.conf"
        # Filled in before nginx starts, so a broken template leaves nothing running.
        expand_templates "$root" "$state/dyn" "127.0.0.1:$port"
        if "$nginx" -p "$state" -c "$state/nginx.conf" -e "$state/error.log" 2>"$state/start.log"; then
            for _ in $(seq 100); do [ -s "$state/nginx.pid" ] && break; sleep 0.02; done
            host="127.0.0.1:$port"
            cat > "$state/velmora.ini" <<INI
content-server=http://$host/content/
twitter-search-host=$host
twitter-web-host=$host
youtube-api-host=$host
youtube-video-host=$host
flickr-host=$host
picasa-host=$host
maps-host=$host
mastodon-host=http://$host
bluesky-host=http://$host
peertube-host=http://$host
youtube-data-host=http://$host
youtube-data-api-key=demo-key
pixelfed-host=http://$host
pixelfed-access-token=demo-pixelfed-token
flickr-api-key=dec0de00dec0de00dec0de00dec0de00
INI
            echo "settings: $state/velmora.ini"
            cat "$state/velmora.ini"
            exit 0
        fi
        grep -q "in use" "$state/start.log" || { cat "$state/start.log" >&2; exit 1; }
    done
    echo "demo-backend: no free port found" >&2
    exit 1
    ;;
*)
    echo "usage: $0 start|stop STATE_DIR [ROOT]" >&2
    exit 2
    ;;
esac
