// orbcashier-cli as administrators and scripts call it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>
#include "data/Database.h"
#include <QtTest>
#include <sys/stat.h>

class TestCli : public QObject {
    Q_OBJECT
private:
    // Shared by every test function: the link the CLI saves under config persists, so later sql
    // calls go to whichever book init or demo linked last.
    QTemporaryDir m_home;

    // Sends input, then closes standard input so a password prompt reads EOF instead of waiting;
    // returns standard output trimmed, while err keeps its trailing newline.
    QString run(const QStringList &args, int *code = nullptr, QString *err = nullptr,
                const QByteArray &input = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ORB_CLI), args);
        p.write(input);
        p.closeWriteChannel();
        // Waits at most 60 seconds; the exit code and output are read whatever the outcome.
        p.waitForFinished(60000);
        if (code)
            *code = p.exitCode();
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private slots:
    void capitalAndRound()
    {
        QCOMPARE(run({"capital", "1005.40"}), QStringLiteral("壹仟零伍元肆角整"));
        QCOMPARE(run({"capital", "-12"}), QStringLiteral("负壹拾贰元整"));
        // With the five-down six-up rule a third decimal of 5 is dropped, so 1.235 becomes 1.23
        // rather than 1.24.
        QCOMPARE(run({"round", "2", QStringLiteral("五舍六入"), "1.235"}), QString("1.23"));
    }

    void sqlOnANewDatabase()
    {
        int code = -1;
        QString err;
        // Test slots run in declaration order and none before this one links a book, so sql finds
        // no link and exits 1 with a hint naming init.
        run({"sql", "SELECT Count(USE_ID) FROM SYS_USER_TABLE"}, &code, &err);
        QCOMPARE(code, 1);
        QVERIFY(err.contains(QStringLiteral("orbcashier-cli init --data DIR")));

        // Without --company this init makes a book with no users, hence the count of 0.
        run({"init", "--data", m_home.filePath("Data")}, &code);
        QCOMPARE(code, 0);
        QCOMPARE(run({"sql", "SELECT Count(USE_ID) FROM SYS_USER_TABLE"}), QString("0"));

        // Running init again on the same directory with a company and a user adds the
        // administrator, with a one-line password from standard input.
        run({"init", "--data", m_home.filePath("Data"), "--company", QStringLiteral("华夏公司"),
             "--user", "ADMIN", "--name", QStringLiteral("张三")},
            &code, nullptr, "pw\n");
        QCOMPARE(code, 0);
        // sql prints the columns of a row joined by tabs and the rows joined by newlines.
        QCOMPARE(run({"sql", "SELECT USE_ID, USE_NAME, SYS_USER FROM SYS_USER_TABLE"}),
                 QStringLiteral("ADMIN\t张三\t是"));

        run({"sql", "INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('a','1')"}, &code);
        QCOMPARE(code, 0);
        // The second identical insert breaks the primary key; its message is the last line of
        // standard error and the exit code is 1.
        run({"sql", "INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('a','1')"}, &code, &err);
        QCOMPARE(code, 1);
        QCOMPARE(err.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("数据库主键重复"));
    }

    // An administrator lists the users and their rights and resets a password
    // read from standard input, never from the command line.
    void usersAndPasswordReset()
    {
        int code = -1;
        QString err;
        // Two equal password lines are accepted as an entry plus its confirmation.
        run({"init", "--data", m_home.filePath("Users"), "--company", QStringLiteral("华夏公司"),
             "--user", "ADMIN", "--name", QStringLiteral("张三")},
            &code, nullptr, "pw\npw\n");
        QCOMPARE(code, 0);
        const QStringList lines = run({"users"}, &code).split(QLatin1Char('\n'));
        QCOMPARE(code, 0);
        // The users listing starts with id, name, role and state, tab-separated; each right
        // follows on a line indented by four spaces.
        QCOMPARE(lines.first(), QStringLiteral("ADMIN\t张三\t系统用户\t有效"));
        QVERIFY2(lines.contains(QStringLiteral("    出纳记账管理/资金借贷记录录入编辑: 编辑 浏览 打印 审核")),
                 qPrintable(lines.join('\n')));

        // The stored hash is kept to prove that every refused reset below leaves it untouched.
        const QString before = run({"sql", "SELECT USE_PASSWORD FROM SYS_USER_TABLE"});
        run({"password", "ADMIN", "secret"}, &code, &err);
        // A password argument is a malformed request (exit 2), while the failures below are
        // runtime failures (exit 1).
        QCOMPARE(code, 2);
        QVERIFY(err.contains(QStringLiteral("口令不能写在命令行上")));
        run({"password", "NOBODY"}, &code, &err, "x\n");
        QCOMPARE(code, 1);
        QCOMPARE(err.trimmed(), QStringLiteral("找不到用户编号 NOBODY"));
        // A single empty line is not accepted as a password.
        run({"password", "ADMIN"}, &code, &err, "\n");
        QCOMPARE(code, 1);
        // One line, or two that agree: never two different ones or a NUL.
        for (const QByteArray &input : {QByteArray("a1\nb2\n"), QByteArray("a1\0b2\n", 6),
                                        QByteArray("a1\na1\na1\n")}) {
            // err is overwritten on each pass, so the message check after the loop sees the
            // three-equal-lines input only.
            run({"password", "ADMIN"}, &code, &err, input);
            QCOMPARE(code, 1);
        }
        QCOMPARE(err.trimmed(), QStringLiteral("标准输入只能有一行口令，或两行相同的口令"));
        QCOMPARE(run({"sql", "SELECT USE_PASSWORD FROM SYS_USER_TABLE"}), before);
        QCOMPARE(run({"password", "ADMIN"}, &code, &err, "n3wpass\n"),
                 QStringLiteral("用户 ADMIN 的口令已修改"));
        QCOMPARE(code, 0);
        const QString after = run({"sql", "SELECT USE_PASSWORD FROM SYS_USER_TABLE"});
        // The new hash differs from the old one, is an Argon2id string and does not contain the
        // plain text.
        QVERIFY(after != before && after.startsWith("$argon2id$") && !after.contains("n3wpass"));
    }

    // Amounts up to 999,999,999,999.99 are rounded and written on their digits.
    void largeAmounts()
    {
        // A ten-digit amount with cents comes back digit for digit after rounding.
        QCOMPARE(run({"round", "2", QStringLiteral("四舍五入"), "4999084462.77"}),
                 QString("4999084462.77"));
        QCOMPARE(run({"capital", "5000000000"}), QStringLiteral("伍拾亿元整"));
        QCOMPARE(run({"capital", "100000000000"}), QStringLiteral("壹仟亿元整"));
        // The largest amount accepted; one unit more, 1000000000000, is refused in
        // malformedRequestsExitTwo.
        QCOMPARE(run({"capital", "999999999999.99"}),
                 QStringLiteral("玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"));
    }

    // A password never stands on the command line, where every user sees it.
    void passwordOnTheCommandLineRefused()
    {
        // A directory of its own, so neither the shared link nor any file this request might write
        // touches m_home.
        QTemporaryDir home;
        int code = -1;
        QString err;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        p.setProcessEnvironment(env);
        // The --pg string carries Password=; the CLI must refuse it with exit 2 and point to
        // PGPASSWORD instead.
        p.start(QStringLiteral(ORB_CLI),
                {"init", "--data", home.filePath("Data"), "--pg",
                 "host=127.0.0.1;port=1;user=u;Password=S3cret"});
        QVERIFY(p.waitForFinished(60000));
        code = p.exitCode();
        err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(code, 2);
        QVERIFY2(err.contains("PGPASSWORD"), qPrintable(err));
        // The refused request must leave no link file behind.
        QVERIFY(!QFile::exists(home.filePath("config/ORBSOFTWARE/OrbCashierLink.ini")));
    }

    // A request the tool cannot read is refused before it touches the book:
    // exit 2, the reason and the command's usage line on standard error.
    void malformedRequestsExitTwo()
    {
        int code = -1;
        QString err;
        run({"init", "--data", m_home.filePath("Data")}, &code);
        QCOMPARE(code, 0);
        // Row count before the bad requests, to show afterwards that none of them wrote.
        const QString before = run({"sql", "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"});
        // Each case pairs arguments with the expected first line of standard error; an empty
        // reason, as for --entries many, checks only the exit code, empty standard output and the
        // usage line.
        const QList<QPair<QStringList, QString>> cases{
            {{"capital", "NaN"}, "金额不是数字：NaN"},
            {{"capital", "1.2.3"}, "金额不是数字：1.2.3"},
            {{"capital", ""}, "金额不是数字："},
            {{"capital", "1e15"}, "金额不是数字：1e15"},
            {{"capital", "1000000000000"}, "金额超出范围：1000000000000"},
            {{"round", "400", "0", "1.5"}, "小数位数必须是0到9：400"},
            {{"round", "2", "99", "1.005"}, "舍入规则必须是四舍五入/五舍六入/三舍四入/二舍三入/一舍二入：99"},
            {{"round", "2", QStringLiteral("四舍五入"), "x"}, "金额不是数字：x"},
            {{"entry", "add", "--type", "1", "--frobnicate", "1"}, "不认识的选项：--frobnicate"},
            {{"entry", "add", "--type"}, "选项--type后面缺少值"},
            {{"check-ledgers", "now"}, "参数的个数不对"},
            {{"backup", "--to"}, "选项--to后面缺少值"},
            {{"demo", "--data", m_home.filePath("D2"), "--entries", "many"}, ""},
            {{"init", "--data", m_home.filePath("D3"), "--password", "pw"}, "口令不能写在命令行上，请在提示时输入或从标准输入读入"},
            {{"frobnicate"}, "不认识的命令：frobnicate"},
        };
        for (const auto &[args, reason] : cases) {
            const QString out = run(args, &code, &err);
            QVERIFY2(code == 2, qPrintable(args.join(' ') + " -> " + QString::number(code)));
            QVERIFY2(out.isEmpty(), qPrintable(out));
            // Every refusal names the command's usage; an unknown command gets the generic
            // <command> line.
            QVERIFY2(err.contains("orbcashier-cli " + (args.first() == "frobnicate" ? QString("<command>") : args.first())),
                     qPrintable(err));
            if (!reason.isEmpty())
                QCOMPARE(err.split('\n').first(), reason);
        }
        // The refused demo and init must not have created their data directories.
        QVERIFY(!QFileInfo::exists(m_home.filePath("D2")) && !QFileInfo::exists(m_home.filePath("D3")));
        QCOMPARE(run({"sql", "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"}), before);

        // Help is an answer, not an error: exit 0 and text on standard output.
        QVERIFY(run({"--help"}, &code).contains("entry add --type ID"));
        QCOMPARE(code, 0);
        QVERIFY(run({"entry", "--help"}, &code, &err).startsWith("用法: orbcashier-cli entry add"));
        QCOMPARE(code, 0);
        QVERIFY(err.isEmpty());
    }

    // Both programs answer --help and --version on standard output with exit
    // 0, without a display or a database link (as a package check runs them).
    void helpAndVersionOfBothPrograms()
    {
        struct Case {
            const char *program;
            QString argument;
            QString expected;   // contained in standard output
        };
        // ORB_VERSION is joined to the literal by the preprocessor, so it has to be a string
        // literal macro.
        const Case cases[] = {
            {ORB_CLI, "--help", QStringLiteral("用法: orbcashier-cli <command>")},
            {ORB_CLI, "-h", "backup [--to DIR]"},
            {ORB_CLI, "--version", "orbcashier-cli " ORB_VERSION},
            {ORB_CLI, "-V", "orbcashier-cli " ORB_VERSION},
            {ORB_GUI, "--help", QStringLiteral("用法: orbcashier [选项]")},
            {ORB_GUI, "-h", "--server-settings"},
            {ORB_GUI, "--version", "orbcashier " ORB_VERSION},
        };
        // One empty directory serves every case; its contents are checked after the loop.
        QTemporaryDir emptyConfig;
        for (const Case &c : cases) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_CONFIG_HOME", emptyConfig.path());
            // With no display variables and no platform override, the cases pass only if --help
            // and --version answer without a display.
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
            env.remove("QT_QPA_PLATFORM");
            p.setProcessEnvironment(env);
            p.start(QString::fromUtf8(c.program), {c.argument});
            QVERIFY(p.waitForFinished(30000));
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            const QString what = QString::fromUtf8(c.program) + ' ' + c.argument;
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(what));
            QVERIFY2(out.contains(c.expected), qPrintable(what + ": " + out));
            // Anything on standard error, even a warning, fails the case.
            QVERIFY2(p.readAllStandardError().isEmpty(), qPrintable(what));
        }
        // Nothing was created: no link, no settings.
        QVERIFY(QDir(emptyConfig.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // Financial data and password hashes are their owner's alone, however
    // they were made.
    void filesArePrivate()
    {
        QTemporaryDir home;
        const QString data = home.filePath("Private");
        int code = -1;
        // init takes the administrator's password from standard input as one line.
        run({"init", "--data", data, "--company", QStringLiteral("华夏公司"), "--user", "ADMIN",
             "--name", QStringLiteral("张三")},
            &code, nullptr, "pw\n");
        QCOMPARE(code, 0);
        const QString backups = home.filePath("backups");
        QVERIFY(QDir().mkpath(backups));
        run({"backup", "--to", backups}, &code);
        QCOMPARE(code, 0);
        // Returns the permission bits including setuid, setgid and sticky; a failed stat leaves
        // info zeroed and yields 0.
        const auto mode = [](const QString &path) {
            struct stat info {};
            ::stat(QFile::encodeName(path).constData(), &info);
            return info.st_mode & 07777;
        };
        QCOMPARE(mode(data), 0700u);
        // Hidden files are included, so dot files in either directory must also be 0600.
        const QFileInfoList files = QDir(data).entryInfoList(QDir::Files | QDir::Hidden)
                                    + QDir(backups).entryInfoList(QDir::Files | QDir::Hidden);
        QVERIFY(files.size() >= 2);
        for (const QFileInfo &f : files)
            QVERIFY2(mode(f.filePath()) == 0600u, qPrintable(f.filePath()));
        // A directory an older version left open is closed at the next start.
        QFile::setPermissions(data, QFileDevice::Permissions(0x7755));
        // Running check-ledgers opens the book, and after it the directory must be 0700 again.
        run({"check-ledgers"}, &code);
        QCOMPARE(mode(data), 0700u);
    }

    // Export runs only statements that read.
    void exportRefusesWrites()
    {
        int code = -1;
        QString err;
        run({"init", "--data", m_home.filePath("Data")}, &code);
        QCOMPARE(code, 0);
        run({"sql", "INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('keep','1')"}, &code);
        const QString out = m_home.filePath("out.xlsx");
        // Three writes in different guises: a plain DELETE, a DELETE after a SELECT, and an UPDATE
        // behind a leading comment.
        for (const char *sql : {"DELETE FROM SYS_ID_TABLE",
                                "SELECT 1; DELETE FROM SYS_ID_TABLE",
                                "/* x */ UPDATE SYS_ID_TABLE SET AUTO_ID = '2'"}) {
            run({"export", "--sql", sql, "--xlsx", out}, &code, &err);
            QCOMPARE(code, 1);
            QVERIFY2(err.contains(QStringLiteral("只能导出查询语句(SELECT)的结果")), qPrintable(err));
            QVERIFY(!err.contains(QStringLiteral("数据成功导出")));
        }
        // The keep row still holds its first value, so none of the refused statements ran.
        QCOMPARE(run({"sql", "SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'keep'"}),
                 QString("1"));
        // A leading space before SELECT still counts as a query.
        run({"export", "--sql", " SELECT NAME_ID FROM SYS_ID_TABLE", "--xlsx", out}, &code, &err);
        QCOMPARE(code, 0);
        QVERIFY(QFile::exists(out));
    }

    // The user's own files beside the data directory survive every start.
    void neighbourFilesSurvive()
    {
        QTemporaryDir parent;
        // Files beside the data directory whose names or extensions look like book files.
        for (const char *name : {"notes.db", "old.MB", "SYS_BACK_TABLE.DB"})
            QVERIFY(QFile(parent.filePath(name)).open(QIODevice::WriteOnly));
        int code = -1;
        run({"init", "--data", parent.filePath("books")}, &code);
        QCOMPARE(code, 0);
        // A new book: its only setting is the entries numbering themselves.
        QCOMPARE(run({"sql", "SELECT NAME_ID,AUTO_ID FROM SYS_ID_TABLE"}, &code),
                 QString("借贷编号\t是"));
        // ensure-link starts again on the same book; the neighbouring files must outlive both
        // runs.
        run({"ensure-link", "--data", parent.filePath("books")}, &code);
        QCOMPARE(code, 0);
        for (const char *name : {"notes.db", "old.MB", "SYS_BACK_TABLE.DB"})
            QVERIFY2(QFile::exists(parent.filePath(name)), name);
    }

    // The demo book agrees with what the posting path keeps, and the posting path
    // keeps it consistent afterwards; a second run refuses to mix into it.
    void demoBookIsConsistent()
    {
        const QString data = m_home.filePath("Demo");
        int code = -1;
        QString err;
        // Builds a demo book of 3000 entries spread over two years with the default accounts.
        run({"demo", "--data", data, "--entries", "3000", "--years", "2"}, &code, &err);
        QCOMPARE(code, 0);
        QCOMPARE(run({"sql", "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"}), QString("3000"));
        QCOMPARE(run({"sql", "SELECT COUNT(*) FROM ORB_MONEY_ACCOUNT_TABLE"}), QString("5"));
        // Every account starts with an opening balance the ledgers carry.
        QCOMPARE(run({"sql", "SELECT COUNT(*) FROM ORB_MONEY_ACCOUNT_TABLE WHERE "
                             "START_MONEY_ACCOUNT > 0 AND START_MONEY_ACCOUNT_DATE IS NOT NULL"}),
                 QString("5"));
        // LIKE with nine underscores matches ids exactly nine characters long; at least one such
        // type must exist.
        QCOMPARE(run({"sql", "SELECT COUNT(*) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE "
                             "WHERE MONEY_TYPE_ID LIKE '_________'"}).toInt() > 0, true);
        QCOMPARE(run({"sql", "SELECT COUNT(*) FROM ORB_MONEY_MONTH_TABLE"}), QString("120"));
        QCOMPARE(run({"check-ledgers"}, &code), QStringLiteral("台账与已审核的资金借贷记录一致"));
        // The first unverified entry is verified and the oldest entry, whatever its state, is
        // unverified; the ledgers must still agree after both postings.
        const QString open = run({"sql", "SELECT MIN(MONEY_RECORD_ID) FROM ORB_INTO_OUT_MONEY_TABLE "
                                         "WHERE STATUS = '未审核'"});
        const QString old = run({"sql", "SELECT MIN(MONEY_RECORD_ID) FROM ORB_INTO_OUT_MONEY_TABLE"});
        QVERIFY(!open.isEmpty());
        QCOMPARE(run({"post", open, "verify"}), QStringLiteral("已审核"));
        QCOMPARE(run({"post", old, "unverify"}), QStringLiteral("未审核"));
        QCOMPARE(run({"check-ledgers"}, &code), QStringLiteral("台账与已审核的资金借贷记录一致"));
        QCOMPARE(code, 0);

        // The directory already holds a book, so a second demo there is refused with exit 1.
        run({"demo", "--data", data}, &code, &err);
        QCOMPARE(code, 1);
        QVERIFY(err.contains(QStringLiteral("演示账套只建在新的数据目录里")));
        // A larger company: twenty accounts, still consistent.
        run({"demo", "--data", m_home.filePath("Demo20"), "--entries", "2000", "--accounts", "20"},
            &code, &err);
        QCOMPARE(code, 0);
        QCOMPARE(run({"sql", "SELECT COUNT(*) FROM ORB_MONEY_ACCOUNT_TABLE"}), QString("20"));
        QCOMPARE(run({"check-ledgers"}, &code), QStringLiteral("台账与已审核的资金借贷记录一致"));
        // Zero accounts and a missing --data are malformed requests, exit 2.
        run({"demo", "--data", m_home.filePath("Demo0"), "--accounts", "0"}, &code);
        QCOMPARE(code, 2);
        run({"demo", "--entries", "10"}, &code);
        QCOMPARE(code, 2);
    }

    // The server's demo book comes through COPY: the same rows as SQLite's
    // (texts, NULLs, amounts), and its ledgers agree.
    void demoBookOnTheServer()
    {
        // Runs only when ORB_TEST_PG holds a server link string.
        const QString pg = qEnvironmentVariable("ORB_TEST_PG");
        if (pg.isEmpty())
            QSKIP("no PostgreSQL test cluster");
        // The process id keeps parallel runs from sharing one database.
        const QString name = QStringLiteral("orb_cli_demo_%1").arg(QCoreApplication::applicationPid());
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "demo_admin");
            const Orb::LinkConfig link = Orb::ParsePostgresLink(pg);
            admin.setHostName(link.host);
            admin.setPort(link.port);
            admin.setUserName(link.user);
            admin.setDatabaseName(link.database);
            QVERIFY(admin.open());
            QVERIFY(QSqlQuery(admin).exec("CREATE DATABASE " + name));
        }
        QSqlDatabase::removeDatabase("demo_admin");
        // Aggregates over amounts, texts and the count of non-NULL VERIFY_NAME, so a NULL turned
        // into an empty text or a changed amount shows up as a difference.
        const QString sums = "SELECT COUNT(*), SUM(MONEY_INTO_NUMBER), SUM(MONEY_OUT_NUMBER), "
                             "COUNT(VERIFY_NAME), MAX(MONEY_TEXT_NOTE), MIN(MONEY_EMPLOYEE_NAME) "
                             "FROM ORB_INTO_OUT_MONEY_TABLE";
        int code = -1;
        QString err;
        run({"demo", "--data", m_home.filePath("DemoLite"), "--entries", "1500", "--years", "1"},
            &code, &err);
        QCOMPARE(code, 0);
        // Sums of the SQLite demo, read while the link still points at DemoLite.
        const QString lite = run({"sql", sums});
        QString server = pg;
        // Points the link string at the new database; a string without database= is left
        // unchanged.
        server.replace(QRegularExpression("database=[^;]*"), "database=" + name);
        run({"demo", "--data", m_home.filePath("DemoPg"), "--entries", "1500", "--years", "1",
             "--pg", server},
            &code, &err);
        QVERIFY2(code == 0, qPrintable(err));
        // The server demo relinked the CLI, so this sql reads the server and must print exactly
        // what SQLite gave.
        QCOMPARE(run({"sql", sums}), lite);
        QCOMPARE(run({"check-ledgers"}, &code), QStringLiteral("台账与已审核的资金借贷记录一致"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_Cli.moc"
