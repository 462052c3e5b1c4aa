// orbcashier-cli capital-date and cheque as scripts call them.
#include "app/CliRunner.h"
#include "common/PdfPages.h"

#include <QTemporaryDir>
#include <QtTest>

using OrbTest::CliResult;

// Each test runs the command-line program through CliRunner with its settings under one temporary
// home that lasts for the whole class, so what one run writes, such as the account from
// initTestCase, is seen by every later run.
class TestCliCheque : public QObject {
    Q_OBJECT
private:
    // Must be declared before m_cli, whose initialiser reads m_home.filePath; members are
    // initialised in declaration order.
    QTemporaryDir m_home;
    OrbTest::CliRunner m_cli{m_home.filePath("config")};

    CliResult run(const QStringList &args) { return m_cli.run(args); }

private slots:
    void initTestCase()
    {
        QCOMPARE(run({"init", "--data", m_home.filePath("Data")}).code, 0);
        // Account '002' under G001 opens with 5000; that balance is the 5,000.00 quoted when a
        // cheque amount goes over it.
        const CliResult r = run({"sql", "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,"
                                        "PRIOR_ID,MONEY_ACCOUNT_NAME,ORDER_ID,START_MONEY_ACCOUNT) "
                                        "VALUES('002','G001','工行基本户',1,5000)"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    // Malformed dates exit with 2 and print nothing: 2026 has no February 29, month and day must
    // be two digits, and a date is required.
    void capitalDate_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::newRow("leap day") << QStringList{"2024-02-29"} << 0 << "贰零贰肆年零贰月贰拾玖日";
        QTest::newRow("zero setting") << QStringList{"2026-03-05", "--zero"} << 0
                                      << "贰零贰陆年零叁月零伍日";
        QTest::newRow("no leap day") << QStringList{"2026-02-29"} << 2 << "";
        QTest::newRow("not padded") << QStringList{"2026-3-5"} << 2 << "";
        QTest::newRow("no date") << QStringList{} << 2 << "";
    }
    void capitalDate()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        const CliResult r = run(QStringList{"capital-date"} + args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, out);
    }

    void issueVoidAndPrint()
    {
        // Three leaves from 00012301 give the numbers 00012301 to 00012303, and each issue takes
        // the next unused leaf.
        CliResult r = run({"cheque", "book", "--account", "002", "--type", "transfer", "--first",
                           "00012301", "--leaves", "3", "--bank", "工商银行", "--bank-account",
                           "1001234509876543210"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QStringList issue{"cheque", "issue", "--account", "002", "--type", "transfer",
                                "--payee", "甲公司", "--purpose", "货款", "--date", "2026-10-20"};
        r = run(issue + QStringList{"--amount", "325.04"});
        QCOMPARE(r.out, "00012301");
        QCOMPARE(r.code, 0);

        // Refused amounts are malformed requests; above the balance needs --yes.
        r = run(issue + QStringList{"--amount", "1.999"});
        QCOMPARE(r.code, 2);
        // 6,000.00 is above the 5000 balance, so without --yes the run exits with 1, asks the
        // question and takes no leaf.
        r = run(issue + QStringList{"--amount", "6,000.00"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("支票金额6,000.00超过资金账号的账面余额5,000.00，是否继续领用？"),
                 qPrintable(r.err));
        r = run({"cheque", "void", "00012302"});
        QCOMPARE(r.code, 2);
        r = run({"cheque", "void", "00012302", "--reason", "填写错误"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = run(issue + QStringList{"--amount", "6,000.00", "--yes"});
        QCOMPARE(r.out, "00012303");
        r = run({"cheque", "void", "00012302", "--reason", "再次"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "支票00012302的状态是作废，不能改为作废");

        QTemporaryDir dir;
        const QString pdf = dir.filePath("cheque.pdf");
        r = run({"cheque", "print", "00012302", "--pdf", pdf});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, "支票00012302的状态是作废，不能打印");
        QVERIFY(!QFile::exists(pdf));
        r = run({"cheque", "print", "00012301", "--pdf", pdf, "--calibrate"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Only the text check needs the poppler tools; the print itself has already been checked
        // above.
        if (!OrbTest::HasPdfTools())
            QSKIP("poppler-utils (pdftotext) is not installed");
        // Spaces are removed because -layout can space out characters; the loop then looks for the
        // date, payee, amount in words, purpose, bank account and figure amount.
        const QString text = OrbTest::PdfText(pdf).simplified().remove(' ');
        for (const char *shown : {"贰零贰陆年零壹拾月零贰拾日", "甲公司", "人民币叁佰贰拾伍元零肆分",
                                  "货款", "1001234509876543210", "¥325.04"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestCliCheque)
#include "tst_CliCheque.moc"
