#!/usr/bin/env bash
# Builds the game and plays it in this terminal. Usage: scripts/play.sh [SCENE] [OPTIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh play
echo "stonefall: building the game (the first build takes a few minutes)..."
cmake --preset play >/dev/null
cmake --build --preset play -j "$(nproc)"
exec ./build/play/stonefall play "$@"
