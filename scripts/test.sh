#!/usr/bin/env bash
# Sets up, builds and runs every test; the sources must keep the repository's format.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"
