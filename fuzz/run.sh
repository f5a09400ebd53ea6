#!/usr/bin/env bash
# Builds the fuzz targets with clang (preset fuzz: the whole core library,
# instrumented) and runs each one in turn.
#   fuzz/run.sh [seconds]   seconds per target, 30 unless given
#   fuzz/run.sh --runs N    N inputs per target from a fixed seed: the same
#                           inputs on every machine, so a pass or a failure
#                           repeats (what CI uses)
# Seeds come from fuzz/corpus/<target>/ (kept small, read only); what the runs
# learn grows in build-fuzz/corpus/<target>/ and crash inputs land in
# build-fuzz/artifacts/. Exits non-zero on the first target that fails.
set -euo pipefail
limit=(-max_total_time="${1:-30}")
label="${1:-30}s"
if [[ ${1:-} == --runs ]]; then
    limit=(-runs="${2:?--runs needs a count}" -seed=1)
    label="$2 runs"
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${VARNOLT_FUZZ_BUILD:-$root/build-fuzz}

"$root/scripts/setup.sh"
if ! command -v clang++ >/dev/null ||
   ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q "install ok installed"; then
    sudo_cmd=()
    [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang libclang-rt-dev
fi

# The core library itself, instrumented, under the preset's settings.
cmake --preset fuzz -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target fuzz_targets

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

declare -A max_len=([profile_file]=8192 [hex_codec]=4096 [line_settings]=256 [packet_tools]=1024
                   [telnet_decoder]=2048 [frame_check]=512)
for target in profile_file hex_codec line_settings packet_tools telnet_decoder frame_check; do
    mkdir -p "$build/corpus/$target" "$build/artifacts"
    echo "== fuzz_$target, $label"
    "$build/fuzz_$target" "${limit[@]}" -timeout=10 \
        -max_len="${max_len[$target]}" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "$here/corpus/$target"
done
