#!/usr/bin/env bash
# Makes the pictures of the user manual (docs/images/*.png) from the real window: plays a
# short session against the stand-in game server on a virtual display of its own and
# photographs the main window, the panels and a few dialogs. Run it again whenever the
# window changes. Needs a build (build/release, or BIN_DIR), Xvfb, xdotool and
# ImageMagick (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bin=$(realpath "${BIN_DIR:-build/release}")
out=${OUT_DIR:-docs/images}
WIDTH=1000
SCREEN=1800x1000x24
client=$bin/src/ui/dezuzivoz
for tool in Xvfb xdotool convert import; do
  command -v "$tool" >/dev/null || { echo "make-screenshots: $tool is missing" >&2; exit 1; }
done
[ -x "$client" ] || { echo "make-screenshots: build the client first ($client)" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$work"/*.log >&2 2>/dev/null || true
  fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 15 s for a command to succeed.
await() {
  for _ in $(seq 150); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "make-screenshots: timed out waiting for: $*" >&2
  exit 1
}
# The id of the window with exactly this title.
window() {
  local id
  id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) || true
  [ -n "$id" ] && echo "$id"
}
# Photographs a window and stores it scaled to at most WIDTH pixels, with few colours.
shoot() {
  local id=$1 name=$2
  [ -n "$id" ] || exit 1
  sleep 0.5
  import -window "$id" "$work/$name.png"
  convert "$work/$name.png" -resize "${WIDTH}x>" +dither -colors 256 -strip "PNG8:$out/$name.png"
  echo "$out/$name.png"
}
keys() {
  xdotool key --delay 80 "$@"
  sleep 0.4
}
typeline() {
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 0.8
}

# Closes a dialog with Escape (it has the keyboard focus once it is the only one left).
close_dialog() {
  local id
  for _ in 1 2 3 4 5; do
    id=$(window "$1") || return 0
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    keys Escape
  done
  echo "make-screenshots: $1 did not close" >&2
  exit 1
}

# Opens a window of the main window's with keys, trying again while the keyboard focus
# has not settled yet; prints the new window's id.
open_with() {
  local title=$1 id
  shift
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    sleep 0.3
    xdotool key --delay 120 "$@"
    for _ in $(seq 30); do
      id=$(window "$title") && { echo "$id"; return 0; }
      sleep 0.1
    done
  done
  echo "make-screenshots: $title did not open" >&2
  exit 1
}

# A display nobody else uses.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 "$SCREEN" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
await xdotool getdisplaygeometry

"$bin/tools/standin/dezuzivoz-standin" --port 0 --motd-port 0 >"$work/standin.out" \
  2>"$work/standin.log" &
pids+=($!)
await grep -q 'client server listening' "$work/standin.out"
port=$(sed -n 's/.*listening on .* port \([0-9]*\) (.*/\1/p' "$work/standin.out")
motd=$(sed -n 's/.*MOTD on port \([0-9]*\)).*/\1/p' "$work/standin.out")

# A player of our own, whose data directory holds the demo profile.
home=$work/home
data=$home/.local/share/DezUzivoz
mkdir -p "$data/profiles/demo"
sed "s/^save$/set IpPort $port\nset MotdIP \"127.0.0.1\"\nset MotdPort \"$motd\"\nsave/" \
  demo/make-profile.scn >"$work/profile.scn"
"$bin/tools/replay/dezuzivoz-replay" --install-dir "$data" --profile demo \
  "$work/profile.scn" demo/screenshots.scn >/dev/null
printf 'demo\n' >"$data/profiles.cfg"
# The main window as wide as the pictures, the who and channel panel open beside it (so
# that its text is laid out for its real width).
mkdir -p "$home/.config/Rovezu"
cat >"$home/.config/Rovezu/DezUzivoz.conf" <<CONF
[demo-FrameSettings]
LeftWinCoord=0
TopWinCoord=0
WinWidth=$WIDTH
WinHeight=640

[demo-WhoChanFrameSettings]
Hidden=0
LeftWinCoord=$((WIDTH + 20))
TopWinCoord=0
WinWidth=700
WinHeight=420
CONF
mkdir -p "$out"

(cd "$work" && exec env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$client") \
  >"$work/client.log" 2>&1 &
pids+=($!)
await grep -q ' is Wanderer$' "$work/standin.log"
# The client server follows a moment after the log-in; its messages come first.
await grep -q 'client server: client [0-9]* logged in' "$work/standin.log"
sleep 0.5
await window " DezUzivoz - demo"
main=$(window " DezUzivoz - demo")
# The message of the day comes first; its window goes once photographed.
if motdWindow=$(await window "DezUzivoz MOTD" && window "DezUzivoz MOTD"); then
  shoot "$motdWindow" motd
  xdotool windowclose "$motdWindow" 2>/dev/null || xdotool windowunmap "$motdWindow"
fi
xdotool windowfocus --sync "$main"
typeline "north"
typeline "say hello, is anyone here?"
typeline "score"
typeline "south"
typeline "who"
shoot "$main" main

# The profile dialog and the new-profile wizard.
id=$(open_with "DezUzivoz Profile Selection" ctrl+p)
shoot "$id" profiles
keys alt+n
await window "DezUzivoz New Profile Wizard"
xdotool type --delay 20 "Thorn"
shoot "$(window "DezUzivoz New Profile Wizard")" wizard
close_dialog "DezUzivoz New Profile Wizard"
close_dialog "DezUzivoz Profile Selection"

# The settings and the triggers ("&Record..." comes before "T&riggers..." in the Options
# menu: the second R).
id=$(open_with "DezUzivoz Configuration" ctrl+comma)
shoot "$id" config
close_dialog "DezUzivoz Configuration"
id=$(open_with "DezUzivoz Triggers" alt+o r r Return)
shoot "$id" triggers
close_dialog "DezUzivoz Triggers"

# The who and channel panel, which the client server feeds.
id=$(window "DezUzivoz WhoChanWin")
shoot "$id" panels
