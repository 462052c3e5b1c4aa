// The cash count: denominations read from a typed list, the count compared
// with the book (opening balance included), a surplus and a shortage booked
// as verified entries that move the ledger by the difference, and closing a
// cash account's day only after a count that agrees, on both engines.
#include "cashday/CashCount.h"
#include "cashday/DayClose.h"
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QtTest>

using namespace Orb;
using namespace OrbTest;

namespace {

// Day(d) builds a date in the single month every fixture here uses, so Day(10) and Day(11) are
// consecutive count days and Day(16) falls after the working date.
QDate Day(int d) { return QDate(2026, 3, d); }

QSqlDatabase Db() { return Database::Connection(); }

// Parses the typed notes against the denominations stored at the moment of the call, so an edited
// list changes what parses. On a refusal it only warns and builds the count with no lines, leaving
// ConfirmCashCount to accept or refuse it. Counter and supervisor are fixed, and the last field is
// left empty.
CashCount Count(const QString &notes, const QDate &date, const QString &account = "001")
{
    QString refusal;
    const auto lines = ParseCountNotes(ReadDenominations(Db()), notes, &refusal);
    if (!lines)
        qWarning("%s", qPrintable(refusal));
    return CashCount{account, date, lines.value_or(QList<CountLine>()), QStringLiteral("张三"),
                     QStringLiteral("李四"), QString()};
}

// NULL amounts come back as 0 so each entry reads as one plain string, and ordering by date then
// record id keeps the list stable enough to compare snapshots taken before and after a refused
// confirm.
QStringList Journal()
{
    return Rows(QStringLiteral("SELECT MONEY_DATE,MONEY_TYPE_ID,COALESCE(MONEY_INTO_NUMBER,0),"
                               "COALESCE(MONEY_OUT_NUMBER,0),STATUS,MONEY_TEXT_FIELD1 FROM "
                               "ORB_INTO_OUT_MONEY_TABLE ORDER BY MONEY_DATE,MONEY_RECORD_ID"));
}

// Each stored count as id, date, counted, verified book, all-entries book, difference, counter and
// supervisor, so a test can check both that nothing was stored and the exact figures.
QStringList Counts()
{
    return Rows(QStringLiteral("SELECT COUNT_ID,COUNT_DATE,COUNTED_MONEY,BOOK_MONEY,"
                               "BOOK_ALL_MONEY,DIFFERENCE_MONEY,COUNTER_NAME,SUPERVISOR_NAME "
                               "FROM ORB_CASH_COUNT_TABLE ORDER BY COUNT_ID"));
}

} // namespace

class TestCashCount : public QObject {
    Q_OBJECT
public:
    // The engine decides which SQL engine each init builds its fresh database on.
    explicit TestCashCount(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // A fresh database for every test function, so entries, counts and difference types from
        // one slot never reach the next; cleanup drops it.
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogOnCashier({});
        AddType("001", "G001", QStringLiteral("收入"), 1);
        // Type 002 is the parent picked later, under which the surplus and shortage types 002001
        // and 002002 get created.
        AddType("002", "G001", QStringLiteral("营业外收支"), 2);
        AddAccount("001", QStringLiteral("现金"));
        // Account 002 becomes a bank account below: counting it is refused, and closing its day
        // needs no count.
        AddAccount("002", QStringLiteral("银行"), 2);
        // 500.00 in the box when the book started on 2026-03-01.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '现金账',"
                        "START_MONEY_ACCOUNT = 500,START_MONEY_ACCOUNT_DATE = '2026-03-01' "
                        "WHERE MONEY_ACCOUNT_ID = '001'"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '银行账' "
                        "WHERE MONEY_ACCOUNT_ID = '002'"));
    }
    void cleanup() { m_db.reset(); }

    // A note is value=quantity or name=quantity, items separated by commas with spaces around them
    // tolerated; the second column holds the total, or the exact refusal when parsing fails.
    void denominationsAndTypedNotes_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("counted");   // total, or the refusal
        // 100×12 + 50×3 + 0.1×7 = 1200 + 150 + 0.70 = 1350.70.
        QTest::newRow("notes by value") << "100=12,50=3,0.1=7" << "1350.70";
        // The value 1 and the name 1元硬币 both have a face of 1.00, so 1×2 + 1×5 + 0.50×1 = 7.50
        // whichever denomination the value resolves to.
        QTest::newRow("a coin by name") << "1=2, 1元硬币=5 ,5角硬币=1" << "7.50";
        QTest::newRow("nothing") << "" << "0.00";
        QTest::newRow("unknown value") << "3=1" << "没有面额“3”";
        QTest::newRow("not a number") << "100=x" << "盘点数量“100=x”不正确，应写成 面额=张数，如 100=12";
        QTest::newRow("negative") << "100=-1" << "盘点数量“100=-1”不正确，应写成 面额=张数，如 100=12";
        // The value 100 and the name 100元纸币 resolve to the same denomination, so naming it a
        // second time is refused.
        QTest::newRow("twice") << "100=1,100元纸币=2" << "面额“100元纸币”重复";
    }
    void denominationsAndTypedNotes()
    {
        QFETCH(QString, notes);
        QFETCH(QString, counted);
        // The default list has eleven entries, ordered by face from largest down, with the note
        // before the coin at an equal face.
        const QList<Denomination> list = ReadDenominations(Db());
        QStringList names;
        for (const Denomination &d : list)
            names << d.name + QLatin1Char('=') + CentsText(d.face);
        QCOMPARE(names, (QStringList{"100元纸币=100.00", "50元纸币=50.00", "20元纸币=20.00",
                                     "10元纸币=10.00", "5元纸币=5.00", "1元纸币=1.00",
                                     "1元硬币=1.00", "5角纸币=0.50", "5角硬币=0.50",
                                     "1角纸币=0.10", "1角硬币=0.10"}));
        QString refusal;
        const auto lines = ParseCountNotes(list, notes, &refusal);
        // One column checks both outcomes: the total on success, the refusal text on failure.
        QCOMPARE(lines ? CentsText(CountedTotal(*lines)) : refusal, counted);
    }

    void editedDenominations()
    {
        // Names are compared after trimming, so " 100元 " duplicates "100元". Faces are in cents, so
        // 10000 is 100.00.
        QCOMPARE(SaveDenominations(Db(), {{0, "100元", 10000}, {0, " 100元 ", 5000}}),
                 QStringLiteral("面额名称“100元”重复"));
        QCOMPARE(SaveDenominations(Db(), {{0, "零", 0}}),
                 QStringLiteral("面额“零”的面值必须在0.01到100,000.00之间"));
        // The refused saves left the stored list untouched.
        QCOMPARE(ReadDenominations(Db()).size(), 11);
        // An empty string means the save succeeded. The reread list then parses 2=3 and 100元=1 to
        // 2×3 + 100×1 = 106.00.
        QCOMPARE(SaveDenominations(Db(), {{0, "100元", 10000}, {0, "2元", 200}}), QString());
        QString refusal;
        const auto lines = ParseCountNotes(ReadDenominations(Db()), "2=3,100元=1", &refusal);
        QVERIFY2(lines, qPrintable(refusal));
        QCOMPARE(CentsText(CountedTotal(*lines)), QStringLiteral("106.00"));
    }

    void surplusAndShortageAreBooked()
    {
        AddEntry("R1", "001", Day(10), 1000, 0);
        AddEntry("R2", "001", Day(10), 0, 234.5);
        // Only R1 is verified, so R2 enters the all-entries figure but not the verified one.
        QCOMPARE(int(VerifyEntry("R1", kStatusVerified)), int(VerifyResult::Changed));
        QString refusal;
        const auto book = ReadCashBookBalance(Db(), "001", Day(10), &refusal);
        QVERIFY2(book, qPrintable(refusal));
        QCOMPARE(CentsText(book->verified), QStringLiteral("1500.00"));   // 500 + 1000
        QCOMPARE(CentsText(book->all), QStringLiteral("1265.50"));        // less 234.50

        // A first difference needs the type the two difference types go under.
        RecordingMessageSink sink;
        // Snapshot taken so the refused confirm can be shown to have written nothing.
        const QStringList journal = Journal();
        // 100×15 + 0.50 = 1500.50 counted against a verified book of 1500.00 leaves a 0.50
        // difference. With no parent type passed and none chosen before, the confirm is refused.
        QVERIFY(!ConfirmCashCount(Count("100=15,0.5=1", Day(10)), QString()));
        QCOMPARE(sink.texts(),
                 QStringList{"第一次记录盘点差额前必须选择现金长款、现金短款所属的借贷科目"});
        QCOMPARE(Journal(), journal);
        QCOMPARE(Counts(), QStringList());

        // Passing "002" creates the two difference types under it and books the 0.50 surplus as an
        // incoming entry.
        const auto surplus = ConfirmCashCount(Count("100=15,0.5=1", Day(10)), "002");
        QVERIFY2(surplus, qPrintable(sink.texts().join('|')));
        QCOMPARE(CentsText(surplus->difference), QStringLiteral("0.50"));
        QCOMPARE(Rows("SELECT MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME FROM "
                      "ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE PRIOR_ID = '002' ORDER BY 1"),
                 (QStringList{"002001 002 现金长款", "002002 002 现金短款"}));
        // The day's ledger moved by the difference and the entry is verified.
        QCOMPARE(Rows("SELECT MONEY_DAY_DATE,PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,"
                      "TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE"),
                 QStringList{"2026-03-10 500 1000.5 0 1500.5"});
        // The surplus is an income under 002001, already verified.
        QVERIFY2(Journal().contains("2026-03-10 002001 0.5 0 已审核 现金盘点长款"),
                 qPrintable(Journal().join('\n')));

        // Next day 0.50 short: booked out to 现金短款 without asking again.
        const auto shortage = ConfirmCashCount(Count("100=15", Day(11)), QString());
        // 1500.00 counted against a book of 1500.50 after the surplus gives -0.50. An empty parent
        // is accepted now because the difference types exist.
        QVERIFY2(shortage, qPrintable(sink.texts().join('|')));
        QCOMPARE(CentsText(shortage->difference), QStringLiteral("-0.50"));
        QVERIFY(Journal().contains("2026-03-11 002002 0 0.5 已审核 现金盘点短款"));
        // The second count's all-entries book is 1265.50 + 0.50 surplus = 1266.
        QCOMPARE(Counts(),
                 (QStringList{"1 2026-03-10 1500.5 1500 1265.5 0.5 张三 李四",
                              "2 2026-03-11 1500 1500.5 1266 -0.5 张三 李四"}));
        // The stored count keeps one line per denomination, zero quantities included. The typed
        // 0.5 landed on index 7, the 0.50 note, not the coin at index 8.
        const auto stored = ReadCashCount(Db(), 1);
        QVERIFY(stored);
        QCOMPARE(stored->lines.size(), 11);
        QCOMPARE(stored->lines[0].quantity, 15);
        QCOMPARE(stored->lines[7].denomination.name, QStringLiteral("5角纸币"));
        QCOMPARE(stored->lines[7].quantity, 1);
        // Count 1 booked a difference, and its stored moneyId is set.
        QCOMPARE(stored->moneyId.isEmpty(), false);
        QCOMPARE(Differences(), QStringList{});
    }

    void refusedCounts()
    {
        RecordingMessageSink sink;
        // Refused in turn: a bank account, a date after the working date, a date before the
        // account's start date, and a counter holding only spaces.
        QVERIFY(!ConfirmCashCount(Count("100=1", Day(10), "002"), QString()));
        QVERIFY(!ConfirmCashCount(Count("100=1", Day(16)), QString()));
        QVERIFY(!ConfirmCashCount(Count("100=1", QDate(2026, 2, 28)), QString()));
        CashCount nobody = Count("100=5", Day(10));
        nobody.counter = QStringLiteral("  ");
        QVERIFY(!ConfirmCashCount(nobody, QString()));
        QCOMPARE(sink.texts(),
                 (QStringList{"资金账号“银行”不是现金账，不能现金盘点",
                              "盘点日期2026-03-16在工作日期2026-03-15之后",
                              "2026-02-28早于资金账号“现金”的启用日期，不能盘点",
                              "必须输入盘点人"}));
        // None of the refused counts was stored.
        QCOMPARE(Counts(), QStringList());
    }

    void cashDayClosesOnlyAfterAnAgreeingCount()
    {
        AddEntry("R1", "001", Day(10), 100, 0);
        AddEntry("R2", "002", Day(10), 0, 10);
        for (const char *r : {"R1", "R2"})
            QCOMPARE(int(VerifyEntry(r, kStatusVerified)), int(VerifyResult::Changed));
        // The bank account needs no count.
        QVERIFY(CloseDays(Db(), "002", Day(10)).ok());
        // A cash account's day needs a stored count before it can close.
        DayCloseResult r = CloseDays(Db(), "001", Day(10));
        QCOMPARE(r.refusal, QStringLiteral("现金账“现金”2026-03-10没有现金盘点记录，该日不能日结"));
        RecordingMessageSink sink;
        // 100×6 = 600 matches the verified book 500 + 100, so there is no difference and no parent
        // type is needed.
        QVERIFY(ConfirmCashCount(Count("100=6", Day(10)), QString()));   // 500 + 100
        // A count stops agreeing when the day's book moves after it.
        AddEntry("R3", "001", Day(10), 20, 0);
        // R3 moves the verified book to 620, so the latest count of 600 no longer agrees and
        // closing is refused.
        QCOMPARE(int(VerifyEntry("R3", kStatusVerified)), int(VerifyResult::Changed));
        r = CloseDays(Db(), "001", Day(10));
        QCOMPARE(r.refusal, QStringLiteral("现金账“现金”2026-03-10最后一次盘点的现金600.00与账面余额"
                                           "620.00不符，请重新盘点后再日结"));
        // 600 + 20 = 620 agrees with the book.
        QVERIFY(ConfirmCashCount(Count("100=6,20=1", Day(10)), QString()));
        r = CloseDays(Db(), "001", Day(10));
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        QCOMPARE(r.closed, QList<QDate>{Day(10)});
        // A closed day is counted no more.
        QVERIFY(!ConfirmCashCount(Count("100=6,20=1", Day(10)), QString()));
        // This is the only message in the slot, so the agreeing counts and the successful close
        // recorded none.
        QCOMPARE(sink.last(),
                 QStringLiteral("资金账号“现金”已日结至2026-03-10，不能再盘点2026-03-10的现金"));
        QCOMPARE(sink.texts().size(), 1);
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestCashCount)
#include "tst_CashCount.moc"
