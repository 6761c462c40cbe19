#!/usr/bin/env bash
# Exactness of a change to the screen: runs two builds of the scenario runner over the same
# random streams (text, colour changes of every form, cursor moves, erases, scroll regions,
# smileys, addresses, line ends, telnet bytes, valid and broken UTF-8, random bytes; the
# screen's settings and page size at random; fed in reads of 1 to 4000 bytes) and compares
# their `dump screen`, `dump attrs` and `dump cursor` output and every line handed over,
# byte for byte.
#
#   bench/compare_screens.sh OLD_RUNNER NEW_RUNNER [COUNT] [SEED]
set -euo pipefail
old=$1
new=$2
count=${3:-200}
seed=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$(dirname "$0")/random_streams.py" "$work" "$count" "$seed"
differ=0
for scenario in "$work"/*.scn; do
  "$old" "$scenario" >"$scenario.old" 2>&1 || echo "exit $?" >>"$scenario.old"
  "$new" "$scenario" >"$scenario.new" 2>&1 || echo "exit $?" >>"$scenario.new"
  if ! cmp -s "$scenario.old" "$scenario.new"; then
    differ=$((differ + 1))
    echo "differs: $(basename "$scenario")"
    diff "$scenario.old" "$scenario.new" | head -5
  fi
done
echo "streams=$count seed=$seed differ=$differ"
[ "$differ" -eq 0 ]
