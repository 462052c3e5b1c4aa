#!/usr/bin/env bash
# Times orbcashier-cli backup, restore and check on a demo book and prints the
# database and archive sizes and each command's seconds and peak memory; then
# the restore and a plain archive extract of the same archive beside copying
# the restored files and syncing them, into an empty directory and over the
# files a copy left before (median of 3 rounds, taking turns), with the
# ratios and the goal.
#   bench/backup_restore.sh [BUILD_DIR] [ENTRIES]     (default: build 200000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
entries=${2:-200000}
rounds=3
cli=$build/src/app/orbcashier-cli
[ -x "$cli" ] || { echo "missing $cli: cmake --build $build --target orbcashier-cli"; exit 1; }
work=$(mktemp -d /tmp/orb-backup-bench.XXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" "$work/out" && chmod 700 "$XDG_RUNTIME_DIR"

measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/stdout" 2>"$work/stderr" \
        || { cat "$work/stderr"; exit 1; }
    awk '{printf "%8.2f s %8.1f MB\n", $1, $2/1024}' "$work/time"
}

# Wall seconds of the command, after a sync so that no earlier write is paid for.
seconds() {
    sync
    /usr/bin/time -f '%e' -o "$work/time" "$@" >/dev/null 2>"$work/stderr" \
        || { cat "$work/stderr"; exit 1; }
    cat "$work/time"
}

median() {
    tr ' ' '\n' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}

"$cli" demo --data "$work/Data" --entries "$entries" >/dev/null
db=$(du -m "$work/Data/OrbCashier.sqlite" | cut -f1)
printf 'demo book: %s entries, database %s MB\n' "$entries" "$db"
printf '%-8s' backup; measure "$cli" backup --to "$work/out"
archive=$(sed -n 's/^数据库成功备份到：//p' "$work/stdout")
printf 'archive %s MB\n' "$(du -m "$archive" | cut -f1)"
printf '%-8s' restore; measure "$cli" restore "$archive"
printf '%-8s' check; measure "$cli" check

# The copy is timed twice: into an empty directory, and over the files of the
# previous round, which frees the old files' blocks as a restore frees the
# replaced book's.
restore=() extract=() copy=() over=()
"$cli" archive extract "$archive" "$work/x" >/dev/null
mkdir "$work/over" && cp -- "$work/x"/* "$work/over"/
for _ in $(seq $rounds); do
    restore+=("$(seconds "$cli" restore "$archive")")
    rm -rf "$work/x"
    extract+=("$(seconds "$cli" archive extract "$archive" "$work/x")")
    rm -rf "$work/copy"
    copy+=("$(seconds sh -c "mkdir '$work/copy' && cp -- '$work/x'/* '$work/copy'/ \
                             && sync '$work/copy'/* '$work/copy'")")
    over+=("$(seconds sh -c "cp -- '$work/x'/* '$work/over'/ && sync '$work/over'/* '$work/over'")")
done
r=$(echo "${restore[*]}" | median)
x=$(echo "${extract[*]}" | median)
c=$(echo "${copy[*]}" | median)
o=$(echo "${over[*]}" | median)
ratio() { awk "BEGIN {print $1 / $2}"; }
printf '\nload average %s; median of %d rounds\n' "$(cut -d' ' -f1-3 /proc/loadavg)" $rounds
printf 'copy + sync of the restored files, into an empty directory %6.2f s\n' "$c"
printf 'copy + sync of the restored files, over the previous ones  %6.2f s\n' "$o"
printf 'archive extract                %6.2f s  %5.2fx the copy into an empty directory\n' \
    "$x" "$(ratio "$x" "$c")"
printf 'restore (hashes, checks, swap) %6.2f s  %5.2fx the copy into an empty directory,\n' \
    "$r" "$(ratio "$r" "$c")"
printf '                                          %5.2fx the copy over the previous files (goal <= 1.50x)\n' \
    "$(ratio "$r" "$o")"
