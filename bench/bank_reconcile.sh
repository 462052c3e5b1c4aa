#!/usr/bin/env bash
# A bank statement imported and auto-matched on a real book: a demo book of
# ENTRIES journal entries (SQLite), a CSV statement of LINES lines written from
# the busiest bank account's verified entries (bank dates 0–2 days after the
# book's, a running balance, the 借方/贷方 layout), then `bank import` and
# `bank match` timed with their peak memory (goal: each under 10 s and 300 MB),
# then the reconciliation window opened on the account (bench_BankReconcileForm).
#   bench/bank_reconcile.sh [BUILD_DIR] [ENTRIES] [LINES]   (default build 1000000 100000)
# ORB_BENCH_KEEP=1 keeps the work directory (the book as imported in imported/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
entries=${2:-1000000}
lines=${3:-100000}
cli=$build/src/app/orbcashier-cli
[ -x "$cli" ] || { echo "missing $cli: cmake --build $build --target orbcashier-cli"; exit 1; }
work=$(mktemp -d /tmp/orb-bank.XXXX)
[ -n "${ORB_BENCH_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# seconds and peak MB of one command: "S MB"; its output stays in $work/out
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" \
        || { echo "failed: $*"; cat "$work/err"; exit 1; }
    awk '{printf "%.2f %.1f\n", $1, $2/1024}' "$work/time"
}

read -r secs mb < <(measure "$cli" demo --data "$work/data" --entries "$entries" --years 3)
db=$work/data/OrbCashier.sqlite
account=$(sqlite3 "$db" "SELECT MONEY_ACCOUNT_ID FROM ORB_INTO_OUT_MONEY_TABLE
    WHERE STATUS = '已审核' AND MONEY_ACCOUNT_ID <> '001'
    GROUP BY MONEY_ACCOUNT_ID ORDER BY COUNT(*) DESC LIMIT 1")
book=$(sqlite3 "$db" "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE
    WHERE STATUS = '已审核' AND MONEY_ACCOUNT_ID = '$account'")
echo "demo book: $entries entries in $secs s / $mb MB; account $account has $book verified entries"

# The statement: the account's last LINES verified entries with a movement, in
# cents, the bank's balance running from a round opening.
sqlite3 -csv "$db" "
WITH moves AS (
    SELECT MONEY_DATE AS d, MONEY_RECORD_ID AS r,
           CAST(ROUND(MONEY_INTO_NUMBER * 100) AS INTEGER)
           - CAST(ROUND(MONEY_OUT_NUMBER * 100) AS INTEGER) AS c
    FROM ORB_INTO_OUT_MONEY_TABLE
    WHERE STATUS = '已审核' AND MONEY_ACCOUNT_ID = '$account'
      AND MONEY_INTO_NUMBER <> MONEY_OUT_NUMBER
    ORDER BY MONEY_DATE DESC, MONEY_RECORD_ID DESC LIMIT $lines),
lines AS (
    SELECT date(d, '+' || (abs(c) % 3) || ' days') AS bd, r, c FROM moves),
run AS (
    SELECT bd, r, c, 100000000000 + SUM(c) OVER (ORDER BY bd, r) AS b FROM lines)
SELECT bd, 'SN' || r, '货款',
       CASE WHEN c < 0 THEN printf('%d.%02d', -c / 100, -c % 100) ELSE '' END,
       CASE WHEN c > 0 THEN printf('%d.%02d', c / 100, c % 100) ELSE '' END,
       printf('%d.%02d', b / 100, b % 100)
FROM run ORDER BY bd, r" >"$work/rows.csv"
{
    printf '账号,6222000011112222\n'
    printf '交易日期,流水号,摘要,借方发生额,贷方发生额,余额\n'
    cat "$work/rows.csv"
} >"$work/statement.csv"
echo "statement: $(wc -l <"$work/rows.csv") lines"

read -r secs mb < <(measure "$cli" bank import --account "$account" "$work/statement.csv")
echo "bank import: $secs s / $mb MB   ($(tail -1 "$work/out"))"
[ -z "${ORB_BENCH_KEEP:-}" ] || cp -a "$work/data" "$work/imported"
read -r secs mb < <(measure "$cli" bank match --account "$account")
echo "bank match:  $secs s / $mb MB   ($(tail -1 "$work/out"))"
form=$build/bench/bench_BankReconcileForm
if [ -x "$form" ]; then
    echo "银行对账窗口 on the matched book:"
    "$form" "$work/data" "$account" 2>/dev/null
fi
[ -z "${ORB_BENCH_KEEP:-}" ] || echo "kept: $work"
