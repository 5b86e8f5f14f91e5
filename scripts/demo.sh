#!/usr/bin/env bash
# Start both test servers on loopback and the client against them.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the demo needs a desktop to show its window." >&2
    echo "Without one, run the client offscreen with a script of steps:" >&2
    echo "  build/demo/app/qpv --offscreen --script FILE   (see qpv --help)" >&2
    exit 2
fi

bash scripts/setup.sh
# Only what the demo runs, optimized, without the tests.
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQPV_TESTS=OFF >/dev/null
cmake --build build/demo -j "$(nproc)" --target quotesim tradesim qpv

bin=build/demo
# The market keeps exchange hours, and the client dates its queries, in Beijing time.
export TZ=Asia/Shanghai
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One clock for both servers, at a trading moment: now while a session runs,
# else 10:00 of the last trading day, so the market moves at any hour.
read -r day at < <("$bin/tools/quotesim" --trading-moment)
clock=(--date "$day" --time "$at")
"$bin/tools/quotesim" --host 127.0.0.1 --port 8001 --seed 1 "${clock[@]}" & pids+=($!)
"$bin/tools/tradesim" --host 127.0.0.1 --port 7778 --seed 1 "${clock[@]}" --data tools/tradesim/demo & pids+=($!)

# The client starts once both listen.
for port in 8001 7778; do
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
        sleep 0.1
    done
done

# The launcher's test values: the first demo customer of the trading
# simulator's data (nothing of it is built into the client).
home="$PWD/build/demo-home"
mkdir -p "$home"
umask 077
awk -F' *= *' '
    /^\[customer\]/ { n++ }
    n == 1 && $1 == "account" { a = $2 }
    n == 1 && $1 == "idcard" { c = $2 }
    n == 1 && $1 == "querypassword" { p = $2 }
    END { printf "[Launcher]\nAccount=%s\nCard=%s\nPassword=%s\nType=Card\n", a, c, p }
' tools/tradesim/demo/tradesim.ini > "$home/launcher.ini"

QPV_BUNDLE="$PWD/resources" "$bin/app/qpv" --home "$home" \
    --quote-server 127.0.0.1:8001 --trade-server 127.0.0.1:7778 "$@"
