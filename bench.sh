#!/usr/bin/env bash
# Installs what Varnolt needs (Debian), builds a release build into build-bench/
# and measures the window on a pseudo-terminal (offscreen).
#   ./bench.sh            20 MB per ingest run
#   ./bench.sh --mb 100   the full run
#   ./bench.sh --packet-ends-only  the packet-end figures alone, both framings
#   ./bench.sh --trace     the paced CPU with port 2's stamps and sent lines off and on
#   ./bench.sh --x-display  the window on Xvfb beside GTKTerm, CuteCom and picocom
#                           (bench/xdisplay.sh; installs them from Debian)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench
if [[ "${1:-}" == "--x-display" ]]; then
    cmake --build build-bench --target varnolt_frame_floor
    exec bench/xdisplay.sh
fi
echo "machine: $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC')"
# Not exec: the bench takes its own start from the kernel as the moment of exec.
QT_QPA_PLATFORM=offscreen ./build-bench/bench/varnolt_bench "$@"
