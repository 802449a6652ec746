#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; without a display it runs headless and says so.
# Arguments are passed on to brushwix (see README.md); JOBS limits the parallel build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target brushwix
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "No display found: the game runs headless (the log below is all it shows)."
fi
exec build/release/app/brushwix "$@"
