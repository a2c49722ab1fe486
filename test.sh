#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the normal build, once
# built by clang 14, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
kodrevina_ensure_packages test
export QT_QPA_PLATFORM=offscreen

cmake --preset default
cmake --build --preset default
ctest --preset default

cmake --preset clang
cmake --build --preset clang
ctest --preset clang

cmake --preset asan
cmake --build --preset asan
ctest --preset asan
