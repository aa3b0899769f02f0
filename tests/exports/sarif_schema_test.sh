#!/usr/bin/env bash
# sarif_schema_test.sh VEXILO_CLI SOURCE_DIR: exports the SARIF log of the demo and of every
# report fixture and validates each against the SARIF 2.1.0 schema. Skipped (77) when the
# validator cannot be installed (no npm, no registry).
set -uo pipefail

cli="$1"
src="$2"
validator="${VEXILO_SARIF_VALIDATOR:-$HOME/.cache/vexilo-sarif}"
if ! VEXILO_SARIF_VALIDATOR="$validator" bash "$src/scripts/install-sarif-validator.sh" ||
   ! command -v node >/dev/null; then
  echo "SARIF validator not available: skipped"
  exit 77
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
logs=()
for mak in "$src/examples/demo/DEMO.MAK" "$src"/tests/fixtures/reports/*/*.[Mm][Aa][Kk]; do
  log="$out/$(basename "$(dirname "$mak")").sarif"
  if ! "$cli" export sarif --output "$log" "$mak"; then
    echo "export failed: $mak"
    exit 1
  fi
  logs+=("$log")
done
node "$src/tests/exports/validate_sarif.js" "$validator" "${logs[@]}"
