# Sourced by the bench scripts that build books: a throwaway work directory
# ($work, removed on exit) holding the offscreen display's runtime directory,
# and with PostgreSQL among $engines ("sqlite,pg") a throwaway cluster
# (scripts/test-env.sh, stopped on exit) that syncs its writes, as a server
# keeping books would, whose link fields pg_field gives.
#   . bench/bench_work.sh PREFIX
work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [[ ,$engines, == *,pg,* ]]; then
    export ORB_PG_FSYNC=${ORB_PG_FSYNC:-on}
    . scripts/test-env.sh
    trap 'orb_stop_pg; rm -rf "$work"' EXIT
    pg_field() { tr ';' '\n' <<<"$ORB_TEST_PG" | sed -n "s/^$1=//p"; }
fi
