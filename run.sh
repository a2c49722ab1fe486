#!/usr/bin/env bash
# Installs what is missing, builds what playing needs (the play preset, in build-play/), and
# starts the game.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
kodrevina_ensure_packages
cmake --preset play
cmake --build --preset play
exec ./build-play/kodrevina "$@"
