#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer configuration and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for preset in release asan; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --preset "$preset" -j "$jobs"
done
