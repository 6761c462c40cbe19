#!/usr/bin/env bash
# Soak test: many connect, flood and disconnect cycles of the headless client against the
# stand-in server, with MCCP on and off, directly and through a real SOCKS4 proxy (dante).
# Run it on the sanitizer build: a crash or a leak fails it. It prints the client's
# resident memory near the start and at the end, which should stay flat.
#
# Usage: scripts/soak.sh [CYCLES]   (default 1000; BUILD=dir picks the build, default
# build/asan, the sanitizer build of scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

cycles=${1:-1000}
build=${BUILD:-build/asan}
standin=$build/tools/standin/dezuzivoz-standin
replay=$build/tools/replay/dezuzivoz-replay
danted=/usr/sbin/danted
flood_lines=${FLOOD_LINES:-300}

for tool in "$standin" "$replay" "$danted"; do
  [ -x "$tool" ] || { echo "soak: $tool is missing" >&2; exit 1; }
done

# A small quarantine: with the default 256 MB of freed blocks held back, the resident
# figures would show the sanitizer's holding rather than the client's memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=8}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}

home=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${KEEP:-}" ] || rm -rf "$home"
}
trap cleanup EXIT

free_port() { # the first port from $1 up that nothing listens on
  local port=$1
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    port=$((port + 1))
  done
  echo "$port"
}

wait_listening() { # port
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "soak: nothing listens on port $1" >&2
  return 1
}

# The client takes game ports below 32000 only.
port=$(free_port 4300)
"$standin" --port "$port" --mccp v2 >"$home/standin.log" 2>&1 &
pids+=($!)
wait_listening "$port"

socks=$(free_port $((port + 10)))
cat >"$home/danted.conf" <<EOF
logoutput: $home/danted.log
internal: 127.0.0.1 port = $socks
external: 127.0.0.1
clientmethod: none
socksmethod: none
user.unprivileged: nobody
client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }
socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 command: connect }
EOF
"$danted" -f "$home/danted.conf" -p "$home/danted.pid" >/dev/null 2>&1 &
pids+=($!)
wait_listening "$socks"

# The profile, then one scenario with every cycle: each of the four ways in turn.
mkdir -p "$home/profiles/soak" "$home/binary" "$home/text" "$home/cmdtmp" "$home/objids"
{
  cat demo/make-profile.scn | sed '/^save$/d'
  echo "set IpAddress \"127.0.0.1\""
  echo "set IpPort \"$port\""
  echo "set SocksIp \"127.0.0.1\""
  echo "set SocksPort \"$socks\""
  echo "save"
} >"$home/make-profile.scn"
"$replay" --install-dir "$home" --profile soak "$home/make-profile.scn" >/dev/null
{
  for ((i = 0; i < cycles; i++)); do
    echo "set MCCP2 $((i % 2))"
    echo "set SocksEnabled $((i / 2 % 2))"
    echo "autoconnect"
    echo "wait 0.15"
    echo "type \"flood $flood_lines\""
    echo "wait 0.15"
    echo "type \"quit\""
    echo "wait 0.1"
  done
  echo "dump screen"
} >"$home/soak.scn"

rss() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

echo "soak: $cycles cycles (MCCP on/off, direct/SOCKS4), $flood_lines flood lines each"
start=$(date +%s)
"$replay" --network --install-dir "$home" --profile soak "$home/soak.scn" >"$home/replay.out" 2>"$home/replay.err" &
client=$!
# The first figure once the first cycles have run, the last just before the end.
first=0
last=0
for ((tick = 0; ; tick++)); do
  kill -0 "$client" 2>/dev/null || break
  now=$(rss "$client")
  now=${now:-0} # a process that has just ended has no VmRSS line
  if [ "$now" != 0 ]; then
    last=$now
    [ "$tick" -lt 4 ] || [ "$first" != 0 ] || first=$now
  fi
  sleep 0.5
done
status=0
wait "$client" || status=$?
seconds=$(($(date +%s) - start))

# Each connection that was made sent the user name; each MCCP one agreed to compression.
logins=$(grep -c '^> "Wanderer' "$home/replay.out" || true)
mccp=$(grep -c '^> "\\xff\\xfdV"' "$home/replay.out" || true)
socks_ok=$(grep -c 'Connected to SOCKS server' "$home/replay.out" || true)
echo "soak: client RSS ${first} kB after 2 s, ${last} kB at the end; ${seconds} s"
echo "soak: ${logins} connections (${socks_ok} through SOCKS4, ${mccp} compressed)"
if [ "$status" -ne 0 ]; then
  echo "soak: the client failed (exit $status):" >&2
  tail -n 40 "$home/replay.err" >&2
  exit 1
fi
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error" "$home/replay.err"; then
  echo "soak: sanitizer report:" >&2
  head -n 60 "$home/replay.err" >&2
  exit 1
fi
# The waits are real time: on a loaded machine a cycle may end before its login does.
if [ $((logins * 2)) -lt "$cycles" ]; then
  echo "soak: only $logins of $cycles cycles logged in" >&2
  tail -n 40 "$home/replay.out" >&2
  exit 1
fi
if ! grep -q "Farewell" "$home/replay.out"; then
  echo "soak: the last cycle never reached the game's farewell" >&2
  exit 1
fi
echo "soak: passed"
