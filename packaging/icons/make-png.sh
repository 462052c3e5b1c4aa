#!/usr/bin/env bash
# Draws the PNG icons of the hicolor sizes from the shapes of the SVG icon
# (ImageMagick here has no SVG reader). Run by hand when the icon changes;
# the PNGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    convert -size 256x256 xc:none \
        -fill '#b3261e' -draw 'roundrectangle 16,16 239,239 40,40' \
        -fill '#fff8e7' -draw 'roundrectangle 52,44 191,215 10,10' \
        -fill '#c9a227' -draw 'rectangle 72,76 171,85' -draw 'rectangle 72,104 171,113' \
        -draw 'rectangle 72,132 131,141' \
        -fill '#f2c230' -stroke '#8a5a00' -strokewidth 6 -draw 'circle 180,184 226,184' \
        -fill none -strokewidth 9 \
        -draw 'line 160,158 180,182' -draw 'line 200,158 180,182' -draw 'line 180,182 180,212' \
        -draw 'line 164,186 196,186' -draw 'line 164,199 196,199' \
        -resize "${size}x${size}" -depth 8 "png/${size}.png"
done
