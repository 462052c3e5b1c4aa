#!/usr/bin/env bash
# ./run.sh --demo's preparation: the demo company gets a book, link and
# settings of its own; the user's own link stays as it was; a second start
# reuses the demo book; the logon is told.
set -euo pipefail
source_dir=$1
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME/ORBSOFTWARE"
printf '[OrbCashierLink]\nDataDir=/srv/own-books\n' >"$XDG_CONFIG_HOME/ORBSOFTWARE/OrbCashierLink.ini"
own=$(sha256sum "$XDG_CONFIG_HOME/ORBSOFTWARE/OrbCashierLink.ini")

env_lines=$("$source_dir/scripts/demo-book.sh" "$cli" "$work/demo" 2>"$work/said")
grep -q '登录用户 admin，密码 demo' "$work/said" || fail "the logon was not told: $(cat "$work/said")"
[ "$(sha256sum "$XDG_CONFIG_HOME/ORBSOFTWARE/OrbCashierLink.ini")" = "$own" ] || fail "the user's link changed"
(
    eval "$env_lines"
    [ "$XDG_CONFIG_HOME" = "$work/demo/config" ] || fail "the demo has no config of its own: $XDG_CONFIG_HOME"
    entries=$("$cli" sql "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE")
    [ "$entries" -gt 1000 ] || fail "the demo book holds $entries entries"
    "$cli" sql "SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'" | grep -q 演示 \
        || fail "no demo company"
    echo "$entries" >"$work/entries"
)
# Started again: the same book, not a second one.
env_lines=$("$source_dir/scripts/demo-book.sh" "$cli" "$work/demo" 2>"$work/said")
(
    eval "$env_lines"
    [ "$("$cli" sql "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE")" = "$(cat "$work/entries")" ] \
        || fail "the demo book was made again"
)
echo "demo book: 1 passed, 0 failed"
