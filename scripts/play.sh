#!/usr/bin/env bash
# Builds the game and plays it in this terminal. Usage: scripts/play.sh [SCENE]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target stonefall >/dev/null
exec ./build/release/stonefall play "$@"
