#!/usr/bin/env bash
# Installs what is missing, builds the editor (only what it needs: no tests),
# and starts it. Arguments go to the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
MENUVANE_BUILD_TARGETS=menuvane scripts/build.sh
exec build/src/app/menuvane "$@"
