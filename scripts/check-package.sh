#!/usr/bin/env bash
# Builds the Debian package with ./package.sh, installs it with apt-get, starts the
# installed program from its desktop entry's command (offscreen, with a throw-away
# HOME), checks that it keeps its files in the per-user folder and refuses a second
# copy, then removes the package. Needs root (or sudo) and a Debian 12 system.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# The check removes the package at its end, so it never runs over a real install.
if dpkg-query -W -f='${Status}' varnolt 2>/dev/null | grep -q "install ok installed"; then
    echo "check-package: varnolt is installed already; remove it first" >&2
    exit 1
fi

dpkg-query -W -f='${Status}' desktop-file-utils 2>/dev/null | grep -q "install ok installed" ||
    "${sudo_cmd[@]}" apt-get install -y -qq desktop-file-utils >/dev/null

tmp=$(mktemp -d)
pids=()
installed=0
cleanup() {
    for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    ((installed)) && "${sudo_cmd[@]}" apt-get remove -y -qq --purge varnolt >/dev/null 2>&1
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "check-package: $*" >&2; exit 1; }
# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
    local deadline=$((SECONDS + $1)); shift
    until "$@"; do ((SECONDS < deadline)) || return 1; sleep 0.2; done
}

start=$SECONDS
./package.sh >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; fail "package build failed"; }
deb=$(ls -t build-package/varnolt_*.deb | head -n1)
built=$((SECONDS - start))

dpkg-deb -f "$deb" Depends | grep -q "libqt6serialport6" || fail "Depends lacks the Qt runtime"
start=$SECONDS
"${sudo_cmd[@]}" apt-get install -y "./$deb" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; fail "apt-get install failed"; }
installed=1
install_time=$((SECONDS - start))
grep -q 'adduser "$USER" dialout' "$tmp/install.log" || fail "no note about the dialout group"

entry=/usr/share/applications/varnolt.desktop
desktop-file-validate "$entry" || fail "desktop entry not valid"
[[ -f /usr/share/icons/hicolor/scalable/apps/varnolt.svg ]] || fail "no icon"
command=$(sed -n 's/^Exec=//p' "$entry" | sed 's/ %[fFuUdDnNickvm]//g')
bindir=$(dirname "$(command -v "${command%% *}")")

export QT_QPA_PLATFORM=offscreen HOME="$tmp/home" XDG_DATA_HOME="$tmp/data"
mkdir -p "$HOME"
before=$(ls "$bindir" | wc -l)
$command >"$tmp/first.log" 2>&1 &
pids+=($!)
first=$!
ini="$XDG_DATA_HOME/varnolt/config.ini"
wait_for 60 grep -q "Tim4=" "$ini" 2>/dev/null || { cat "$tmp/first.log"; fail "no $ini"; }
[[ $(ls "$bindir" | wc -l) -eq $before ]] || fail "files written beside the program"

$command >"$tmp/second.log" 2>&1 &
pids+=($!)
second=$!
wait_for 30 grep -q "Запуск копии приложения запрещен!" "$tmp/second.log" ||
    { cat "$tmp/second.log"; fail "a second copy was not refused"; }
{ kill -KILL "$second" && wait "$second"; } 2>/dev/null || true
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
kill -TERM "$first"
wait "$first" || fail "the first copy did not end in order"
grep -q "Width=13395" "$ini" || fail "window geometry not saved at close"

start=$SECONDS
"${sudo_cmd[@]}" apt-get remove -y --purge varnolt >"$tmp/remove.log" 2>&1 ||
    { cat "$tmp/remove.log"; fail "apt-get remove failed"; }
installed=0
remove_time=$((SECONDS - start))
[[ ! -e "$bindir/varnolt" && ! -e "$entry" ]] || fail "files left after removal"

echo "check-package: $(basename "$deb") $(du -k "$deb" | cut -f1) KiB; built in ${built} s," \
    "installed in ${install_time} s, removed in ${remove_time} s; files in the per-user folder," \
    "second copy refused"
