// orbcashier-cli bank as scripts call it.
#include "app/CliRunner.h"
#include "common/PdfPages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using OrbTest::CliResult;

class TestCliBank : public QObject {
    Q_OBJECT
private:
    // Declared before m_cli, so it is constructed first. m_cli's initializer uses its path.
    QTemporaryDir m_home;
    OrbTest::CliRunner m_cli{m_home.filePath("config")};

    CliResult run(const QStringList &args) { return m_cli.run(args); }

    // Writes the text as UTF-8 under the temporary home and returns the full path. qFatal aborts
    // the whole run if the file cannot be opened. The file is closed by the destructor after its
    // name is taken.
    QString write(const QString &name, const QString &text)
    {
        QFile f(m_home.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        f.write(text.toUtf8());
        return f.fileName();
    }

private slots:
    // Runs once. The slots then run in declaration order against the same data, so later tests
    // rely on the lines and entries earlier ones leave behind.
    void initTestCase()
    {
        QCOMPARE(run({"init", "--data", m_home.filePath("Data")}).code, 0);
        const CliResult r = run({"sql", "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,"
                                        "PRIOR_ID,MONEY_ACCOUNT_NAME,ORDER_ID,START_MONEY_ACCOUNT) "
                                        "VALUES('002','G001','工行基本户',1,5000)"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void importCountsWhatItAddedAndSkipped()
    {
        // The account line above the header is not counted as a line. Its number appears later as
        // 账号 on the printed statement.
        const QString first = write("1.csv", "账号：6222000011112222\n"
                                             "交易日期,流水号,借方发生额,贷方发生额,余额\n"
                                             "2026-03-02,S1,,1000.00,6000.00\n"
                                             "2026-03-03,S2,200.00,,5800.00\n");
        CliResult r = run({"bank", "import", "--account", "002", first});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, "imported 2 skipped 0");

        // Importing the same file a second time is refused with exit code 1.
        r = run({"bank", "import", "--account", "002", first});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "该对账单已经导入过");

        // S2 repeats a line already imported and is skipped. S3's amount is quoted because of its
        // thousands separator: 5800 - 1800 = 4000.
        const QString second = write("2.csv", "交易日期,流水号,借方发生额,贷方发生额,余额\n"
                                              "2026-03-03,S2,200.00,,5800.00\n"
                                              "2026-03-04,S3,\"1,800.00\",,4000.00\n");
        r = run({"bank", "import", "--account", "002", second, "--profile", "借方发生额/贷方发生额"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, "imported 1 skipped 1");
    }

    // The lines imported above against four verified entries: one match,
    // two entries of one amount only suggested, and the statement's two
    // sides in agreement, as CSV lines and on the printed page.
    void matchAndStatement()
    {
        // The entries below refer to type 001, so it is inserted first.
        QStringList sql{"INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,"
                        "ORDER_ID) VALUES('001','G001','货款',1)"};
        // Dates are written MM/dd/yyyy. E2 and E3 both pay 200 on 3 March, the same as S2.
        const QStringList entries{"'E1','03/02/2026',1000,0", "'E2','03/03/2026',0,200",
                                  "'E3','03/03/2026',0,200", "'E4','03/28/2026',0,50"};
        for (const QString &e : entries)
            sql << "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                   "MONEY_OUT_NUMBER,MONEY_TYPE_ID,MONEY_ACCOUNT_ID,STATUS) VALUES(" + e + ",'001','002','未审核')";
        for (const QString &statement : sql) {
            const CliResult r = run({"sql", statement});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        // The entries are inserted unverified and then verified through post.
        for (const char *e : {"E1", "E2", "E3", "E4"}) {
            const CliResult r = run({"post", e, "verify"});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
        CliResult r = run({"bank", "match", "--account", "002"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out.split('\n'),
                 QStringList({"匹配\tE1\t2026-03-02\t1,000.00\t1\t2026-03-02\t1,000.00\t金额日期",
                              "建议\tE2\t2026-03-03\t-200.00\t2\t2026-03-03\t-200.00",
                              "建议\tE3\t2026-03-03\t-200.00\t2\t2026-03-03\t-200.00",
                              "matched 1 suggested 2"}));
        // A non-numeric --days is a usage error, exit code 2.
        r = run({"bank", "match", "--account", "002", "--days", "x"});
        QCOMPARE(r.code, 2);

        r = run({"bank", "statement", "--account", "002", "--date", "2026-03-31", "--csv"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Book: 5000 + 1000 - 200 - 200 - 50 = 5550, less the bank's S2 and S3 (200 + 1800 = 2000)
        // gives 3550. Bank: 4000 less E2, E3 and E4 (200 + 200 + 50 = 450) gives 3550.
        QCOMPARE(r.out.split('\n'),
                 QStringList({"企业银行存款日记账余额,5550.00", "银行已收企业未收,0.00", "银行已付企业未付,2000.00",
                              "企业调节后的存款余额,3550.00", "银行对账单余额,4000.00", "企业已收银行未收,0.00",
                              "企业已付银行未付,450.00", "银行调节后的存款余额,3550.00"}));

        // Closed at the month's end: the matched entry stays verified.
        r = run({"bank", "close", "--account", "002", "--date", "2026-03-31", "--balance", "3,000.00"});
        // The given balance must equal the balance of the imported statement at the date, here
        // 4,000.00.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "对账单余额3,000.00与导入的对账单2026-03-31的余额4,000.00不符");
        // A balance written with a thousands separator is accepted.
        r = run({"bank", "close", "--account", "002", "--date", "2026-03-31", "--balance", "4,000.00"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, "已结账：002 2026-03-31");
        // A later entry of the month: the closed statement stays as it was closed.
        r = run({"sql", "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                        "MONEY_OUT_NUMBER,MONEY_TYPE_ID,MONEY_ACCOUNT_ID,STATUS) VALUES('E5','03/30/2026',0,10,"
                        "'001','002','未审核')"});
        // E5 pays 10 on 30 March and is verified after the close.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(run({"post", "E5", "verify"}).code, 0);
        r = run({"bank", "statement", "--account", "002", "--date", "2026-03-31", "--csv"});
        QCOMPARE(r.out.split('\n').first(), "企业银行存款日记账余额,5550.00");
        r = run({"post", "E1", "unverify"});
        // E1 is matched inside the closed reconciliation, so un-verifying it is refused with exit
        // code 1.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("资金借贷记录E1已在资金账号“工行基本户”2026-03-31的银行对账中结账，不能取消审核"),
                 qPrintable(r.err));
        r = run({"bank", "reopen", "--account", "002", "--date", "2026-03-31"});
        // Reopening without --reason is a usage error, exit code 2.
        QCOMPARE(r.code, 2);
        r = run({"bank", "reopen", "--account", "002", "--date", "2026-03-31", "--reason", "重做"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = run({"bank", "statement", "--account", "002", "--date", "2026-03-31", "--csv"});
        // After reopening, the live figure includes E5: 5550 - 10 = 5540.
        QCOMPARE(r.out.split('\n').first(), "企业银行存款日记账余额,5540.00");
        // E5 is in no closed reconciliation, so it can be un-verified.
        QCOMPARE(run({"post", "E5", "unverify"}).code, 0);

        if (!OrbTest::HasPdfTools())
            QSKIP("pdftotext is not installed");
        const QString pdf = m_home.filePath("statement.pdf");
        r = run({"bank", "statement", "--account", "002", "--date", "2026-03-31", "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = OrbTest::PdfText(pdf).simplified();
        for (const char *expected :
             {"银行存款余额调节表", "账号： 6222000011112222", "对账日期： 2026年03月31日", "单位：元",
              "企业银行存款日记账余额 5,550.00 银行对账单余额 4,000.00",
              "加：银行已收、企业未收 0.00 加：企业已收、银行未收 0.00",
              "减：银行已付、企业未付 2,000.00 减：企业已付、银行未付 450.00",
              "2026-03-04 S3 1,800.00", "2026-03-28 E4 50.00",
              "调节后的存款余额 3,550.00 调节后的存款余额 3,550.00", "编制：", "审核：", "日期："})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + " | " + text));
    }

    // Exit code 2 marks a usage error and 1 a refusal. The unknown-account and unknown-profile
    // rows name the bad file, yet each is refused for the account or the profile.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("no account") << QStringList{"import", "x.csv"} << 2
                                    << "用法: orbcashier-cli bank import --account ID FILE [--profile NAME]";
        QTest::newRow("unknown account") << QStringList{"import", "--account", "999", "@bad"} << 1
                                         << "资金账号999不存在";
        QTest::newRow("bad line") << QStringList{"import", "--account", "002", "@bad"} << 1
                                  << "第3行余额不符：上一笔余额10.00减支出1.00应为9.00，文件中是8.00";
        QTest::newRow("unknown profile")
            << QStringList{"import", "--account", "002", "@bad", "--profile", "某行"} << 1
            << "没有名为“某行”的对账单格式";
        // The system's own error text follows the file name.
        QTest::newRow("missing file") << QStringList{"import", "--account", "002", "/nonexistent.csv"} << 1
                                      << "不能打开对账单文件/nonexistent.csv：No such file or directory";
        QTest::newRow("opening without a side")
            << QStringList{"opening", "--account", "002", "--direction", "in", "--date", "2026-02-28", "--amount", "5"}
            << 2
            << "用法: orbcashier-cli bank opening --account ID --side book|bank --direction in|out --date YYYY-MM-DD "
               "--amount AMOUNT [--text 摘要]";
        QTest::newRow("clear before any statement") << QStringList{"clear", "--account", "999"} << 1
                                                    << "资金账号999还没有导入银行对账单";
        QTest::newRow("unknown action") << QStringList{"export"} << 2 << "不认识的银行对账操作：export";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        // Written for each row. "@bad" in the arguments is replaced by this path.
        const QString bad = write("bad.csv", "交易日期,借方发生额,贷方发生额,余额\n"
                                             "2026-03-05,,10.00,10.00\n2026-03-06,1.00,,8.00\n");
        args.replaceInStrings("@bad", bad);
        const CliResult r = run(QStringList{"bank"} + args);
        QCOMPARE(r.code, code);
        // A malformed request is followed by the usage of every command.
        QCOMPARE(r.err.split('\n').first(), err);
    }

    // A cheque written before the account started reconciling, entered as
    // an opening item, is what auto-clear finds to reach the bank's balance.
    void openingItemClearedToTheBalance()
    {
        // Account 003 starts at 1000 and has no statement yet.
        CliResult r = run({"sql", "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,"
                                  "MONEY_ACCOUNT_NAME,ORDER_ID,START_MONEY_ACCOUNT) VALUES('003','G001','建行一般户',2,1000)"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Entered before any statement exists, the opening item is given the code 期初1.
        r = run({"bank", "opening", "--account", "003", "--side", "book", "--direction", "out", "--date",
                 "2026-02-27", "--amount", "300.00", "--text", "支票"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, "已录入期初未达账项期初1：企业已付、银行未付 300.00");
        // The bank's line pays 300 on 2 April and leaves 1000, the account's starting figure.
        r = run({"bank", "import", "--account", "003",
                 write("3.csv", "交易日期,借方发生额,贷方发生额,余额\n2026-04-02,300.00,,1000.00\n")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = run({"bank", "clear", "--account", "003"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // The output lists each cleared code, then the summary. The opening item is an outgoing
        // 300, so the total is -300.
        QCOMPARE(r.out.split('\n'), QStringList({"清账\t期初1", "已达到对账单余额1,000.00：清账1笔记录，合计-300.00"}));
        r = run({"bank", "statement", "--account", "003", "--date", "2026-04-02", "--csv"});
        QCOMPARE(r.out.split('\n').last(), "银行调节后的存款余额,1000.00");
        // A plain 1000 is accepted as the balance.
        r = run({"bank", "close", "--account", "003", "--date", "2026-04-02", "--balance", "1000"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = run({"bank", "opening", "--account", "003", "--side", "bank", "--direction", "in", "--date",
                 "2026-02-27", "--amount", "5"});
        // Once the account has a close, opening items are refused with exit code 1.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "资金账号“建行一般户”已在2026-04-02结账银行对账，不能再录入期初未达账项");

        // Account 002 has lines no set of its open entries can clear.
        r = run({"bank", "clear", "--account", "002", "--date", "2026-03-04"});
        // After the reopen, 002 still has S2 and S3 open. The -2,000.00 in the message is the
        // figure its statement listed as 银行已付企业未付, 200 + 1,800.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "没有合计为-2,000.00的未达账项，达不到对账单余额4,000.00");
    }
};

QTEST_GUILESS_MAIN(TestCliBank)

#include "tst_CliBank.moc"
