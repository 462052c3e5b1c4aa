// orbcashier-cli entry add as one unit: a refusal or a failure leaves the
// book as it was, ids stay unique when processes add at once, a new book
// numbers its entries itself.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

class TestCliEntry : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_home;

    struct Result {
        int code;
        QString out;
        QString err;
    };

    static Result run(const QString &config, const QStringList &args,
                      const QByteArray &input = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORB_CLI), args);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    Result run(const QStringList &args) const { return run(m_home.filePath("config"), args); }
    QString sql(const QString &statement) const { return run({"sql", statement}).out; }

    static QStringList entry(const QString &date)
    {
        return {"entry", "add", "--type", "001", "--account", "001", "--date", date};
    }

    // A book with one account and one money type.
    static void makeBook(const QString &config, const QString &data, const QString &pg = {})
    {
        QStringList init{"init", "--data", data};
        if (!pg.isEmpty())
            init << "--pg" << pg;
        QCOMPARE(run(config, init).code, 0);
        for (const char *s : {"INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,"
                              "MONEY_ACCOUNT_NAME,ORDER_ID) VALUES('001','G001','现金',1)",
                              "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,"
                              "MONEY_TYPE_NAME,ORDER_ID) VALUES('001','G001','收入',1)"}) {
            const Result r = run(config, {"sql", QString::fromUtf8(s)});
            QVERIFY2(r.code == 0, qPrintable(r.err));
        }
    }

    QString bookState() const
    {
        return sql("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE") + "/"
               + sql("SELECT COUNT(*) FROM SYS_MONEY_FIELD_TABLE") + "/"
               + sql("SELECT COUNT(*) FROM ORB_MONEY_DAY_TABLE");
    }

    // Two processes add and verify 30 entries each at once on the book of
    // `config`: every entry stored once, ids unique and in creation order, the
    // month's serials without a gap, the ledgers consistent.
    void addAtOnce(const QString &config)
    {
        auto query = [&](const QString &statement) { return run(config, {"sql", statement}).out; };
        const int each = 30;
        const int before = query("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE").toInt();
        QList<QProcess *> loops;
        for (int w = 0; w < 2; ++w) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", config);
            p->setProcessEnvironment(env);
            const QString command =
                QStringLiteral("for i in $(seq %1); do \"$0\" entry add --type 001 --account 001 "
                               "--date 2008-10-0%2 --in $i.0%2 --verify >/dev/null || exit 1; done")
                    .arg(each)
                    .arg(w + 1);
            p->start("/bin/sh", {"-c", command, QStringLiteral(ORB_CLI)});
            loops << p;
        }
        for (QProcess *p : loops) {
            QVERIFY(p->waitForFinished(300000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        const int total = before + 2 * each;
        QCOMPARE(query("SELECT COUNT(*),COUNT(DISTINCT MONEY_RECORD_ID),COUNT(DISTINCT MONEY_ID) "
                       "FROM ORB_INTO_OUT_MONEY_TABLE"),
                 QStringLiteral("%1\t%1\t%1").arg(total));
        // One serial per entry of the working month: 1 … n, none missing.
        const QString month = query("SELECT MAX(MONEY_ID) FROM ORB_INTO_OUT_MONEY_TABLE").left(6);
        QCOMPARE(query(QStringLiteral("SELECT COUNT(*),MIN(MONEY_ID),MAX(MONEY_ID) FROM "
                                      "ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ID LIKE '%1%'")
                           .arg(month)),
                 QStringLiteral("%1\t%2\t%3")
                     .arg(total)
                     .arg(month + "000001")
                     .arg(month + QStringLiteral("%1").arg(total, 6, 10, QLatin1Char('0'))));
        // Keys of one second carry a suffix and still sort in creation order.
        const QStringList ids =
            query("SELECT MONEY_RECORD_ID FROM ORB_INTO_OUT_MONEY_TABLE ORDER BY MONEY_ID")
                .split('\n');
        QStringList sorted = ids;
        sorted.sort();
        QCOMPARE(ids, sorted);
        QCOMPARE(run(config, {"check-ledgers"}).out, QString("台账与已审核的资金借贷记录一致"));
    }

private slots:
    void initTestCase() { makeBook(m_home.filePath("config"), m_home.filePath("Data")); }

    // init turns "借贷编号" on for the new book.
    void newBookNumbersItself()
    {
        QCOMPARE(sql("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = '借贷编号'"), QString("是"));
    }

    // Enrolment measures its texts in GBK bytes as the columns do: 21
    // Chinese characters do not fit a 40-byte company name.
    void enrolmentTextOverItsColumn()
    {
        QTemporaryDir home;
        const Result r = run(home.filePath("config"),
                             {"init", "--data", home.filePath("Data"), "--company",
                              QString(21, QChar(0x516C)), "--user", "A01", "--name", "管理员"},
                             "pw\n");
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QString("单位名称太长：最多40个字节（一个汉字占两个字节），现有42个字节"));
        QCOMPARE(run(home.filePath("config"), {"sql", "SELECT COUNT(*) FROM SYS_COMPANY_TABLE"}).out,
                 QString("0"));
    }

    // Every refusal before the first entry: exit 1, its message, and not
    // even the field layout's seed rows are written.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        const QString longText(30, QChar(0x6458));   // 30 Chinese characters, 60 GBK bytes
        QTest::newRow("no amount") << QStringList{} << "必须输入借入金额或贷出金额";
        QTest::newRow("zero") << QStringList{"--in", "0"} << "必须输入借入金额或贷出金额";
        QTest::newRow("text over its column")
            << QStringList{"--in", "5", "--text", longText}
            << "摘要太长：最多50个字节（一个汉字占两个字节），现有60个字节";
        QTest::newRow("person over its column")
            << QStringList{"--in", "5", "--person", QString(21, QLatin1Char('x'))}
            << "经办人员太长：最多20个字节（一个汉字占两个字节），现有21个字节";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        const Result r = run(entry("2008-09-20") + extra + QStringList{"--verify"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, message);
        QCOMPARE(bookState(), QString("0/0/0"));
    }

    // With "借贷编号" off the tool asks for the number instead of refusing
    // with the editor's "必须输入记录编号".
    void numberingOffAsksForId()
    {
        QVERIFY(run({"sql", "UPDATE SYS_ID_TABLE SET AUTO_ID = '否' WHERE NAME_ID = '借贷编号'"})
                    .code == 0);
        Result r = run(entry("2008-09-20") + QStringList{"--in", "1"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QString("没有设置系统自动填写资金借贷编号，请用 --id 给出记录编号"));
        QCOMPARE(bookState(), QString("0/0/0"));
        r = run(entry("2008-09-20") + QStringList{"--in", "1", "--id", "HAND-1"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QString("HAND-1"));
        QVERIFY(run({"sql", "UPDATE SYS_ID_TABLE SET AUTO_ID = '是' WHERE NAME_ID = '借贷编号'"})
                    .code == 0);
        QVERIFY(run({"sql", "DELETE FROM ORB_INTO_OUT_MONEY_TABLE"}).code == 0);
    }

    // add --verify on a day whose ledger row is closed: neither the entry
    // nor its posting stays, and a retry does not book it twice.
    void closedDayKeepsNoEntry()
    {
        Result r = run(entry("2008-09-25") + QStringList{"--in", "10", "--verify"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(run({"sql", "UPDATE ORB_MONEY_DAY_TABLE SET STATUS = '已审核'"}).code == 0);
        const QString before = bookState();
        for (int attempt = 0; attempt < 2; ++attempt) {
            r = run(entry("2008-09-25") + QStringList{"--in", "20", "--verify"});
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains("账款日期2008-09-25该日已日结，不能新增资金借贷记录"),
                     qPrintable(r.err));
            QCOMPARE(bookState(), before);
        }
        QCOMPARE(sql("SELECT SUM(MONEY_INTO_NUMBER) FROM ORB_INTO_OUT_MONEY_TABLE"), QString("10"));
        QVERIFY(run({"sql", "UPDATE ORB_MONEY_DAY_TABLE SET STATUS = '未审核'"}).code == 0);
    }

    // Two processes add and verify at once: every entry stored once, ids
    // unique, the month's serials without a gap, the ledgers consistent.
    void twoProcessesAddAtOnce() { addAtOnce(m_home.filePath("config")); }

    // The same on two PostgreSQL workstations, in a database of its own.
    void twoPostgresWorkstationsAddAtOnce()
    {
        const QString server = qEnvironmentVariable("ORB_TEST_PG");
        if (server.isEmpty())
            QSKIP("no PostgreSQL test cluster (ORB_TEST_PG)");
        QTemporaryDir home;
        const QString admin = home.filePath("admin");
        QCOMPARE(run(admin, {"init", "--data", home.filePath("AdminData"), "--pg", server}).code, 0);
        const QString name = QStringLiteral("orb_cli_entry_%1").arg(QCoreApplication::applicationPid());
        run(admin, {"sql", "DROP DATABASE IF EXISTS " + name});
        const Result created = run(admin, {"sql", "CREATE DATABASE " + name});
        QVERIFY2(created.code == 0, qPrintable(created.err));
        QString link = server;
        link.replace(QRegularExpression("database=[^;]*"), "database=" + name);
        const QString config = home.filePath("config");
        makeBook(config, home.filePath("Data"), link);
        addAtOnce(config);
        run(admin, {"sql", "DROP DATABASE IF EXISTS " + name});
    }

    // A full filesystem at the commit: exit 1, no entry, no posting.
    void fullFilesystemKeepsNoEntry()
    {
        QTemporaryDir mountPoint;
        const QByteArray target = QFile::encodeName(mountPoint.path());
        if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=4m,mode=0700") != 0)
            QSKIP("a small tmpfs cannot be mounted here (needs root or CAP_SYS_ADMIN)");
        struct Unmount {
            QByteArray path;
            ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
        } unmount{target};
        const QString config = mountPoint.filePath("config");
        makeBook(config, mountPoint.filePath("Data"));
        Result r = run(config, entry("2008-09-20") + QStringList{"--in", "10", "--verify"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // Leave room to open the book (its 32 KB shared-memory file) but not to commit.
        const qint64 room = QStorageInfo(mountPoint.path()).bytesAvailable() - 44 * 1024;
        QVERIFY(room > 0);
        {
            QFile filler(mountPoint.filePath("filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(64 * 1024, 'x');
            for (qint64 left = room; left > 0; left -= block.size())
                filler.write(block.constData(), qMin<qint64>(left, block.size()));
        }
        r = run(config, entry("2008-09-21") + QStringList{"--in", "20", "--verify"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("资金借贷记录没有保存"), qPrintable(r.err));
        QVERIFY(QFile::remove(mountPoint.filePath("filler")));

        QCOMPARE(run(config, {"sql", "SELECT MONEY_DATE,MONEY_INTO_NUMBER FROM "
                                     "ORB_INTO_OUT_MONEY_TABLE"})
                     .out,
                 QString("2008-09-20\t10"));
        QCOMPARE(run(config, {"check-ledgers"}).out, QString("台账与已审核的资金借贷记录一致"));
    }
};

QTEST_GUILESS_MAIN(TestCliEntry)
#include "tst_CliEntry.moc"
