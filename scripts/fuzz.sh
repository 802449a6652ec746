#!/usr/bin/env bash
# fuzz.sh [SECONDS] [TARGET...]: builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs each
# target (default: all) for SECONDS (default 60), starting from its seeds: the real assets of its
# kind, the hand-written seeds in tests/fuzz/seeds/ and every kept crash input in
# tests/fuzz/regressions/. Prints executions, coverage and crashes per target; exits 1 when any
# target crashed. Inputs that crashed are written to build/fuzz/out/<Target>/ (copy them into
# tests/fuzz/regressions/<Target>/ once fixed); the corpus grown there is kept for the next run.
#   PARALLEL=1  runs the targets at the same time, one process each (default: one after another)
#   JOBS        limits the build's parallel jobs (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(SceneFile InputScript AssetFile Codecs)

seeds_for() {
    local a=$root/assets s=$root/tests/fuzz/seeds/$1 r=$root/tests/fuzz/regressions/$1
    case $1 in
    SceneFile) echo "$a/scenes" "$a/templates" ;;
    InputScript) echo "$s" ;;
    AssetFile) echo "$a/art" "$a/sound" "$s" ;;
    Codecs) echo "$s" "$root/tests/fuzz/seeds/InputScript" ;;
    *) echo "fuzz.sh: unknown target $1 (SceneFile, InputScript, AssetFile, Codecs)" >&2; exit 2 ;;
    esac
    [ -d "$r" ] && echo "$r"
    return 0
}
for t in "${targets[@]}"; do seeds_for "$t" >/dev/null; done

echo "== fuzz: build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-4}"

# The scene target's dictionary: JSON punctuation, odd numbers, and every key, component type and
# template path the real scenes and templates use, so mutations make scene files rather than noise.
scene_dictionary() {
    python3 - "$root/assets" >"$1" <<'PY'
import glob, json, sys
words = {"{", "}", "[", "]", ":", ",", "true", "false", "null", "0", "-1", "1e999", "-1e999", "1e30", "0.5",
         "2147483648", "\"#ff8800\"", "\"#ff8800cc\""}
def walk(j):
    if isinstance(j, dict):
        for k, v in j.items():
            words.add(json.dumps(k))
            if k in ("type", "template", "method", "layer") and isinstance(v, str):
                words.add(json.dumps(v))
            walk(v)
    elif isinstance(j, list):
        for v in j:
            walk(v)
for f in sorted(glob.glob(sys.argv[1] + "/scenes/*.json") + glob.glob(sys.argv[1] + "/templates/**/*.json", recursive=True)):
    with open(f) as fh:
        walk(json.load(fh))
for w in sorted(words):
    print('"' + w.replace("\\", "\\\\").replace('"', '\\"') + '"')
PY
}

run_target() {
    local t=$1 out=$root/build/fuzz/out/$1
    mkdir -p "$out/corpus"
    rm -f "$out/run.log"
    local status=0 extra=()
    if [ "$t" = SceneFile ]; then
        scene_dictionary "$out/scene.dict"
        extra=(-dict="$out/scene.dict")
    fi
    # SDL_image's suppressed leak (tests/fuzz/lsan.supp) would make libFuzzer scan the heap after
    # most broken pictures, ten times the cost of the input: leaks are looked for once, at the end
    # of the run, which still fails on any that is not suppressed.
    [ "$t" = AssetFile ] && extra=(-detect_leaks=0)
    (
        cd "$out"
        ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp \
            UBSAN_OPTIONS=print_stacktrace=1 \
            "$root/build/fuzz/tests/fuzz/brushwix_fuzz_$t" -max_total_time="$seconds" -timeout=30 \
            -print_final_stats=1 -artifact_prefix="$out/" "${extra[@]}" "$out/corpus" $(seeds_for "$t") >"$out/run.log" 2>&1
    ) || status=$?
    echo "$status" >"$out/status"
}

stamp=$(mktemp)
for t in "${targets[@]}"; do
    echo "== fuzz: $t for ${seconds} s"
    if [ "${PARALLEL:-0}" = 1 ]; then run_target "$t" & else run_target "$t"; fi
done
wait

failed=0
printf '%-12s %12s %8s %8s  %s\n' target executions cov crashes "log"
for t in "${targets[@]}"; do
    out=build/fuzz/out/$t
    execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$out/run.log" | grep -o '[0-9]*$' | tail -1 || true)
    cov=$(grep -ao ' cov: [0-9]*' "$out/run.log" | grep -o '[0-9]*$' | tail -1 || true)
    crashes=$(find "$out" -maxdepth 1 -type f -newer "$stamp" \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
        -o -name 'oom-*' \) | wc -l)
    status=$(cat "$out/status")
    if [ "$status" != 0 ] && [ "$crashes" = 0 ]; then crashes="?"; fi
    printf '%-12s %12s %8s %8s  %s\n' "$t" "${execs:-?}" "${cov:-?}" "$crashes" "$out/run.log"
    if [ "$status" != 0 ]; then
        failed=1
        grep -a -m1 -E 'ERROR: |runtime error|check failed' "$out/run.log" | sed "s/^/  $t: /" || true
        find "$out" -maxdepth 1 -type f -newer "$stamp" -name '*-*' ! -name run.log | sed "s/^/  input: /"
    fi
done
rm -f "$stamp"
exit $failed
