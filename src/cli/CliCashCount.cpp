// day count: the cash box counted from the command line, its difference
// booked as the window books it, and the 现金盘点表 written when asked.
#include "cli/CliCommands.h"

#include "cashday/CashCount.h"
#include "cashday/CashCountPrint.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/RunTime.h"
#include "data/Settings.h"

#include <QDate>
#include <QRegularExpression>

namespace Orb {

namespace {

// Printed to standard error with exit 2 whenever the account, the notes or a valid date is
// missing; the notes are pairs of denomination and quantity.
const QString kUsage = QStringLiteral(
    "用法: orbcashier-cli day count --account ID --date YYYY-MM-DD --notes \"100=12,50=3,…\" "
    "--counter 盘点人 [--supervisor 监盘人] [--parent 借贷科目编号] [--note 备注] [--pdf OUT] "
    "[--name 用户]");

// The pattern demands four, two and two digits before the ISO parse, so "2024-3-5" is refused. An
// unreal day such as 2024-02-30 passes the pattern but still gives an invalid date.
QDate StrictDate(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return shape.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
}

} // namespace

int RunCashCountCommand(const QStringList &args)
{
    CashCount count;
    count.accountId = CliOption(args, QStringLiteral("--account"));
    count.date = StrictDate(CliOption(args, QStringLiteral("--date")));
    const QString notes = CliOption(args, QStringLiteral("--notes"));
    count.counter = CliOption(args, QStringLiteral("--counter"));
    count.supervisor = CliOption(args, QStringLiteral("--supervisor"));
    count.note = CliOption(args, QStringLiteral("--note"));
    if (count.accountId.isEmpty() || notes.isEmpty() || !count.date.isValid()) {
        CliErr(kUsage);
        return 2;
    }
    if (!CliOpenDatabase())
        return 1;
    const QString user = CliOption(args, QStringLiteral("--name"));
    LogonUserName = user.isEmpty() ? QStringLiteral("orbcashier-cli") : user;
    RefreshWorkDate();
    QString refusal;
    // The notes can only be checked after the database opens, because the allowed denominations
    // are read from it; a refusal ends with exit 1.
    const std::optional<QList<CountLine>> lines =
        ParseCountNotes(ReadDenominations(Database::Connection()), notes, &refusal);
    if (!lines) {
        ShowWarning(refusal);
        return 1;
    }
    count.lines = *lines;
    // --parent passes straight through; an empty result ends with exit 1, and nothing is printed
    // here.
    const std::optional<StoredCashCount> stored =
        ConfirmCashCount(count, CliOption(args, QStringLiteral("--parent")));
    if (!stored)
        return 1;
    CliOut(QStringLiteral("实点金额\t%1").arg(FormatMoney(stored->counted)));
    CliOut(QStringLiteral("账面余额\t%1").arg(FormatMoney(stored->book)));
    CliOut(QStringLiteral("含未审核余额\t%1").arg(FormatMoney(stored->bookAll)));
    CliOut(QStringLiteral("差额\t%1").arg(FormatMoney(stored->difference)));
    // The money record line appears only when the difference was booked.
    if (!stored->moneyId.isEmpty())
        CliOut(QStringLiteral("差额已记入资金借贷记录\t%1").arg(stored->moneyId));
    const QString pdf = CliOption(args, QStringLiteral("--pdf"));
    // The PDF is written after ConfirmCashCount has returned and the figures are printed, so a
    // failed write returns 1 at that late point; the confirmation goes to standard error.
    if (!pdf.isEmpty()) {
        if (!WriteCashCountPdf(*stored, pdf))
            return 1;
        CliErr(QStringLiteral("现金盘点表已输出到：") + pdf);
    }
    return 0;
}

} // namespace Orb
