#!/usr/bin/env bash
# CPU of the game at rest in a real window: starts a virtual X display (Xvfb), opens the game on a
# scene, parks the pointer, waits for the scene to settle, then reads the process's user + system
# time from /proc over a span and prints it as % of one core.
#
#   scripts/idle-cpu.sh [SCENE] [SECONDS] [BINARY]     (defaults: Game, 10, build/release/app/brushwix)
#
# Needs the Debian packages xvfb and xdotool (not part of the build's dependencies). The window draws
# with SDL's software renderer; only a build asking for an accelerated one
# (WindowDef::softwareRenderer = false) needs Mesa's software GL as well (libgl1-mesa-dri).
set -euo pipefail
cd "$(dirname "$0")/.."
scene=${1:-Game}
seconds=${2:-10}
binary=${3:-build/release/app/brushwix}
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xvfb xdotool" >&2; exit 2; }
done
display=:$((100 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$game" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$binary" --scene "$scene" --no-adverts >/dev/null 2>&1 &
game=$!
sleep 6
DISPLAY=$display xdotool mousemove 700 500 >/dev/null 2>&1 || true
sleep 2
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$game/stat"; }
c0=$(cpu)
t0=$(date +%s.%N)
sleep "$seconds"
c1=$(cpu)
t1=$(date +%s.%N)
awk -v c="$((c1 - c0))" -v k="$ticks" -v a="$t0" -v b="$t1" -v s="$scene" \
    'BEGIN { printf "%s at rest: %.1f %% of one core over %.1f s\n", s, 100 * c / k / (b - a), b - a }'
