#!/usr/bin/env bash
# The longer soak of backup and restore through orbcashier-cli:
#  1. KILLS runs of backup and KILLS runs of restore killed with SIGKILL at a
#     random moment; after each killed restore the data directory holds one
#     whole backup's files, and after the next successful run no hidden work
#     or staging directory remains;
#  2. single-bit flips of a small book's archive, every STRIDE-th bit of its
#     first and last 4 KB: restore exits 0 only when the data directory then
#     holds exactly the archived files; otherwise it leaves them as they were.
# Prints the counts. Default: 200 kills each, every bit (65,536 restores: about
# an hour; STRIDE=7 takes some ten minutes).
#   bench/backup_soak.sh [BUILD_DIR] [KILLS] [STRIDE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
kills=${2:-200}
stride=${3:-1}
cli=$build/src/app/orbcashier-cli
[ -x "$cli" ] || { echo "missing $cli: cmake --build $build --target orbcashier-cli"; exit 1; }
work=$(mktemp -d /tmp/orb-backup-soak.XXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" "$work/out" && chmod 700 "$XDG_RUNTIME_DIR"
data=$work/Data

# The SHA-256 of every file of a directory, by name.
digest() { (cd "$1" && find . -maxdepth 1 -type f ! -name '*.manifest' -printf '%f\n' | sort | xargs -r sha256sum); }
pause() { local t=$((RANDOM % ms)); sleep "$((t / 1000)).$(printf %03d $((t % 1000)))"; }
hidden() { find "$work/out" "$work" -maxdepth 1 -name '.*orb-*' | wc -l; }

"$cli" demo --data "$data" --entries 20000 --years 2 >/dev/null
"$cli" backup --to "$work/out" >"$work/a.txt"
archive_a=$(sed -n 's/^数据库成功备份到：//p' "$work/a.txt")
"$cli" sql "DELETE FROM ORB_EMPLOYEE_TABLE" >/dev/null
"$cli" backup --to "$work/out" >"$work/b.txt"
archive_b=$(sed -n 's/^数据库成功备份到：//p' "$work/b.txt")
for x in a b; do
    archive=$([ $x = a ] && echo "$archive_a" || echo "$archive_b")
    mkdir -p "$work/files-$x" && "$cli" archive extract "$archive" "$work/files-$x" >/dev/null
    digest "$work/files-$x" >"$work/digest-$x"
done
start=$(date +%s%N); "$cli" restore "$archive_a" >/dev/null; ms=$(( ($(date +%s%N) - start) / 1000000 * 5 / 4 + 1 ))

killed=0; wrong=0
for ((i = 0; i < kills; i++)); do
    "$cli" backup --to "$work/out" >/dev/null 2>&1 & pid=$!
    pause
    kill -9 $pid 2>/dev/null && killed=$((killed + 1)); wait $pid 2>/dev/null || true
done
"$cli" backup --to "$work/out" >/dev/null
echo "backup: $kills runs, $killed killed; hidden directories after the next backup: $(hidden)"
# The backups opened the live book in WAL mode, which changes its header: a
# restore killed before the swap would leave a book matching neither digest.
"$cli" restore "$archive_a" >/dev/null

killed=0
for ((i = 0; i < kills; i++)); do
    target=$([ $((i % 2)) = 0 ] && echo "$archive_b" || echo "$archive_a")
    "$cli" restore "$target" >/dev/null 2>&1 & pid=$!
    pause
    kill -9 $pid 2>/dev/null && killed=$((killed + 1)); wait $pid 2>/dev/null || true
    now=$(digest "$data")
    [ "$now" = "$(cat "$work/digest-a")" ] || [ "$now" = "$(cat "$work/digest-b")" ] || wrong=$((wrong + 1))
done
"$cli" restore "$archive_a" >/dev/null
echo "restore: $kills runs, $killed killed, $wrong left a mixed data directory; hidden directories after the next restore: $(hidden)"

# A small book for the flips: its archive is a few kilobytes.
export XDG_CONFIG_HOME=$work/small-config
"$cli" init --data "$work/Small" >/dev/null
"$cli" backup --to "$work/out" >"$work/s.txt"
small=$(sed -n 's/^数据库成功备份到：//p' "$work/s.txt")
mkdir -p "$work/files-s" && "$cli" archive extract "$small" "$work/files-s" >/dev/null
good=$(digest "$work/files-s")
"$cli" restore "$small" >/dev/null
size=$(stat -c %s "$small")
edge=$(( size / 2 < 4096 ? size / 2 : 4096 ))
restored=0; refused=0; bad=0
for ((bit = 0; bit < edge * 16; bit += stride)); do
    byte=$(( bit / 8 < edge ? bit / 8 : size - 2 * edge + bit / 8 ))
    cp "$small" "$work/flipped"
    old=$(od -An -tu1 -j "$byte" -N1 "$work/flipped" | tr -d ' ')
    printf "$(printf '\\%03o' $(( old ^ (1 << (bit % 8)) )))" | dd of="$work/flipped" bs=1 seek="$byte" conv=notrunc status=none
    if "$cli" restore "$work/flipped" >/dev/null 2>&1; then
        restored=$((restored + 1)); [ "$(digest "$work/Small")" = "$good" ] || bad=$((bad + 1))
    else
        refused=$((refused + 1)); [ "$(digest "$work/Small")" = "$good" ] || bad=$((bad + 1))
    fi
done
echo "flips of a $size-byte archive: $restored restored, $refused refused, $bad left data that differs from the archive"
