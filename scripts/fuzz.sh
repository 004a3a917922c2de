#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) in build-fuzz/ and runs each for SECONDS
# (default 60), seeded with the repository's example and test files.
# A failing input is copied to fuzz/regressions/<target>/, which the normal
# tests run; the script then fails.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true

scripts/install-deps.sh cmake ninja-build clang libclang-rt-dev libgtest-dev libgmock-dev

build=build-fuzz
flags="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DMENUVANE_BUILD_FUZZ=ON -DMENUVANE_BUILD_TESTS=OFF -DMENUVANE_BUILD_UI=OFF >/dev/null

targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_profile fuzz_menu fuzz_edits fuzz_clipboard fuzz_catalogue fuzz_wine_registry fuzz_language fuzz_exe_icon)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Seeds: the kept inputs of the target and the files the tests read.
seeds_for() {
  case "$1" in
    fuzz_profile|fuzz_language) ls examples/*.ini tests/data/*.inc tests/data/codepages/*.ini 2>/dev/null ;;
    fuzz_menu) ls examples/*.ini 2>/dev/null ;;
    fuzz_edits) ls examples/*.ini fuzz/seeds/edits/* 2>/dev/null ;;
    fuzz_clipboard) ls examples/*.ini fuzz/seeds/clipboard/* 2>/dev/null ;;
    fuzz_catalogue) ls examples/*.inc tests/data/*.inc 2>/dev/null ;;
    fuzz_wine_registry) ls fuzz/seeds/wine_registry/* 2>/dev/null ;;
    fuzz_exe_icon) ls fuzz/seeds/exe_icon/* 2>/dev/null ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One target: its corpus, its run, and on failure the input kept. The report
# goes to the target's own log, printed when it ends.
run_target() {
  local target="$1" work
  work="$(mktemp -d)"
  mkdir -p "$work/corpus" "$work/artifacts"
  while read -r seed; do [ -n "$seed" ] && cp "$seed" "$work/corpus/" ; done < <(seeds_for "$target")
  [ -d "fuzz/regressions/$target" ] && cp "fuzz/regressions/$target"/* "$work/corpus/" 2>/dev/null || true
  echo "== $target: $seconds s"
  local result=0
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1; then
    result=1
    tail -n 60 "$work/log"
    mkdir -p "fuzz/regressions/$target"
    cp "$work/artifacts"/* "fuzz/regressions/$target/" 2>/dev/null || true
    echo "$target failed; the input is kept in fuzz/regressions/$target/"
  else
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$work/log" || true
  fi
  rm -rf "$work"
  return "$result"
}

# Each target is single-threaded: as many run at once as there are cores.
status=0
reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT
pids=()
names=()
wait_first() {
  if ! wait "${pids[0]}"; then status=1; fi
  cat "$reports/${names[0]}"
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
}
for target in "${targets[@]}"; do
  [ ${#pids[@]} -ge "$(nproc)" ] && wait_first
  run_target "$target" >"$reports/$target" 2>&1 &
  pids+=($!)
  names+=("$target")
done
while [ ${#pids[@]} -gt 0 ]; do wait_first; done
exit "$status"
