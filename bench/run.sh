#!/usr/bin/env bash
# Builds pvtdeck and the benchmarks in Release mode and prints the session
# table and the micro-benchmarks. Usage: bench/run.sh [KIND...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DPVTDECK_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
./build-release/bench/pvtdeck_bench ./build-release/pvtdeck "$@"
if [ -x build-release/bench/micro_bench ]; then
  ./build-release/bench/micro_bench --benchmark_min_time=0.2
fi
