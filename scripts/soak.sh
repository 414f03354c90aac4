#!/usr/bin/env bash
# The long soak: every content scene for FRAMES frames (default 20000) with SEEDS seeded random
# players (default 8), in creation and shuffled order, under the address and undefined-behaviour
# sanitizers; then the kill test of progress writes with ROUNDS kills (default 400).
# Usage: scripts/soak.sh [FRAMES] [SEEDS] [ROUNDS]    (SOAK_JOBS tests at a time, default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh sanitize
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "${BUILD_JOBS:-$(nproc)}" --target test_app test_platform
export STONEFALL_SOAK_FRAMES="${1:-20000}" STONEFALL_SOAK_SEEDS="${2:-8}" STONEFALL_KILL_ROUNDS="${3:-400}"
start=$(date +%s)
ctest --preset sanitize -j "${SOAK_JOBS:-4}" -R 'ContentSoak|ProgressKillTest' --timeout 7200
echo "soak: $STONEFALL_SOAK_FRAMES frames x $STONEFALL_SOAK_SEEDS seeds x 2 orders per scene, $STONEFALL_KILL_ROUNDS kills, $(( $(date +%s) - start )) s"
