// Template bodies kept in the database: saved with their directory row, read
// back by every workstation of the database, the older folder files moved
// into the table, and a missing body reported with where it was looked for.
#include "common/TestDb.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/Schema.h"
#include "report/TemplateStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace Orb;

namespace {

// Bytes of every value, so that a body is not read back as text.
QByteArray Body(int seed)
{
    QByteArray b;
    for (int i = 0; i < 70000; ++i)
        b.append(char((i * 31 + seed) & 0xFF));
    return b;
}

int Rows(const QString &table, const QString &id)
{
    return int(GetSqlNumber("SELECT COUNT(*) FROM " + table + " WHERE PRINT_ID = "
                            + QuotedStr(id)));
}

} // namespace

class TestTemplateStore : public QObject {
    Q_OBJECT
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;

public:
    explicit TestTemplateStore(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserName = QStringLiteral("王'五");
        WorkDate = QStringLiteral("2026-03-05");
    }
    void cleanup() { m_db.reset(); }

    // A saved template has its row (stamped) and its body; saving again
    // under the same key updates both; deleting removes both.
    void saveCreatesRowAndBody()
    {
        const TemplateRow row{"EmployeeFormMaster", "BX260305090730", "员工'花名册", "M"};
        SaveTemplate(row, Body(1));
        QStringList stored;
        for (const QVariant &v :
             GetSqlRow("SELECT PRINT_INDEX,PRINT_NAME,PRINT_TYPE,EDIT_NAME,EDIT_DATE "
                       "FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = 'BX260305090730'")
                 .toList())
            stored << FieldText(v);
        QCOMPARE(stored, (QStringList{"EmployeeFormMaster", "员工'花名册", "M", "王'五",
                                      "2026-03-05"}));
        TemplateBody read = ReadTemplateBody(row.id);
        QVERIFY(read.found);
        QCOMPARE(read.bytes, Body(1));

        SaveTemplate({row.index, row.id, "员工名单", "MD"}, Body(2));
        QCOMPARE(Rows("SYS_PRINT_NAME_TABLE", row.id), 1);
        QCOMPARE(GetSqlText("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE"), QString("员工名单"));
        QCOMPARE(ReadTemplateBody(row.id).bytes, Body(2));

        DeleteTemplate(row.id);
        QCOMPARE(Rows("SYS_PRINT_NAME_TABLE", row.id), 0);
        QCOMPARE(Rows(kTemplateBodyTable, row.id), 0);
    }

    // Templates saved within one second get keys of their own.
    void newKeysWithinOneSecond()
    {
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
        QStringList ids;
        for (int i = 0; i < 3; ++i) {
            ids << NewTemplateId();
            SaveTemplate({"G", ids.last(), QString("报表%1").arg(i), "M"}, Body(i));
        }
        SetFixedNow(QDateTime());
        QCOMPARE(ids, (QStringList{"BX260305090730", "BX260305090731", "BX260305090732"}));
        QCOMPARE(ReadTemplateBody(ids.first()).bytes, Body(0));
    }

    // A failing body write takes the row back with it.
    void failedSaveLeavesNothing()
    {
        QVERIFY(ExecSql("DROP TABLE " + kTemplateBodyTable));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 SaveTemplate({"G", "BX1", "标题", "M"}, Body(3)));
        QCOMPARE(Rows("SYS_PRINT_NAME_TABLE", "BX1"), 0);
    }

    void missingBodyNamesWhereItLooked()
    {
        const TemplateBody body = ReadTemplateBody(QStringLiteral("200700000010"));
        QVERIFY(!body.found);
        QCOMPARE(MissingTemplateMessage(body),
                 "报表模板文件:" + m_db->link().dataDir + "/200700000010\n没有找到报表模板文件");
    }

    // A body an older installation kept beside the database is read and
    // moved into the table.
    void folderFileMovesIntoTable()
    {
        QVERIFY(QDir().mkpath(DataBaseDir));
        const QString path = QDir(DataBaseDir).filePath("BX070101000000");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Body(4));
        f.close();
        const TemplateBody body = ReadTemplateBody(QStringLiteral("BX070101000000"));
        QVERIFY(body.found);
        QCOMPARE(body.bytes, Body(4));
        QCOMPARE(Rows(kTemplateBodyTable, "BX070101000000"), 1);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(ReadTemplateBody(QStringLiteral("BX070101000000")).bytes, Body(4));
    }

    // A second workstation, with its own connection and its own local
    // folder, prints from the body the first one saved.
    void secondWorkstationReadsTheSameBody()
    {
        SaveTemplate({"MoneyIntoOutForm", "BX260305100000", "日记账", "M"}, Body(5));
        DataBaseDir = QDir::tempPath() + "/another-workstation";
        {
            QSqlDatabase other = Database::OpenExtraConnection(QStringLiteral("workstation2"));
            QVERIFY(other.isOpen());
            const TemplateBody body = ReadTemplateBody(other, QStringLiteral("BX260305100000"));
            QVERIFY(body.found);
            QCOMPARE(body.bytes, Body(5));
            other.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("workstation2"));
        DataBaseDir = m_db->link().dataDir;
    }

    // An existing database of the previous version gets the table on upgrade.
    void upgradeAddsTheTable()
    {
        QVERIFY(ExecSql("DROP TABLE " + kTemplateBodyTable));
        QVERIFY(ExecSql("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 2"));
        QSqlDatabase db = Database::Connection();
        QString error;
        QVERIFY2(EnsureSchema(db, &error), qPrintable(error));
        WriteTemplateBody(QStringLiteral("BX2"), Body(6));
        QCOMPARE(ReadTemplateBody(QStringLiteral("BX2")).bytes, Body(6));
    }
};

ORB_TEST_BOTH_ENGINES(TestTemplateStore)
#include "tst_TemplateStore.moc"
