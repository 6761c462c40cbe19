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

# A free port for the server, from 4000 up.
port=4000
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
  port=$((port + 1))
done

"$bin/tools/standin/dezuzivoz-standin" --port "$port" --mccp v2 >"$home/standin.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

# The demo profile follows the server's port.
scenario=$(mktemp)
{ cat demo/make-profile.scn; } | sed "s/^save$/set IpPort $port\nsave/" >"$scenario"
"$bin/tools/replay/dezuzivoz-replay" --install-dir "$home" --profile demo "$scenario" >/dev/null
rm -f "$scenario"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$bin/src/ui/dezuzivoz" --install-dir "$home" --profile demo
else
  echo "No display: running the session headless against the stand-in server on port $port."
  "$bin/tools/replay/dezuzivoz-replay" --network --install-dir "$home" --profile demo demo/network.scn
fi
