#!/usr/bin/env bash
# Sixteen workstations on one PostgreSQL book for two minutes: each a process
# (bench_Workstation) adding entries, verifying them, un-verifying every third
# and opening the journal. Prints the failures, the ledger check, throughput and
# the p50/p99 of a verification.
#   bench/workstations.sh [workstations] [seconds] [book entries]
#   (default 16 120 1000000; needs build/bench/bench_Workstation and orbcashier-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
stations=${1:-16}
seconds=${2:-120}
entries=${3:-1000000}
cli=$(readlink -f build/src/app/orbcashier-cli)
ws=$(readlink -f build/bench/bench_Workstation)
for exe in "$cli" "$ws"; do [ -x "$exe" ] || { echo "build $exe first" >&2; exit 2; }; done
# A server that syncs its writes, as one keeping books would.
export ORB_PG_FSYNC=${ORB_PG_FSYNC:-on}
. scripts/test-env.sh
work=$(mktemp -d /tmp/orb-workstations.XXXXXX)
trap 'orb_stop_pg; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
"$cli" demo --data "$work/data" --entries "$entries" --accounts 20 --pg "$ORB_TEST_PG" >/dev/null
echo "book: $entries entries, 20 accounts; $stations workstations for $seconds s"
for i in $(seq 1 "$stations"); do
    ORB_BENCH_PG=$ORB_TEST_PG "$ws" "$seconds" "$i" >"$work/ws$i.out" 2>"$work/ws$i.err" &
done
wait || true
cat "$work"/ws*.out | awk '{ n = split($NF, v, ","); for (j = 1; j <= n; j++) if (v[j] != "") print v[j] }' \
    | sort -n >"$work/ms"
cat "$work"/ws*.out | awk -v s="$seconds" -v msfile="$work/ms" '
    { for (i = 1; i < NF; i += 2) if ($i != "ms") t[$i] += $(i + 1) }
    END {
        while ((getline x < msfile) > 0) ms[++m] = x + 0
        printf "added %d  verified %d  unverified %d  journal opens %d  failures %d\n",
               t["added"], t["verified"], t["unverified"], t["journals"], t["failures"]
        printf "verifications/s %.1f  p50 %.1f ms  p99 %.1f ms  max %.1f ms\n",
               t["verified"] / s, ms[int(m * 0.50) + 1], ms[int(m * 0.99) + 1], ms[m]
    }'
errors=$(cat "$work"/ws*.err | sort | uniq -c | sort -rn | head -5)
[ -z "$errors" ] || { echo "messages of the workstations:"; echo "$errors"; }
echo "check-ledgers: $("$cli" check-ledgers 2>&1 | head -3)"
