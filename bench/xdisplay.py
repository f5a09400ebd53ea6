#!/usr/bin/env python3
"""Varnolt and the peer terminals on one real X server, measured alike.

Runs the peer bench's one-run script (pb_run.py from a copy of the peer bench
folder) for every configuration, with Varnolt added as one more program: the
release bench binary in serve mode is the window, with one port open on the
pty the peer bench's writer feeds. CPU of the program and of the X server come
from /proc, the event-loop delay from the X ping (_NET_WM_PING) of the window.

  xdisplay.py run --peerbench DIR --bench BIN --out results.jsonl \
      --config varnolt1:hex --rate 11520 --duration 15 --rep 1
  xdisplay.py summary results.jsonl
"""
import json, os, statistics, subprocess, sys, time

# name: (peer kind for pb_run, display, writer data)
CONFIGS = {
    "varnolt1:hex": ("hex", "binary"),
    "varnolt2:hex": ("hex", "binary"),
    "varnolt1:plain": ("plain", "text"),
    "gtkterm:hex": ("hex", "binary"),
    "gtkterm:plain": ("plain", "text"),
    "cutecom:hex": ("hex", "binary"),
    "cutecom:plain": ("plain", "text"),
    "picocom:plain": ("plain", "text"),
}
LABELS = {
    "varnolt1:hex": "Varnolt, port 1 HEX",
    "varnolt2:hex": "Varnolt, port 2 HEX, all port-2 tools on",
    "varnolt1:plain": "Varnolt, port 1 ASCII (text)",
    "gtkterm:hex": "GTKTerm hex",
    "gtkterm:plain": "GTKTerm plain",
    "cutecom:hex": "CuteCom hex",
    "cutecom:plain": "CuteCom plain",
    "picocom:plain": "picocom in tmux, no GUI (the floor)",
}


def run(args):
    sys.path.insert(0, args["--peerbench"])
    import pb_run

    bench = args["--bench"]
    base_peer = pb_run.Peer

    class Peer(base_peer):
        def start(self):
            if not self.kind.startswith("varnolt"):
                return base_peer.start(self)
            port = self.kind[-1]
            cmd = [bench, "--serve", pb_run.TTYB, "--port", port]
            if self.display_mode == "plain":
                cmd.append("--ascii")
            if port == "2":
                cmd.append("--tools")
            env = dict(self.env, QT_QPA_PLATFORM="xcb")
            logf = open(os.path.join(pb_run.BASE, "logs", "varnolt.log"), "w")
            self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=logf,
                                         text=True)
            self.pid = self.proc.pid
            deadline = time.time() + 30
            while time.time() < deadline:
                line = self.proc.stdout.readline()
                if not line:
                    raise RuntimeError("varnolt ended before it was ready")
                if line.startswith("window "):
                    self.win = str(int(line.split()[1], 16))
                if line.strip() == "ready":
                    break
            if not self.win:
                raise RuntimeError("varnolt did not name its window")
            self.notes.append("port %s open through the window" % port)

    pb_run.Peer = Peer
    kind, disp = args["--config"].split(":")
    data = CONFIGS[args["--config"]][1]
    sys.argv = ["pb_run.py", "--peer", kind, "--display", disp, "--data", data,
                "--rate", args["--rate"], "--duration", args["--duration"],
                "--rep", args["--rep"], "--out", args["--out"],
                "--quiet-wait", args.get("--quiet-wait", "5")]
    if args.get("--xvfb-pid"):
        sys.argv += ["--xvfb-pid", args["--xvfb-pid"]]
    return pb_run.main()


def med(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def fmt(x, nd=2):
    return "-" if x is None else f"{x:.{nd}f}"


def summary(path):
    recs = [json.loads(l) for l in open(path) if l.strip()]
    ok = [r for r in recs if r.get("ok")]
    print(f"{len(recs)} runs, {len(ok)} ok; medians over the repetitions.\n")
    print("| program | CPU s/MB program + X at 11.5 KB/s | at 200 KB/s | unthrottled MB/s | "
          "event-loop delay p95 / max, unthrottled | longest delay, paced | idle CPU % |")
    print("|---|---|---|---|---|---|---|")

    def group(cfg, rate):
        kind, disp = cfg.split(":")
        return [r for r in ok if r["peer"] == kind and r["display"] == disp and r["rate"] == rate]

    def cpu(g):
        vals = []
        for r in g:
            others = r.get("others_cpu_s") or {}
            aux = others.get("xvfb") or others.get("tmux") or 0
            vals.append((r["cpu_total_s"], aux, r["mb"]))
        if not vals:
            return "-"
        own = med([c / mb for c, _, mb in vals])
        aux = med([a / mb for _, a, mb in vals])
        return f"{fmt(own + aux)} ({fmt(own)} + {fmt(aux)})"

    def ping(r, key):
        v = (r.get("xping") or {}).get(f"ping_{key}_ms")
        return float(v) if v not in (None, "") else None

    for cfg in CONFIGS:
        if not any(group(cfg, rate) for rate in (11520.0, 200000.0, 0.0)):
            continue
        flood = group(cfg, 0.0)
        paced = group(cfg, 11520.0) + group(cfg, 200000.0)
        rate = med([int(r["writer"]["achieved_Bps"]) / 1e6 for r in flood])
        p95 = med([ping(r, "p95") for r in flood])
        mx = med([ping(r, "max") for r in flood])
        paced_max = max([p for p in (ping(r, "max") for r in paced) if p is not None],
                        default=None)
        idle = med([r.get("idle_cpu_pct") for r in ok if f"{r['peer']}:{r['display']}" == cfg])
        print(f"| {LABELS[cfg]} | {cpu(group(cfg, 11520.0))} | {cpu(group(cfg, 200000.0))} | "
              f"{fmt(rate)} | {fmt(p95, 0)} / {fmt(mx, 0)} ms | {fmt(paced_max, 0)} ms | "
              f"{fmt(idle, 1)} |")
    bad = [r for r in recs if not r.get("ok")]
    for r in bad:
        print(f"\nfailed: {r['id']}: {r.get('error')}")


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "summary":
        summary(sys.argv[2])
        return 0
    if len(sys.argv) < 2 or sys.argv[1] != "run":
        print(__doc__)
        return 2
    rest = sys.argv[2:]
    args = {rest[i]: rest[i + 1] for i in range(0, len(rest) - 1, 2)}
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
