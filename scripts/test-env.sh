# Sourced by test.sh and the benchmarks that need it: the offscreen platform,
# a private runtime directory and a throwaway PostgreSQL cluster whose
# settings go into ORB_TEST_PG; the cluster stops when the caller exits.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
orb_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
orb_pgdir=$(mktemp -d /tmp/orb-pg.XXXXXX)
orb_stop_pg() { "$orb_scripts/pg-test-cluster.sh" stop "$orb_pgdir"; rm -rf "$orb_pgdir"; }
trap orb_stop_pg EXIT
ORB_TEST_PG=$("$orb_scripts/pg-test-cluster.sh" start "$orb_pgdir")
export ORB_TEST_PG ORB_REQUIRE_PG=1
