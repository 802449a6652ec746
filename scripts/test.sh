#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer configuration and runs every test in both,
# then builds the fuzz configuration and runs every fuzz target for FUZZ_SECONDS (default 20; 0 skips
# it), all at once, failing on a crash. JOBS limits the parallel build and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${JOBS:-$(nproc)}
for preset in release asan; do
    echo "== $preset: build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: tests"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --preset "$preset" -j "$jobs"
done
fuzz_seconds=${FUZZ_SECONDS:-20}
if [ "$fuzz_seconds" -gt 0 ]; then
    echo "== fuzz: $fuzz_seconds s per target"
    JOBS=$jobs PARALLEL=1 scripts/fuzz.sh "$fuzz_seconds"
fi
