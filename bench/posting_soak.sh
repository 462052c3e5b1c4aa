#!/usr/bin/env bash
# Four workstations verify and un-verify entries of one account for 60 s (or
# the seconds given), restarting now and then, on SQLite and on a throwaway
# PostgreSQL cluster; prints the status changes, failed postings and ledger
# differences of each engine.
#   bench/posting_soak.sh [seconds]      (needs build/tests/cashier/tst_PostingConcurrency)
# Entries added and verified at once through the command line: bench/entry_soak.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
test=$(find build -name tst_PostingConcurrency -type f -perm -u+x | head -n 1)
[ -n "$test" ] || { echo "build tst_PostingConcurrency first" >&2; exit 2; }
. scripts/test-env.sh
export ORB_SOAK_SECONDS=$seconds
status=0
"$test" fourWorkstationsKeepTheChain 2>&1 \
    | grep -E "status changes|FAIL|Actual|Expected|Totals" || status=1
exit $status
