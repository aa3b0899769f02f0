#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitized/ and runs it; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-third-party.supp:print_suppressions=0
cmake -S . -B build-sanitized -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXILO_SANITIZE=ON \
  -DVEXILO_WERROR=ON -DVEXILO_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitized
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-sanitized --output-on-failure -j "$(nproc)"
