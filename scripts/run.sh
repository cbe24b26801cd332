#!/usr/bin/env bash
# Sets up and runs the app on the shipped sample artist against the local demo backend.
# Extra arguments go to the app (for example --screen 320x480). Without a display the app
# renders its pages into a folder instead and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
state=$PWD/.run
mkdir -p "$state"
bash server/demo-backend.sh start "$state/backend"
trap 'bash server/demo-backend.sh stop "$state/backend"' EXIT
args=(--settings "$state/backend/velmora.ini" --storage-dir "$state/storage" "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: rendering every page into $state/preview instead of opening a window."
    build/velmora "${args[@]}" --preview "$state/preview"
    echo "Pictures of every page are in $state/preview"
else
    build/velmora "${args[@]}"
fi
