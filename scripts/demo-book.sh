#!/usr/bin/env bash
# Prepares the demo company for `./run.sh --demo`: a book made by the demo
# generator in a data directory of its own, reached through a link and
# settings of its own, so the user's own link and books stay untouched.
# Prints the environment to start the program with (eval it) and tells the
# logon on standard error.
# Usage: scripts/demo-book.sh CLI [DEMO_DIR]
set -euo pipefail
cli=$1
demo=${2:-${ORB_DEMO_DIR:-$HOME/.local/share/OrbCashier/Demo}}
mkdir -p "$demo"
chmod 700 "$demo"
export XDG_CONFIG_HOME=$demo/config
if [ ! -f "$XDG_CONFIG_HOME/ORBSOFTWARE/OrbCashierLink.ini" ]; then
    rm -rf "$demo/Data"
    "$cli" demo --data "$demo/Data" --entries 3000 --years 3 >&2
fi
echo "演示账套（演示贸易有限公司）：登录用户 admin，密码 demo；数据目录 $demo/Data" >&2
printf 'export XDG_CONFIG_HOME=%q\n' "$XDG_CONFIG_HOME"
