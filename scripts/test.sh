#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  everything built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer in build-sanitize/
#   scripts/test.sh --sanitize --no-ui   the same without the editor and its tests
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--sanitize" ]; then
  flags="-O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
  ui=ON
  [ "${2:-}" = "--no-ui" ] && ui=OFF
  # Line tables (-g1) are all a sanitizer report needs, and build faster than -g.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DMENUVANE_BUILD_UI="$ui" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build build-sanitize -j"$(nproc)"
  # Leaks inside Qt's and fontconfig's own caches are not ours: listed in the
  # suppressions file, everything else is reported.
  export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)"
  exit
fi
scripts/build.sh -DMENUVANE_WERROR=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"
