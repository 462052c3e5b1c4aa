#!/usr/bin/env bash
# End-to-end test of the real program: orbcashier runs under Xvfb with a window
# manager and is driven only by synthetic keys, as a user would: enrolment on
# an empty data directory, logon with a wrong and a right password, every
# enabled menu command opened and closed, a bank statement imported, matched
# and its 余额调节表 printed, and every way out ending with exit 0.
#
#   e2e_orbcashier.sh ORBCASHIER ORBCASHIER-CLI
#
# On a step that does not happen it prints the step, the program's stderr and
# the path of a screenshot, and fails. ORB_E2E_SHOTS names a directory that
# keeps the screenshots of every step.
set -u
gui=$1
cli=$2
for tool in Xvfb openbox xdotool xclip import pdftotext; do
    command -v $tool >/dev/null || { echo "e2e: $tool is not installed"; exit 1; }
done

work=$(mktemp -d /tmp/orb-e2e.XXXXXX)
shots=${ORB_E2E_SHOTS:-$work/shots}
mkdir -p "$shots" "$work/run" "$work/home"
chmod 700 "$work/run"
export HOME=$work/home XDG_CONFIG_HOME=$work/cfg XDG_RUNTIME_DIR=$work/run
export ORB_LOG_MESSAGES=1
unset QT_QPA_PLATFORM SESSION_MANAGER
data=$work/data
log=$work/program.log
pid=
win=
step=start
shot_no=0
keep=0

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1

cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    kill "$wm" "$xvfb" 2>/dev/null
    wait 2>/dev/null
    if [ "$keep" = 0 ] && [ -z "${ORB_E2E_SHOTS:-}" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

shot() {
    shot_no=$((shot_no + 1))
    last_shot=$shots/$(printf '%02d' $shot_no)-$1.png
    import -window root "$last_shot" 2>/dev/null
}

fail() {
    keep=1
    shot failed
    {
        echo "e2e FAILED at step: $step"
        echo "  $*"
        echo "  screenshot: $last_shot"
        echo "--- program stderr ---"
        cat "$log" 2>/dev/null
    } >&2
    exit 1
}

say() { step=$*; echo "e2e: $step"; }

# Waits up to $2 s for the visible window whose title is exactly $1, activates
# it and leaves its id in $win.
wait_window() {
    local title=$1 limit=${2:-20}
    win=
    for _ in $(seq $((limit * 5))); do
        win=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
        if [ -n "$win" ]; then
            xdotool windowactivate --sync "$win" >/dev/null 2>&1
            sleep 0.3
            return 0
        fi
        sleep 0.2
    done
    fail "no window titled \"$title\" within $limit s"
}

wait_no_window() {
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    fail "the window \"$1\" did not close"
}

# Waits until the program has told the user $1 (its message trail on stderr).
wait_message() {
    for _ in $(seq 50); do
        grep -qF -- "$1" "$log" && return 0
        sleep 0.2
    done
    fail "the message \"$1\" was not shown"
}

# ASCII is typed key by key. Chinese text comes as from an input method, in
# one piece: xdotool's remapped keys lose characters, so it is pasted.
type_text() {
    if LC_ALL=C.UTF-8 grep -qP '[^\x00-\x7f]' <<<"$1"; then
        printf '%s' "$1" | xclip -selection clipboard -i
        sleep 0.2
        xdotool key ctrl+v
    else
        xdotool type --delay 40 -- "$1"
    fi
    sleep 0.2
}

key() { xdotool key --delay 80 "$@"; sleep 0.3; }

start_program() {
    : >"$log"
    "$gui" >>"$log" 2>&1 &
    pid=$!
}

# Waits for the program to end and checks that its exit code is 0.
wait_exit() {
    for _ in $(seq 100); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            local rc=$?
            pid=
            [ $rc = 0 ] || fail "the program ended with exit code $rc"
            return 0
        fi
        sleep 0.2
    done
    fail "the program did not end"
}

# Chooses a menu command with the keyboard: Alt, Right to top-level menu $1
# (from 0), Down to open it on its first item, Down $2 more times. Keyboard
# navigation skips disabled and hidden items.
choose_command() {
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    sleep 0.3
    key alt
    for _ in $(seq "$1"); do key Right; done
    key Down
    for _ in $(seq "$2"); do key Down; done
    key Return
}

# A first start without a link, as from the desktop menu: the link window
# makes the demo company in a directory of its own, which then logs on.
first_start_demo() {
    say "a first start without a link: the link window makes the demo company, which logs on"
    XDG_CONFIG_HOME=$work/cfg-first start_program
    wait_window 数据库联结设置窗口 30
    shot link-window
    key Tab Tab Tab   # the data directory, 浏览…, 网络版, 演示账套
    key space
    wait_message "演示账套（演示贸易有限公司）：登录用户 admin，密码 demo"
    wait_window 提示信息 60
    key Return
    wait_window 用户登录窗口 30
    type_text admin
    key Return
    type_text demo
    key F3
    wait_window "演示贸易有限公司Orb出纳记账管理系统" 30
    wait_message "是否备份数据"
    wait_window 提示信息
    key Escape
    wait_no_window 提示信息
    shot demo-main
    [ -f "$work/cfg-first/ORBSOFTWARE/OrbCashierLink.ini" ] && fail "the demo wrote the user's own link"
    key alt+F4
    wait_exit
}

# ORB_E2E_SMOKE=1: only the first start (the installed files' smoke run).
if [ "${ORB_E2E_SMOKE:-0}" = 1 ]; then
    first_start_demo
    echo "e2e smoke: 1 passed, 0 failed"
    exit 0
fi

company=东方贸易公司
user=A01
password=pw01

say "first start on an empty data directory"
LC_ALL=C.UTF-8 "$cli" ensure-link --data "$data" >/dev/null || fail "ensure-link failed"
start_program
wait_window 注册窗口 30
shot enrol
say "enrolment typed and confirmed"
for text in "$company" 200001 01088886666 01088886666 北京市东城区一号 "$user" 张会计 \
            "$password"; do
    type_text "$text"
    key Return
done
type_text "$password"
shot enrol-filled
key F3
wait_message "您的用户名称是：张会计"
wait_window 提示信息
key Return
wait_window 编号方式设置窗口
key Escape
wait_window "${company}Orb出纳记账管理系统" 30
shot main-after-enrolment

say "closing the main window ends the program with exit 0"
key alt+F4
wait_exit

say "second start: a wrong password"
start_program
wait_window 用户登录窗口 30
shot logon
type_text "$user"
key Return
type_text wrong
key F3
wait_message "错误的用户编号或错误的口令"
wait_window 提示信息
key Return
wait_no_window 提示信息
say "the id typed again, Enter, the right password, F3"
wait_window 用户登录窗口
type_text "$user"
key Return
type_text "$password"
key F3
wait_window "${company}Orb出纳记账管理系统" 20
main=$win
say "the backup offered at start is declined"
wait_message "是否备份数据"
wait_window 提示信息
shot backup-offer
key Escape
wait_no_window 提示信息
shot main

say "a second instance says the program runs and ends with exit 0"
"$gui" >"$work/second.log" 2>&1 &
second=$!
for _ in $(seq 50); do
    grep -qF "程序已经运行" "$work/second.log" && break
    kill -0 $second 2>/dev/null || break
    sleep 0.2
done
if kill -0 $second 2>/dev/null; then
    wait_window 提示信息
    key Return
fi
for _ in $(seq 50); do kill -0 $second 2>/dev/null || break; sleep 0.2; done
if kill -0 $second 2>/dev/null; then kill -9 $second; fail "the second instance did not end"; fi
wait $second
rc=$?
[ $rc = 0 ] || { cat "$work/second.log" >&2; fail "the second instance ended with exit code $rc"; }
grep -qF "程序已经运行" "$work/second.log" || { cat "$work/second.log" >&2; fail "no 程序已经运行"; }

# Clicks inside the active window $win at x, and y from its bottom edge.
click_from_bottom() {
    local h
    h=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    xdotool mousemove --window "$win" "$1" $((h - $2)) click 1
    sleep 0.4
}

say "the journal books an entry: find all, F5, the fields typed, an account picked, F8, verified"
LC_ALL=C.UTF-8 "$cli" sql "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID) VALUES('001','G001','收入',1)" >/dev/null || fail "no money type"
LC_ALL=C.UTF-8 "$cli" sql "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,ORDER_ID,MONEY_ACCOUNT_TYPE,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE) VALUES('001','G001','现金',1,'现金账',5000,'01/01/2025')" >/dev/null || fail "no account"
choose_command 0 0
wait_window 资金借贷记录查找窗口
shot journal-find
say "全部数据 in the find dialog"
click_from_bottom 50 24
wait_window 资金借贷记录管理窗口
journal=$win
key F5
wait_window 资金借贷科目选择窗口
key Right Down Return Return
wait_window "资金借贷记录录入编辑窗口 — 新增"
shot editor-add
key ctrl+a
type_text E2E0001
key Tab Tab
type_text 备用金
key Tab
say "Enter on the empty account field opens the account list"
key Return
wait_window 数据选择窗口
key Return
wait_window "资金借贷记录录入编辑窗口 — 新增"
key Tab
type_text 1234.56
shot editor-filled
key F8
say "verified from the editor (F3) through the status window"
key F3
wait_window 状态选择窗口
key Return
wait_window "资金借贷记录录入编辑窗口 — E2E0001"
shot editor-verified
key F12
wait_no_window "资金借贷记录录入编辑窗口 — E2E0001"
wait_window 资金借贷记录管理窗口
shot journal-with-entry
booked=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT MONEY_ID,STATUS,MONEY_INTO_NUMBER,MONEY_TEXT_FIELD1 FROM ORB_INTO_OUT_MONEY_TABLE")
echo "e2e: booked: $booked"
grep -q "^E2E0001	已审核	1234.56	备用金$" <<<"$booked" || fail "the entry was not booked and verified: $booked"
days=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT PRIOR_DAY_MONEY,INTO_DAY_MONEY,TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE WHERE MONEY_ACCOUNT_ID = '001'")
say "the day ledger brings the opening balance 5000 forward: $days"
grep -q "^5000	1234.56	6234.56$" <<<"$days" || fail "the day ledger does not hold the entry on the opening balance: $days"
say "the journal prints through its templates: F11, the built-in listing previewed"
key F11
wait_window 打印报表选择窗口
shot journal-print-table
key Tab space
wait_window 打印预览
shot journal-print-preview
key Escape
wait_no_window 打印预览
wait_window 打印报表选择窗口
say "新增报表 opens the designer; a new table (Ctrl+N) is saved to the store on closing"
key Tab space
wait_window "报表设置 - \\[无报表\\]"
shot designer-empty
key ctrl+n
wait_window 请输入表格的行列的数目
key Return
wait_window "报表设置 - \\[无报表\\]"
shot designer-new-table
key Escape
wait_window 注意
shot designer-save-question
key Return
wait_window 操作选择窗口
key Return
wait_window 报表模板标题录入编辑选择窗口
type_text "E2E list"
key F3
wait_no_window "报表设置 - E2E list"
wait_window 打印报表选择窗口
shot journal-print-table-with-new
stored=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT T.PRINT_NAME FROM SYS_PRINT_NAME_TABLE T, SYS_PRINT_BODY_TABLE B WHERE B.PRINT_ID = T.PRINT_ID AND T.PRINT_INDEX = 'MoneyIntoOutForm'")
grep -q "^E2E list$" <<<"$stored" || fail "the designed template was not stored with its body: $stored"
key F12
wait_no_window 打印报表选择窗口
wait_window 资金借贷记录管理窗口
key F12
wait_no_window 资金借贷记录管理窗口

say "more entries for the ledger and the statistics: two accounts, two types, six months"
LC_ALL=C.UTF-8 "$cli" sql "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID) VALUES('002','G001','支出',2)" >/dev/null || fail "no second type"
LC_ALL=C.UTF-8 "$cli" sql "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,ORDER_ID,MONEY_ACCOUNT_TYPE,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE) VALUES('002','G001','银行',2,'银行账',80000.50,'01/01/2025')" >/dev/null || fail "no second account"
for m in 1 2 3 4 5 6; do
    for a in 001 002; do
        LC_ALL=C.UTF-8 "$cli" entry add --type 001 --account $a --date "2025-0$m-0$m" \
            --id "IN$m$a" --in $((m * 1000 + 10#$a * 300)) --verify >/dev/null || fail "entry add failed"
        LC_ALL=C.UTF-8 "$cli" entry add --type 002 --account $a --date "2025-0$m-1$m" \
            --id "OUT$m$a" --out $((m * 420 + 10#$a * 100)) --verify >/dev/null || fail "entry add failed"
    done
done
# 银行 opened with 80,000.50: after six months 80000.50 + 24600 - 10020.
june=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT TODAY_MONTH_MONEY FROM ORB_MONEY_MONTH_TABLE WHERE MONEY_ACCOUNT_ID = '002' AND MONEY_MONTH = '2025年06月'")
say "银行's June closing balance: $june"
[ "$june" = "94580.5" ] || fail "银行's June closing balance is $june, not 94580.50"
LC_ALL=C.UTF-8 "$cli" check-ledgers >/dev/null || fail "the ledger check finds differences"

# Clicks the month ledger's radio button: the mode row is centred under the
# grid and chart, right of the 160-pixel account tree.
click_month_mode() {
    local w h
    w=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
    h=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    xdotool mousemove --window "$win" $(((w + 160) / 2 - 5)) $((h - 14)) click 1
    sleep 0.6
}

# F11, then in the print-table window the keys $2 from 打印 back to 打印
# (ticking 打印图表 is "shift+Tab space Tab"), 打印预览 of the first template,
# and End to the chart page after the listing; the windows closed again.
# $1 names the shots.
preview_chart_page() {
    key F11
    wait_window 打印报表选择窗口
    [ -z "${2:-}" ] || key $2
    shot "$1-print-table"
    key Tab space
    wait_window 打印预览
    key End
    shot "$1-chart-page"
    key Escape
    wait_no_window 打印预览
    wait_window 打印报表选择窗口
    key F12
    wait_no_window 打印报表选择窗口
}

say "资金账号台账录入编辑: all rows, the day ledger with its chart, the month ledger, a row editor"
choose_command 0 1
wait_window 资金账号日台账查找窗口
click_from_bottom 50 24
wait_window 资金账号台账管理窗口
shot ledger-day
click_month_mode
shot ledger-month
key F6
wait_window 资金账号月结账录入编辑窗口
shot ledger-month-editor
key F9
key F12
wait_no_window 资金账号月结账录入编辑窗口
wait_window 资金账号台账管理窗口
say "the month ledger prints with its chart: F11, 打印图表 ticked (Shift+Tab from 打印), the chart page previewed (End)"
preview_chart_page ledger "shift+Tab space Tab"
ticked=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '打印图表'")
[ "$ticked" = 是 ] || fail "打印图表 was not ticked and remembered: $ticked"
wait_window 资金账号台账管理窗口
key F12
wait_no_window 资金账号台账管理窗口

say "资金借贷数据统计报表: all entries, one row per top-level type with its bar chart"
choose_command 0 2
wait_window 资金借贷记录查找窗口
click_from_bottom 50 24
wait_window 资金借贷数据统计报表窗口
shot statistics
say "the statistics print with their chart: the tick is remembered, the chart page previewed (End)"
preview_chart_page statistics
wait_window 资金借贷数据统计报表窗口
say "without a printer, 打印 offers the PDF: the statistics saved and read back"
key F11
wait_window 打印报表选择窗口
key F11
wait_message "未安装打印机，是否输出PDF文件？"
wait_window 提示信息
key Return
wait_window 输出PDF
type_text "$work/statistics.pdf"
key Return
wait_message "PDF文件已保存到："
wait_window 提示信息
shot statistics-pdf-saved
key Escape
wait_no_window 提示信息
wait_window 打印报表选择窗口
key F12
wait_no_window 打印报表选择窗口
# Read as a user searching the PDF would: 金, 方, 支 and 入 as themselves.
pdf_text=$(pdftotext -layout "$work/statistics.pdf" - 2>/dev/null)
for words in 资金借贷数据统计报表 东方贸易公司 "收入 .*48,634.56" "支出 .*19,440.00" "合计 .*29,194.56"; do
    grep -q "$words" <<<"$pdf_text" || fail "the saved PDF does not read \"$words\": $pdf_text"
done
wait_window 资金借贷数据统计报表窗口
key F12
wait_no_window 资金借贷数据统计报表窗口

say "单位部门资料录入编辑: a department added and the department list previewed"
choose_command 1 2
wait_window 公司部门资料录入编辑窗口
key F5
type_text 财务部
key F8
shot department-window
key F11
wait_window 打印选择窗口
key Return
wait_window 打印预览窗口
shot department-preview
key Escape
wait_no_window 打印预览窗口
wait_window 公司部门资料录入编辑窗口
key F12
wait_no_window 公司部门资料录入编辑窗口
depts=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT COMPANY_ID,COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE PRIOR_ID = 'G001'")
grep -q "^001	财务部$" <<<"$depts" || fail "the department was not saved: $depts"

say "单位员工资料录入编辑: the sort question, then an employee added in the editor"
choose_command 1 3
wait_window 排序方式选择
key Escape
wait_window 员工资料录入编辑窗口
# The first department of the tree, under the company.
xdotool mousemove --window "$win" 64 61 click 1
sleep 0.5
key F5
wait_window "员工资料编辑窗口 — 新增"
type_text E0001
key Tab
type_text 李四
shot employee-editor
key F8
sleep 0.5
wait_window "员工资料编辑窗口 — 李四"
key F12   # the editor's close
wait_no_window "员工资料编辑窗口 — 李四"
shot employee-list
employees=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME FROM ORB_EMPLOYEE_TABLE")
grep -q "^001	E0001	李四$" <<<"$employees" || fail "the employee was not saved: $employees"
wait_window 员工资料录入编辑窗口
key F12
wait_no_window 员工资料录入编辑窗口

# Clicks inside the active window $win at x, y from its top-left corner.
click_at() {
    xdotool mousemove --window "$win" "$1" "$2" click 1
    sleep 0.4
}

say "银行对账: 银行's June statement imported through the window's file dialog (F5, the path typed)"
# The bank's export of June for 银行 (80,000.50 opened, 90,700.50 by the end
# of May): the account number above the header, the two entries of June and
# the interest the book has not yet booked.
printf '%s\n' 账号：6222020200112233 交易日期,摘要,借方发生额,贷方发生额,余额 2025-06-06,货款,,6600.00,97300.50 \
    2025-06-16,付款,2720.00,,94580.50 2025-06-30,利息,,12.30,94592.80 >"$work/june.csv"
choose_command 0 7
wait_window 银行对账窗口
bank=$win
shot bank-window
key F5
wait_window 导入银行对账单
type_text "$work/june.csv"
shot bank-import-dialog
key Return
wait_no_window 导入银行对账单
wait_message "导入3笔，跳过已导入的0笔"
wait_window 提示信息
key Return
wait_no_window 提示信息
lines=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT LINE_DATE,DIRECTION,LINE_AMOUNT,BALANCE_AFTER FROM ORB_BANK_LINE_TABLE WHERE MONEY_ACCOUNT_ID = '002' ORDER BY LINE_ID")
echo "e2e: statement lines: $lines"
[ "$(wc -l <<<"$lines")" = 3 ] && grep -q "^2025-06-30	收	12.3	94592.8$" <<<"$lines" \
    || fail "the statement's three lines were not stored: $lines"
say "自动对账 (the tool bar's fourth button) matches the two entries of June"
win=$bank
xdotool windowactivate --sync "$win" >/dev/null 2>&1
# The button has no key: it sits after 导入, 对账单格式 and 期初未达账项.
click_at 253 18
wait_message "自动对账2笔，有0对需要手工确认"
wait_window 提示信息
key Return
wait_no_window 提示信息
wait_window 银行对账窗口
shot bank-matched
# A match is a row per entry and a row per line under one MATCH_ID.
matched=$(LC_ALL=C.UTF-8 "$cli" sql "SELECT E.MONEY_ID,L.LINE_DATE FROM ORB_BANK_MATCH_TABLE R, ORB_BANK_MATCH_TABLE B, ORB_INTO_OUT_MONEY_TABLE E, ORB_BANK_LINE_TABLE L WHERE B.MATCH_ID = R.MATCH_ID AND E.MONEY_RECORD_ID = R.MONEY_RECORD_ID AND L.LINE_ID = B.LINE_ID ORDER BY E.MONEY_ID")
echo "e2e: matched: $matched"
[ "$matched" = "IN6002	2025-06-06
OUT6002	2025-06-16" ] || fail "the June entries were not matched with their lines: $matched"
say "the 余额调节表 prints through the print-table window (F11): its built-in template previewed"
key F11
wait_window 打印报表选择窗口
shot bank-print-table
key Tab space
wait_window 打印预览
shot bank-print-preview
key Escape
wait_no_window 打印预览
wait_window 打印报表选择窗口
say "without a printer, 打印 offers the PDF: the 余额调节表 saved and read back"
key F11
wait_message "未安装打印机，是否输出PDF文件？"
wait_window 提示信息
key Return
wait_window 输出PDF
type_text "$work/statement.pdf"
key Return
wait_message "PDF文件已保存到："
wait_window 提示信息
key Escape
wait_no_window 提示信息
wait_window 打印报表选择窗口
key F12
wait_no_window 打印报表选择窗口
pdf_text=$(pdftotext -layout "$work/statement.pdf" - 2>/dev/null)
for words in 银行存款余额调节表 东方贸易公司 "账号： *6222020200112233" "企业银行存款日记账余额 *94,580.50 *银行对账单余额 *94,592.80" \
    "2025-06-30 利息 *12.30" "调节后的存款余额 *94,592.80 *调节后的存款余额 *94,592.80"; do
    grep -q "$words" <<<"$pdf_text" || fail "the saved 余额调节表 does not read \"$words\": $pdf_text"
done
wait_window 银行对账窗口
key F12
wait_no_window 银行对账窗口

# Every enabled menu command: its place for choose_command, the title of the
# window it opens, the key that closes that window, for a command that
# answers with a message box, the message, and for a window that asks a
# question as it opens, the title of that question (closed with Escape).
while IFS='|' read -r menu downs caption close message first; do
    [ -z "$menu" ] && continue
    say "menu command → $caption${message:+ ($message)}"
    choose_command "$menu" "$downs"
    [ -n "$message" ] && wait_message "$message"
    if [ -n "$first" ]; then
        wait_window "$first"
        key Escape
    fi
    wait_window "$caption"
    shot "$caption"
    key "$close"
    wait_no_window "$caption"
done <<'COMMANDS'
0|3|支票登记簿窗口|F12|
0|4|资金日报表窗口|F12|
0|5|日结窗口|F12|
0|6|现金盘点窗口|F12|
0|7|银行对账窗口|F12|
1|0|资金账号录入编辑窗口|F12|
1|1|资金借贷科目录入编辑窗口|F12|
1|2|公司部门资料录入编辑窗口|F12|
1|3|员工资料录入编辑窗口|F12||排序方式选择
2|0|用户管理|F12|
2|1|用户口令修改窗口|F4|
2|4|数据删除选择窗口|alt+F4|
2|5|数据修复管理窗口|Escape|
2|6|提示信息|Return|台账数据核对完毕
2|7|编号方式设置窗口|Escape|
3|0|Orb出纳记账管理系统帮助 — 目录|Escape|
3|1|关于|Escape|
COMMANDS

say "F1 in three windows opens each one's page of the help book"
while IFS='|' read -r menu downs caption close; do
    choose_command "$menu" "$downs"
    wait_window "$caption"
    key F1
    wait_window "Orb出纳记账管理系统帮助 — $caption"
    shot "help-$caption"
    key Escape
    wait_no_window "Orb出纳记账管理系统帮助 — $caption"
    wait_window "$caption"
    key "$close"
    wait_no_window "$caption"
done <<'HELP'
1|0|资金账号录入编辑窗口|F12
1|1|资金借贷科目录入编辑窗口|F12
2|1|用户口令修改窗口|F4
HELP

say "用户管理 prints its list in the preview (F11)"
choose_command 2 0
wait_window 用户管理
key F11
wait_window 打印预览窗口
shot user-list-preview
key Escape
wait_no_window 打印预览窗口
wait_window 用户管理
key F12
wait_no_window 用户管理

say "数据备份 to the remembered location: the archive written and read back"
settings=$XDG_CONFIG_HOME/ORBSOFTWARE/ORBSOFTWARE.conf
mkdir -p "$(dirname "$settings")"
touch "$settings"
grep -q '^\[General\]' "$settings" || printf '[General]\n' >>"$settings"
sed -i "/^\[General\]/a OrbCashierData=$HOME/" "$settings"
choose_command 2 2
wait_message "是否备份文件保存到:"
wait_window 提示信息
shot backup-location
key Return
wait_message "数据库成功备份到：$HOME/"
wait_window 提示信息
shot backup-done
key Return
wait_no_window 提示信息
ls "$HOME"/*出纳记账单机版*备份文件.orbbak >/dev/null 2>&1 || fail "no archive in $HOME"

say "数据恢复: the file dialog opens and is cancelled"
choose_command 2 3
wait_window 打开
shot restore-dialog
key Escape
wait_no_window 打开

say "退出[T] ends the program with exit 0"
choose_command 2 8
wait_exit

say "third start cancelled at the logon (F4)"
start_program
wait_window 用户登录窗口 30
key F4
wait_exit

say "the fourth wrong password ends the program with exit 0"
start_program
wait_window 用户登录窗口 30
for attempt in 1 2 3 4; do
    type_text "$user"
    key Return
    type_text bad$attempt
    key F3
    wait_window 提示信息
    key Return
    if [ $attempt -lt 4 ]; then wait_window 用户登录窗口; fi
done
wait_message "您可能是非法的用户,不能登录系统"
wait_exit

first_start_demo

echo "e2e: 1 passed, 0 failed"
