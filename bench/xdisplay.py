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
    "floor:hex": ("hex", "binary"),
    "floor:plain": ("plain", "text"),
    "floortext:plain": ("plain", "text"),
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
    "floor:hex": "Qt widget floor: reads, moves a blank picture like the HEX terminal",
    "floor:plain": "Qt widget floor: reads, moves a blank picture like the ASCII terminal",
    "floortext:plain": "Qt widget floor with text: as above, and paints the lines' glyphs",
}


def run(args):
    sys.path.insert(0, args["--peerbench"])
    import pb_run

    bench = args["--bench"]
    base_peer = pb_run.Peer

    class Peer(base_peer):
        def start(self):
            if self.kind in ("floor", "floortext"):
                cmd = [os.path.join(os.path.dirname(bench), "varnolt_frame_floor"),
                       "--serve", pb_run.TTYB]
                note = "blank picture moved like port 1's terminal, device read directly"
                if self.kind == "floortext":
                    cmd.append("--text")
                    note = "picture moved like port 1's terminal, with the lines' glyphs"
            elif self.kind.startswith("varnolt"):
                port = self.kind[-1]
                cmd = [bench, "--serve", pb_run.TTYB, "--port", port]
                if port == "2":
                    cmd.append("--tools")
                note = "port %s open through the window" % port
            else:
                return base_peer.start(self)
            if self.display_mode == "plain":
                cmd.append("--ascii")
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
            self.notes.append(note)

    pb_run.Peer = Peer
    # Unthrottled runs measure the longest stall: ping the window every
    # PING_MS instead of every 250 ms, so a stall of that length is not missed.
    # Paced runs keep 250 ms, since each ping wakes the program.
    ping_ms = os.environ.get("PING_MS", "20")
    if float(args["--rate"]) == 0:
        popen = subprocess.Popen

        def ping_popen(cmd, *a, **kw):
            if isinstance(cmd, list) and cmd and cmd[0] == pb_run.XPING:
                cmd = [cmd[0], cmd[1], ping_ms] + cmd[3:]
            return popen(cmd, *a, **kw)

        pb_run.subprocess.Popen = ping_popen
    kind, disp = args["--config"].split(":")
    data = CONFIGS[args["--config"]][1]
    sys.argv = ["pb_run.py", "--peer", kind, "--display", disp, "--data", data,
                "--rate", args["--rate"], "--duration", args["--duration"],
                "--rep", args["--rep"], "--out", args["--out"],
                "--quiet-wait", args.get("--quiet-wait", "5")]
    if args.get("--xvfb-pid"):
        sys.argv += ["--xvfb-pid", args["--xvfb-pid"]]
    # Varnolt's idle CPU is read over IDLE_S seconds (a tick is 10 ms).
    if kind.startswith("varnolt") or kind.startswith("floor"):
        sys.argv += ["--idle", os.environ.get("IDLE_S", "10")]
    return pb_run.main()


def med(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def fmt(x, nd=2):
    return "-" if x is None else f"{x:.{nd}f}"


def summary(path):
    recs = [json.loads(l) for l in open(path) if l.strip()]
    ok = [r for r in recs if r.get("ok")]
    loads = [float(r["loadavg_start"][0]) for r in recs if r.get("loadavg_start")]
    print(f"{len(recs)} runs, {len(ok)} ok; medians over the repetitions; load average at "
          f"the runs' starts {fmt(min(loads, default=None), 1)} to {fmt(max(loads, default=None), 1)}.\n")
    print("| program | CPU s/MB program + X at 11.5 KB/s | at 200 KB/s | unthrottled MB/s | "
          "event-loop delay p95 / max, unthrottled | longest delay, paced | idle CPU % | "
          "peak RSS, unthrottled |")
    print("|---|---|---|---|---|---|---|---|")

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
            return None, None
        return med([c / mb for c, _, mb in vals]), med([a / mb for _, a, mb in vals])

    def cpu_text(own, aux):
        return "-" if own is None else f"{fmt(own + aux)} ({fmt(own)} + {fmt(aux)})"

    def ping(r, key):
        v = (r.get("xping") or {}).get(f"ping_{key}_ms")
        return float(v) if v not in (None, "") else None

    fig = {}
    for cfg in CONFIGS:
        if not any(group(cfg, rate) for rate in (11520.0, 200000.0, 0.0)):
            continue
        flood = group(cfg, 0.0)
        paced = group(cfg, 11520.0) + group(cfg, 200000.0)
        slow, fast = cpu(group(cfg, 11520.0)), cpu(group(cfg, 200000.0))
        f = dict(
            slow=None if slow[0] is None else slow[0] + slow[1],
            fast=None if fast[0] is None else fast[0] + fast[1],
            rate=med([int(r["writer"]["achieved_Bps"]) / 1e6 for r in flood]),
            p95=med([ping(r, "p95") for r in flood]),
            max=max([p for p in (ping(r, "max") for r in flood) if p is not None], default=None),
            paced_max=max([p for p in (ping(r, "max") for r in paced) if p is not None],
                          default=None),
            idle=max([r["idle_cpu_pct"] for r in ok
                      if f"{r['peer']}:{r['display']}" == cfg and "idle_cpu_pct" in r],
                     default=None),
            rss=max([r["hwm_kb"] / 1024 for r in flood if r.get("hwm_kb")], default=None))
        fig[cfg] = f
        print(f"| {LABELS[cfg]} | {cpu_text(*slow)} | {cpu_text(*fast)} | "
              f"{fmt(f['rate'])} | {fmt(f['p95'], 0)} / {fmt(f['max'], 0)} ms | "
              f"{fmt(f['paced_max'], 0)} ms | {fmt(f['idle'], 1)} | {fmt(f['rss'], 0)} MB |")
    print("\nThe longest delay unthrottled is the largest of all repetitions; idle CPU the "
          "largest, over the idle wait before each run.")
    targets(fig)
    bad = [r for r in recs if not r.get("ok")]
    for r in bad:
        print(f"\nfailed: {r['id']}: {r.get('error')}")


def targets(fig):
    """Varnolt's goals on the real display, each with its verdict."""
    print("\n| goal | figures | met |")
    print("|---|---|---|")

    def verdict(ok):
        return "-" if ok is None else ("yes" if ok else "NO")

    peers = {"hex": ["gtkterm:hex", "cutecom:hex"], "plain": ["gtkterm:plain", "cutecom:plain"]}
    ours = [c for c in ("varnolt1:hex", "varnolt2:hex", "varnolt1:plain") if c in fig]
    for key, rate in (("slow", "11.5 KB/s"), ("fast", "200 KB/s")):
        for cfg in ours:
            view = cfg.split(":")[1]
            theirs = [fig[p][key] for p in peers[view] if p in fig and fig[p][key] is not None]
            mine = fig[cfg][key]
            ok = None if mine is None or not theirs else mine <= min(theirs) / 2
            print(f"| CPU per MB at {rate}, program + X, at most half the best GUI peer: "
                  f"{LABELS[cfg]} | {fmt(mine)} against {fmt(min(theirs, default=None))} "
                  f"| {verdict(ok)} |")
    idle = [fig[c]["idle"] for c in ours if fig[c]["idle"] is not None]
    print(f"| idle CPU with a port open is 0 | largest {fmt(max(idle, default=None), 1)} % "
          f"| {verdict(None if not idle else max(idle) == 0)} |")
    for cfg in ours:
        f = fig[cfg]
        print(f"| longest event-loop stall unthrottled under 50 ms: {LABELS[cfg]} | "
              f"{fmt(f['max'], 0)} ms | {verdict(None if f['max'] is None else f['max'] < 50)} |")
        print(f"| event-loop delay p95 unthrottled under 16 ms: {LABELS[cfg]} | "
              f"{fmt(f['p95'], 0)} ms | {verdict(None if f['p95'] is None else f['p95'] < 16)} |")
    lean(fig, peers, verdict)
    gui = [fig[p]["rate"] for p in peers["hex"] if p in fig and fig[p]["rate"] is not None]
    for cfg in ("varnolt1:hex", "varnolt2:hex"):
        if cfg in fig and fig[cfg]["rate"] is not None and gui:
            ok = fig[cfg]["rate"] >= 10 * max(gui)
            print(f"| unthrottled HEX ingest ten times the GUI peers' hex views: {LABELS[cfg]} | "
                  f"{fmt(fig[cfg]['rate'])} MB/s against {fmt(max(gui))} | {verdict(ok)} |")


def lean(fig, peers, verdict):
    """The ASCII view against the widget floor and the plain peers, port 2 against port 1."""

    def best(key):
        xs = [fig[p][key] for p in peers["plain"] if p in fig and fig[p][key] is not None]
        return min(xs, default=None)

    def ratio_row(text, mine, theirs, limit):
        ok = None if mine is None or theirs is None else mine <= limit * theirs
        print(f"| {text} | {fmt(mine)} against {fmt(theirs)}: at most {fmt(None if theirs is None else limit * theirs)} "
              f"| {verdict(ok)} |")

    a = fig.get("varnolt1:plain")
    if a:
        floor = fig.get("floor:plain", {}).get("slow")
        ratio_row("ASCII at 11.5 KB/s at most 1.15 times the ASCII widget floor", a["slow"], floor, 1.15)
        text_floor = fig.get("floortext:plain", {}).get("slow")
        if text_floor is not None:
            ratio_row("ASCII at 11.5 KB/s against the widget floor that paints the text (1.15 times)",
                      a["slow"], text_floor, 1.15)
        ratio_row("ASCII at 11.5 KB/s below the best peer's plain view", a["slow"], best("slow"), 1.0)
        ratio_row("ASCII at 200 KB/s at most 0.75 times the best peer's plain view", a["fast"],
                  best("fast"), 0.75)
        gt = fig.get("gtkterm:plain", {}).get("rate")
        ok = None if a["rate"] is None or gt is None or a["p95"] is None else (
            a["rate"] >= gt and a["p95"] < 16)
        print(f"| ASCII unthrottled at least GTKTerm's plain view, event-loop delay p95 under 16 ms "
              f"| {fmt(a['rate'])} MB/s against {fmt(gt)}, p95 {fmt(a['p95'], 0)} ms | {verdict(ok)} |")
    p1, p2 = fig.get("varnolt1:hex"), fig.get("varnolt2:hex")
    if p1 and p2:
        for key, rate in (("slow", "11.5 KB/s"), ("fast", "200 KB/s")):
            ratio_row(f"port 2 with its tools within 1.15 times port 1 HEX at {rate}", p2[key], p1[key],
                      1.15)
    if p2:
        ok = None if p2["rss"] is None else p2["rss"] <= 100
        print(f"| port 2 with its tools: peak RSS unthrottled at most 100 MB | {fmt(p2['rss'], 0)} MB "
              f"| {verdict(ok)} |")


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
