#!/usr/bin/env bash
# Varnolt and the peer terminals (GTKTerm, CuteCom, picocom from Debian) on one
# Xvfb, measured alike by the peer bench's writer and probes, interleaved and
# repeated. Called by `./bench.sh --x-display`; knobs as environment variables:
#   PEERBENCH=../shared/peerbench  REPS=2  RATES="11520:15 200000:8 0:5"
#   CONFIGS="varnolt1:hex varnolt2:hex varnolt1:plain gtkterm:hex ..."
#   BENCH_BIN=build-bench/bench/varnolt_bench (the window: varnolt_bench --serve)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The peer bench folder sits beside the project (or beside its worktrees).
src="${PEERBENCH:-$root/../shared/peerbench}"
[[ -d "$src" || -n "${PEERBENCH:-}" ]] || src="$root/../../shared/peerbench"
REPS=${REPS:-2}
RATES=${RATES:-"11520:15 200000:8 0:5"}
CONFIGS=${CONFIGS:-"varnolt1:hex varnolt2:hex varnolt1:plain gtkterm:hex gtkterm:plain cutecom:hex cutecom:plain picocom:plain floor:hex floor:plain floortext:plain"}
bench="${BENCH_BIN:-$root/build-bench/bench/varnolt_bench}"
[[ -d "$src" ]] || { echo "no peer bench folder at $src" >&2; exit 1; }
[[ -x "$bench" ]] || { echo "no $bench: build it first" >&2; exit 1; }

# The peer bench builds and writes beside itself: work on a copy.
work="$(mktemp -d)"
cp -r "$src" "$work/"
pb="$work/$(basename "$src")"
need=""
for p in cutecom gtkterm picocom socat xvfb xdotool x11-utils imagemagick tmux gcc libx11-dev; do
    dpkg -s "$p" >/dev/null 2>&1 || need="$need $p"
done
if [[ -n "$need" ]]; then
    apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q $need
fi
gcc -O2 -Wall -o "$pb/pb_writer" "$pb/pb_writer.c"
gcc -O2 -Wall -o "$pb/pb_xping" "$pb/pb_xping.c" -lX11 -lm
gcc -O2 -Wall -shared -fPIC -o "$pb/fake_modem.so" "$pb/fake_modem.c" -ldl

# A display of our own, the first free number from 70.
n=70
while [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]]; do n=$((n + 1)); done
export DISPLAY=":$n"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

out="$work/results.jsonl"
echo "machine: $(nproc) cores, $(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg); results in $out"
for rep in $(seq "$REPS"); do
    for rd in $RATES; do
        for cfg in $CONFIGS; do
            python3 "$root/bench/xdisplay.py" run --peerbench "$pb" --bench "$bench" --out "$out" \
                --config "$cfg" --rate "${rd%%:*}" --duration "${rd##*:}" --rep "$rep" \
                --xvfb-pid "$xvfb" | cut -c1-200 || true
        done
    done
done
python3 "$root/bench/xdisplay.py" summary "$out"
