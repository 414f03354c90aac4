#!/usr/bin/env bash
# Builds and runs every test suite. Usage: scripts/test.sh [release|debug|sanitize|clang]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
bash scripts/deps.sh "$preset"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
