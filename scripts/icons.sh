#!/usr/bin/env bash
# Renders the PNG sizes of the icon from data/icons/ostrel.svg. The PNGs are
# committed, so that a build needs no SVG renderer; run this after changing
# the SVG (it needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" ostrel.svg -o "hicolor/${size}x${size}/apps/ostrel.png"
done
