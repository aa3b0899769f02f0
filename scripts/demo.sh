#!/usr/bin/env bash
# Sets up, builds and runs Vexilo on the bundled demo project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
./build/bin/vexilo-cli analyze examples/demo/DEMO.MAK
