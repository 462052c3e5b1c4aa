// orbcashier-cli day close and day reopen, and the command line's ways of
// changing an entry (entry add, post) meeting a closed day.
#include "app/CliRunner.h"

#include <QTemporaryDir>
#include <QtTest>

using OrbTest::CliResult;

class TestCliDayClose : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;
    // The config lives under the temporary home, so every run shares the same data across slots.
    OrbTest::CliRunner m_cli{m_home.filePath("config")};

    CliResult run(const QStringList &args) const { return m_cli.run(args); }
    QString sql(const QString &statement) const { return run({"sql", statement}).out; }
    // Adds an incoming entry of type 001 to account 001 under the given id, verified at once.
    CliResult add(const QString &id, const QString &date, const QString &amount)
    {
        return run({"entry", "add", "--type", "001", "--account", "001", "--date", date, "--in",
                    amount, "--id", id, "--verify"});
    }
    // Maps an entry's MONEY_ID to the record id that post takes. The id is quoted straight into
    // the SQL.
    QString recordOf(const QString &moneyId) const
    {
        return sql("SELECT MONEY_RECORD_ID FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ID = '"
                   + moneyId + "'");
    }
    // Entries, day ledger rows and close rows joined with "/" into one snapshot, compared before
    // and after the refused commands.
    QString book() const
    {
        return sql("SELECT MONEY_ID,STATUS,MONEY_INTO_NUMBER FROM ORB_INTO_OUT_MONEY_TABLE "
                   "ORDER BY MONEY_ID")
               + "/" + sql("SELECT * FROM ORB_MONEY_DAY_TABLE ORDER BY MONEY_DAY_DATE")
               + "/" + sql("SELECT * FROM ORB_DAY_CLOSE_TABLE ORDER BY CLOSE_DATE");
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(run({"init", "--data", m_home.filePath("Data")}).code, 0);
        for (const char *s : {"INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,"
                              "MONEY_ACCOUNT_NAME,ORDER_ID) VALUES('001','G001','现金',1)",
                              "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,"
                              "MONEY_TYPE_NAME,ORDER_ID) VALUES('001','G001','收入',1)"}) {
            const CliResult r = run({"sql", QString::fromUtf8(s)});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
    }

    void closeAndReopen()
    {
        QCOMPARE(add("A1", "2008-09-10", "100").code, 0);
        QCOMPARE(add("A2", "2008-09-12", "20.5").code, 0);
        // Unverifying A2 leaves an unverified entry on its day, so that day cannot close.
        QCOMPARE(run({"post", recordOf("A2"), "unverify"}).code, 0);

        // The open days close in order up to the first that may not.
        CliResult r = run({"day", "close", "--date", "2008-09-15", "--account", "001"});
        // Days close in date order: the first closes and is printed, the unverified day stops the
        // run, and the exit code is 1 despite the partial success.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString("已日结：001 2008-09-10"));
        QVERIFY2(r.err.contains("资金账号“现金”2008-09-12有1条未审核的资金借贷记录，该日不能日结"),
                 qPrintable(r.err));
        QCOMPARE(run({"post", recordOf("A2"), "verify"}).code, 0);
        // Without --account every account closes and is printed by name. The last day has no
        // entries but still closes, with a count of 0.
        r = run({"day", "close", "--date", "2008-09-15"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString("已日结：现金 2008-09-12\n已日结：现金 2008-09-15"));
        // Each close carries the previous closing balance forward: 0 + 100 = 100, then 100 + 20.5
        // = 120.5, then 120.5 + 0.
        QCOMPARE(sql("SELECT CLOSE_DATE,PRIOR_DAY_MONEY,INTO_DAY_MONEY,TODAY_DAY_MONEY,"
                     "ENTRY_COUNT FROM ORB_DAY_CLOSE_TABLE ORDER BY CLOSE_DATE"),
                 QString("2008-09-10\t0\t100\t100\t1\n2008-09-12\t100\t20.5\t120.5\t1\n"
                         "2008-09-15\t120.5\t0\t120.5\t0"));

        // Nothing dated in a closed day changes from the command line either.
        const QString before = book();
        // A closed day refuses both a new entry and an unverify, and the snapshot shows nothing
        // changed.
        r = add("A3", "2008-09-12", "5");
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("账款日期2008-09-12该日已日结，不能新增资金借贷记录"),
                 qPrintable(r.err));
        r = run({"post", recordOf("A1"), "unverify"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("账款日期2008-09-10该日已日结，不能取消审核该项收支记录"),
                 qPrintable(r.err));
        QCOMPARE(book(), before);

        // Reopening: the latest day first, with a reason, leaving its audit row.
        r = run({"day", "reopen", "--date", "2008-09-12", "--account", "001", "--reason", "补记"});
        // Only the latest closed day may be reopened.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("最后日结的日期是2008-09-15，反日结只能从这一天开始"),
                 qPrintable(r.err));
        r = run({"day", "reopen", "--date", "2008-09-15", "--account", "001"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("必须输入反日结的原因"), qPrintable(r.err));
        QCOMPARE(book(), before);
        // The reason is stored as typed, apostrophe included, and --name is recorded as the
        // reopener.
        r = run({"day", "reopen", "--date", "2008-09-15", "--account", "001", "--reason",
                 "补记 O'Neil", "--name", "王五"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString("已反日结：001 2008-09-15"));
        QCOMPARE(sql("SELECT MONEY_ACCOUNT_ID,CLOSE_DATE,REOPEN_NAME,REASON FROM "
                     "ORB_DAY_REOPEN_TABLE"),
                 QString("001\t2008-09-15\t王五\t补记 O'Neil"));
        // The reopened day accepts entries again, and check-ledgers then exits with 0.
        QCOMPARE(add("A3", "2008-09-15", "5").code, 0);
        QCOMPARE(run({"check-ledgers"}).code, 0);
    }

    void usage()
    {
        // A missing --date, or reopen without --account, is a usage error, exit 2.
        QCOMPARE(run({"day", "close"}).code, 2);
        QCOMPARE(run({"day", "reopen", "--date", "2008-09-15"}).code, 2);
        // A day that does not exist in the calendar is rejected with exit 1 and a message, not
        // treated as a usage error.
        const CliResult r = run({"day", "close", "--date", "2008-02-30"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QString("错误的日期：2008-02-30"));
    }
};

QTEST_GUILESS_MAIN(TestCliDayClose)
#include "tst_CliDayClose.moc"
