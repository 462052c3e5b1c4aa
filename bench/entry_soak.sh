#!/usr/bin/env bash
# Entries added and verified at once through orbcashier-cli, each one
# `entry add --verify`: two processes × 200 on one SQLite book, then four
# workstations for 60 s on a throwaway PostgreSQL cluster. Prints per engine
# the entries stored, failed commands, duplicate ids, missing serials of the
# month, the result of `orbcashier-cli check` and entries per second.
#   bench/entry_soak.sh [seconds] [entries per SQLite process]
#   (needs build/src/app/orbcashier-cli; the PostgreSQL run needs initdb)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
per_process=${2:-200}
cli=$(readlink -f build/src/app/orbcashier-cli)
[ -x "$cli" ] || { echo "build orbcashier-cli first" >&2; exit 2; }
. scripts/test-env.sh
work=$(mktemp -d /tmp/orb-entry-soak.XXXXXX)
trap 'orb_stop_pg; rm -rf "$work"' EXIT

# on CONFIG: orbcashier-cli with that workstation's link
on() { local config=$1; shift; XDG_CONFIG_HOME=$config "$cli" "$@"; }

# book CONFIG DATA [PG]: a book with account 001 and money type 001
book() {
    local config=$1 data=$2 pg=${3:-}
    if [ -n "$pg" ]; then on "$config" init --data "$data" --pg "$pg"
    else on "$config" init --data "$data"; fi
    on "$config" sql "DELETE FROM ORB_INTO_OUT_MONEY_TABLE"
    on "$config" sql "DELETE FROM ORB_MONEY_DAY_TABLE"
    on "$config" sql "DELETE FROM ORB_MONEY_MONTH_TABLE"
    on "$config" sql "DELETE FROM ORB_MONEY_ACCOUNT_TABLE"
    on "$config" sql "DELETE FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"
    on "$config" sql "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,\
MONEY_ACCOUNT_NAME,ORDER_ID) VALUES('001','G001','现金',1)"
    on "$config" sql "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,\
MONEY_TYPE_NAME,ORDER_ID) VALUES('001','G001','收入',1)"
}

# worker CONFIG NAME COUNT DEADLINE: adds entries until COUNT are made (COUNT
# 0: until the epoch second DEADLINE), dated over the month's days; writes
# "made failed" to $work/NAME.result
worker() {
    local config=$1 name=$2 count=$3 deadline=$4 made=0 failed=0 i=0
    while :; do
        if [ "$count" -gt 0 ]; then [ "$i" -lt "$count" ] || break
        else [ "$(date +%s)" -lt "$deadline" ] || break; fi
        i=$((i + 1))
        local day=$(( (i % 28) + 1 ))
        if on "$config" entry add --type 001 --account 001 --date \
            "$(printf '2008-09-%02d' "$day")" --in "$i.$(( i % 100 ))" --verify \
            >/dev/null 2>>"$work/$name.errors"; then
            made=$((made + 1))
        else
            failed=$((failed + 1))
        fi
    done
    echo "$made $failed" > "$work/$name.result"
}

# soak ENGINE CONFIG... : runs one worker per config at once and reports
soak() {
    local engine=$1 count=$2; shift 2
    local first=$1 start end n=0 made=0 failed=0
    start=$(date +%s.%N)
    local deadline=$(( $(date +%s) + seconds ))
    for config in "$@"; do
        n=$((n + 1))
        worker "$config" "$engine$n" "$count" "$deadline" &
    done
    wait
    end=$(date +%s.%N)
    for ((k = 1; k <= n; k++)); do
        read -r m f < "$work/$engine$k.result"
        made=$((made + m)); failed=$((failed + f))
    done
    local sql="on $first sql"
    local stored duplicates serials check
    stored=$($sql "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE")
    duplicates=$($sql "SELECT COUNT(*) - COUNT(DISTINCT MONEY_RECORD_ID), \
COUNT(*) - COUNT(DISTINCT MONEY_ID) FROM ORB_INTO_OUT_MONEY_TABLE")
    # Serials 000001 … n of each working month: n entries, largest serial n.
    serials=$($sql "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE a WHERE NOT EXISTS \
(SELECT 1 FROM ORB_INTO_OUT_MONEY_TABLE b WHERE SUBSTR(b.MONEY_ID,1,6) = SUBSTR(a.MONEY_ID,1,6) \
AND CAST(SUBSTR(b.MONEY_ID,7) AS INTEGER) = CAST(SUBSTR(a.MONEY_ID,7) AS INTEGER) - 1) \
AND CAST(SUBSTR(a.MONEY_ID,7) AS INTEGER) > 1")
    check=$(on "$first" check 2>&1 | tr '\n' ' ') || true
    echo "$engine: $n processes, $made entries added, $failed failed, $stored stored;" \
         "duplicate MONEY_RECORD_ID/MONEY_ID: ${duplicates/$'\t'/\/}; serial gaps: $serials"
    echo "$engine: check: $check"
    awk -v engine="$engine" -v n="$made" -v s="$start" -v e="$end" \
        'BEGIN { printf "%s entries per second: %.1f (%.1f s)\n", engine, n / (e - s), e - s }'
    if [ "$failed" -gt 0 ]; then
        echo "$engine: first failures:"; cat "$work"/"$engine"*.errors | head -n 5
    fi
    [ "$failed" -eq 0 ] && [ "$stored" -eq "$made" ] && [ "$duplicates" = $'0\t0' ] \
        && [ "$serials" -eq 0 ] && [[ "$check" == *"一致"* ]] && [[ "$check" != *"不一致"* ]]
}

status=0
book "$work/sqlite1" "$work/sqlite-data"
cp -r "$work/sqlite1" "$work/sqlite2"
soak SQLite "$per_process" "$work/sqlite1" "$work/sqlite2" || status=1

pg_configs=()
for w in 1 2 3 4; do
    mkdir -p "$work/pg$w"
    if [ "$w" = 1 ]; then book "$work/pg1" "$work/pg-data1" "$ORB_TEST_PG"
    else on "$work/pg$w" init --data "$work/pg-data$w" --pg "$ORB_TEST_PG"; fi
    pg_configs+=("$work/pg$w")
done
soak PostgreSQL 0 "${pg_configs[@]}" || status=1
exit $status
