/*
 * Tests TOrbExcel's export of a row set to an .xlsx workbook. The tests cover several behaviours:
 * refusals that only post a message; file names built from the report name and a fixed clock;
 * fallback to a per-user folder when OutputDir cannot be made; the sheet layout as read back to
 * CSV; the worksheet name; and which texts stay text. init fixes the clock and cleanup releases
 * it, so every file name can be predicted. Opener plays the program that opens the file, and
 * RecordingMessageSink captures the messages the export shows.
 */
#include "LibreOfficeCsv.h"

#include "data/RunTime.h"
#include "data/TestSupport.h"
#include "forms/ExportRows.h"
#include "forms/OrbExcel.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Orb;

namespace {

// The records hold the cases the layout test reads back: a long digit string and a leading-zero
// code that must stay text, a name padded with spaces that comes back trimmed, and an empty
// balance that comes back as an empty cell.
TExportRows AccountSet()
{
    TExportRows set;
    set.AddField("ACCOUNT_ID", TExportFieldKind::Text);
    set.AddField("ACCOUNT_NAME", TExportFieldKind::Text);
    set.AddField("BALANCE", TExportFieldKind::Float);
    set.AddField("CODE", TExportFieldKind::Text);
    set.AddRecord({"622202123456", QStringLiteral("  工商银行  "), 1234.5, "0012"});
    set.AddRecord({"123456789", QStringLiteral("现金"), QVariant(), "12"});
    return set;
}

// Pairs each data field with its header caption, in output column order; ID adds 序号 in front of
// them.
const TExcelFieldArray kColumns{{"ACCOUNT_ID", QStringLiteral("账号")},
                                {"ACCOUNT_NAME", QStringLiteral("账户名称")},
                                {"BALANCE", QStringLiteral("余额")},
                                {"CODE", QStringLiteral("编码")}};

// Prints one archive member with unzip -p and returns it as UTF-8. It waits up to 30 s and returns
// whatever was read, which is empty if unzip failed.
QString Unzip(const QString &file, const QString &member)
{
    QProcess unzip;
    unzip.start("unzip", {"-p", file, member});
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

// m_tmp is shared by all slots, so each test writes under its own name inside it.
class TestOrbExcel : public QObject {
    Q_OBJECT
    QTemporaryDir m_tmp;

private slots:
    // The file name carries the time to the second, so the clock must be fixed for names to be
    // checked.
    void init() { SetFixedNow(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))); }
    void cleanup() { SetFixedNow(QDateTime()); }

    // Four refused exports, in order: no DataSet, a closed DataSet (same message), a ReportName of
    // spaces only, and a set with a field but no record. The Opener counter stays at zero and
    // OutputDir is never created.
    void refusals()
    {
        RecordingMessageSink sink;
        int opened = 0;
        TOrbExcel excel;
        excel.OutputDir = m_tmp.filePath("refused");
        excel.Opener = [&](const QString &) { return ++opened > 0; };
        excel.ReportName = QStringLiteral("报表");
        excel.Export(kColumns, {}, {});
        TExportRows closed = AccountSet();
        closed.SetOpen(false);
        excel.DataSet = &closed;
        excel.Export(kColumns, {}, {});
        TExportRows set = AccountSet();
        excel.DataSet = &set;
        excel.ReportName = "  ";
        excel.Export(kColumns, {}, {});
        TExportRows empty;
        empty.AddField("ACCOUNT_ID", TExportFieldKind::Text);
        excel.DataSet = &empty;
        excel.ReportName = QStringLiteral("报表");
        excel.Export(kColumns, {}, {});
        QCOMPARE(sink.texts(), (QStringList{QStringLiteral("没有数据源"),
                                            QStringLiteral("没有数据源"),
                                            QStringLiteral("没有报表名称"),
                                            QStringLiteral("没有数据")}));
        QCOMPARE(opened, 0);
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("refused")));
    }

    // When Opener returns false, the file is still written and the message gives its full path.
    // The name is the report name, a space, the fixed time with dots between hour, minute and
    // second, and .xlsx. A later export with an Opener that succeeds shows no message.
    void withoutAProgramTheMessageSaysWhere()
    {
        RecordingMessageSink sink;
        TExportRows set = AccountSet();
        TOrbExcel excel;
        excel.DataSet = &set;
        excel.ReportName = QStringLiteral("资金账户");
        excel.OutputDir = m_tmp.filePath("out");
        QString asked;
        excel.Opener = [&](const QString &file) {
            asked = file;
            return false;
        };
        excel.Export(kColumns, {}, {});
        const QString file = m_tmp.filePath("out/资金账户 2024-03-05 10.20.30.xlsx");
        QCOMPARE(asked, file);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(sink.texts(),
                 QStringList{QStringLiteral("没有找到打开Excel文件的程序,导出的数据已保存在文件：")
                             + file});
        excel.Opener = [](const QString &) { return true; };
        sink.clear();
        // A minute later gives a different name, so the second workbook does not reuse the first
        // one's name.
        SetFixedNow(QDateTime(QDate(2024, 3, 5), QTime(10, 21, 0)));
        excel.Export(kColumns, {}, {});
        QVERIFY(sink.texts().isEmpty());
        QCOMPARE(excel.LastFile(), m_tmp.filePath("out/资金账户 2024-03-05 10.21.00.xlsx"));
    }

    // A documents folder that cannot be made sends the workbook to the user's
    // own directory (runtime, else cache), closed to others; never to /tmp.
    void aBlockedFolderFallsBackToAPrivateOne()
    {
        // The saved values are put back on scope exit, even when a QVERIFY returns early.
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("XDG_CACHE_HOME", cache);
        });
        RecordingMessageSink sink;
        // A plain file named blocked makes every folder path below it impossible to create.
        QFile blocker(m_tmp.filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TExportRows set = AccountSet();
        TOrbExcel excel;
        excel.DataSet = &set;
        excel.ReportName = QStringLiteral("资金账户");
        excel.OutputDir = m_tmp.filePath("blocked/out");
        excel.Opener = [](const QString &) { return true; };
        const QString name = QStringLiteral("资金账户 2024-03-05 10.20.30.xlsx");
        // True only for a directory with no group or other permission bits set.
        auto ownerOnly = [](const QString &dir) {
            const QFileInfo info(dir);
            return info.isDir()
                   && !(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
        };

        // The folder exists beforehand with wider permissions, and it must be owner-only after the
        // export.
        QVERIFY(QDir().mkpath(m_tmp.filePath("run/OrbCashier")));
        QFile::setPermissions(m_tmp.filePath("run/OrbCashier"),
                              QFile::Permissions(0x7755));   // left open by someone
        qputenv("XDG_RUNTIME_DIR", m_tmp.filePath("run").toUtf8());
        excel.Export(kColumns, {}, {});
        QCOMPARE(excel.LastFile(), m_tmp.filePath("run/OrbCashier/exports/") + name);
        QVERIFY(QFileInfo::exists(excel.LastFile()));
        QVERIFY(ownerOnly(m_tmp.filePath("run/OrbCashier")));
        QVERIFY(ownerOnly(m_tmp.filePath("run/OrbCashier/exports")));

        // With no runtime directory set, the cache directory is used.
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", m_tmp.filePath("cache").toUtf8());
        excel.Export(kColumns, {}, {});
        QCOMPARE(excel.LastFile(), m_tmp.filePath("cache/OrbCashier/exports/") + name);
        QVERIFY(ownerOnly(m_tmp.filePath("cache/OrbCashier/exports")));
        QVERIFY(sink.texts().isEmpty());

        // Nowhere private to write: refused, and nothing lands in /tmp.
        qputenv("XDG_CACHE_HOME", m_tmp.filePath("blocked/cache").toUtf8());
        excel.Export(kColumns, {}, {});
        // A refused export leaves LastFile empty, and the message names the exports folder it
        // could not make.
        QCOMPARE(excel.LastFile(), QString());
        QCOMPARE(sink.texts(),
                 QStringList{QStringLiteral("无法使用导出目录“%1”，数据未导出")
                                 .arg(m_tmp.filePath("blocked/cache/OrbCashier/exports"))});
        QVERIFY(!QFileInfo::exists(QDir::temp().filePath(name)));
    }

    // ExportToFile writes straight to the given path. Title pairs are (value, caption): the
    // captions fill the first row and the values the second. Then come the header and the data,
    // with ID numbering rows from 1. Footer pairs follow as a caption row and then a value row,
    // starting in the second column.
    void sheetLayoutAsLibreOfficeReadsIt()
    {
        if (SpreadsheetTest::Office().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed on this machine");
        RecordingMessageSink sink;
        TExportRows set = AccountSet();
        TOrbExcel excel;
        excel.DataSet = &set;
        excel.ReportName = QStringLiteral("资金账户");
        excel.ID = true;
        const QString file = m_tmp.filePath("layout.xlsx");
        QVERIFY(excel.ExportToFile(file, kColumns,
                                   {{QStringLiteral("资金账户一览"), QStringLiteral("报表")},
                                    {QStringLiteral("2024-03-05"), QStringLiteral("日期")}},
                                   {{"1234.5", QStringLiteral("合计")}}));
        QVERIFY(sink.texts().isEmpty());
        QString error;
        const QStringList lines = SpreadsheetTest::CsvLines(file, &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        // Text cells arrive quoted, numbers bare.
        QCOMPARE(lines, (QStringList{
            QStringLiteral("\"报表\",\"日期\",,,"),
            QStringLiteral("\"资金账户一览\",\"2024-03-05\",,,"),
            QStringLiteral("\"序号\",\"账号\",\"账户名称\",\"余额\",\"编码\""),
            QStringLiteral("1,\"622202123456\",\"工商银行\",1234.5,\"0012\""),
            QStringLiteral("2,\"123456789\",\"现金\",,12"),
            QStringLiteral(",\"合计\",,,"),
            QStringLiteral(",1234.5,,,")}));
    }

    // Both / and : in the report name become _ in the worksheet name, read back from workbook.xml.
    void worksheetIsNamedAfterTheReport()
    {
        if (QStandardPaths::findExecutable("unzip").isEmpty())
            QSKIP("unzip is not installed on this machine");
        RecordingMessageSink sink;
        TExportRows set = AccountSet();
        TOrbExcel excel;
        excel.DataSet = &set;
        excel.ReportName = QStringLiteral("资金/账户:一览");
        const QString file = m_tmp.filePath("name.xlsx");
        QVERIFY(excel.ExportToFile(file, kColumns, {}, {}));
        QVERIFY(Unzip(file, "xl/workbook.xml").contains(QStringLiteral("name=\"资金_账户_一览\"")));
    }

    // Digit strings of nine or more digits stay text, as do 0012 with its leading zero and the
    // long name. Eight digits, a decimal, 0, 0.5 and a negative number do not.
    void keepAsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keep");
        QTest::newRow("12 digits") << "622202123456" << true;
        QTest::newRow("10 digits") << "1234567890" << true;
        QTest::newRow("9 digits") << "123456789" << true;
        QTest::newRow("10 with dot") << "1234567.89" << false;
        QTest::newRow("8 digits") << "12345678" << false;
        QTest::newRow("long text") << QStringLiteral("工商银行股份有限公司北京分行") << true;
        QTest::newRow("leading zero") << "0012" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("zero point") << "0.5" << false;
        QTest::newRow("negative") << "-12.5" << false;
    }

    void keepAsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, keep);
        QCOMPARE(KeepAsText(text), keep);
    }
};

// Creates the application object and runs every slot, with init and cleanup around each one.
QTEST_MAIN(TestOrbExcel)
#include "tst_OrbExcel.moc"
