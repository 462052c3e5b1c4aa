// Journal entries matched with statement lines: the automatic tiers on a
// generated month, auto-clear, and the matches kept per account on both
// engines.
#include "cashier/LedgerFixture.h"
#include "common/TestDb.h"
#include "data/Database.h"
#include "data/MoneyText.h"
#include "reconcile/Matching.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace Orb;
using namespace OrbTest;

namespace {

// A month of a busy bank account: 1,970 true pairs (200 of them in twos of
// one amount and direction, half of those within a few days of each other),
// 50 lines the bank booked 1–10 days after the entry, a reference in both
// texts for every third pair, 30 fees and interest only the bank has and 30
// cheques only the book has.
struct Month {
    // Book entries: one per pair, at the pair's index, followed by the 30 cheques only the book
    // has.
    QList<BookItem> books;
    // Statement lines in the same order as the books, followed by the 30 fee and interest lines
    // only the bank has.
    QList<BankItem> lines;
    // Record id to pair index. The cheques C0–C29 are absent, so a lookup for them falls to the
    // caller's default.
    QHash<QString, int> pairOfRecord;
    // Line id to pair index. The fee lines with ids from 200,000 are absent.
    QHash<int, int> pairOfLine;
    QSet<int> ambiguousPairs;   // same amount as another pair within the window, no reference
    // Count of true pairs. Every index below it has a book entry and a line with the same amount
    // and direction.
    int pairs = 0;
};

Month GenerateMonth()
{
    Month m;
    // A fixed seed gives the same dates on every run, so the counts the test checks do not vary
    // between runs.
    QRandomGenerator random(20260131);
    const QDate first(2026, 1, 1);
    m.pairs = 1970;
    QList<QDate> bookDates(m.pairs);
    // bounded(28) yields 0–27, so every book date falls on 1–28 January.
    for (int i = 0; i < m.pairs; ++i)
        bookDates[i] = first.addDays(random.bounded(28));
    for (int i = 0; i < m.pairs; ++i) {
        // Amounts rise by 10.13 per pair from 100.00, so no two pairs share an amount unless the
        // block below copies one. The largest, for i = 1969, is 2,004,597 cents. That stays below
        // the cheques' 9,000,000 and above the fees' 500–587.
        Cents amount = 10'000 + i * 1'013;
        BankDirection direction = i % 4 == 0 ? BankDirection::In : BankDirection::Out;
        const bool shares = i < 200 && i % 2 == 1;   // pair i shares with pair i - 1
        if (shares) {
            amount = m.books.at(i - 1).amount;
            direction = m.books.at(i - 1).direction;
            // For i = 1, 5, 9, … ((i / 2) even), the twin is booked one day after pair i − 1. For
            // i = 3, 7, 11, … it is booked 14 days away, backwards when the earlier date is past
            // the 14th. Either way the date stays within 1–28 January.
            bookDates[i] = (i / 2) % 2 == 0 ? bookDates.at(i - 1).addDays(1)
                                            : bookDates.at(i - 1).addDays(bookDates.at(i - 1).day() > 14 ? -14 : 14);
        }
        // Every third pair carries the same eight-digit cheque number, 30,000,000 + i, in both the
        // book text and the bank summary.
        const bool reference = i % 3 == 0;
        const QString cheque = QStringLiteral("%1").arg(30'000'000 + i);
        BookItem b;
        // Record ids are zero-padded to five digits, e.g. R00042 for pair 42.
        b.recordId = QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0'));
        b.date = bookDates.at(i);
        b.amount = amount;
        b.direction = direction;
        b.text = reference ? QStringLiteral("付货款 支票") + cheque : QStringLiteral("货款");
        BankItem l;
        l.lineId = 100'000 + i;
        // Pairs 300–349 reach the bank 1 + i % 10 days late. Pair 305 is six days late, beyond a
        // window of 4. Pair 306 is seven days late but has a reference. Pair 301 is two days late,
        // inside the window. The test checks all three.
        l.date = b.date.addDays(i >= 300 && i < 350 ? 1 + i % 10 : 0);
        l.amount = amount;
        l.direction = direction;
        l.serial = QStringLiteral("SN%1").arg(900'000 + i);
        l.summary = reference ? QStringLiteral("转账支票") + cheque : QStringLiteral("转账");
        m.books << b;
        m.lines << l;
        m.pairOfRecord.insert(b.recordId, i);
        m.pairOfLine.insert(l.lineId, i);
    }
    // Only the one-day-apart twins (i = 1, 5, 9, …) qualify, and only when neither pair of the two
    // has a reference. i = 1 is out because pair 0 has one. i = 5 puts pairs 4 and 5 in. i = 9 is
    // out because 9 % 3 == 0.
    for (int i = 1; i < 200; i += 2)
        if ((i / 2) % 2 == 0 && i % 3 != 0 && (i - 1) % 3 != 0)
            m.ambiguousPairs << i << i - 1;
    // Thirty items on each side with no partner: fee lines of 500–587 cents with alternating
    // direction, and outgoing cheques from 90,000.00 upwards.
    for (int i = 0; i < 30; ++i) {
        m.lines << BankItem{200'000 + i, first.addDays(i % 28), 500 + i * 3,
                            i % 2 ? BankDirection::Out : BankDirection::In, QString(), QStringLiteral("手续费")};
        m.books << BookItem{QStringLiteral("C%1").arg(i), first.addDays(i % 28), 9'000'000 + i * 77,
                            BankDirection::Out, QStringLiteral("支票未兑付")};
    }
    return m;
}

// Writes the text as UTF-8 and returns the path, so a call can sit inside the ImportStatementFile
// argument list. qFatal ends the whole run if the file cannot be opened.
QString Write(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text.toUtf8());
    return path;
}

// Marks an entry verified by a direct UPDATE, so that matching takes it into account. A failing
// QVERIFY only returns from this helper; the calling test carries on after the failure is
// recorded.
void Verify(const QString &record)
{
    QVERIFY(ExecSql(QStringLiteral("UPDATE ORB_INTO_OUT_MONEY_TABLE SET STATUS = '已审核' WHERE MONEY_RECORD_ID = ")
                    + QuotedStr(record)));
}

// Renders each stored match of the account as "kind records = lines", e.g. "手工 R2+R3 = 2", so a
// test can compare the whole store with one list.
QStringList Matches(const QString &account = QStringLiteral("002"))
{
    QStringList out;
    for (const StoredMatch &m : ReadMatches(Database::Connection(), account)) {
        QStringList lines;
        for (int l : m.lines)
            lines << QString::number(l);
        out << m.kind + QLatin1Char(' ') + m.records.join(QLatin1Char('+')) + QStringLiteral(" = ")
                   + lines.join(QLatin1Char('+'));
    }
    return out;
}

} // namespace

class TestMatching : public QObject {
    Q_OBJECT
public:
    explicit TestMatching(SqlEngine engine) : m_engine(engine) {}

private slots:
    // Every test starts on a fresh database with one income type and two accounts, 002 and 003.
    // Account 003 exists to prove that entries of another account stay out.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogOnCashier({});
        AddType("001", "G001", QStringLiteral("收入"), 1);
        AddAccount("002", QStringLiteral("工行基本户"));
        AddAccount("003", QStringLiteral("建行一般户"), 2);
    }
    // Dropping the database here gives the next test's init a fresh one.
    void cleanup() { m_db.reset(); }

    void generatedMonthMatchesNothingWrong()
    {
        // This test works only on in-memory lists, so it runs once instead of once per engine.
        if (m_engine == SqlEngine::Postgres)
            QSKIP("no database involved");
        const Month m = GenerateMonth();
        const AutoMatchOutcome out = AutoMatch(m.books, m.lines, 4);
        int wrong = 0;
        for (const MatchSet &set : out.matches) {
            QCOMPARE(set.records.size(), 1);
            QCOMPARE(set.lines.size(), 1);
            // The defaults differ (-1 against -2), so a match involving a cheque or a fee counts
            // as wrong instead of comparing equal.
            if (m.pairOfRecord.value(set.records.first(), -1) != m.pairOfLine.value(set.lines.first(), -2))
                ++wrong;
        }
        QCOMPARE(wrong, 0);
        qInfo("%d of %d true pairs matched, %d suggestions", int(out.matches.size()), m.pairs,
              int(out.suggestions.size()));
        // At least 90% of the pairs must match: 1,970 × 9 / 10 means at least 1,773 matches.
        QVERIFY2(out.matches.size() * 10 >= m.pairs * 9,
                 qPrintable(QStringLiteral("%1 of %2 pairs matched").arg(out.matches.size()).arg(m.pairs)));
        QSet<int> matchedPairs, suggestedPairs;
        for (const MatchSet &set : out.matches)
            matchedPairs << m.pairOfLine.value(set.lines.first());
        // Only a suggestion that proposes a pair's own book entry for its own line counts towards
        // suggestedPairs.
        for (const MatchSuggestion &s : out.suggestions)
            if (m.pairOfRecord.value(s.recordId, -1) == m.pairOfLine.value(s.lineId, -2))
                suggestedPairs << m.pairOfLine.value(s.lineId);
        // Guards against the generator leaving the set empty, which would make the loop below pass
        // vacuously.
        QVERIFY(!m.ambiguousPairs.isEmpty());
        for (int pair : m.ambiguousPairs) {
            QVERIFY2(!matchedPairs.contains(pair), qPrintable(QString::number(pair)));
            QVERIFY2(suggestedPairs.contains(pair), qPrintable(QString::number(pair)));
        }
        // A reference settles a pair its amount leaves open; so do dates far apart.
        QVERIFY(matchedPairs.contains(0) && matchedPairs.contains(1));
        QVERIFY(matchedPairs.contains(6) && matchedPairs.contains(7));
        // Timing differences beyond the window wait, unless a reference says.
        QVERIFY(!matchedPairs.contains(305) && matchedPairs.contains(306) && matchedPairs.contains(301));
    }

    void clearToTheStatementBalance_data()
    {
        // Items are signed cents. Indexes lists the chosen items in ascending order, and stays
        // empty unless the state is Reached.
        QTest::addColumn<QList<Cents>>("items");
        QTest::addColumn<Cents>("target");
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<int>>("indexes");
        const QList<Cents> items{10'000, -2'500, 7'300, -40'000, 1'250};
        // 7,300 − 40,000 + 1,250 = −31,450. No other subset of the five items gives that sum.
        QTest::newRow("reached") << items << Cents(-31'450) << int(ClearState::Reached) << QList<int>{2, 3, 4};
        // 10,000 − 2,500 − 40,000 + 1,250 = −31,250.
        QTest::newRow("reached, four items") << items << Cents(-31'250) << int(ClearState::Reached)
                                             << QList<int>{0, 1, 3, 4};
        // A zero target is reached by the empty set.
        QTest::newRow("nothing") << items << Cents(0) << int(ClearState::Reached) << QList<int>{};
        // Every item is a multiple of 50 cents, so a target of 1 cent is out of reach.
        QTest::newRow("not reachable") << items << Cents(1) << int(ClearState::NotReachable) << QList<int>{};
        // 800 is either 500 + 300, and which 500 is meant cannot be told, so no indexes come back.
        QTest::newRow("ambiguous") << QList<Cents>{500, 500, 300} << Cents(800) << int(ClearState::Ambiguous)
                                   << QList<int>{};
        QList<Cents> many;
        for (int i = 0; i < 60; ++i)
            many << 100 + i;
        // Sixty items of 100–159 cents allow many subsets near 3,001. With the limit the test
        // passes, the outcome must be Ambiguous rather than a pick.
        QTest::newRow("beyond the bound") << many << Cents(3'001) << int(ClearState::Ambiguous) << QList<int>{};
    }
    void clearToTheStatementBalance()
    {
        if (m_engine == SqlEngine::Postgres)
            QSKIP("no database involved");
        QFETCH(QList<Cents>, items);
        QFETCH(Cents, target);
        QFETCH(int, state);
        QFETCH(QList<int>, indexes);
        const ClearResult r = ClearToBalance(items, target, 200'000);
        QCOMPARE(int(r.state), state);
        QCOMPARE(r.indexes, indexes);
    }

    // Only verified entries of the account take part; the matches are kept
    // and the next run finds nothing left to match.
    void storedMatchesAndManualSets()
    {
        QSqlDatabase db = Database::Connection();
        // AddEntry takes the money in and the money out; open items show money out as negative,
        // e.g. R2 as -120.00.
        AddEntry("R1", "002", QDate(2026, 3, 2), 1000, 0);
        AddEntry("R2", "002", QDate(2026, 3, 3), 0, 120);    // two payments the bank booked as one
        AddEntry("R3", "002", QDate(2026, 3, 3), 0, 80);
        AddEntry("R4", "002", QDate(2026, 3, 4), 0, 55.5);   // not verified
        AddEntry("R5", "003", QDate(2026, 3, 2), 1000, 0);   // another account
        AddEntry("R6", "002", QDate(2026, 3, 9), 0, 300);    // cheque 12345678
        QVERIFY(ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_TEXT_FIELD1 = '支票12345678' WHERE MONEY_RECORD_ID = 'R6'"));
        for (const char *r : {"R1", "R2", "R3", "R5", "R6"})
            Verify(r);
        const QString csv = Write(m_db->dir() + "/s.csv",
                                  "交易日期,摘要,借方发生额,贷方发生额,余额\n"
                                  "2026-03-02,货款,,1000.00,1000.00\n"
                                  "2026-03-04,合并付款,200.00,,800.00\n"
                                  "2026-03-04,付款,55.50,,744.50\n"
                                  "2026-03-20,支票12345678,300.00,,444.50\n");
        QVERIFY(ImportStatementFile(db, "002", csv, QString(), LogonUserName).ok());

        AutoMatchRun run = RunAutoMatch(db, "002", 4, LogonUserName);
        QCOMPARE(run.outcome.suggestions.size(), 0);
        QCOMPARE(Matches(), QStringList({"金额日期 R1 = 1", "票号 R6 = 4"}));

        // A hand match needs equal totals. Both an unverified entry (R4) and an already matched
        // one (R1) are refused with the same message.
        QCOMPARE(MatchByHand(db, "002", {"R2"}, {2}, LogonUserName),
                 QStringLiteral("所选资金借贷记录合计-120.00与对账单明细合计-200.00不等，不能对账"));
        QCOMPARE(MatchByHand(db, "002", {"R4"}, {3}, LogonUserName),
                 QStringLiteral("资金借贷记录R4不是该账号已审核、未对账的记录"));
        QCOMPARE(MatchByHand(db, "002", {"R1"}, {2}, LogonUserName),
                 QStringLiteral("资金借贷记录R1不是该账号已审核、未对账的记录"));
        // An empty string means the hand match was stored; it is kept with the kind 手工.
        QCOMPARE(MatchByHand(db, "002", {"R2", "R3"}, {2}, LogonUserName), QString());
        QCOMPARE(Matches(), QStringList({"金额日期 R1 = 1", "票号 R6 = 4", "手工 R2+R3 = 2"}));

        QCOMPARE(UnmatchLine(db, "002", 2), QString());
        // A second unmatch of the same line is refused, not silently accepted.
        QCOMPARE(UnmatchLine(db, "002", 2), QStringLiteral("对账单明细2没有对账"));
        QCOMPARE(UnmatchRecord(db, "002", "R1"), QString());
        QCOMPARE(Matches(), QStringList({"票号 R6 = 4"}));
        // Only verified, unmatched entries of 002 remain open: R4 is unverified, R5 belongs to 003
        // and R6 stays matched. The open lines are 1–3.
        const OpenItems open = ReadOpenItems(db, "002");
        QStringList books;
        for (const BookItem &b : open.books)
            books << b.recordId + QLatin1Char(' ') + CentsText(b.signedAmount());
        QCOMPARE(books, QStringList({"R1 1000.00", "R2 -120.00", "R3 -80.00"}));
        QCOMPARE(open.lines.size(), 3);
    }

    // Two entries of one amount within the window of one line: suggested, not matched.
    void twoCandidatesAreOnlySuggested()
    {
        QSqlDatabase db = Database::Connection();
        AddEntry("R1", "002", QDate(2026, 3, 2), 500, 0);
        AddEntry("R2", "002", QDate(2026, 3, 4), 500, 0);
        Verify("R1");
        Verify("R2");
        // One 500.00 line on 3/3 lies one day from each of R1 (3/2) and R2 (3/4), which gives two
        // candidates and therefore one suggestion for each.
        QVERIFY(ImportStatementFile(db, "002", Write(m_db->dir() + "/s.csv",
                                                     "交易日期,借方发生额,贷方发生额\n2026-03-03,,500.00\n"),
                                    QString(), LogonUserName).ok());
        const AutoMatchRun run = RunAutoMatch(db, "002", 4, LogonUserName);
        QCOMPARE(run.outcome.matches.size(), 0);
        QCOMPARE(run.outcome.suggestions.size(), 2);
        QCOMPARE(Matches(), QStringList());
        // With a window of 0 neither entry shares the line's date, so nothing is even suggested.
        QCOMPARE(RunAutoMatch(db, "002", 0, LogonUserName).outcome.suggestions.size(), 0);
        QCOMPARE(RunAutoMatch(db, "002", -1, LogonUserName).refusal,
                 QStringLiteral("对账的日期范围必须在0到366天之间"));
    }

    // Auto-clear on the store: one set of open entries reaching the bank's
    // balance is matched with the statement's open lines; two sets, or none,
    // leave everything open and say so.
    void autoClearToTheStatementBalance()
    {
        QSqlDatabase db = Database::Connection();
        // Statement balance 300.00 = 1,000 − 200 − 500, from R1 + R2 + R4. No other subset of the
        // four entries gives 300.00, so R3 (300.00) stays outstanding.
        AddEntry("R1", "002", QDate(2026, 3, 2), 1000, 0);
        AddEntry("R2", "002", QDate(2026, 3, 3), 0, 200);
        AddEntry("R3", "002", QDate(2026, 3, 3), 0, 300);   // a cheque not yet presented
        AddEntry("R4", "002", QDate(2026, 3, 5), 0, 500);
        AddEntry("R5", "003", QDate(2026, 3, 2), 500, 0);
        AddEntry("R6", "003", QDate(2026, 3, 3), 500, 0);
        for (const char *r : {"R1", "R2", "R3", "R4", "R5", "R6"})
            Verify(r);
        QVERIFY(ImportStatementFile(db, "002", Write(m_db->dir() + "/a.csv",
                                                     "交易日期,借方发生额,贷方发生额,余额\n"
                                                     "2026-03-02,,1000.00,1000.00\n"
                                                     "2026-03-04,200.00,,800.00\n"
                                                     "2026-03-06,500.00,,300.00\n"),
                                    QString(), LogonUserName).ok());
        AutoClearRun run = AutoClearToBalance(db, "002", QDate(2026, 3, 31), LogonUserName);
        QCOMPARE(int(run.state), int(ClearState::Reached));
        QCOMPARE(run.records, QStringList({"R1", "R2", "R4"}));
        QCOMPARE(run.message(), QStringLiteral("已达到对账单余额300.00：清账3笔记录，合计300.00"));
        // The cleared set is stored as one hand match of all three open lines.
        QCOMPARE(Matches(), QStringList({"手工 R1+R2+R4 = 1+2+3"}));
        run = AutoClearToBalance(db, "002", QDate(2026, 3, 31), LogonUserName);
        // A second run finds the balance already reached and clears nothing.
        QCOMPARE(run.message(), QStringLiteral("已达到对账单余额300.00，没有需要清账的记录"));

        QVERIFY(ImportStatementFile(db, "003", Write(m_db->dir() + "/b.csv",
                                                     "交易日期,借方发生额,贷方发生额,余额\n"
                                                     "2026-03-04,,500.00,500.00\n"),
                                    QString(), LogonUserName).ok());
        // R5 and R6 are 500.00 each, so either one alone reaches 500.00.
        run = AutoClearToBalance(db, "003", QDate(2026, 3, 31), LogonUserName);
        QCOMPARE(int(run.state), int(ClearState::Ambiguous));
        QCOMPARE(run.message(), QStringLiteral("有不止一组未达账项合计为500.00，不能确定清账哪些记录，请手工对账"));
        // The 15.00 debit brings the balance to 485.00. Open entries can only total 0, 500.00 or
        // 1,000.00.
        QVERIFY(ImportStatementFile(db, "003", Write(m_db->dir() + "/c.csv",
                                                     "交易日期,借方发生额,贷方发生额,余额\n"
                                                     "2026-03-05,15.00,,485.00\n"),
                                    QString(), LogonUserName).ok());
        run = AutoClearToBalance(db, "003", QDate(2026, 3, 31), LogonUserName);
        QCOMPARE(int(run.state), int(ClearState::NotReachable));
        QCOMPARE(run.message(), QStringLiteral("没有合计为485.00的未达账项，达不到对账单余额485.00"));
        // Neither the ambiguous nor the unreachable run stored a match for 003.
        QCOMPARE(Matches("003"), QStringList());
        QCOMPARE(AutoClearToBalance(db, "009", QDate(2026, 3, 31), LogonUserName).message(),
                 QStringLiteral("资金账号009不存在"));
    }

private:
    // The engine this instance tests; init hands it to each new TestDatabase.
    SqlEngine m_engine;
    // Owned per test: created in init and released in cleanup.
    std::unique_ptr<TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestMatching)

#include "tst_Matching.moc"
