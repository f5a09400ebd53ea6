#!/usr/bin/env bash
# Installs what Varnolt needs (Debian), builds a release build into build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/varnolt "$@"
