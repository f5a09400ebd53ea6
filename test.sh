#!/usr/bin/env bash
# Installs what the tests need (Debian), builds and runs every test offscreen.
#   ./test.sh          the suite
#   ./test.sh --asan   the suite under AddressSanitizer and UBSan (build-asan/)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
dir=build-tests
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ "${1:-}" == "--asan" ]]; then
    dir=build-asan
    flags=(-DCMAKE_BUILD_TYPE=Debug -DVARNOLT_SANITIZE=ON)
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
export QT_QPA_PLATFORM=offscreen
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j2
