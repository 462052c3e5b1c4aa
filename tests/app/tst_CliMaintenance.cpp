// orbcashier-cli backup, restore and check as cron or an administrator runs
// them, and restores killed at random moments.
#include "CliRunner.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestCliMaintenance : public QObject {
    Q_OBJECT
    QTemporaryDir m_home{QDir(QStringLiteral("/dev/shm")).exists()
                             ? QStringLiteral("/dev/shm/tst_CliMaintenance-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/tst_CliMaintenance-XXXXXX")};

    // Declared after m_home because members are built in declaration order, so the config path is
    // taken from a home that already exists.
    OrbTest::CliRunner m_cli{m_home.filePath("config")};
    using Result = OrbTest::CliResult;

    // start launches a command on the caller's QProcess without waiting, for the runs that are
    // timed and killed. run gives the exit code, stdout and stderr that the tests compare.
    void start(QProcess &p, const QStringList &args) { m_cli.start(p, args); }
    Result run(const QStringList &args) { return m_cli.run(args); }

    QString data() const { return m_home.filePath("Data"); }

    // A non-zero exit fails the current test, but QCOMPARE only returns from this helper, so the
    // caller goes on with its next line.
    void sql(const QString &statement) { QCOMPARE(run({"sql", statement}).code, 0); }

    void writeTemplate(const QByteArray &body)
    {
        QFile f(data() + "/BX0001");
        // Truncate drops the old body, so a template shorter than the one before leaves no tail
        // behind.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    }

    QString backup()
    {
        const Result r = run({"backup", "--to", m_home.filePath("out")});
        // Any failure returns an empty path, which each caller must check. On success the path is
        // the rest of stdout after the prefix: prefix + "/h/out/x.orbbak" gives "/h/out/x.orbbak".
        if (r.code != 0 || !r.out.startsWith("数据库成功备份到："))
            return QString();
        return r.out.mid(QStringLiteral("数据库成功备份到：").size());
    }

    // The marker, row count and template of the live data directory, read
    // without the program; "damaged: …" when the database fails its check.
    QString state()
    {
        QString result;
        {
            // The connection lives in this inner block so that db and q are gone before
            // removeDatabase, which otherwise warns that the connection is still in use. The name
            // "state" keeps it apart from any default connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "state");
            db.setDatabaseName(data() + "/OrbCashier.sqlite");
            if (!db.open())
                return "cannot open";
            QSqlQuery q(db);
            q.exec("PRAGMA integrity_check");
            q.next();
            // integrity_check yields the single row ok on a sound file and its first problem
            // otherwise; that problem then becomes the whole result.
            if (q.value(0).toString() != "ok")
                result = "damaged: " + q.value(0).toString();
            q.exec("SELECT AUTO_ID, (SELECT count(*) FROM ORB_EMPLOYEE_TABLE) FROM SYS_ID_TABLE "
                   "WHERE NAME_ID='MARK'");
            // A damaged result is never replaced by the row. Marker A with no employee rows gives
            // "A/0".
            if (result.isEmpty() && q.next())
                result = q.value(0).toString() + '/' + q.value(1).toString();
        }
        QSqlDatabase::removeDatabase("state");
        QFile f(data() + "/BX0001");
        f.open(QIODevice::ReadOnly);
        // The template text follows the last slash, so a sound state reads like "A/0/template A".
        // An unreadable BX0001 leaves an empty tail.
        return result + '/' + QString::fromLatin1(f.readAll());
    }

private slots:
    void initTestCase()
    {
        // Runs once before all test functions, which then share this data directory in declaration
        // order, so each one starts from the state the one before left.
        QCOMPARE(run({"init", "--data", data()}).code, 0);
        QDir().mkpath(m_home.filePath("out"));
    }

    void backupRestoreCheck()
    {
        // The MARK row and the template show in state() which backup's contents are live.
        sql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('MARK','A')");
        writeTemplate("template A");
        const QString archive = backup();
        QVERIFY(!archive.isEmpty());
        QVERIFY(archive.contains("出纳记账单机版"));
        QVERIFY2(archive.endsWith("备份文件.orbbak"), qPrintable(archive));
        sql("UPDATE SYS_ID_TABLE SET AUTO_ID='B' WHERE NAME_ID='MARK'");
        writeTemplate("template B");
        // The live state is now B, so only a restore of the archive turns it back into
        // "A/0/template A": marker A, no employee rows, template A.
        Result r = run({"restore", archive});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("备份的数据库文件已成功恢复"));
        QCOMPARE(state(), QString("A/0/template A"));

        // An archive from before the extension, under the name it had then.
        const QString older = archive.chopped(QStringLiteral(".orbbak").size());
        QVERIFY(QFile::rename(archive, older));
        sql("UPDATE SYS_ID_TABLE SET AUTO_ID='B' WHERE NAME_ID='MARK'");
        writeTemplate("template B");
        r = run({"restore", older});
        QCOMPARE(r.code, 0);
        QCOMPARE(state(), QString("A/0/template A"));
        r = run({"check"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith("数据库文件完好\n"));
    }

    void refusals()
    {
        // 3000 bytes of 'j' are no archive. The refused restore must leave state() as it was, and
        // a restore with no path exits 2 rather than the 1 of a refusal.
        QFile junk(m_home.filePath("junk"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(3000, 'j'));
        junk.close();
        const QString before = state();
        Result r = run({"restore", junk.fileName()});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.split('\n').last(), QString("备份的数据库文件恢复失败"));
        QCOMPARE(state(), before);
        QCOMPARE(run({"restore"}).code, 2);
        // A split archive missing a volume: its name, not a question nobody answers.
        const QString split = m_home.filePath("split.orbbak");
        // A volume size of 20000 splits the archive. QFile::remove succeeding proves that
        // split.001 existed before it was deleted.
        QCOMPARE(run({"archive", "create", split, data(), "--volume-size", "20000"}).code, 0);
        QVERIFY(QFile::remove(m_home.filePath("split.001")));
        r = run({"restore", split});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.split('\n'),
                 (QStringList{"找不到备份文件的第1卷：" + m_home.filePath("split.001"),
                              "备份的数据库文件恢复失败"}));
        QCOMPARE(state(), before);
        r = run({"backup", "--to", m_home.filePath("nowhere")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.endsWith("此路径不存在,不能保存数据备份文件"));
        QCOMPARE(run({"backup"}).code, 2);
    }

    // kill -9 at any moment of a restore leaves the old data directory or the
    // whole new one: database sound, its rows and the template of one backup.
    void killedRestoreLeavesOneWholeState()
    {
        // Delete then insert leaves exactly one MARK row, whatever the earlier tests left.
        sql("DELETE FROM SYS_ID_TABLE WHERE NAME_ID='MARK'");
        sql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('MARK','A')");
        writeTemplate("template A");
        const QString archiveA = backup();
        // After the rename, archives A and B are separate files, whatever name the next backup
        // picks.
        QFile::rename(archiveA, archiveA + ".A");
        sql("UPDATE SYS_ID_TABLE SET AUTO_ID='B' WHERE NAME_ID='MARK'");
        // The recursive query adds 20000 employee rows of 140 hex characters each, so archive B is
        // large and its restore slow enough to be killed part way.
        sql("INSERT INTO ORB_EMPLOYEE_TABLE(EMPLOYEE_RECORD_ID, EMPLOYEE_TEXT_NOTE) "
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
            "SELECT 'K' || x, hex(randomblob(70)) FROM c");
        writeTemplate("template B");
        const QString archiveB = backup();
        // The keys are the exact state() strings each archive restores. QMap sorts by key, so
        // first() is archive A and last() is archive B.
        const QMap<QString, QString> archives{{"A/0/template A", archiveA + ".A"},
                                              {"B/20000/template B", archiveB}};
        // The longer of the two restores, a little more: some runs finish.
        int runMs = 0;
        // Restoring A, then B, then A times both archives and leaves A live. runMs is 5/4 of the
        // slowest run: 800 ms gives 1000.
        for (const QString &archive : {archives.first(), archives.last(), archives.first()}) {
            QElapsedTimer timer;
            timer.start();
            QCOMPARE(run({"restore", archive}).code, 0);
            runMs = std::max(runMs, int(timer.elapsed() * 5 / 4));
        }
        int kills = 0, completed = 0, replacedThoughKilled = 0;
        // At most 400 runs to reach 50 kills; fewer kills fail the QCOMPARE after the loop.
        for (int i = 0; kills < 50 && i < 400; ++i) {
            const QString before = state();
            // Before each run the live directory must be one whole state, never damaged or mixed;
            // the message names the run.
            QVERIFY2(archives.contains(before),
                     qPrintable(QString("run %1: %2").arg(i).arg(before)));
            QProcess p;
            // Each run restores the other archive, so a run that finishes always changes the
            // state.
            start(p, {"restore", before.startsWith('A') ? archives.last() : archives.first()});
            QVERIFY(p.waitForStarted());
            // bounded(runMs + 1) waits from 0 to runMs ms inclusive; a wait of 0 kills the restore
            // just after it starts.
            if (!p.waitForFinished(QRandomGenerator::global()->bounded(runMs + 1))) {
                p.kill();
                // Waiting after kill reaps the process before state() opens the data directory.
                p.waitForFinished();
                ++kills;
                // A kill that still changed the state landed after the directory exchange.
                replacedThoughKilled += state() != before;
            } else {
                ++completed;
            }
        }
        qInfo("restore %d ms; %d killed (%d of them after the exchange), %d completed", runMs,
              kills, replacedThoughKilled, completed);
        QCOMPARE(kills, 50);
        QVERIFY(archives.contains(state()));
        // One full restore after the kills must leave no staging directory, hidden or not, in the
        // home.
        QCOMPARE(run({"restore", archives.first()}).code, 0);
        QCOMPARE(QDir(m_home.path()).entryList({"*orb-staging*"}, QDir::Dirs | QDir::Hidden),
                 QStringList());
    }

    // kill -9 at any moment of a backup: no archive name ever holds a part of
    // an archive, and the next backup removes what the killed ones left.
    void killedBackupLeavesNothingBehind()
    {
        const QString out = m_home.filePath("killed");
        QDir().mkpath(out);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(run({"backup", "--to", out}).code, 0);
        const int runMs = int(timer.elapsed() * 5 / 4);
        int kills = 0;
        for (int i = 0; kills < 50 && i < 400; ++i) {
            QProcess p;
            start(p, {"backup", "--to", out});
            QVERIFY(p.waitForStarted());
            if (!p.waitForFinished(QRandomGenerator::global()->bounded(runMs + 1))) {
                p.kill();
                p.waitForFinished();
                ++kills;
            }
        }
        QCOMPARE(kills, 50);
        // After one full backup, no entry whose name starts with a dot may remain in the output
        // directory.
        QCOMPARE(run({"backup", "--to", out}).code, 0);
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .filter(QRegularExpression("^\\.")),
                 QStringList());
        // Every archive under its name is whole: it lists and restores.
        const QStringList archives = QDir(out).entryList(QDir::Files);
        QVERIFY(!archives.isEmpty());
        for (const QString &name : archives)
            QVERIFY2(run({"archive", "list", QDir(out).filePath(name)}).code == 0, qPrintable(name));
        QCOMPARE(run({"restore", QDir(out).filePath(archives.last())}).code, 0);
    }
};

// No GUI is needed: every step goes through the command-line program or QtSql.
QTEST_GUILESS_MAIN(TestCliMaintenance)
#include "tst_CliMaintenance.moc"
