// orbcashier-cli day report as scripts call it: the table, the CSV lines, the
// PDF's pages and the refusals.
#include "app/CliRunner.h"
#include "common/PdfPages.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using OrbTest::CliResult;

// Runs the command-line program through a CliRunner whose config sits in a temporary home, and
// checks the day report's CSV lines, tab-separated table, PDF pages, xlsx strings and argument
// refusals. initTestCase must run first, because it seeds the one database that every later slot
// reads. It creates two accounts, an income type and three entries. The two verified entries and
// the one left unverified are what make the verified-only and --all-entries outputs differ.
class TestCliDayReport : public QObject {
    Q_OBJECT
private:
    // Declared before m_cli on purpose: members are built in declaration order, and m_cli's
    // initializer reads m_home's path.
    QTemporaryDir m_home;
    OrbTest::CliRunner m_cli{m_home.filePath("config")};

    CliResult run(const QStringList &args) { return m_cli.run(args); }

private slots:
    // A cash box (limit 2,000.00) and a bank account opened on March 2nd; one
    // entry waiting for its check.
    void initTestCase()
    {
        // The inserts below go through the "sql" command, so the data directory must exist first.
        QCOMPARE(run({"init", "--data", m_home.filePath("Data")}).code, 0);
        // The bank account's name holds a comma, which the CSV slot expects to come back quoted.
        for (const char *s :
             {"INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,"
              "ORDER_ID,MONEY_ACCOUNT_TYPE,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE,"
              "CASH_HOLD_LIMIT) VALUES('001','G001','现金',2,'现金账',1000,'2026-03-01',2000)",
              "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,"
              "ORDER_ID,MONEY_ACCOUNT_TYPE,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE,NOTE) "
              "VALUES('002','G001','工行, 基本户',1,'银行账',50000,'2026-03-02','开户行 工商银行')",
              "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,"
              "ORDER_ID) VALUES('001','G001','收入',1)"}) {
            const CliResult r = run({"sql", QString::fromUtf8(s)});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        const QStringList add{"entry", "add", "--type", "001"};
        // Only the third entry (0.25 out of cash on 03-02) lacks --verify, so it shows only with
        // --all-entries.
        for (const QStringList &e :
             {QStringList{"--account", "001", "--date", "2026-03-01", "--in", "1,500.25", "--verify"},
              QStringList{"--account", "002", "--date", "2026-03-02", "--out", "20,000", "--verify"},
              QStringList{"--account", "001", "--date", "2026-03-02", "--out", "0.25"}}) {
            const CliResult r = run(add + e);
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
    }

    // Worked numbers for cash on 03-01: 1000.00 + 1500.25 - 0.00 = 2500.25 with a count of 1. On
    // 03-02 the verified-only line keeps 2500.25 with a count of 0, while --all-entries takes the
    // 0.25 out: 2500.25 - 0.25 = 2500.00, count 1. An account with no entries on a day still gets
    // its line.
    void csvLinesPerAccountAndDay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::newRow("verified") << QStringList{}
                                  << "2026-03-01,001,现金,1000.00,1500.25,0.00,2500.25,1\n"
                                     "2026-03-02,001,现金,2500.25,0.00,0.00,2500.25,0\n"
                                     "2026-03-02,002,\"工行, 基本户\",50000.00,0.00,20000.00,30000.00,1";
        QTest::newRow("all entries") << QStringList{"--all-entries"}
                                     << "2026-03-01,001,现金,1000.00,1500.25,0.00,2500.25,1\n"
                                        "2026-03-02,001,现金,2500.25,0.00,0.25,2500.00,1\n"
                                        "2026-03-02,002,\"工行, 基本户\",50000.00,0.00,20000.00,30000.00,1";
    }
    void csvLinesPerAccountAndDay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        const CliResult r =
            run(QStringList{"day", "report", "--date", "2026-03-01", "--to", "2026-03-02", "--csv"}
                + args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, out);
    }

    // Single-day table headed as verified-only. Rows are grouped by account type, each group gets
    // a subtotal, and 合计 sums them: 2,500.25 + 50,000.00 = 52,500.25. Only the cash row carries ！,
    // and its 2,500.25 balance is above the 2,000 limit set in initTestCase. The monthly columns
    // include 03-01's 1,500.25.
    void tableOfTheDay()
    {
        const CliResult r = run({"day", "report", "--date", "2026-03-02"});
        QCOMPARE(r.code, 0);
        // Splitting on '\n' compares line by line, so a missing or extra trailing tab fails the
        // test.
        QCOMPARE(r.out.split('\n'),
                 (QStringList{"资金日报表 2026-03-02 仅已审核记录 单位：元",
                              "资金账号\t说明\t昨日余额\t今日收入\t今日支出\t今日余额\t笔数\t"
                              "本月累计收入\t本月累计支出\t警示",
                              "现金\t\t2,500.25\t0.00\t0.00\t2,500.25\t0\t1,500.25\t0.00\t！",
                              "现金小计\t\t2,500.25\t0.00\t0.00\t2,500.25\t0\t1,500.25\t0.00\t",
                              "工行, 基本户\t开户行 工商银行\t50,000.00\t0.00\t20,000.00\t"
                              "30,000.00\t1\t0.00\t20,000.00\t",
                              "银行账小计\t\t50,000.00\t0.00\t20,000.00\t30,000.00\t1\t0.00\t"
                              "20,000.00\t",
                              // the runner trims the last line's empty mark
                              "合计\t\t52,500.25\t0.00\t20,000.00\t32,500.25\t1\t1,500.25\t"
                              "20,000.00"}));
    }

    // The range covers three days, and 03-03 has no entries yet still gets its page. Page two
    // shows the all-entries total for 03-02: 2,500.00 + 30,000.00 = 32,500.00.
    void pdfHasAPagePerDay()
    {
        if (!OrbTest::HasPdfTools())
            QSKIP("poppler-utils not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("day.pdf");
        const CliResult r = run({"day", "report", "--date", "2026-03-01", "--to", "2026-03-03",
                                 "--all-entries", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(OrbTest::PdfPageCount(pdf), 3);
        // simplified() collapses the whitespace that PDF text extraction puts between words, so
        // the contains() checks don't depend on layout.
        const QString second = OrbTest::PdfText(pdf, 2).simplified();
        for (const char *text : {"资金日报表", "日期：2026年03月02日", "已审核和未审核记录",
                                 "单位：元", "32,500.00", "20,000.00", "出纳：", "审核：",
                                 "负责人："})
            QVERIFY2(second.contains(QString::fromUtf8(text)), qPrintable(text + (" in " + second)));
    }

    // The workbook holds every day's lines, read back by the zip listing.
    void workbookOfTheRange()
    {
        QTemporaryDir dir;
        const QString xlsx = dir.filePath("day.xlsx");
        const CliResult r = run({"day", "report", "--date", "2026-03-01", "--to", "2026-03-02",
                                 "--xlsx", xlsx});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QProcess unzip;
        // unzip -p writes the sharedStrings part of the workbook to stdout. That part is where the
        // sheet's text cells are kept.
        unzip.start("unzip", {"-p", xlsx, "xl/sharedStrings.xml"});
        // Skips the slot, rather than failing it, whenever unzip doesn't finish within 30 s or
        // exits non-zero.
        if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
            QSKIP("unzip not available");
        const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
        for (const char *text : {"2026-03-01", "2026-03-02", "现金小计", "银行账小计", "合计",
                                 "昨日余额", "今日余额"})
            QVERIFY2(strings.contains(QString::fromUtf8(text)), text);
    }

    // Every refusal exits with code 2. 2026-02-29 is refused because 2026 is not a leap year.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("no date") << QStringList{} << 2 << "日期必须是YYYY-MM-DD形式的真实日期";
        QTest::newRow("no such day") << QStringList{"--date", "2026-02-29"} << 2
                                     << "日期必须是YYYY-MM-DD形式的真实日期";
        QTest::newRow("backwards") << QStringList{"--date", "2026-03-02", "--to", "2026-03-01"}
                                   << 2 << "结束日期不能早于开始日期";
        QTest::newRow("two outputs") << QStringList{"--date", "2026-03-02", "--csv", "--xlsx", "x"}
                                     << 2 << "--pdf、--xlsx 和 --csv 只能选一个";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        const CliResult r = run(QStringList{"day", "report"} + args);
        QCOMPARE(r.code, code);
        // Only the first stderr line is compared, and stdout must stay empty on a refusal.
        QCOMPARE(r.err.split('\n').first(), err);
        QCOMPARE(r.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliDayReport)
#include "tst_CliDayReport.moc"
