#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined behaviour sanitizers) and
# runs each named target (all by default) for SECONDS, in parallel, on a scratch copy of its
# seed corpus so the committed corpus stays as it is. Fails when any target reports a fault.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# VEXILO_FUZZ_BUILD_DIR: the build tree (default build-fuzz/ in the repository).
# VEXILO_FUZZ_OUT: where logs, artifacts and corpus copies go (default: a new temp directory).
set -euo pipefail

ALL_TARGETS=(mak_reader source_frm source_bas analysis_file frx_reader)

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]   (targets: ${ALL_TARGETS[*]})" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${ALL_TARGETS[@]}")
for t in "${targets[@]}"; do
  [[ " ${ALL_TARGETS[*]} " == *" $t "* ]] || { echo "unknown target: $t" >&2; exit 2; }
done

fuzz_dir=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$fuzz_dir")
build=${VEXILO_FUZZ_BUILD_DIR:-$repo/build-fuzz}

# clang with its fuzzer runtime: a one-line target must link.
links_fuzzer() {
  command -v clang++ >/dev/null || return 1
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null
  local ok=$?
  rm -rf "$probe"
  return $ok
}
packages=(cmake ninja-build nlohmann-json3-dev)
links_fuzzer || packages+=(clang libclang-rt-dev)
bash "$repo/scripts/install-packages.sh" "${packages[@]}"
links_fuzzer || { echo "clang++ cannot link -fsanitize=fuzzer" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEXILO_BUILD_FUZZERS=ON -DVEXILO_BUILD_TESTS=OFF -DVEXILO_BUILD_BENCH=OFF \
  -DVEXILO_BUILD_GUI=OFF >/dev/null
cmake --build "$build"

out=${VEXILO_FUZZ_OUT:-$(mktemp -d "${TMPDIR:-/tmp}/vexilo-fuzz-run.XXXXXX")}
mkdir -p "$out"
out=$(cd "$out" && pwd)
echo "Logs, artifacts and corpus copies in $out"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  cp -r "$fuzz_dir/corpus/$t/." "$out/corpus/$t/"
  dict=()
  [ -f "$fuzz_dir/dict/$t.dict" ] && dict=("-dict=$fuzz_dir/dict/$t.dict")
  echo "Running $t for ${seconds}s: log $out/$t.log, artifacts $out/artifacts/$t/"
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${dict[@]}" -artifact_prefix="$out/artifacts/$t/" "$out/corpus/$t" \
    >"$out/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  rc=0
  wait "${pids[$i]}" || rc=$?
  last=$(grep -E '^#[0-9]+' "$out/$t.log" | tail -n 1 || true)
  faults=$(ls -A "$out/artifacts/$t")
  if [ $rc -ne 0 ] || [ -n "$faults" ] ||
    grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$out/$t.log"; then
    failed=1
    echo "FAULT  $t (exit $rc): $(grep -m1 -E 'ERROR:|runtime error:' "$out/$t.log" || true)"
    for f in $faults; do echo "       $out/artifacts/$t/$f"; done
  else
    echo "ok     $t: $last"
  fi
done
exit $failed
