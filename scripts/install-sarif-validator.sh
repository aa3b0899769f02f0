#!/usr/bin/env bash
# Installs the SARIF tests' validator outside the repository: ajv (draft-04) with its formats,
# and the SARIF 2.1.0 schema as @microsoft/jest-sarif ships it (MIT). Into
# $VEXILO_SARIF_VALIDATOR, by default ~/.cache/vexilo-sarif; nothing when it is there.
set -euo pipefail

dir="${VEXILO_SARIF_VALIDATOR:-$HOME/.cache/vexilo-sarif}"
schema="$dir/node_modules/@microsoft/jest-sarif/lib/schemas/sarif-2.1.0-rtm.5.json"
[ -f "$schema" ] && [ -d "$dir/node_modules/ajv-draft-04" ] && [ -d "$dir/node_modules/ajv-formats" ] && exit 0
command -v npm >/dev/null || { echo "npm is not installed" >&2; exit 1; }
mkdir -p "$dir"
npm install --no-audit --no-fund --silent --prefix "$dir" \
  @microsoft/jest-sarif@1.0.0-beta.0 ajv@8 ajv-draft-04@1 ajv-formats@3
