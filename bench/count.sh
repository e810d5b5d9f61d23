#!/usr/bin/env bash
# Instructions per reply line, counted by valgrind's callgrind: repeatable on
# a busy or virtual machine where wall times are not. Builds pvtdeck in
# Release mode first. Usage: bench/count.sh [KIND...]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build-release
cmake -S . -B "$bin" -DCMAKE_BUILD_TYPE=Release -DPVTDECK_TESTS=OFF >/dev/null
cmake --build "$bin" -j"$(nproc)" --target pvtdeck pvtdeck_answers >/dev/null
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(equilibrium depletion wide)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo "| kind | size | reply lines | instructions | instructions per line |"
echo "|---|---:|---:|---:|---:|"
for kind in "${kinds[@]}"; do
  for size in 1000 10000 100000; do
    "$bin/bench/pvtdeck_answers" "$kind" "$size" > "$tmp/answers"
    lines=$(wc -l < "$tmp/answers")
    (cd "$tmp" && valgrind --tool=callgrind --callgrind-out-file="$tmp/out" "$OLDPWD/$bin/pvtdeck" < answers > /dev/null 2> log)
    ir=$(grep -oE 'refs: +[0-9,]+' "$tmp/log" | tr -d ', ' | cut -d: -f2)
    echo "| $kind | $size | $lines | $ir | $((ir / lines)) |"
  done
done
