#!/usr/bin/env bash
# The README's pictures are what the program draws today: rendered afresh, every pixel of each
# matches the committed picture. After a change that alters the picture on purpose, run
# bash docs/make-pictures.sh and commit the new pictures.
set -euo pipefail
snapshot=$1
docs=$(cd "$(dirname "$0")/../../docs" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v compare >/dev/null || { echo "SKIP: ImageMagick's compare is not installed"; exit 77; }
bash "$docs/make-pictures.sh" "$snapshot" "$work"
for picture in "$work"/*.png; do
    name=$(basename "$picture")
    [ -f "$docs/$name" ] || { echo "FAIL: docs/$name is not committed"; exit 1; }
    differing=$(compare -metric AE "$picture" "$docs/$name" null: 2>&1 || true)
    [ "$differing" = 0 ] || { echo "FAIL: docs/$name differs in $differing pixels: run docs/make-pictures.sh"; exit 1; }
done
echo "docs pictures: ok"
