#!/usr/bin/env bash
# Checks a built Debian package without installing it: its control fields and file list,
# its desktop entry, metadata and manual pages; then the unpacked programs answer
# --version and --help, and the unpacked client, started the way the desktop menu starts
# it, logs in to the stand-in server under a virtual display, keeping its data in the
# user's data directory.
# Usage: scripts/check-deb.sh [FILE.deb] (default: the newest in build/package/)
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-$(ls -t build/package/*.deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "check-deb: no package (run scripts/make-deb.sh)" >&2; exit 1; }
LOGIN_SECONDS=${LOGIN_SECONDS:-60}

work=$(mktemp -d)
server=""
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    # The client may still be on its way: wait for its pid, end it, and xvfb-run then
    # ends its display and itself.
    for _ in $(seq 50); do
      [ -s "$work/client.pid" ] || ! kill -0 "$xvfb" 2>/dev/null && break
      sleep 0.1
    done
    if [ -s "$work/client.pid" ]; then
      kill "$(cat "$work/client.pid")" 2>/dev/null || true
    else
      kill "$xvfb" 2>/dev/null || true
    fi
  fi
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
  fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-deb: $*" >&2
  exit 1
}

echo "-- control fields of $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Package)" = dezuzivoz ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
# From dpkg-shlibdeps, and the browser process no linker sees.
for need in libc6 libstdc++6 zlib1g libqt6core6 libqt6widgets6 libqt6multimedia6 \
  libqt6webenginewidgets6 libqt6webenginecore6-bin; do
  tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$need" ||
    fail "Depends lacks $need: $depends"
done

echo "-- contents"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for path in \
  /usr/bin/dezuzivoz /usr/bin/dezuzivoz-replay /usr/bin/dezuzivoz-standin \
  /usr/share/applications/org.rovezu.DezUzivoz.desktop \
  /usr/share/metainfo/org.rovezu.DezUzivoz.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/dezuzivoz.svg \
  /usr/share/icons/hicolor/48x48/apps/dezuzivoz.png \
  /usr/share/icons/hicolor/256x256/apps/dezuzivoz.png \
  /usr/share/man/man1/dezuzivoz.1.gz /usr/share/man/man1/dezuzivoz-replay.1.gz \
  /usr/share/man/man1/dezuzivoz-standin.1.gz \
  /usr/share/doc/dezuzivoz/manual.md; do
  grep -qx "$path" "$work/files" || fail "missing $path"
done
if grep -vE '^/usr/(bin|share)(/|$)|^/$|^/usr/$' "$work/files"; then
  fail "files outside /usr/bin and /usr/share (above)"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate --no-hints "$root/usr/share/applications/org.rovezu.DezUzivoz.desktop"
fi
grep -qx 'MimeType=x-scheme-handler/telnet;' "$root/usr/share/applications/org.rovezu.DezUzivoz.desktop" ||
  fail "the desktop entry does not open telnet links"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.rovezu.DezUzivoz.metainfo.xml" >/dev/null
fi
for page in dezuzivoz dezuzivoz-replay dezuzivoz-standin; do
  file=$root/usr/share/man/man1/$page.1.gz
  gzip -t "$file" || fail "$page.1.gz is no gzip file"
  if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  fi
done

echo "-- programs"
bin=$root/usr/bin
for program in dezuzivoz dezuzivoz-replay dezuzivoz-standin; do
  version=$("$bin/$program" --version)
  grep -qxE "$program [0-9]+\.[0-9]+\.[0-9]+" <<<"$version" || fail "$program --version: $version"
  "$bin/$program" --help | grep -q -- '--version' || fail "$program --help lists no --version"
done

echo "-- the client from the menu, logging in to the stand-in server"
# The file exists before the server's shell opens it, so the first look never misses it.
: >"$work/standin.out"
"$bin/dezuzivoz-standin" --port 0 --no-client >>"$work/standin.out" 2>"$work/standin.log" &
server=$!
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/standin.out" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the stand-in server did not start"

# A user of our own: the demo profile lands in the data directory, which the client
# must find with no install directory configured.
home=$work/home
data=$home/.local/share/DezUzivoz
mkdir -p "$data/profiles/demo"
sed "s/^save$/set IpPort $port\nsave/" demo/make-profile.scn >"$work/profile.scn"
"$bin/dezuzivoz-replay" --install-dir "$data" --profile demo "$work/profile.scn" >/dev/null
printf 'demo\n' >"$data/profiles.cfg"

exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.rovezu.DezUzivoz.desktop")
command=${exec_line% %u}
# Started from an unrelated directory, which it must leave alone.
cd "$work"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" PATH="$bin:$PATH" \
  xvfb-run -a -s "-screen 0 1280x800x24" \
  sh -c "$command"' & echo $! >"'"$work"'/client.pid"; wait' >"$work/client.log" 2>&1 &
xvfb=$!
for _ in $(seq $((LOGIN_SECONDS * 10))); do
  grep -q ' is Wanderer$' "$work/standin.log" && break
  sleep 0.1
done
grep -q ' is Wanderer$' "$work/standin.log" || {
  cat "$work/client.log" "$work/standin.log" >&2
  fail "the client did not log in within ${LOGIN_SECONDS}s"
}
stray=$(find "$work" -mindepth 1 -maxdepth 1 ! -name files ! -name root ! -name home \
  ! -name 'standin.*' ! -name profile.scn ! -name 'client.*')
[ -z "$stray" ] || fail "the client wrote into its current directory: $stray"
echo "package ok: $(basename "$deb")"
