#!/usr/bin/env bash
# Four workstations verify and un-verify entries of one account for 60 s (or
# the seconds given), restarting now and then, on SQLite and on a throwaway
# PostgreSQL cluster; prints the status changes, failed postings and ledger
# differences of each engine.
#   bench/posting_soak.sh [seconds]      (needs build/tests/cashier/tst_PostingConcurrency)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
test=$(find build -name tst_PostingConcurrency -type f -perm -u+x | head -n 1)
[ -n "$test" ] || { echo "build tst_PostingConcurrency first" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
pgdir=$(mktemp -d /tmp/orb-pg.XXXXXX)
cleanup() { "$root/scripts/pg-test-cluster.sh" stop "$pgdir"; rm -rf "$pgdir"; }
trap cleanup EXIT
ORB_TEST_PG=$("$root/scripts/pg-test-cluster.sh" start "$pgdir")
export ORB_TEST_PG ORB_REQUIRE_PG=1 ORB_SOAK_SECONDS=$seconds
status=0
"$test" fourWorkstationsKeepTheChain 2>&1 \
    | grep -E "status changes|FAIL|Actual|Expected|Totals" || status=1
exit $status
