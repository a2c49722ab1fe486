#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
kodrevina_ensure_packages
cmake --preset default
cmake --build --preset default
exec ./build/kodrevina "$@"
