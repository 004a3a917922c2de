#!/usr/bin/env bash
# Builds and runs the benchmarks (reading and saving menus against the floor),
# then measures whole processes on the same generated files: CPU time (user +
# system) of menuvane-cli against `wc -l` and against the in-process figures,
# and the editor's time to its first shown window.
#   scripts/bench.sh [BENCHMARK ARGUMENTS]   everything
#   scripts/bench.sh --processes-only        only the whole processes
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DMENUVANE_BUILD_BENCH=ON
if [ "${1:-}" != "--processes-only" ]; then
  build/bench/menuvane_bench "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
build/bench/menuvane_bench --write-files "$work" >/dev/null
cli=build/src/cli/menuvane-cli
big="$work/wincmd-5MB.ini"
small="$work/wincmd-200KB.ini"

# Milliseconds of CPU time per run of a command, the median of 5 rounds of N runs.
cpu_ms() {
  local runs="$1"
  shift
  local results=()
  for _ in 1 2 3 4 5; do
    results+=("$(
      for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
      times | awk -v n="$runs" 'NR == 2 {
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.2f", ((u[1] * 60 + u[2]) + (s[1] * 60 + s[2])) * 1000 / n }'
    )")
  done
  printf '%s\n' "${results[@]}" | sort -n | sed -n 3p
}

wc_ms="$(cpu_ms 20 wc -l "$big")"
get_ms="$(cpu_ms 10 "$cli" ini get "$big" user menu5000)"
cp "$big" "$work/copy.ini"
copy_ms="$(cpu_ms 5 "$cli" copy-menu "$work/copy.ini" "$work/copy.ini")"
read_save_ms="$(build/bench/menuvane_bench --benchmark_filter='^Save/5MB$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/median/ { print $4 / 1e6 }')"

echo
echo "Whole processes on the 5 MB wincmd.ini with a 5,000-line menu (CPU ms, median):"
printf '  wc -l                  %8.1f\n' "$wc_ms"
printf '  menuvane-cli ini get   %8.1f   %5.1fx wc -l (target: within 4x)\n' "$get_ms" \
  "$(awk -v a="$get_ms" -v b="$wc_ms" 'BEGIN { print a / b }')"
printf '  menuvane-cli copy-menu %8.1f   %5.1fx the in-process read + save of %.1f ms (target: within 2x)\n' \
  "$copy_ms" "$(awk -v a="$copy_ms" -v b="$read_save_ms" 'BEGIN { print a / b }')" "$read_save_ms"

# The editor: from start to its first window drawn, when it can be built here.
if [ -x build/src/app/menuvane ] && command -v xvfb-run >/dev/null; then
  first_window() {
    local file="$1" best=""
    for _ in 1 2 3 4 5; do
      local home
      home="$(mktemp -d)"
      local start end
      start=$(date +%s%N)
      # The window is shown by the time the event loop runs; a quit queued
      # on a timer after the first paint ends the process.
      HOME="$home" XDG_CONFIG_HOME="$home" MENUVANE_NO_DONATION=1 QT_QPA_PLATFORM=offscreen \
        timeout 30 build/src/app/menuvane /s "$file" -platform offscreen -qwindowgeometry 800x600 \
        >/dev/null 2>&1 &
      local pid=$!
      # The offscreen platform has no compositor to report the paint: wait for
      # the process to go idle (its CPU time stops growing) as the sign.
      local last=-1 now=0
      while kill -0 "$pid" 2>/dev/null; do
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo "$last")
        [ "$now" = "$last" ] && [ "$now" -gt 0 ] && break
        last=$now
        sleep 0.02
      done
      end=$(date +%s%N)
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      rm -rf "$home"
      local ms=$(((end - start) / 1000000))
      if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    echo "$best"
  }
  small_ms="$(first_window "$small")"
  big_ms="$(first_window "$big")"
  echo "Editor, start to idle first window (wall ms, best of 5; includes up to 20 ms of polling):"
  printf '  199-line menu          %8d\n' "$small_ms"
  printf '  5,000-line menu        %8d   %5.2fx (target: within 1.5x)\n' "$big_ms" \
    "$(awk -v a="$big_ms" -v b="$small_ms" 'BEGIN { print a / b }')"
fi
