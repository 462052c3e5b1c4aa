#!/usr/bin/env bash
# Installs what is missing, builds, creates the database link and an empty
# data directory on first run, and starts the program. `./run.sh --demo`
# starts on a demo company instead.
set -euo pipefail
cd "$(dirname "$0")"
# With --demo: a demo company in a data directory of its own (see
# scripts/demo-book.sh); the user's own link and books are not touched.
scripts/install-deps.sh
scripts/build.sh
export FONTCONFIG_FILE=${FONTCONFIG_FILE:-$PWD/fontconfig/orb-fonts.conf}
if [ "${1:-}" = --demo ]; then
    shift
    eval "$(scripts/demo-book.sh ./build/src/app/orbcashier-cli)"
    exec ./build/src/app/orbcashier "$@"
fi
data=${ORB_DATA_DIR:-$HOME/.local/share/OrbCashier/Data}
./build/src/app/orbcashier-cli ensure-link --data "$data"
exec ./build/src/app/orbcashier "$@"
