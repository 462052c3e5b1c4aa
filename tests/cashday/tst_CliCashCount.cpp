// orbcashier-cli day count as the evening's routine runs it: the count and
// its difference booked, the 现金盘点表 read back from the PDF, and the
// counted day closing.
#include "app/CliRunner.h"
#include "common/PdfPages.h"

#include <QTemporaryDir>
#include <QtTest>

using OrbTest::CliResult;

class TestCliCashCount : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;
    // All slots share one data directory and run in declaration order, so refusals relies on the
    // first day closed by the slot before it.
    OrbTest::CliRunner m_cli{m_home.filePath("config")};

    CliResult run(const QStringList &args) { return m_cli.run(args); }
    // Builds a full day count command: the account, the date, typed notes in value=quantity form,
    // and the counter and supervisor.
    QStringList count(const QString &date, const QString &notes)
    {
        return {"day", "count", "--account", "001", "--date", date, "--notes", notes,
                "--counter", "王出纳", "--supervisor", "赵会计"};
    }

private slots:
    // 1,000.00 in the box on March 1st and 1,500.25 taken in that day.
    void initTestCase()
    {
        QCOMPARE(run({"init", "--data", m_home.filePath("Data")}).code, 0);
        for (const char *s :
             {"INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,"
              "ORDER_ID,MONEY_ACCOUNT_TYPE,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE) "
              "VALUES('001','G001','现金',1,'现金账',1000,'2026-03-01')",
              "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,"
              "ORDER_ID) VALUES('001','G001','收入',1)",
              "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,"
              "ORDER_ID) VALUES('002','G001','其他收支',2)"}) {
            const CliResult r = run({"sql", QString::fromUtf8(s)});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        // The amount may carry a thousands separator, and --verify books the entry as verified, so
        // the book is 1000 + 1500.25 = 2500.25.
        const CliResult r = run({"entry", "add", "--type", "001", "--account", "001", "--date",
                                 "2026-03-01", "--in", "1,500.25", "--verify"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void surplusBookedPrintedAndClosed()
    {
        // No count exists yet, so closing exits with 1.
        CliResult r = run({"day", "close", "--date", "2026-03-01", "--account", "001"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("现金账“现金”2026-03-01没有现金盘点记录，该日不能日结"),
                 qPrintable(r.err));

        // 2,500.30 counted against 2,500.25 in the book.
        r = run(count("2026-03-01", "100=25,0.1=3"));
        // 100×25 + 0.1×3 = 2500.30 counted against 2500.25 gives a 0.05 difference, but with no
        // parent type chosen the command exits with 1.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("第一次记录盘点差额前必须选择现金长款、现金短款所属的借贷科目"),
                 qPrintable(r.err));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("count.pdf");
        // --parent 002 creates the difference types, and --pdf writes the count table to that
        // path.
        r = run(count("2026-03-01", "100=25,0.1=3") + QStringList{"--parent", "002", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The output is label, tab, value lines; the last line names the booked entry.
        QVERIFY2(r.out.startsWith("实点金额\t2,500.30\n账面余额\t2,500.25\n含未审核余额\t2,500.25\n"
                                  "差额\t0.05\n差额已记入资金借贷记录\t"),
                 qPrintable(r.out));
        if (OrbTest::HasPdfTools()) {
            const QString text = OrbTest::PdfText(pdf).simplified();
            for (const char *part :
                 {"现金盘点表", "资金账号： 现金", "盘点日期： 2026-03-01", "100元纸币 100.00 25 2,500.00",
                  "1角纸币 0.10 3 0.30", "合计 2,500.30", "实点金额 2,500.30",
                  "账面余额（已审核） 2,500.25", "差额 0.05", "长款 0.05，已记入资金借贷记录",
                  "盘点人： 王出纳", "监盘人： 赵会计"})
                QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(part + (" in " + text)));
        }
        // The agreeing count lets the first day close.
        r = run({"day", "close", "--date", "2026-03-01", "--account", "001"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString("已日结：001 2026-03-01"));

        // Next day 0.30 short, booked to the type made the day before.
        r = run(count("2026-03-02", "100=25"));
        // 100×25 = 2500.00 counted against a book of 2500.30 gives -0.30. No --parent is needed
        // because the types already exist.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains("差额\t-0.30\n"), qPrintable(r.out));
        r = run({"sql", "SELECT MONEY_DATE,MONEY_TYPE_ID,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,STATUS "
                        "FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_TYPE_ID LIKE '002%' ORDER BY 1"});
        // One line per difference entry, the surplus under 002001 and the shortage under 002002.
        QCOMPARE(r.out.split('\n').size(), 2);
        QVERIFY2(r.out.contains("002001") && r.out.contains("002002"), qPrintable(r.out));
        // The day opens at 2500.30, nothing comes in, the 0.30 shortage goes out, and the day ends
        // at 2500.00.
        QCOMPARE(run({"day", "report", "--date", "2026-03-02", "--csv"}).out,
                 QString("2026-03-02,001,现金,2500.30,0.00,0.30,2500.00,1"));
    }

    void refusals()
    {
        CliResult r = run({"day", "count", "--account", "001", "--date", "2026-03-02"});
        // Without notes, counter or supervisor the command is a usage error, exit 2, not a
        // refusal.
        QCOMPARE(r.code, 2);
        // 7 is not the face of any denomination.
        r = run(count("2026-03-02", "100=2,7=1"));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("没有面额“7”"), qPrintable(r.err));
        // The first day was closed in the slot before, so it cannot be counted again.
        r = run(count("2026-03-01", "100=25"));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("资金账号“现金”已日结至2026-03-01，不能再盘点2026-03-01的现金"),
                 qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliCashCount)
#include "tst_CliCashCount.moc"
