#!/usr/bin/env bash
# Builds the Qt-free test suites with ThreadSanitizer in build-tsan/ and runs the tests of the
# phases on worker threads (every output the same for any number of threads, a stop during a
# run, the ordered jobs); any report of a data race fails the run. Not part of CI: the
# instrumented analyses of the generated projects take a minute or more.
set -euo pipefail
cd "$(dirname "$0")/.."
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
# g++ 12 warns of a free of a non-heap object in std::string code under ThreadSanitizer that
# is none: the warning stays, as a warning.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXILO_BUILD_GUI=OFF \
  "-DCMAKE_CXX_FLAGS=-fsanitize=thread -Wno-error=free-nonheap-object" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DVEXILO_WERROR=ON >/dev/null
cmake --build build-tsan --target engine_tests persist_tests cli_tests vexilo-cli
build-tsan/bin/engine_tests --gtest_filter='OrderedJobs*:ParallelStop*:TablesTest.DeadCode*:TablesTest.SortOfABig*:TablesTest.*HandedOver*:StableOrder*:KeptThreads*:SpinBarrier*'
# Reopening: the sections, the reference part and the file read ahead on worker threads.
build-tsan/bin/persist_tests \
  --gtest_filter='SectionParse*:AnalysisText*:ReferencePart*:ChecksumJobs*:ReopenStop*:*SeveralThreads*'
build-tsan/bin/cli_tests --gtest_filter='*Jobs*'
