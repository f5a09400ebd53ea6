#!/usr/bin/env bash
# Installs what the tests need (Debian), builds and runs every test offscreen.
#   ./test.sh          the suite (build-tests/)
#   ./test.sh --asan   the suite under AddressSanitizer and UBSan (build-asan/)
# Both builds treat warnings as errors.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
preset=tests
[[ "${1:-}" == "--asan" ]] && preset=asan
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
