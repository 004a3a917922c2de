#!/usr/bin/env bash
# Checks that every C++ file is formatted by the repository's .clang-format.
#   scripts/check-format.sh        lists the files that differ, fails if any
#   scripts/check-format.sh --fix  formats them in place
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit
fi
differ=()
for f in "${files[@]}"; do
  clang-format "$f" | cmp -s - "$f" || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "Not formatted by .clang-format ($(clang-format --version)):"
  printf '  %s\n' "${differ[@]}"
  echo "Run scripts/check-format.sh --fix."
  exit 1
fi
echo "All ${#files[@]} C++ files are formatted."
