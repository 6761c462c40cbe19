#!/usr/bin/env bash
# The receive path's speed: one flood of coloured lines over a real loopback socket,
# timed by the flood server from its first byte to the client's answer to the telnet DO
# that follows the flood. Runs the headless runner (with the profile's defaults, and with
# MSP off so that no automation looks at the lines) and the window (under Xvfb when there
# is no display), each with and without MCCP, and prints one table with each client's
# processor time and peak RSS; then the time a line typed into the window takes during a
# flood, the time from starting the window to its first paint with an empty profile, and
# zlib's own inflate speed and the client's MCCP decoder's on the same stream.
#
#   bench/run.sh [LINES]          (default 200000; BUILD=build/release)
set -euo pipefail
cd "$(dirname "$0")/.."

lines="${1:-200000}"
build="${BUILD:-build/release}"
replay="$build/tools/replay/dezuzivoz-replay"
window="$build/src/ui/dezuzivoz"
for tool in "$replay" "$build/bench/inflate_bench"; do
  [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  local port=$((20000 + RANDOM % 20000))
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  echo "$port"
}

# A profile that logs in to PORT by itself, with MCCP on or off; "nomsp" also turns the
# MSP tags off, so that nothing of the automation looks at the lines.
make_profile() { # home port mccp [nomsp]
  local home=$1 msp=1
  [ "${4:-}" = nomsp ] && msp=0
  mkdir -p "$home/profiles/bench" "$home/binary" "$home/text" "$home/cmdtmp" "$home/objids"
  printf 'set IpAddress "127.0.0.1"\nset IpPort %s\nset AutoTermCheck 1\nset Username "bench"\nset Password "bench"\nset MCCP2 %s\nset MSPActive %s\nsave\n' \
    "$2" "$3" "$msp" >"$home/make.scn"
  "$replay" --install-dir "$home" --profile bench "$home/make.scn" >/dev/null
  printf 'bench\n' >"$home/profiles.cfg"
}

# Types "ping" and Enter into the window's input line.
keys='w=$(xdotool search --onlyvisible --class dezuzivoz | head -1);
  xdotool windowfocus --sync "$w" type --delay 0 ping; xdotool key Return'

# Starts the flood server, runs the client against it, prints the server's figures and
# the client's peak RSS. With typing on, a line is typed into the window during the flood.
run_one() { # mccp client-kind [lines typing]
  local mccp=$1 kind=$2 count=${3:-$lines} typing=${4:-} port home out
  port=$(free_port)
  home="$work/$kind-$mccp-$count"
  make_profile "$home" "$port" "$mccp" "$([ "$kind" = headless-nomsp ] && echo nomsp)"
  out="$work/server-$kind-$mccp-$count"
  rm -f "$out.ready"
  local flags=()
  [ "$mccp" = 1 ] && flags+=(--mccp)
  [ -n "$typing" ] && flags+=(--keys "$keys" --key-delay "$typing")
  python3 bench/flood_server.py --port "$port" --lines "$count" --ready "$out.ready" \
    --pid-file "$out.pid" "${flags[@]}" >"$out" &
  local server=$!
  pids+=("$server")
  while [ ! -e "$out.ready" ]; do sleep 0.05; done
  if [ "$kind" != window ]; then
    printf 'autoconnect\nwait 600\n' >"$home/run.scn"
    "$replay" --network --bench --install-dir "$home" --profile bench "$home/run.scn" \
      >/dev/null 2>&1 &
  else
    XDG_CONFIG_HOME="$home/config" "$window" --install-dir "$home" --profile bench \
      --set MotdIP=127.0.0.1 --set MotdPort=1 >/dev/null 2>&1 &
  fi
  local client=$!
  pids+=("$client")
  echo "$client" >"$out.pid"
  wait "$server"
  local rss
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$client/status" 2>/dev/null || echo "?")
  kill "$client" 2>/dev/null || true
  wait "$client" 2>/dev/null || true
  echo "$(cat "$out") peak_rss_kb=$rss"
}

field() { # line key
  tr ' ' '\n' <<<"$1" | awk -F= -v k="$2" '$1 == k {print $2}'
}

python3 bench/flood_server.py --lines "$lines" --write-stream "$work/stream.z"
inflate=$("$build/bench/inflate_bench" "$work/stream.z")

kinds=(headless headless-nomsp)
if [ -x "$window" ]; then
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${BENCH_IN_XVFB:-}" ]; then
    command -v xvfb-run >/dev/null && exec env BENCH_IN_XVFB=1 \
      xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
  fi
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && kinds+=(window)
fi

echo "flood: $lines lines, $(field "$inflate" inflated_mb) MB ($(field "$inflate" compressed_mb) MB compressed)"
printf '%-15s %-5s %12s %9s %8s %10s %16s %12s\n' client mccp lines/s MB/s seconds client_cpu lines/cpu_second peak_RSS_MB
for kind in "${kinds[@]}"; do
  for mccp in 0 1; do
    result=$(run_one "$mccp" "$kind")
    rss=$(field "$result" peak_rss_kb)
    printf '%-15s %-5s %12s %9s %8s %10s %16s %12s\n' "$kind" \
      "$([ "$mccp" = 1 ] && echo on || echo off)" "$(field "$result" lines_per_s)" \
      "$(field "$result" mb_per_s)" "$(field "$result" seconds)" "$(field "$result" client_cpu_s)" \
      "$(field "$result" cpu_lines_per_s)" \
      "$(awk -v k="$rss" 'BEGIN { if (k ~ /^[0-9]+$/) printf "%.0f", k / 1024; else print "?" }')"
  done
done
if [[ " ${kinds[*]} " == *" window "* ]] && command -v xdotool >/dev/null; then
  # The key tool's own time, with nothing arriving, and then during a long flood.
  busy=$(field "$(run_one 0 window $((lines * 5)) 1)" typed_line_ms)
  idle=$(field "$(run_one 0 window 10 0.5)" typed_line_ms)
  echo "a line typed into the window reaches the server in $busy ms during a flood" \
    "of $((lines * 5)) lines, $idle ms with nothing arriving (the key tool's own time)"
fi
if [[ " ${kinds[*]} " == *" window "* ]]; then
  # Start-up: from just before the window's program starts to its first paint, with an
  # empty profile; five runs, the first of them with cold caches of its own.
  home="$work/startup"
  mkdir -p "$home/profiles/empty"
  printf 'empty\n' >"$home/profiles.cfg"
  times=()
  for _ in 1 2 3 4 5; do
    started=$(date +%s%N)
    out=$(XDG_CONFIG_HOME="$home/config" timeout 60 "$window" --install-dir "$home" \
      --profile empty --set MotdIP=127.0.0.1 --set MotdPort=1 --bench-startup "$started" \
      2>/dev/null || true)
    times+=("$(field "$out" startup_ms)")
  done
  echo "start-up to the window's first paint, empty profile, five runs: ${times[*]} ms"
fi
echo "zlib inflate alone: $(field "$inflate" inflate_mb_s) MB/s;" \
  "the client's MCCP decoder alone: $(field "$inflate" mccp_decode_mb_s) MB/s"
