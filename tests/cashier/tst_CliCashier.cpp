// orbcashier-cli post, check-ledgers and entry add as scripts call them.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Runs the ORB_CLI binary as a separate process for each command. XDG_CONFIG_HOME points into a
// temporary directory, so the configuration every run reads is the one initTestCase created.
class TestCliCashier : public QObject {
    Q_OBJECT
private:
    // One temporary directory serves all slots, so rows written in one slot are still there in the
    // next. postVerifiesAndUnverifies leaves R1 unverified before the parallel posts verify R1 to
    // R8.
    QTemporaryDir m_home;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        return env;
    }

    // Waits up to 60 seconds and returns standard output, trimmed. The exit code and the trimmed
    // standard error are filled in only when the caller asks for them.
    QString run(const QStringList &args, int *code = nullptr, QString *err = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(ORB_CLI), args);
        p.waitForFinished(60000);
        if (code)
            *code = p.exitCode();
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    // Runs one statement through the CLI's sql command. A nonzero exit fails the test and shows
    // the CLI's error text.
    void sql(const QString &statement)
    {
        int code = -1;
        QString err;
        run({"sql", statement}, &code, &err);
        QVERIFY2(code == 0, qPrintable(err));
    }

private slots:
    void initTestCase()
    {
        int code = -1;
        // init gets a data directory inside the temporary home. Every later command reaches it
        // through the configuration stored there.
        run({"init", "--data", m_home.filePath("Data")}, &code);
        QCOMPARE(code, 0);
        sql("INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,"
            "ORDER_ID) VALUES('001','G001','现金',1)");
        // Adds R1 to R8 with MONEY_DATE day 10 + i % 3, giving days 10, 11 or 12, an income of
        // i*10 and an outgoing amount of 1.5. For example, R4 falls on 09/11 with 40 in. Income
        // totals 360 and outgoing totals 12.
        for (int i = 1; i <= 8; ++i)
            sql(QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,"
                               "MONEY_TYPE_ID,MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                               "MONEY_OUT_NUMBER,STATUS) VALUES('R%1','R%1','001','001',"
                               "'09/%2/2008',%3,1.5,'未审核')")
                    .arg(i)
                    .arg(10 + i % 3)
                    .arg(i * 10));
    }

    void postVerifiesAndUnverifies()
    {
        int code = -1;
        QString err;
        QCOMPARE(run({"post", "R1", "verify", "--name", "李四"}, &code), QString("已审核"));
        QCOMPARE(code, 0);
        QCOMPARE(run({"sql", "SELECT STATUS,VERIFY_NAME FROM ORB_INTO_OUT_MONEY_TABLE "
                             "WHERE MONEY_RECORD_ID = 'R1'"}),
                 QString("已审核\t李四"));
        // Verifying R1 posts 10 in and 1.5 out, so the day's balance is 8.5.
        QCOMPARE(run({"sql", "SELECT TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE"}), QString("8.5"));
        // A repeated verify exits 0 with an 'unchanged' note. Unverifying then takes the posting
        // back out, and the balance returns to 0.
        QCOMPARE(run({"post", "R1", "verify"}, &code), QString("已审核（状态未改变）"));
        QCOMPARE(code, 0);
        QCOMPARE(run({"post", "R1", "unverify"}, &code), QString("未审核"));
        QCOMPARE(run({"sql", "SELECT TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE"}), QString("0"));

        // An unknown record exits 1 with a message naming it. An unknown action exits 2.
        run({"post", "R99", "verify"}, &code, &err);
        QCOMPARE(code, 1);
        QCOMPARE(err, QString("没有找到内部编号为 R99 的资金借贷记录"));
        run({"post", "R1", "approve"}, &code);
        QCOMPARE(code, 2);
    }

    // Four processes at once on the SQLite file: no posting is lost.
    void parallelPostsThenCheckLedgers()
    {
        // Two batches of four processes, started together, verify R1 to R8. Each process must exit
        // 0 before the ledgers are checked.
        for (int batch = 0; batch < 2; ++batch) {
            QList<QProcess *> posts;
            for (int i = 1; i <= 4; ++i) {
                auto *p = new QProcess(this);
                p->setProcessEnvironment(environment());
                p->start(QStringLiteral(ORB_CLI),
                         {"post", QStringLiteral("R%1").arg(batch * 4 + i), "verify"});
                posts << p;
            }
            for (QProcess *p : posts) {
                QVERIFY(p->waitForFinished(60000));
                QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            }
        }
        int code = -1;
        // Every posting survived the concurrent runs: the month ledger sums match 360 and 12 from
        // the inserted rows.
        QCOMPARE(run({"check-ledgers"}, &code), QString("台账与已审核的资金借贷记录一致"));
        QCOMPARE(code, 0);
        QCOMPARE(run({"sql", "SELECT SUM(INTO_MONTH_MONEY),SUM(OUT_MONTH_MONEY) "
                             "FROM ORB_MONEY_MONTH_TABLE"}),
                 QString("360\t12"));

        // Zeroes the outgoing amount on 09/11. check-ledgers expects 4.50 there, from R1, R4 and
        // R7 at 1.5 each, and reports one mismatch with exit 1.
        sql("UPDATE ORB_MONEY_DAY_TABLE SET OUT_DAY_MONEY = 0 "
            "WHERE MONEY_DAY_DATE = '09/11/2008'");
        QString err;
        const QString out = run({"check-ledgers"}, &code, &err);
        QCOMPARE(code, 1);
        QCOMPARE(out, QString("日台账 资金账号:现金(001) 2008-09-11 本日贷出: 台账 0.00, 应为 4.50"));
        QCOMPARE(err, QString("台账与已审核的资金借贷记录有 1 处不一致"));
    }

    // entry add books through the editor's rules: the month's serials, the
    // cents, the verify step; refusals print the editor's message.
    void entryAddBooksAndVerifies()
    {
        // Adds a child type 001, because entry add refuses the root G001, as the run further down
        // shows.
        sql("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,"
            "ORDER_ID) VALUES('001','G001','收入',1)");
        int code = -1;
        QString err;
        const QStringList entry{"entry", "add", "--type", "001", "--account", "001",
                                "--date", "2008-09-20"};
        const QString first = run(entry + QStringList{"--in", "12.35", "--verify"}, &code, &err);
        QVERIFY2(code == 0, qPrintable(err));
        // The number is six digits followed by the month's serial 000001. The second entry keeps
        // the same six-digit prefix and takes 000002.
        QVERIFY2(QRegularExpression("^\\d{6}000001$").match(first).hasMatch(), qPrintable(first));
        const QString second = run(entry + QStringList{"--out", "2", "--text", "摘要"}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(second, first.left(6) + "000002");
        // '%0000%' matches only the two serial numbers, not R1 to R8. An amount that was not given
        // prints as an empty field.
        QCOMPARE(run({"sql", "SELECT STATUS,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_TEXT_FIELD1,"
                             "MONEY_DATE FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ID LIKE '%0000%' "
                             "ORDER BY MONEY_ID"}),
                 QString("已审核\t12.35\t\t\t2008-09-20\n未审核\t\t2\t摘要\t2008-09-20"));
        // Only the verified first entry reaches the day ledger.
        QCOMPARE(run({"sql", "SELECT INTO_DAY_MONEY FROM ORB_MONEY_DAY_TABLE WHERE "
                             "MONEY_DAY_DATE = '2008-09-20'"}),
                 QString("12.35"));

        run({"entry", "add", "--type", "G001", "--account", "001", "--date", "2008-09-20",
             "--in", "1"},
            &code, &err);
        QCOMPARE(code, 1);
        QCOMPARE(err, QString("必须选择借贷科目"));
        // Giving both --in and --out exits 2, not 1.
        run(entry + QStringList{"--in", "1", "--out", "2"}, &code);
        QCOMPARE(code, 2);
    }

    // The amount as a cashier types it: stored exactly, or refused with the
    // field and the rule, exit 1 and no row (the editor refuses the same texts).
    void entryAddTakesMoneyExactly_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("amount");
        // stored holds whole cents, for example 80,000.50 becomes 8000050. refusal is empty when
        // the amount must be accepted.
        QTest::addColumn<QString>("stored");   // cents; empty: refused
        QTest::addColumn<QString>("refusal");
        const auto rule = [](const char *caption, const char *amount, const char *why) {
            return QString::fromUtf8(caption) + "“" + amount + "”不是正确的金额：" + why;
        };
        const char *in = "借入金额(--in)";
        QTest::newRow("grouped") << "--in" << "80,000.50" << "8000050" << QString();
        QTest::newRow("largest") << "--out" << "999999999999.99" << "99999999999999" << QString();
        QTest::newRow("decimal comma") << "--in" << "12,50" << QString()
                                       << rule(in, "12,50", "千位分隔符“,”只能每三位数字一组");
        QTest::newRow("short groups") << "--in" << "1,0,0" << QString()
                                      << rule(in, "1,0,0", "千位分隔符“,”只能每三位数字一组");
        QTest::newRow("three decimals") << "--in" << "1.999" << QString()
                                        << rule(in, "1.999", "最多两位小数");
        QTest::newRow("half a cent") << "--in" << "0.005" << QString()
                                     << rule(in, "0.005", "最多两位小数");
        QTest::newRow("tiny minus") << "--in" << "-0.001" << QString()
                                    << rule(in, "-0.001", "不能为负数");
        QTest::newRow("minus") << "--out" << "-20" << QString()
                               << rule("贷出金额(--out)", "-20", "不能为负数");
        QTest::newRow("too large") << "--in" << "1000000000000.00" << QString()
                                   << rule(in, "1000000000000.00",
                                           "绝对值不能超过999,999,999,999.99");
        QTest::newRow("overflow") << "--in" << "92233720368547758.07" << QString()
                                  << rule(in, "92233720368547758.07",
                                          "绝对值不能超过999,999,999,999.99");
        QTest::newRow("exponent") << "--in" << "1e3" << QString()
                                  << rule(in, "1e3", "只能由数字、小数点和千位分隔符组成");
        QTest::newRow("NaN") << "--in" << "NaN" << QString()
                             << rule(in, "NaN", "只能由数字、小数点和千位分隔符组成");
        QTest::newRow("empty") << "--in" << "" << QString() << QString("借入金额(--in)必须输入金额");
    }

    void entryAddTakesMoneyExactly()
    {
        QFETCH(QString, option);
        QFETCH(QString, amount);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        // The data tag is written into MONEY_TEXT_FIELD1 so that the query below finds only the
        // row this case created.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString column = option == "--in" ? "MONEY_INTO_NUMBER" : "MONEY_OUT_NUMBER";
        int code = -1;
        QString err;
        run({"entry", "add", "--type", "001", "--account", "001", "--date", "2008-09-21", option,
             amount, "--text", tag},
            &code, &err);
        // Reads the column as ROUND(amount*100) cast to an integer, so the comparison uses exact
        // cents rather than floating-point text.
        const QString rows = run({"sql", "SELECT CAST(ROUND(" + column + "*100) AS BIGINT) FROM "
                                         "ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_TEXT_FIELD1 = '"
                                         + tag + "'"});
        // An accepted amount must exit 0 and store its cents. A refused one must exit 1 with the
        // exact message and leave no row.
        if (refusal.isEmpty()) {
            QVERIFY2(code == 0, qPrintable(err));
            QCOMPARE(rows, stored);
        } else {
            QCOMPARE(code, 1);
            QCOMPARE(err, refusal);
            QCOMPARE(rows, QString());
        }
    }
};

// Creates a QCoreApplication-based main, enough for the processes and the test runner.
QTEST_GUILESS_MAIN(TestCliCashier)
#include "tst_CliCashier.moc"
