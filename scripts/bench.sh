#!/usr/bin/env bash
# Builds and runs the benchmarks (reading and saving menus against the floor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DMENUVANE_BUILD_BENCH=ON
build/bench/menuvane_bench "$@"
