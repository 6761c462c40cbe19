#!/usr/bin/env bash
# Runs demo/network.scn as scripts/run.sh does without a display: a stand-in server on a
# free port, the demo profile made for it, then the scenario over a real TLS connection
# (the profile trusts the stand-in's certificate by its fingerprint).
# Usage: run-network-demo.sh STANDIN REPLAY DEMO_DIR WORK_DIR
set -euo pipefail
standin=$1
replay=$2
demo=$3
home=$4

rm -rf "$home"
mkdir -p "$home/profiles/demo" "$home/binary" "$home/text" "$home/cmdtmp" "$home/objids"

# The client takes ports below 32000 only, so the server is not left to pick one: it tries
# ports from 4000 up until one is free, as scripts/run.sh does.
server=""
port=4000
trap 'if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi' EXIT
while [ -z "$server" ] && [ "$port" -lt 4100 ]; do
  "$standin" --port "$port" --tls-port $((port + 2)) >"$home/standin.out" 2>"$home/standin.err" &
  pid=$!
  for _ in $(seq 50); do
    if grep -q "listening" "$home/standin.out"; then
      server=$pid
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$server" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    port=$((port + 1))
  fi
done
if [ -z "$server" ]; then
  echo "the stand-in server did not start:" >&2
  cat "$home/standin.err" >&2
  exit 1
fi

sed "s/^save$/set IpPort $((port + 2))\nset UseTls 1\nsave/" "$demo/make-profile.scn" >"$home/make-profile.scn"
"$replay" --install-dir "$home" --profile demo "$home/make-profile.scn" >/dev/null
"$replay" --network --install-dir "$home" --profile demo "$demo/network.scn" >"$home/network.actual"

# The session logged in: the server greets the demo profile's user by name.
if ! grep -q "Welcome to .*Wanderer" "$home/network.actual"; then
  echo "the session did not log in; its output:" >&2
  cat "$home/network.actual" >&2
  exit 1
fi

# Without the fingerprint the certificate is refused, naming the reason; trusted at the
# question, the profile keeps its fingerprint and the session connects again and logs in.
printf 'set TlsTrust ""\nanswer "yes"\nautoconnect\nwait 2\n' >"$home/trust.scn"
"$replay" --network --install-dir "$home" --profile demo "$home/trust.scn" >"$home/trust.actual"
if ! grep -q "^ask: The server's certificate was refused:.*self-signed certificate" "$home/trust.actual" ||
  ! grep -q "Welcome to .*Wanderer" "$home/trust.actual" ||
  ! grep -q "^TlsTrust=" "$home/profiles/demo/modern.cfg"; then
  echo "the refused certificate was not trusted and used; the session's output:" >&2
  cat "$home/trust.actual" >&2
  exit 1
fi

# The same game over IPv6: a second stand-in on the IPv6 loopback only, reached by a
# literal address in brackets, without TLS.
v6home="$home/ipv6"
mkdir -p "$v6home"
"$standin" --bind ::1 --port 0 >"$v6home/standin.out" 2>"$v6home/standin.err" &
v6=$!
trap 'for pid in "$server" "$v6"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done' EXIT
v6port=""
for _ in $(seq 50); do
  v6port=$(sed -n 's/^dezuzivoz-standin listening on ::1 port \([0-9]*\).*/\1/p' "$v6home/standin.out")
  [ -n "$v6port" ] && break
  sleep 0.1
done
if [ -z "$v6port" ]; then
  echo "the IPv6 stand-in did not start:" >&2
  cat "$v6home/standin.err" >&2
  exit 1
fi
printf 'set UseTls 0\nset IpAddress "[::1]"\nset IpPort "%s"\nautoconnect\nwait 2\n' "$v6port" >"$home/ipv6.scn"
"$replay" --network --install-dir "$home" --profile demo "$home/ipv6.scn" >"$home/ipv6.actual"
# That stand-in listens nowhere else, so a greeting means the session went over IPv6.
if ! grep -q "Welcome to .*Wanderer" "$home/ipv6.actual"; then
  echo "the session over IPv6 did not log in; its output:" >&2
  cat "$home/ipv6.actual" >&2
  exit 1
fi
