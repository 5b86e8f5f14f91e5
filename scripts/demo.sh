#!/usr/bin/env bash
# Start both test servers on loopback and the client against them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

bin=build/default
# The market keeps exchange hours, and the client dates its queries, in Beijing time.
export TZ=Asia/Shanghai
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# One clock for both servers, at a trading moment: now while a session runs,
# else 10:00 of the last trading day, so the market moves at any hour.
clock=()
if [ -x "$bin/tools/quotesim" ]; then
    read -r day at < <("$bin/tools/quotesim" --trading-moment)
    clock=(--date "$day" --time "$at")
    "$bin/tools/quotesim" --host 127.0.0.1 --port 8001 --seed 1 "${clock[@]}" & pids+=($!)
fi
if [ -x "$bin/tools/tradesim" ]; then
    "$bin/tools/tradesim" --host 127.0.0.1 --port 7778 --seed 1 "${clock[@]}" --data tools/tradesim/demo & pids+=($!)
fi
if [ -x "$bin/app/qpv" ]; then
    QPV_BUNDLE="$PWD/resources" "$bin/app/qpv"
else
    echo "The client is not built yet; the test servers run until Ctrl+C."
    wait
fi
