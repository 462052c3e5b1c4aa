#!/usr/bin/env bash
# For each engine and size: builds a demo book (20 accounts over 5 years, the
# 3-level money-type tree, opening balances, memos, departments and people;
# timed), runs the benchmarks on it and prints each of our figures beside the
# engine's own client (sqlite3, or psql on the same cluster) running the
# equivalent statements on the same book, with the ratio and its goal:
#   bench/run-all.sh [--engines sqlite,pg] [--runs N] [BUILD_DIR] [SIZES...]
#   (default: both engines, one run, build, 10000 1000000)
# With --runs N each benchmark runs N times on the same book and each figure
# is the median of its runs (the walk over every row, minutes on ten million
# entries, runs once); the book is built once.
# The benchmarks print those statements as "anchor" lines (bench/BenchAnchor.h);
# the client runs them three times (.timer on / \timing on) and the best round
# counts (statements of a few ms: the mean of a hundred runs). PostgreSQL runs
# in a throwaway cluster (scripts/test-env.sh) that syncs its writes, as a
# server keeping books would (ORB_PG_FSYNC=off for one that does not).
# A goal missed is printed as "missed"; the exit status is nonzero only when a
# command failed. Run it on a quiet machine. The builds it needs:
# orbcashier-cli bench_Book bench_Journal bench_AccountLedger bench_Statistics
# bench_DayReport bench_ReportPdf.
set -euo pipefail
cd "$(dirname "$0")/.."

engines=sqlite,pg
runs=1
while [ $# -gt 0 ]; do
    case $1 in
    --engines) engines=${2:?"--engines needs a list such as sqlite,pg"} ;;
    --runs) runs=${2:?"--runs needs a number"} ;;
    *) break ;;
    esac
    shift 2
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "--runs needs a whole number, not $runs" >&2; exit 2; }
build=build
if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
    build=$1
    shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 1000000)
IFS=, read -r -a engine_list <<<"$engines"
for e in "${engine_list[@]}"; do
    case $e in
    sqlite | pg) ;;
    *) echo "unknown engine $e (sqlite, pg)" >&2; exit 2 ;;
    esac
done
accounts=20
years=5
pdf_entries=1000000

cli=$(readlink -f "$build/src/app/orbcashier-cli")
benches=(bench_Book bench_Journal bench_AccountLedger bench_Statistics bench_DayReport bench_ReportPdf)
declare -A exe
for b in "${benches[@]}"; do exe[$b]=$(readlink -f "$build/bench/$b"); done
for x in "$cli" "${exe[@]}"; do
    [ -x "$x" ] || {
        echo "missing $x: cmake --build $build --target $(basename "$x")" >&2
        exit 1
    }
done

. bench/bench_work.sh orb-books
if [[ ,$engines, == *,pg,* ]]; then
    pg_host=$(pg_field host) pg_port=$(pg_field port) pg_user=$(pg_field user)
fi
pgsql() {
    PGOPTIONS='-c DateStyle=ISO,MDY' psql -X -q -v ON_ERROR_STOP=1 -h "$pg_host" -p "$pg_port" \
        -U "$pg_user" "$@"
}

# A failed command is told at once and makes the exit status nonzero.
fail() {
    echo "FAILED: $*" >&2
    echo "$*" >>"$work/failures"
}
isnum() { [[ ${1:-} =~ ^-?[0-9]+(\.[0-9]+)?$ ]]; }
# A figure as the table shows it: whole numbers as they are, others to a
# tenth (to a hundredth below 10); "a / b" part by part.
shown() {
    local out="" part
    for part in $1; do
        if isnum "$part"; then
            part=$(awk "BEGIN{v = $part; if (v == int(v)) printf \"%d\", v;
                             else if (v < 10 && v > -10) printf \"%.2f\", v; else printf \"%.1f\", v}")
        fi
        out+="${out:+ }$part"
    done
    echo "${out:--}"
}
calc() { awk "BEGIN{printf \"%.3f\", $1}"; }

# Seconds and peak MB of one command: "S MB"; its output in $work/out, $work/err.
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" \
        || fail "$(basename "$1") ${2:-}: $(tail -n 3 "$work/err")"
    awk 'END{printf "%.3f %.1f\n", $1, $2/1024}' "$work/time"
}

# Runs one benchmark on the book $runs times; its figures go to $work/NAME.txt,
# each the median of its runs (the anchors as the first run printed them).
run_bench() {
    local name=$1
    shift
    local r args
    for r in $(seq "$runs"); do
        args=("$@")
        [ "$name" != bench_Book ] || [ "$r" = 1 ] || args+=(--no-walk)
        "${exe[$name]}" "${args[@]}" >"$work/$name.$r.txt" 2>"$work/$name.err" \
            || fail "$name on $engine $n: $(tail -n 3 "$work/$name.err")"
    done
    median_figures "$work/$name" >"$work/$name.txt"
}

# The lines "name<TAB>value<TAB>unit" of PREFIX.1.txt, PREFIX.2.txt, ...: each
# name once, in the order first met, with the median of its numeric values
# (the lower middle of an even count); the anchors of the first run.
median_figures() {
    local files=()
    for r in $(seq "$runs"); do [ -f "$1.$r.txt" ] && files+=("$1.$r.txt"); done
    [ ${#files[@]} -gt 0 ] || return 0
    awk -F'\t' -v OFS='\t' '
        $1 == "anchor" { if (FILENAME == ARGV[1]) print; next }
        {
            if (!($1 in seen)) { seen[$1] = 1; order[++k] = $1; first[$1] = $0 }
            if ($2 ~ /^-?[0-9]+(\.[0-9]+)?$/) { v[$1, ++m[$1]] = $2 + 0; unit[$1] = $3 }
        }
        END {
            for (i = 1; i <= k; i++) {
                key = order[i]
                if (!m[key]) { print first[key]; continue }
                for (a = 1; a <= m[key]; a++) x[a] = v[key, a]
                for (a = 2; a <= m[key]; a++)
                    for (b = a; b > 1 && x[b - 1] > x[b]; b--) { t = x[b]; x[b] = x[b - 1]; x[b - 1] = t }
                print key, x[int((m[key] + 1) / 2)], unit[key]
            }
        }' "${files[@]}"
}
fig() { awk -F'\t' -v k="$2" '$1==k{print $2; exit}' "$work/$1.txt" 2>/dev/null; }

# Milliseconds of the client running the anchor statements of a figure (the
# lines "anchor<TAB>FIGURE<TAB>statement" of a benchmark's output): three
# rounds of all of them, the best round; "-" when there are none. A round of
# a few milliseconds is timed as a hundred runs of its statements, since
# sqlite3 reports whole milliseconds.
client_ms() {
    awk -F'\t' -v f="$2" '$1=="anchor" && $2==f {print $3 ";"}' "$work/$1.txt" \
        2>/dev/null >"$work/anchor.sql"
    local k ms
    k=$(wc -l <"$work/anchor.sql")
    if [ "$k" -eq 0 ]; then
        echo -
        return
    fi
    ms=$(client_rounds "$k" 1)
    if isnum "$ms" && awk "BEGIN{exit !($ms < 20)}"; then
        ms=$(client_rounds "$k" 100)
    fi
    if ! isnum "$ms"; then
        fail "$client refused the statements of $2: $(head -c 300 "$work/client.err")"
        ms=error
    fi
    echo "$ms"
}

# Three rounds of K statements in $work/anchor.sql, each statement run REPS
# times a round: the best round's milliseconds per run, or "error". Repeated
# runs are averaged over the rounds instead: whole milliseconds are a fair
# clock for a hundred runs together, but the best of them is mostly zeros.
client_rounds() {
    local k=$1 reps=$2
    {
        if [ "$engine" = sqlite ]; then
            echo .timer on
            echo .output /dev/null
        else
            echo '\timing on'
            echo '\o /dev/null'
        fi
        for _ in 1 2 3; do
            for _ in $(seq "$reps"); do cat "$work/anchor.sql"; done
        done
    } >"$work/client.sql"
    if [ "$engine" = sqlite ]; then
        sqlite3 -bail "$db" <"$work/client.sql" >"$work/client.out" 2>"$work/client.err" || true
    else
        pgsql -d "$pgdb" <"$work/client.sql" >"$work/client.out" 2>"$work/client.err" || true
    fi
    awk -v k=$((k * reps)) -v reps="$reps" '
        /^Run Time: real/ { t[n++] = $4 * 1000 }
        /^Time: [0-9.]+ ms/ { t[n++] = $2 }
        END {
            if (n != 3 * k) { print "error"; exit }
            for (r = 0; r < 3; r++) {
                s = 0
                for (i = 0; i < k; i++) s += t[r * k + i]
                if (r == 0 || s < best) best = s
                all += s
            }
            printf "%.3f\n", (reps > 1 ? all / 3 : best) / reps
        }' "$work/client.out"
}

# One line of the table: LABEL OURS [CLIENT [GOAL [NOTE]]]. GOAL "x1.5" bounds
# OURS/CLIENT; "ms:200", "MB:300", "s:300" bound OURS itself.
row() {
    local label=$1 ours=${2:-} client=${3:--} goal=${4:-} note=${5:-}
    local ratio verdict=$note
    local known=0
    if isnum "$ours" && isnum "$client" && awk "BEGIN{exit !($client > 0)}"; then
        known=1
        ratio=$(awk "BEGIN{printf \"%7.2f×\", $ours / $client}")
    else
        ratio=$(printf '%7s ' -)
    fi
    case $goal in
    x*)
        verdict="(≤${goal#x}×)$note"
        if [ $known = 0 ]; then
            verdict="$verdict no figure"
        elif awk "BEGIN{exit !($ours / $client > ${goal#x})}"; then
            verdict="$verdict missed"
        fi
        ;;
    *:*)
        verdict="(≤${goal#*:} ${goal%%:*})$note"
        if ! isnum "$ours"; then
            verdict="$verdict no figure"
        elif awk "BEGIN{exit !($ours > ${goal#*:})}"; then
            verdict="$verdict missed"
        fi
        ;;
    esac
    printf '%-38s %12s %12s %s  %s\n' "$label" "$(shown "$ours")" "$(shown "$client")" "$ratio" \
        "$verdict"
}

declare -A base   # engine:figure -> the figure on the engine's first book

# A figure against the same figure on the engine's first (smallest) book.
row_vs_first() {
    local key=$engine:$2
    [ -n "${base[$key]:-}" ] || base[$key]=$3
    row "$1" "$3" "${base[$key]}" "${4:-}" " vs ${sizes[0]}"
}

check_ledgers() {
    # The first run warms the caches as the client's first round does; a
    # book the check does not accept fails the run.
    measure "$cli" check-ledgers >/dev/null
    local runs=() mb=0 secs m
    for _ in 1 2 3; do
        read -r secs m < <(measure "$cli" check-ledgers) || true
        runs+=("$secs")
        isnum "$m" && mb=$(awk "BEGIN{print ($m > $mb) ? $m : $mb}")
    done
    local median
    median=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)
    printf 'anchor\tcheck_ledgers\t%s\n' "SELECT j.MONEY_ACCOUNT_ID,j.MONEY_DATE,SUM(j.MONEY_INTO_NUMBER),SUM(j.MONEY_OUT_NUMBER),MAX(d.TODAY_DAY_MONEY) FROM ORB_INTO_OUT_MONEY_TABLE j JOIN ORB_MONEY_DAY_TABLE d ON d.MONEY_ACCOUNT_ID=j.MONEY_ACCOUNT_ID AND d.MONEY_DAY_DATE=j.MONEY_DATE WHERE j.STATUS='已审核' GROUP BY j.MONEY_ACCOUNT_ID,j.MONEY_DATE" \
        >"$work/check.txt"
    row "check-ledgers, process (ms)" "$(calc "$median * 1000")" "$(client_ms check check_ledgers)" x1.3 \
        " median of 3"
    row_vs_first "check-ledgers peak (MB)" check_ledgers_mb "$mb" x1.2
}

one_book() {
    dir=$work/$engine-$n
    export XDG_CONFIG_HOME=$dir-config
    local demo=("$cli" demo --data "$dir" --entries "$n" --years "$years" --accounts "$accounts")
    if [ "$engine" = pg ]; then
        pgdb=orb_bench_$n
        pgsql -d postgres -c "CREATE DATABASE $pgdb" || fail "CREATE DATABASE $pgdb"
        export ORB_BENCH_PG="host=$pg_host;port=$pg_port;user=$pg_user;database=$pgdb"
        demo+=(--pg "$ORB_BENCH_PG")
        client=psql
    else
        db=$dir/OrbCashier.sqlite
        unset ORB_BENCH_PG
        client=sqlite3
    fi
    echo
    echo "== $engine: a book of $n journal entries ($accounts accounts, $years years) =="
    printf '%-38s %12s %12s %8s  %s\n' "" orbcashier "$client" "ratio " goal
    local secs mb
    read -r secs mb < <(measure "${demo[@]}") || true
    if [ "$n" -ge 10000000 ]; then
        row "demo build (s)" "$secs" - s:300
    else
        row "demo build (s)" "$secs" - "" "(≤300 s at 10M)"
    fi
    row "demo build peak (MB)" "$mb"

    run_bench bench_Book "$dir"
    row "query: append via numbering (ms)" "$(fig bench_Book append_numbering)" \
        "$(client_ms bench_Book append_numbering)"
    row "query: open + footers (ms)" "$(fig bench_Book open_with_footers)" \
        "$(client_ms bench_Book open_with_footers)" x1.5
    row "query: last row (ms)" "$(fig bench_Book last_row)" "$(client_ms bench_Book last_row)" ms:200
    row "query: walk every row (ms)" "$(fig bench_Book walk_all_rows)"
    row "query: walked, peak (MB)" "$(fig bench_Book walk_all_rows_peak_rss)" - MB:300
    row_vs_first "posting, recent (ms)" posting_recent "$(fig bench_Book posting_recent)" x1.2
    # Three years back moves as many day rows as the account has days there,
    # which the calendar decides, not the entries: the goal is on the posting
    # that moves the same rows on every book, and on the cost of each row.
    row_vs_first "posting, back-dated 3 years (ms)" posting_backdated \
        "$(fig bench_Book posting_backdated)"
    row "posting, back-dated: later day rows" "$(fig bench_Book posting_backdated_later_days)"
    row_vs_first "posting, back-dated, per later day (us)" posting_per_day \
        "$(fig bench_Book posting_per_later_day)" x1.2
    row_vs_first "posting, back-dated 200 day rows (ms)" posting_same_rows \
        "$(fig bench_Book posting_backdated_same_rows)" x1.2

    run_bench bench_Journal "$dir"
    row "journal window: open + footers (ms)" "$(fig bench_Journal open_first_rows_and_footers)" \
        "$(client_ms bench_Journal open_first_rows_and_footers)" x1.5
    row "journal window: last row (ms)" "$(fig bench_Journal scroll_to_end)" - ms:200
    row "journal window: bar to the middle (ms)" "$(fig bench_Journal scroll_bar_to_middle)"
    row "journal window: scrolled, peak (MB)" "$(fig bench_Journal scrolled_peak_rss)" - MB:300
    row "journal: save / verify entry (ms)" \
        "$(fig bench_Journal save_new_entry) / $(fig bench_Journal verify_new_entry)"
    row "journal window: footers again (ms)" "$(fig bench_Journal window_footers_counted_again)"
    row "journal window: save / delete (ms)" \
        "$(fig bench_Journal window_save_with_footers) / $(fig bench_Journal window_delete_with_footers)"

    run_bench bench_AccountLedger "$dir"
    row "ledger window: all accounts (ms)" "$(fig bench_AccountLedger ledger_open_all_accounts)" \
        "$(client_ms bench_AccountLedger ledger_open_all_accounts)" x1.5
    row "ledger window: first open (ms)" "$(fig bench_AccountLedger ledger_open_all_accounts_first)"
    row "ledger window: one account (ms)" "$(fig bench_AccountLedger ledger_one_account)" \
        "$(client_ms bench_AccountLedger ledger_one_account)" x1.5
    row "ledger window: its months (ms)" "$(fig bench_AccountLedger ledger_one_account_months)" \
        "$(client_ms bench_AccountLedger ledger_one_account_months)" x1.5
    row "ledger window: peak (MB)" "$(fig bench_AccountLedger ledger_peak_rss)" - MB:300

    run_bench bench_Statistics "$dir"
    row "statistics at the root (ms)" "$(fig bench_Statistics statistics_root)" \
        "$(client_ms bench_Statistics statistics_root)" x1.5
    row "statistics under one type (ms)" "$(fig bench_Statistics statistics_top_type)" \
        "$(client_ms bench_Statistics statistics_top_type)" x1.5
    row "statistics, verified only (ms)" "$(fig bench_Statistics statistics_root_verified_only)"

    run_bench bench_DayReport "$dir"
    row "daily report: one day (ms)" "$(fig bench_DayReport day_verified_ms)" \
        "$(client_ms bench_DayReport day_verified_ms)" x1.5
    row "daily report: one day, all (ms)" "$(fig bench_DayReport day_all_ms)" \
        "$(client_ms bench_DayReport day_all_ms)" x1.5
    row "daily report: a year (ms)" "$(fig bench_DayReport year_verified_ms)" - ms:2000
    row "daily report: a year, all (ms)" "$(fig bench_DayReport year_all_ms)" - ms:2000
    row "daily report: peak (MB)" "$(fig bench_DayReport peak_rss_mb)" - MB:200

    check_ledgers

    # The whole journal as a listing into a PDF, page by page: some 66 pages a
    # thousand entries, so a larger book would print for hours.
    if [ "$n" -le "$pdf_entries" ]; then
        run_bench bench_ReportPdf "$dir" "$work/report.pdf"
        row "report: pages" "$(fig bench_ReportPdf pages)"
        row "report: count + pdf (ms)" "$(fig bench_ReportPdf count_and_pdf)"
        row "report: pages/s" "$(fig bench_ReportPdf pages_per_s)"
        row "report: peak (MB)" "$(fig bench_ReportPdf peak_rss)" - MB:300
    else
        row "report: the journal as a PDF" "skipped" - "" "(books up to $pdf_entries entries)"
    fi
    rm -rf "$work/report.pdf" "$dir" "$dir-config"
    [ "$engine" = sqlite ] || pgsql -d postgres -c "DROP DATABASE $pgdb WITH (FORCE)" \
        || fail "DROP DATABASE $pgdb"
}

echo "orbcashier $(git rev-parse --short HEAD 2>/dev/null || echo '?') beside the engine's client;" \
    "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); each figure the median of $runs run(s)"
for engine in "${engine_list[@]}"; do
    for n in "${sizes[@]}"; do
        one_book
    done
done
if [ -s "$work/failures" ]; then
    echo
    echo "failed commands:"
    sed 's/^/  /' "$work/failures"
    exit 1
fi
