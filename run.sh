#!/usr/bin/env bash
# Installs what Varnolt needs (Debian), builds a release build into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNOLT_BUILD_TESTS=OFF >/dev/null
cmake --build build --target varnolt
exec ./build/varnolt "$@"
