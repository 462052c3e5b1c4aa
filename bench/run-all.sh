#!/usr/bin/env bash
# Builds a 10k and a 1M entry demo book and prints, for each, our figures beside the
# sqlite3 program running the equivalent statements on the same file.
#   bench/run-all.sh [BUILD_DIR] [SIZES...]     (default: build 10000 1000000)
# Run it on a quiet machine; the builds it needs: orbcashier-cli bench_Book bench_Journal
# bench_ReportPdf bench_Statistics.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 1000000)
cli=$build/src/app/orbcashier-cli
book=$build/bench/bench_Book
journal=$build/bench/bench_Journal
pdf=$build/bench/bench_ReportPdf
stats=$build/bench/bench_Statistics
for exe in "$cli" "$book" "$journal" "$pdf" "$stats"; do
    [ -x "$exe" ] || {
        echo "missing $exe: cmake --build $build --target $(basename "$exe")"
        exit 1
    }
done
work=$(mktemp -d /tmp/orb-books.XXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# seconds and peak MB of one command: "S MB"
measure() {
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" || true
    awk '{printf "%.3f %.1f\n", $1, $2/1024}' "$work/time"
}
# milliseconds of one statement in sqlite3 (best of 3; the first run also warms the cache)
sqlite_ms() {
    local best=""
    for _ in 1 2 3; do
        local s
        s=$(printf '.timer on\n%s;\n' "$1" | sqlite3 "$db" | awk '/Run Time/{print $4*1000}')
        if [ -z "$best" ] || awk "BEGIN{exit !($s < $best)}"; then best=$s; fi
    done
    echo "$best"
}
row() { printf '%-28s %14s %14s\n' "$1" "$2" "$3"; }

for n in "${sizes[@]}"; do
    dir=$work/book-$n
    db=$dir/OrbCashier.sqlite
    read -r secs mb < <(measure "$cli" demo --data "$dir" --entries "$n" --years 5)
    echo
    echo "== book of $n journal entries (5 accounts, 5 years) =="
    row "" "orbcashier" "sqlite3"
    row "demo build (s / MB)" "$secs / $mb" "-"
    "$book" "$dir" >"$work/book.txt" 2>"$work/book.err" || { cat "$work/book.err"; exit 1; }
    fig() { awk -v k="$1" -F'\t' '$1==k{print $2}' "$work/book.txt"; }
    month=$(sqlite3 "$db" "SELECT substr(MAX(MONEY_DATE),1,4)||substr(MAX(MONEY_DATE),6,2) FROM ORB_INTO_OUT_MONEY_TABLE")
    row "append via numbering (ms)" "$(fig append_numbering)" \
        "$(sqlite_ms "SELECT MAX(MONEY_ID) FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ID >= '$month' AND MONEY_ID < '${month}~'")"
    row "journal open+footers (ms)" "$(fig open_with_footers)" \
        "$(sqlite_ms "SELECT COUNT(*),SUM(MONEY_INTO_NUMBER),SUM(MONEY_OUT_NUMBER) FROM ORB_INTO_OUT_MONEY_TABLE")"
    row "last row (ms)" "$(fig last_row)" \
        "$(sqlite_ms "SELECT * FROM ORB_INTO_OUT_MONEY_TABLE ORDER BY MONEY_DATE,MONEY_ID")"
    row "last row peak (MB)" "$(fig last_row_peak_rss)" "-"
    row "walk every row (ms / MB)" "$(fig walk_all_rows) / $(fig walk_all_rows_peak_rss)" "-"
    row "posting recent (ms)" "$(fig posting_recent)" "-"
    row "posting back-dated (ms)" "$(fig posting_backdated)" "-"
    "$journal" "$dir" >"$work/journal.txt" 2>"$work/journal.err" \
        || { cat "$work/journal.err"; exit 1; }
    jfig() { awk -v k="$1" -F'\t' '$1==k{print $2}' "$work/journal.txt"; }
    row "journal window open (ms)" "$(jfig open_first_rows_and_footers)" "-"
    row "journal scrolled (peak MB)" "$(jfig scrolled_peak_rss)" "-"
    row "save / verify entry (ms)" "$(jfig save_new_entry) / $(jfig verify_new_entry)" "-"
    row "window footers again (ms)" "$(jfig window_footers_again)" "-"
    "$stats" "$dir" >"$work/stats.txt" 2>"$work/stats.err" || { cat "$work/stats.err"; exit 1; }
    sfig() { awk -v k="$1" -F'\t' '$1==k{print $2}' "$work/stats.txt"; }
    row "statistics at root (ms)" "$(sfig statistics_root)" "$(sfig sqlite3_statistics_root)"
    row "one GROUP BY type (ms)" "$(sfig group_by_type)" "$(sfig sqlite3_group_by_type)"
    measure "$cli" check-ledgers >/dev/null   # warm the file cache as sqlite3's best-of-3 does
    read -r secs mb < <(measure "$cli" check-ledgers)
    grep -q "一致" "$work/out" || { echo "check-ledgers does not accept the demo book:"; head "$work/out" "$work/err"; }
    group=$(sqlite_ms "SELECT j.MONEY_ACCOUNT_ID,j.MONEY_DATE,SUM(j.MONEY_INTO_NUMBER),SUM(j.MONEY_OUT_NUMBER),MAX(d.TODAY_DAY_MONEY) FROM ORB_INTO_OUT_MONEY_TABLE j JOIN ORB_MONEY_DAY_TABLE d ON d.MONEY_ACCOUNT_ID=j.MONEY_ACCOUNT_ID AND d.MONEY_DAY_DATE=j.MONEY_DATE WHERE j.STATUS='已审核' GROUP BY j.MONEY_ACCOUNT_ID,j.MONEY_DATE")
    row "check-ledgers (ms / MB)" "$(awk "BEGIN{print $secs*1000}") / $mb" "$group (GROUP BY)"
    # The whole journal as a listing into a PDF, page by page.
    read -r secs mb < <(measure "$pdf" "$dir" "$work/report.pdf")
    [ -s "$work/report.pdf" ] || { echo "bench_ReportPdf failed:"; cat "$work/err"; }
    pfig() { awk -v k="$1" -F'\t' '$1==k{print $2}' "$work/out"; }
    row "report pages" "$(pfig pages)" "-"
    row "report count + pdf (ms)" "$(pfig count_and_pdf)" "-"
    row "report pages/s (pdf)" "$(pfig pages_per_s)" "-"
    row "report peak (MB)" "$(pfig peak_rss)" "-"
    row "report run (s / MB)" "$secs / $mb" "-"
    rm -f "$work/report.pdf"
done

