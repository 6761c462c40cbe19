#!/usr/bin/env bash
# Builds the client and shows it at work: until the window lands, the scenario runner
# plays a demo session and prints the screen it produced.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
build/release/tools/replay/dezuzivoz-replay demo/welcome.scn
