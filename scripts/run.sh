#!/usr/bin/env bash
# Builds the client and plays: starts the stand-in game server in the background, makes a
# demo profile for it on first use, and opens the client's window logged in to it. On a
# machine without a display the same session runs headless and its screen is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
bin=build/release

home="${DEZUZIVOZ_HOME:-$PWD/build/demo-home}"
mkdir -p "$home"

# A free port for the server, from 4000 up, with the next one free for its client server.
port=4000
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null ||
  (exec 3<>"/dev/tcp/127.0.0.1/$((port + 1))") 2>/dev/null; do
  port=$((port + 1))
done

# And one for its message of the day, from the client's default MOTD port up.
motd=9998
while [ "$motd" = "$port" ] || [ "$motd" = "$((port + 1))" ] ||
  (exec 3<>"/dev/tcp/127.0.0.1/$motd") 2>/dev/null; do
  motd=$((motd + 1))
done

# The demo plays over TLS: the game on a port of its own and, on the port after it, the
# client server the client looks for next to its game port.
tls=$((port + 2))
while [ "$tls" = "$motd" ] || [ "$((tls + 1))" = "$motd" ] ||
  (exec 3<>"/dev/tcp/127.0.0.1/$tls") 2>/dev/null ||
  (exec 3<>"/dev/tcp/127.0.0.1/$((tls + 1))") 2>/dev/null; do
  tls=$((tls + 1))
done

"$bin/tools/standin/dezuzivoz-standin" --port "$port" --mccp v2 --motd-port "$motd" \
  --tls-port "$tls" >"$home/standin.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$tls") 2>/dev/null && break
  sleep 0.1
done

# The demo profile for the stand-in server: made on first use (no profiles.cfg yet) and
# kept pointing at the server's TLS port while it is listed; once deleted it stays deleted.
# It trusts the stand-in's own certificate by its fingerprint (demo/make-profile.scn).
if [ ! -e "$home/profiles.cfg" ] || grep -qxE $'demo\r?' "$home/profiles.cfg"; then
  scenario=$(mktemp)
  sed "s/^save$/set IpPort $tls\nset UseTls 1\nsave/" demo/make-profile.scn >"$scenario"
  mkdir -p "$home/profiles/demo" "$home/binary" "$home/text" "$home/cmdtmp" "$home/objids"
  "$bin/tools/replay/dezuzivoz-replay" --install-dir "$home" --profile demo "$scenario" >/dev/null
  rm -f "$scenario"
  grep -qxE $'demo\r?' "$home/profiles.cfg" 2>/dev/null || printf 'demo\n' >>"$home/profiles.cfg"
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # The profile dialog picks the profile (straight in while demo is the only one).
  "$bin/src/ui/dezuzivoz" --install-dir "$home" --set MotdIP=127.0.0.1 --set "MotdPort=$motd"
else
  echo "No display: running the session headless against the stand-in server on port $tls (TLS)."
  "$bin/tools/replay/dezuzivoz-replay" --network --install-dir "$home" --profile demo demo/network.scn
fi
