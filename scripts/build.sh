#!/usr/bin/env bash
# Configures and builds into build/ (extra arguments go to CMake's configure step).
# MENUVANE_BUILD_TARGETS (space-separated) builds only those targets; default: all.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
targets=()
for target in ${MENUVANE_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
