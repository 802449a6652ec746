#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; without a display it runs headless and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target brushwix
exec build/release/app/brushwix "$@"
