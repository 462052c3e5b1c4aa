#!/usr/bin/env bash
# A posting's cost on a small and on a large demo book, the two measured in
# turns so that both meet the same disk: a posting waits for its commit to
# reach the disk, and how long that takes moves from minute to minute on a
# shared machine. Builds both books per engine, runs bench_Book --no-walk on
# each in turn ROUNDS times, once the books are settled, and prints each
# posting figure's median per book with the large book's ratio to the small
# one's (goal: within 1.2×).
#   bench/posting_sizes.sh [--engines sqlite,pg] [BUILD_DIR] [SMALL LARGE [ROUNDS]]
#   (default: both engines, build, 10000 10000000 5)
set -euo pipefail
cd "$(dirname "$0")/.."
engines=sqlite,pg
if [ "${1:-}" = --engines ]; then
    engines=${2:?"--engines needs a list such as sqlite,pg"}
    shift 2
fi
build=build
if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
    build=$1
    shift
fi
small=${1:-10000} large=${2:-10000000} rounds=${3:-5}
cli=$(readlink -f "$build/src/app/orbcashier-cli")
bench=$(readlink -f "$build/bench/bench_Book")
for x in "$cli" "$bench"; do
    [ -x "$x" ] || { echo "missing $x: cmake --build $build --target $(basename "$x")" >&2; exit 1; }
done

. bench/bench_work.sh orb-posting
pg_link() { echo "host=$(pg_field host);port=$(pg_field port);user=$(pg_field user);database=$1"; }

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]}'; }

# The book of one engine and size: its data directory, and for PostgreSQL
# its database, made by the demo.
make_book() {
    local engine=$1 n=$2 dir=$work/$1-$2
    local demo=("$cli" demo --data "$dir" --entries "$n" --years 5 --accounts 20)
    if [ "$engine" = pg ]; then
        PGOPTIONS='-c DateStyle=ISO,MDY' psql -X -q -v ON_ERROR_STOP=1 -h "$(pg_field host)" \
            -p "$(pg_field port)" -U "$(pg_field user)" -d postgres \
            -c "CREATE DATABASE orb_posting_$n" >/dev/null
        demo+=(--pg "$(pg_link orb_posting_"$n")")
    fi
    XDG_CONFIG_HOME=$dir-config "${demo[@]}" >/dev/null
    # A book kept for years is settled: the demo's bulk load is on the disk
    # and, on PostgreSQL, vacuumed, not still being written back behind the
    # postings measured.
    if [ "$engine" = pg ]; then
        psql -X -q -h "$(pg_field host)" -p "$(pg_field port)" -U "$(pg_field user)" \
            -d orb_posting_"$n" -c "VACUUM (ANALYZE)" -c CHECKPOINT
    fi
    sync
}

run_bench() {
    local engine=$1 n=$2 dir=$work/$1-$2
    if [ "$engine" = pg ]; then
        ORB_BENCH_PG=$(pg_link orb_posting_"$n") XDG_CONFIG_HOME=$dir-config "$bench" "$dir" --no-walk
    else
        env -u ORB_BENCH_PG XDG_CONFIG_HOME=$dir-config "$bench" "$dir" --no-walk
    fi | grep '^posting' >>"$work/$engine-$n.txt"
}

figure() { awk -F'\t' -v k="$2" '$1 == k {print $2}' "$work/$1.txt" | median; }

IFS=, read -r -a engine_list <<<"$engines"
for engine in "${engine_list[@]}"; do
    make_book "$engine" "$small"
    make_book "$engine" "$large"
    for _ in $(seq "$rounds"); do
        run_bench "$engine" "$small"
        run_bench "$engine" "$large"
    done
    echo
    echo "== $engine: posting on $small and $large entries, in turns, median of $rounds runs =="
    printf '%-34s %10s %10s %8s\n' "" "$small" "$large" ratio
    for k in posting_recent posting_backdated_same_rows posting_backdated \
        posting_per_later_day posting_backdated_later_days; do
        s=$(figure "$engine-$small" $k) l=$(figure "$engine-$large" $k)
        if [ -n "$s" ] && [ -n "$l" ]; then
            printf '%-34s %10s %10s %7.2f×\n' "$k" "$s" "$l" "$(awk "BEGIN {print $l / $s}")"
        else
            printf '%-34s %10s %10s %8s\n' "$k" "${s:--}" "${l:--}" -
        fi
    done
done
