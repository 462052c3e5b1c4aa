#include "reconcile/BalanceStatementPrint.h"

#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/RunTime.h"
#include "report/BuiltInTemplates.h"
#include "report/ReportDataSet.h"
#include "report/ReportRunTime.h"

namespace Orb {

namespace {

struct Row {
    QString caption;
    QString amount;
};

// One side: its balance, the two classes with their items, the adjusted balance.
QList<Row> Side(const BalanceStatement &s, bool book)
{
    QList<Row> rows;
    rows << Row{book ? QStringLiteral("企业银行存款日记账余额") : QStringLiteral("银行对账单余额"),
                FormatMoney(book ? s.bookBalance : s.bankBalance)};
    const ItemClass add = book ? ItemClass::BankInBookNot : ItemClass::BookInBankNot;
    const ItemClass less = book ? ItemClass::BankOutBookNot : ItemClass::BookOutBankNot;
    for (const auto &[c, sign] : {qMakePair(add, QStringLiteral("加：")), qMakePair(less, QStringLiteral("减："))}) {
        rows << Row{sign + ItemClassText(c), FormatMoney(s.sum(c))};
        for (const OutstandingItem &i : s.items[int(c)])
            rows << Row{QStringLiteral("    ") + i.date.toString(Qt::ISODate) + QLatin1Char(' ') + i.text,
                        FormatMoney(i.amount)};
    }
    return rows;
}

} // namespace

bool PrintBalanceStatementPdf(const BalanceStatement &s, const QString &fileName)
{
    // The two sides line by line; the adjusted balances share the last line.
    const QList<Row> left = Side(s, true);
    const QList<Row> right = Side(s, false);
    QList<QVariantList> rows;
    for (int i = 0; i < std::max(left.size(), right.size()); ++i)
        rows << QVariantList{left.value(i).caption, left.value(i).amount, right.value(i).caption,
                             right.value(i).amount};
    rows << QVariantList{QStringLiteral("调节后的存款余额"), FormatMoney(s.bookAdjusted()),
                         QStringLiteral("调节后的存款余额"), FormatMoney(s.bankAdjusted())};
    TReportRunTime runTime;
    auto *detail = new TMemoryDataSet({{QStringLiteral("LEFT_TEXT")}, {QStringLiteral("LEFT_AMOUNT")},
                                       {QStringLiteral("RIGHT_TEXT")}, {QStringLiteral("RIGHT_AMOUNT")}},
                                      rows, &runTime);
    TPrintFieldsArray fields;
    for (int i = 0; i < detail->FieldCount(); ++i)
        fields.append({detail->FieldName(i), detail->FieldName(i), QStringLiteral("D"), false, true});
    runTime.RegisterDataSet(QStringLiteral("D"), detail);
    runTime.SetDefaultDataSet(detail);
    runTime.SetPrintFields(fields);
    runTime.SetVariable(QStringLiteral("单位名称"), QStringLiteral("单位名称：") + CompanyTitle);
    runTime.SetVariable(QStringLiteral("对账日期"),
                        QStringLiteral("对账日期：") + s.date.toString(QStringLiteral("yyyy年MM月dd日")));
    runTime.SetVariable(QStringLiteral("银行账户"),
                        QStringLiteral("资金账号：") + s.accountName
                            + (s.bankName.isEmpty() ? QString() : QStringLiteral("    开户银行：") + s.bankName)
                            + QStringLiteral("    账号：") + s.bankAccountNumber);
    runTime.ReportTitle = QStringLiteral("银行存款余额调节表");
    if (!runTime.SetReportStream(BalanceStatementTemplate()) || !runTime.PrintToPdf(fileName)) {
        ShowWarning(QStringLiteral("无法写入文件：") + fileName);
        return false;
    }
    return true;
}

} // namespace Orb
