#!/usr/bin/env bash
# Installs Debian packages when they are missing: by default those the project
# builds and tests with; given names, those instead.
#   scripts/install-deps.sh [PACKAGE...]
set -euo pipefail
packages=(build-essential cmake ninja-build qt6-base-dev qt6-svg-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth qt6-translations-l10n locales)
[ $# -gt 0 ] && packages=("$@")
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Locales of users whose files are 8-bit text in other code pages: the tests
# read their files as Wine started in those locales would.
if [ $# -eq 0 ]; then
  for locale in ru_RU ja_JP; do
    locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" || $sudo_cmd localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  done
fi
