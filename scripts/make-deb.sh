#!/usr/bin/env bash
# Builds the Debian package: build/package/dezuzivoz_VERSION_ARCH.deb (its path is the
# last line printed). Installs under /usr, without the tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${PACKAGE_BUILD_DIR:-build/package}
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DDEZ_TESTS=OFF -DDEZ_BENCH=OFF >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}"
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$PWD/$dir"/*.deb
