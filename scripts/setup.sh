#!/usr/bin/env bash
# Installs every Debian package Vexilo needs to build and test; skips what is present.
set -euo pipefail

PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev
  nlohmann-json3-dev
  qt6-base-dev qt6-svg-dev
  libwmf-bin fonts-urw-base35  # wmf2svg draws a metafile's texts in the URW fonts
  libreoffice-writer-nogui
  poppler-utils
  fonts-dejavu-core
  xdg-utils
  arj p7zip-full
  universal-ctags
  libgraphviz-dev
  python3 chromium
)

bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
# The SARIF tests' schema validator, outside the repository.
bash "$(dirname "$0")/install-sarif-validator.sh" || echo "SARIF validator not installed: its test is skipped" >&2
