#!/usr/bin/env bash
# Rewrites the three category sources and their records of retired levels from
# levels/drawings/ (levels/README.md, "Changing shipped levels"). All three are written
# from one state of the committed files, then the generator runs again on what it
# wrote, until nothing changes: it prefers figures the pack already ships, so the first
# round can still move a figure that the next keeps.
# Usage: tools/levels/regenerate_levels.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
tool="${1:-build}/bin/leveltool"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for round in 1 2; do
  for k in classic normal hard; do
    "$tool" generate "$k" > "$tmp/$k.txt"
    "$tool" generate --retired "$k" > "$tmp/$k.retired"
  done
  same=yes
  for k in classic normal hard; do
    cmp -s "$tmp/$k.txt" "levels/$k.txt" && cmp -s "$tmp/$k.retired" "levels/retired/$k.txt" || same=no
  done
  if [ "$same" = yes ]; then
    echo "levels/: unchanged after round $round"
    exit 0
  fi
  mkdir -p levels/retired
  for k in classic normal hard; do
    cp "$tmp/$k.txt" "levels/$k.txt"
    cp "$tmp/$k.retired" "levels/retired/$k.txt"
  done
done
echo "levels/: the generator does not settle on what it wrote (a bug in leveltool generate)" >&2
exit 1
