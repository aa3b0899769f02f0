#!/usr/bin/env bash
# Configures and builds Vexilo in build/ (Ninja, warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DVEXILO_WERROR=ON >/dev/null
cmake --build build
