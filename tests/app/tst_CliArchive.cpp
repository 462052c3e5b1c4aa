// orbcashier-cli archive and export as an administrator calls them.
#include "forms/LibreOfficeCsv.h"

#include "CliRunner.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestCliArchive : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    // Declared after m_home, so the directory exists when the runner is built from its path.
    OrbTest::CliRunner m_cli{m_home.filePath("config")};
    using Result = OrbTest::CliResult;

    void start(QProcess &p, const QStringList &args) { m_cli.start(p, args); }
    Result run(const QStringList &args) { return m_cli.run(args); }

    // Gives every written file a fixed modification time so the archive list output can be
    // compared exactly; a failing QVERIFY here returns only from this helper.
    static void write(const QString &path, const QByteArray &data)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.flush();
        f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)),
                      QFileDevice::FileModificationTime);
    }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A missing or unreadable file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void createListExtract()
    {
        const QString src = m_home.filePath("src");
        QDir().mkpath(src);
        // 40000 random bytes with a 20000-byte volume size force at least a second volume,
        // backup.001.
        QByteArray random(40000, '\0');
        for (char &c : random)
            c = char(QRandomGenerator::global()->bounded(256));
        write(src + "/BX模板.rpt", random);
        write(src + "/empty", QByteArray());
        const QString arc = m_home.filePath("backup.bak");
        Result r = run({"archive", "create", arc, src, "--volume-size", "20000"});
        QCOMPARE(r.code, 0);
        QVERIFY(QFileInfo::exists(m_home.filePath("backup.001")));

        r = run({"archive", "list", arc});
        QCOMPARE(r.code, 0);
        // list prints modification time, size and full path, tab-separated, one file a line.
        QCOMPARE(r.out.split('\n'),
                 (QStringList{"2024-03-05 10:20:30\t40000\t" + src + "/BX模板.rpt",
                              "2024-03-05 10:20:30\t0\t" + src + "/empty"}));

        const QString out = m_home.filePath("out");
        r = run({"archive", "extract", arc, out});
        QCOMPARE(r.code, 0);
        QCOMPARE(read(out + "/BX模板.rpt"), random);
        QVERIFY(QFileInfo::exists(out + "/empty"));

        write(out + "/empty", "local");
        // nooverwrite keeps the file already at the target instead of the archived empty one.
        r = run({"archive", "extract", arc, out, "--mode", "nooverwrite"});
        QCOMPARE(r.code, 0);
        QCOMPARE(read(out + "/empty"), QByteArray("local"));

        // With the first volume gone, extract fails with exit 1 and names the missing file.
        QFile::remove(m_home.filePath("backup.001"));
        r = run({"archive", "extract", arc, m_home.filePath("out2")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("找不到备份文件的第1卷：") + m_home.filePath("backup.001"));
    }

    void refusals()
    {
        const QString bad = m_home.filePath("bad.bak");
        // A short file that is not an archive must be refused as invalid.
        write(bad, QByteArray("\0\0\0\0\0\0\0\0\0\0\0\0\x05\0\0\0abcde\0\0\0\0XXXX", 29));
        Result r = run({"archive", "extract", bad, m_home.filePath("bad-out")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("无效的备份文件"));
        r = run({"archive", "list", m_home.filePath("missing.bak")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("不能读备份的文件"));
        // An unknown --mode value is a malformed request, exit 2.
        r = run({"archive", "extract", bad, m_home.filePath("x"), "--mode", "sometimes"});
        QCOMPARE(r.code, 2);
        r = run({"archive", "create", m_home.filePath("x.bak"), m_home.filePath("no-such-dir")});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("目录不存在：") + m_home.filePath("no-such-dir"));
    }

    // A backup killed at any moment leaves under its name either the archive
    // that was there before or the whole new one, never a part of one.
    void killedCreateLeavesAWholeArchive()
    {
        QByteArray text;
        // About 3 MiB of text plus 1 MiB of random bytes make a create last long enough to be
        // killed part-way.
        for (int line = 0; text.size() < 3 << 20; ++line)
            text += "2024-03-05 收入 现金 " + QByteArray::number(line * 7919 % 100003) + "\r\n";
        QByteArray random(1 << 20, '\0');
        for (char &c : random)
            c = char(QRandomGenerator::global()->bounded(256));
        // Both sources hold the same files; their archives still differ because the stored paths
        // differ.
        const QStringList sources{m_home.filePath("kill-a"), m_home.filePath("kill-b")};
        for (const QString &src : sources) {
            QDir().mkpath(src);
            write(src + "/book.txt", text);
            write(src + "/picture.bin", random);
        }
        const QString dir = m_home.filePath("kill");
        QDir().mkpath(dir);
        const QString arc = dir + "/k.bak";
        QByteArrayList whole;
        QElapsedTimer timer;
        for (const QString &src : sources) {
            timer.start();
            QCOMPARE(run({"archive", "create", arc, src}).code, 0);
            whole << read(arc);
        }
        // The timer restarts for each source, so runMs is the length of the second create.
        const int runMs = int(timer.elapsed());
        QVERIFY(whole[0] != whole[1]);
        int kills = 0;
        // Up to 500 runs alternate the sources, each waiting a random 0 to runMs ms before an
        // unfinished run is killed; after every run the file must equal one of the two whole
        // archives.
        for (int i = 0; kills < 50 && i < 500; ++i) {
            QProcess p;
            start(p, {"archive", "create", arc, sources[i % 2]});
            QVERIFY(p.waitForStarted());
            if (!p.waitForFinished(QRandomGenerator::global()->bounded(runMs + 1))) {
                p.kill();
                p.waitForFinished();
                ++kills;
            }
            const QByteArray now = read(arc);
            QVERIFY2(now == whole[0] || now == whole[1],
                     qPrintable(QStringLiteral("run %1: %2 bytes").arg(i).arg(now.size())));
        }
        // The loop must reach 50 kills within its 500 tries.
        QCOMPARE(kills, 50);
        const Result r = run({"archive", "list", arc});
        QCOMPARE(r.code, 0);
        // After trimming, two entries leave exactly one newline.
        QCOMPARE(r.out.count('\n'), 1);
    }

    void exportSelect()
    {
        QCOMPARE(run({"init", "--data", m_home.filePath("Data")}).code, 0);
        QCOMPARE(run({"sql", "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,"
                             "MONEY_ACCOUNT_NAME,ORDER_ID,START_MONEY_ACCOUNT) "
                             "VALUES('G001001','工商银行',1,1234.5)"})
                     .code,
                 0);
        const QString sql = "SELECT MONEY_ACCOUNT_ID, MONEY_ACCOUNT_NAME, ORDER_ID, "
                            "START_MONEY_ACCOUNT FROM ORB_MONEY_ACCOUNT_TABLE";
        const QString xls = m_home.filePath("accounts.xls");
        Result r = run({"export", "--sql", sql, "--xls", xls, "--id"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QStringLiteral("数据成功导出到：") + xls);
        // Checks the leading bytes of the .xls file.
        QCOMPARE(read(xls).left(4), QByteArray("\x09\x08\x08\x00", 4));
        const QString xlsx = m_home.filePath("accounts.xlsx");
        r = run({"export", "--sql", sql, "--xlsx", xlsx});
        QCOMPARE(r.code, 0);
        // An .xlsx file is a zip archive, which starts with PK.
        QCOMPARE(read(xlsx).left(2), QByteArray("PK"));
        // An unknown column makes the query fail, exit 1.
        r = run({"export", "--sql", "SELECT NO_SUCH FROM ORB_MONEY_ACCOUNT_TABLE", "--xls", xls});
        QCOMPARE(r.code, 1);
        // The checks below need soffice to turn each file into CSV lines.
        if (SpreadsheetTest::Office().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed on this machine");
        for (const QString &file : {xls, xlsx}) {
            QString error;
            const QStringList lines = SpreadsheetTest::CsvLines(file, &error);
            QVERIFY2(!lines.isEmpty(), qPrintable(error));
            // The last CSV line ends with the inserted account's name, order and opening balance.
            QCOMPARE(lines.last().section(',', -3), QStringLiteral("\"工商银行\",1,1234.5"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliArchive)
#include "tst_CliArchive.moc"
