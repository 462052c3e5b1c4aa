// The balance reconciliation statement of a bank account from the verified
// ledger, the imported statement and the matches, and its print on the
// group's template, on both engines.
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "common/PdfPages.h"
#include "data/RunTime.h"
#include "reconcile/BalanceStatement.h"
#include "reconcile/BalanceStatementPrint.h"
#include "reconcile/Matching.h"
#include "report/ReportDocument.h"
#include "report/ReportStream.h"
#include "report/TemplateStore.h"

#include <QApplication>
#include <QFile>
#include <QtTest>

using namespace Orb;
using namespace OrbTest;

namespace {

// Writes the text as UTF-8 and returns the path, so the call can feed ImportStatementFile
// directly. A failed open ends the run through qFatal.
QString Write(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
    return path;
}

// Renders one class of outstanding items as "date id amount". Book entries are named by record id,
// and bank lines, which have none, by line number.
QStringList Items(const BalanceStatement &s, ItemClass c)
{
    QStringList out;
    for (const OutstandingItem &i : s.items[int(c)])
        out << QStringLiteral("%1 %2 %3").arg(i.date.toString(Qt::ISODate),
                                              i.recordId.isEmpty() ? QString::number(i.lineId) : i.recordId,
                                              CentsText(i.amount));
    return out;
}

} // namespace

class TestBalanceStatement : public QObject {
    Q_OBJECT
public:
    explicit TestBalanceStatement(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogOnCashier({});
        AddType("001", "G001", QStringLiteral("收入"), 1);
        AddAccount("002", QStringLiteral("工行基本户"));
        // The opening balance is 5000 from 1 March.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 5000, "
                        "START_MONEY_ACCOUNT_DATE = '03/01/2026' WHERE MONEY_ACCOUNT_ID = '002'"));
        // R1, R2 and R3 are verified below and so count in the book; R4 is left unverified and
        // counts nowhere. The book balance on 31 March is 5000 + 1000 - 200 + 300 = 6100.
        AddEntry("R1", "002", QDate(2026, 3, 2), 1000, 0);
        AddEntry("R2", "002", QDate(2026, 3, 5), 0, 200);    // a cheque the payee has not cashed
        AddEntry("R3", "002", QDate(2026, 3, 30), 300, 0);   // a deposit the bank books next month
        AddEntry("R4", "002", QDate(2026, 3, 6), 0, 999);    // not verified: not in the books yet
        for (const char *r : {"R1", "R2", "R3"})
            QCOMPARE(int(VerifyEntry(r, kStatusVerified)), int(VerifyResult::Changed));
        // Three bank lines, numbered 1 to 3 in file order as the Items ids show. The closing
        // balance is 5987.50, and the account number is taken from the first line.
        const QString csv = Write(m_db->dir() + "/s.csv",
                                  "账号：6222000011112222\n"
                                  "交易日期,摘要,借方发生额,贷方发生额,余额\n"
                                  "2026-03-02,货款,,1000.00,6000.00\n"
                                  "2026-03-10,手续费,15.00,,5985.00\n"
                                  "2026-03-20,利息,,2.50,5987.50\n");
        QVERIFY(ImportStatementFile(Database::Connection(), "002", csv, QString(), LogonUserName).ok());
        QCOMPARE(RunAutoMatch(Database::Connection(), "002", 4, LogonUserName).outcome.matches.size(), 1);
    }
    void cleanup() { m_db.reset(); }

    // Both sides adjusted by what the other has not booked come to one figure.
    void bothSidesAgreeAtTheMonthEnd()
    {
        // Book side: 6100 + 2.50 - 15 = 6087.50. Bank side: 5987.50 + 300 - 200 = 6087.50. Both
        // sides come to the same figure, so the statement agrees.
        const BalanceStatementResult r = ComputeBalanceStatement(Database::Connection(), "002", QDate(2026, 3, 31));
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        const BalanceStatement &s = r.statement;
        QCOMPARE(s.accountName, QStringLiteral("工行基本户"));
        QCOMPARE(s.bankAccountNumber, QStringLiteral("6222000011112222"));
        QCOMPARE(Items(s, ItemClass::BankInBookNot), QStringList({"2026-03-20 3 2.50"}));
        QCOMPARE(Items(s, ItemClass::BankOutBookNot), QStringList({"2026-03-10 2 15.00"}));
        QCOMPARE(Items(s, ItemClass::BookInBankNot), QStringList({"2026-03-30 R3 300.00"}));
        QCOMPARE(Items(s, ItemClass::BookOutBankNot), QStringList({"2026-03-05 R2 200.00"}));
        QCOMPARE(s.csvLines(), QStringList({"企业银行存款日记账余额,6100.00", "银行已收企业未收,2.50",
                                            "银行已付企业未付,15.00", "企业调节后的存款余额,6087.50",
                                            "银行对账单余额,5987.50", "企业已收银行未收,300.00",
                                            "企业已付银行未付,200.00", "银行调节后的存款余额,6087.50"}));
        QVERIFY(s.agrees());
    }

    // Mid-month: later lines and entries are left out, and a match whose
    // line comes after the date still counts as outstanding.
    void anEarlierDateLeavesLaterItemsOut()
    {
        BalanceStatementResult r = ComputeBalanceStatement(Database::Connection(), "002", QDate(2026, 3, 12));
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        QCOMPARE(r.statement.bookBalance, Cents(580'000));
        QCOMPARE(r.statement.bankBalance, Cents(598'500));
        QCOMPARE(Items(r.statement, ItemClass::BankInBookNot), QStringList());
        QCOMPARE(Items(r.statement, ItemClass::BookOutBankNot), QStringList({"2026-03-05 R2 200.00"}));
        QVERIFY(r.statement.agrees());

        // R2 cleared by a line of the 20th: on the 12th it is still outstanding.
        QVERIFY(ExecSql("UPDATE ORB_BANK_LINE_TABLE SET DIRECTION = '付', LINE_AMOUNT = 200, "
                        "BALANCE_AFTER = 5785 WHERE LINE_ID = 3"));
        // An empty string means the hand match was accepted.
        QCOMPARE(MatchByHand(Database::Connection(), "002", {"R2"}, {3}, LogonUserName), QString());
        r = ComputeBalanceStatement(Database::Connection(), "002", QDate(2026, 3, 12));
        QCOMPARE(Items(r.statement, ItemClass::BookOutBankNot), QStringList({"2026-03-05 R2 200.00"}));
        // On the 31st R2 is cleared, leaving 6100 - 15 = 6085 against 5785 + 300 = 6085.
        r = ComputeBalanceStatement(Database::Connection(), "002", QDate(2026, 3, 31));
        QCOMPARE(Items(r.statement, ItemClass::BookOutBankNot), QStringList());
        QVERIFY(r.statement.agrees());
    }

    // An account that starts reconciling after months of entries: those
    // entries are in the first statement's opening balance.
    void entriesBeforeTheFirstStatementAreNotOutstanding()
    {
        // Account 003 opens at 1000 on 1 January and has three verified entries. The book reaches
        // 1000 + 500 - 200 + 100 = 1400 on 3 February, which equals the first statement line's
        // balance.
        AddAccount("003", QStringLiteral("建行一般户"), 2);
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 1000, "
                        "START_MONEY_ACCOUNT_DATE = '01/01/2026' WHERE MONEY_ACCOUNT_ID = '003'"));
        AddEntry("J1", "003", QDate(2026, 1, 10), 500, 0);
        AddEntry("J2", "003", QDate(2026, 1, 20), 0, 200);
        AddEntry("F1", "003", QDate(2026, 2, 3), 100, 0);
        for (const char *r : {"J1", "J2", "F1"})
            QCOMPARE(int(VerifyEntry(r, kStatusVerified)), int(VerifyResult::Changed));
        const QString csv = Write(m_db->dir() + "/feb.csv",
                                  "交易日期,摘要,借方发生额,贷方发生额,余额\n"
                                  "2026-02-03,货款,,100.00,1400.00\n");
        QVERIFY(ImportStatementFile(Database::Connection(), "003", csv, QString(), LogonUserName).ok());
        // F1 matches the single line. J1 and J2 come before the first statement and are already
        // inside its 1400, so all four classes stay empty.
        QCOMPARE(RunAutoMatch(Database::Connection(), "003", 4, LogonUserName).outcome.matches.size(), 1);
        const BalanceStatementResult r =
            ComputeBalanceStatement(Database::Connection(), "003", QDate(2026, 2, 28));
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        for (int c = 0; c < 4; ++c)
            QCOMPARE(Items(r.statement, ItemClass(c)), QStringList());
        QCOMPARE(r.statement.csvLines().first(), QStringLiteral("企业银行存款日记账余额,1400.00"));
        QVERIFY(r.statement.agrees());
    }

    // A book made before the statement printed through the print-table
    // window: its template is registered at the first print and not again,
    // and the user's change to it is what prints from then on.
    void printedThroughTheGroupsFirstTemplate()
    {
        // The group holds no template before the first print.
        QCOMPARE(GroupTemplates(kBalanceStatementPrintGroup).size(), 0);
        CompanyTitle = QStringLiteral("宏达公司");
        const BalanceStatementResult r = ComputeBalanceStatement(Database::Connection(), "002", QDate(2026, 3, 31));
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        const QString pdf = m_db->dir() + "/statement.pdf";
        QVERIFY(WriteBalanceStatementPdf(r.statement, pdf));
        // The second print must not register another template, so the group still holds exactly
        // one.
        QVERIFY(WriteBalanceStatementPdf(r.statement, pdf));
        const QList<TemplateRow> rows = GroupTemplates(kBalanceStatementPrintGroup);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(QStringList({rows.first().id, rows.first().name, rows.first().type}),
                 QStringList({"200700000034", "银行存款余额调节表", "MD"}));
        // The text checks need the PDF tools. Without them only the template rows are checked.
        if (HasPdfTools()) {
            // simplified() collapses runs of whitespace, so each phrase matches whatever spacing
            // the layout produced.
            const QString text = PdfText(pdf).simplified();
            for (const char *part :
                 {"银行存款余额调节表", "单位名称： 宏达公司", "对账日期： 2026年03月31日",
                  "资金账号： 工行基本户", "账号： 6222000011112222", "单位：元",
                  "企业银行存款日记账余额 6,100.00 银行对账单余额 5,987.50",
                  "加：银行已收、企业未收 2.50 加：企业已收、银行未收 300.00",
                  "减：银行已付、企业未付 15.00 减：企业已付、银行未付 200.00",
                  "调节后的存款余额 6,087.50 调节后的存款余额 6,087.50"})
                QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(part + (" | " + text)));
        }

        TReportDocument doc;
        // Loads the stored template, changes the text of the first cell of its first line and
        // saves the body back under the same id.
        QCOMPARE(int(LoadReportStream(doc, ReadTemplateBody(rows.first().id).bytes)), int(StreamResult::Ok));
        doc.lines.first()->cells.first()->text = QStringLiteral("月末银行存款余额调节表");
        WriteTemplateBody(rows.first().id, SaveReportStream(doc));
        // This print uses the edited body and registers nothing new.
        QVERIFY(WriteBalanceStatementPdf(r.statement, pdf));
        QCOMPARE(GroupTemplates(kBalanceStatementPrintGroup).size(), 1);
        if (HasPdfTools())
            QVERIFY(PdfText(pdf).contains(QStringLiteral("月末银行存款余额调节表")));
    }

    void refusals()
    {
        // An unknown account is refused with a message naming its code.
        QCOMPARE(ComputeBalanceStatement(Database::Connection(), "009", QDate(2026, 3, 31)).refusal,
                 QStringLiteral("资金账号009不存在"));
        // A date earlier than every imported line with a balance is refused with the account's
        // name and the date.
        QCOMPARE(ComputeBalanceStatement(Database::Connection(), "002", QDate(2026, 3, 1)).refusal,
                 QStringLiteral("资金账号“工行基本户”没有2026-03-01以前带余额的银行对账单"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

// Runs this class once for each SQL engine.
ORB_TEST_BOTH_ENGINES(TestBalanceStatement)

#include "tst_BalanceStatement.moc"
