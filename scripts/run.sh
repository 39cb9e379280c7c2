#!/usr/bin/env bash
# Installs what is missing, builds Sondrel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target sondrel sondrel-cli
exec build/bin/sondrel "$@"
