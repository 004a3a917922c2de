#!/usr/bin/env bash
# Builds and runs the benchmarks (reading and saving menus against the floor,
# then the editor's actions on a 5,000-line menu against an empty action),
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
  # Built only with the editor.
  if [ -x build/bench/menuvane_ui_bench ]; then
    build/bench/menuvane_ui_bench "$@"
  fi
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# copy-menu takes a backup before it writes: into this folder, not the user's.
export XDG_STATE_HOME="$work/state"
build/bench/menuvane_bench --write-files "$work" >/dev/null
cli=build/src/cli/menuvane-cli
big="$work/wincmd-5MB.ini"
small="$work/wincmd-200KB.ini"

# Milliseconds of CPU time (user + system) per run of a command, the median of
# 5 rounds of N runs. `times` must run in the shell that ran the commands.
cpu_ms() {
  local runs="$1"
  shift
  local results=()
  for _ in 1 2 3 4 5; do
    local t
    t="$(for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done; times)"
    results+=("$(awk -v n="$runs" 'NR == 2 {
        split($1, u, /[ms]/); split($2, s, /[ms]/)
        printf "%.2f", ((u[1] * 60 + u[2]) + (s[1] * 60 + s[2])) * 1000 / n }' <<<"$t")")
  done
  printf '%s\n' "${results[@]}" | sort -n | sed -n 3p
}

wc_ms="$(cpu_ms 20 wc -l "$big")"
get_ms="$(cpu_ms 10 "$cli" ini get "$big" user menu5000)"
cp "$big" "$work/copy.ini"
copy_ms="$(cpu_ms 5 "$cli" copy-menu "$work/copy.ini" "$work/copy.ini")"
# In-process CPU time (median) of the profile's load + replace + save, and of
# the document doing what copy-menu does (read the menu, back up, write it back).
in_process_ms() {
  build/bench/menuvane_bench --benchmark_filter="^$1/5MB" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' |
    awk -v name="$1" '$1 ~ "^" name "/5MB.*_median" { print ($5 == "us") ? $4 / 1000 : $4 }'
}
read_save_ms="$(in_process_ms Save)"
copy_in_process_ms="$(in_process_ms CopyMenu)"
echo
echo "Whole processes on the 5 MB wincmd.ini with a 5,000-line menu (CPU ms, user + system, median):"
printf '  wc -l                  %8.1f\n' "$wc_ms"
printf '  menuvane-cli ini get   %8.1f   %5.1fx wc -l (target: within 4x)\n' "$get_ms" \
  "$(awk -v a="$get_ms" -v b="$wc_ms" 'BEGIN { print a / b }')"
printf '  menuvane-cli copy-menu %8.1f   %5.1fx the in-process read + save, %.1f ms CPU (target: within 2x)\n' \
  "$copy_ms" "$(awk -v a="$copy_ms" -v b="$read_save_ms" 'BEGIN { print a / b }')" "$read_save_ms"
printf '                                   %5.1fx the same copy in process, %.1f ms CPU\n' \
  "$(awk -v a="$copy_ms" -v b="$copy_in_process_ms" 'BEGIN { print a / b }')" "$copy_in_process_ms"

# The editor: from start to its first window drawn, when it can be built here.
if [ -x build/src/app/menuvane ] && command -v xvfb-run >/dev/null; then
  first_window() {
    local file="$1" best=""
    for _ in 1 2 3 4 5; do
      local home
      home="$(mktemp -d)"
      local start end
      start=$(date +%s%N)
      HOME="$home" XDG_CONFIG_HOME="$home" MENUVANE_NO_DONATION=1 QT_QPA_PLATFORM=offscreen \
        build/src/app/menuvane /s "$file" >/dev/null 2>&1 &
      local pid=$!
      # The offscreen platform reports no paint: the first window is taken as
      # drawn when the process goes idle (its CPU time stops growing for 50 ms).
      local last=-1 now=0 still=0
      while kill -0 "$pid" 2>/dev/null && [ $(($(date +%s%N) - start)) -lt 30000000000 ]; do
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo "$last")
        if [ "$now" = "$last" ] && [ "$now" -gt 0 ]; then
          still=$((still + 1))
          [ "$still" -ge 5 ] && break
        else
          still=0
          end=$(date +%s%N)
        fi
        last=$now
        sleep 0.01
      done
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
  echo "Editor, start to first window (wall ms to the last CPU tick before going idle, best of 5):"
  printf '  199-line menu          %8d\n' "$small_ms"
  printf '  5,000-line menu        %8d   %5.2fx (target: within 1.5x)\n' "$big_ms" \
    "$(awk -v a="$big_ms" -v b="$small_ms" 'BEGIN { print a / b }')"
fi
