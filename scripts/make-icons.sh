#!/usr/bin/env bash
# Renders the icon's PNG sizes from its SVG (after the SVG changed); needs rsvg-convert.
set -euo pipefail
cd "$(dirname "$0")/../dist/icons"
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" dezuzivoz.svg -o "dezuzivoz-$size.png"
done
