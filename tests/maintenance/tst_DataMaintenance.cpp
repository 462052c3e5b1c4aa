// Outdated-data deletion, its window, the repair of a damaged database and
// the repair window.

#include "MaintenanceFixture.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"

#include "ui/ErrorMsgForm.h"
#include "data/RunTime.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "forms/DirOpenForm.h"
#include "forms/YearForm.h"
#include "maintenance/DataRebuildForm.h"
#include "maintenance/DatabaseRepair.h"
#include "maintenance/DeleteData.h"
#include "maintenance/DeleteDataForm.h"
#include "maintenance/SqliteFile.h"
#include "personnel/DataFile.h"
#include "rights/RightsModel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Orb;
using namespace MaintenanceTest;

namespace {

// Looks up the deletion program under its group by name, then sets the user's add right on it to 是
// or 否. Both ids must exist in the seeded data.
void GiveAddRight(const QString &user, bool add)
{
    const int group = ComposeIdOf(QStringLiteral("系统管理"));
    const int program = ProgramIdOf(QStringLiteral("过时数据删除"), group);
    QVERIFY(group > 0 && program > 0);
    QVERIFY(SetRight(user, group, add ? "是" : "否", rkAdd, program));
}

// Overwrites the root page of the journal's date index with garbage.
void DamageIndex(const QString &file)
{
    // The database is opened and closed inside the inner scope. No connection is left on the file
    // when the raw bytes are overwritten.
    int root = 0, pageSize = 0;
    {
        SqliteFile db(file);
        QVERIFY(db.open());
        QVERIFY(db.useRollbackJournal());
        // This picks the index on the journal table whose definition starts with MONEY_DATE.
        root = db.value("SELECT rootpage FROM sqlite_master WHERE type='index' AND "
                        "tbl_name='ORB_INTO_OUT_MONEY_TABLE' AND sql LIKE '%(MONEY_DATE,%'")
                   .toInt();
        pageSize = db.value("PRAGMA page_size").toInt();
    }
    // Page 1 holds the SQLite schema, so a real index root is always a later page.
    QVERIFY(root > 1);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page N starts at (N-1)*pageSize. The first 8 bytes of the
    // page are kept and the rest is filled.
    f.seek(qint64(root - 1) * pageSize + 8);
    f.write(QByteArray(pageSize - 8, char(0xA5)));
}

} // namespace

// init gives every test a fresh SQLite database filled by FillBook. Tests may therefore delete or
// damage data freely, and cleanup drops it.
class TestDataMaintenance : public QObject {
    Q_OBJECT
    std::unique_ptr<OrbTest::TestDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        FillBook();
    }
    void cleanup() { m_db.reset(); }

    // Journal, day and month rows of 2010 and earlier go: no month row of an
    // earlier year is left behind.
    void deleteByYear()
    {
        // The fixture holds 8 journal rows, 6 of them dated 2010 or earlier. The question quotes
        // the counts taken before deletion.
        const DeletionCounts counts = CountDeletion(TDeleteChoice::Year, "2010");
        QCOMPARE(DeletionQuestion(TDeleteChoice::Year, "2010", counts),
                 QString("将删除2010年及以前的6条借贷记录、6条日台账、6条月台账，是否继续？"));
        RunDeleteData(DeleteDataStatements(TDeleteChoice::Year, "2010"));
        QCOMPARE(Rows("SELECT MONEY_DATE FROM ORB_INTO_OUT_MONEY_TABLE ORDER BY MONEY_RECORD_ID"),
                 QString("2011-01-02,2011-01-02"));
        QCOMPARE(Rows("SELECT MONEY_DAY_DATE FROM ORB_MONEY_DAY_TABLE ORDER BY 1"),
                 QString("2011-01-02,2011-01-02"));
        QCOMPARE(Rows("SELECT MONEY_MONTH FROM ORB_MONEY_MONTH_TABLE ORDER BY MONEY_ACCOUNT_ID, 1"),
                 QString("2011-01,2011-01"));
        // Once the rows are gone, counting the same year finds nothing.
        QVERIFY(CountDeletion(TDeleteChoice::Year, "2010").empty());
    }

    void deleteByAccountKeepsTheAccount()
    {
        // Only the A1 rows of the three journal and ledger tables go. The account row itself must
        // stay.
        RunDeleteData(DeleteDataStatements(TDeleteChoice::Account, "A1"));
        for (const char *table : {"ORB_INTO_OUT_MONEY_TABLE", "ORB_MONEY_DAY_TABLE",
                                  "ORB_MONEY_MONTH_TABLE"})
            QCOMPARE(Rows(QStringLiteral("SELECT DISTINCT MONEY_ACCOUNT_ID FROM %1")
                              .arg(QLatin1String(table))), QString("A2"));
        QCOMPARE(Rows("SELECT MONEY_ACCOUNT_ID FROM ORB_MONEY_ACCOUNT_TABLE ORDER BY 1"),
                 QString("A1,A2"));
    }

    // The employees' documents go with them: rows and stored files.
    void deleteEverythingTakesTheEmployees()
    {
        // DataFileFolder is derived from ProgramDir. Pointing it into the test directory keeps the
        // stored-file check away from any real install.
        ProgramDir = m_db->dir() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(DataFileFolder()));
        QFile stored(QDir(DataFileFolder()).filePath(QStringLiteral("F1")));
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.close();
        RunDeleteData(DeleteDataStatements(TDeleteChoice::Everything));
        QVERIFY(!stored.exists());
        QCOMPARE(Count("SELECT COUNT(*) FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"), QString("0"));
        for (const char *table : {"ORB_INTO_OUT_MONEY_TABLE", "ORB_MONEY_DAY_TABLE",
                                  "ORB_MONEY_MONTH_TABLE", "ORB_INTO_OUT_MONEY_SUM_TABLE",
                                  "ORB_EMPLOYEE_TABLE"})
            QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                     QString("0"));
        QCOMPARE(Count("SELECT COUNT(*) FROM ORB_MONEY_ACCOUNT_TABLE"), QString("2"));
        // A zero free-page count shows that the file was compacted after the rows were deleted.
        QCOMPARE(Count("PRAGMA freelist_count"), QString("0"));   // packed
    }

    // A statement that fails part-way deletes nothing at all.
    void failedStatementDeletesNothing()
    {
        const QString before = Dump();
        QStringList statements = DeleteDataStatements(TDeleteChoice::Everything);
        // The bad statement comes after three good ones. The unchanged dump shows those three were
        // undone as well.
        statements.insert(3, "DELETE FROM NO_SUCH_TABLE");
        QVERIFY_THROWS_EXCEPTION(std::exception, RunDeleteData(statements));
        QCOMPARE(Dump(), before);
    }

    // The window names what goes, backs up into the stored location first,
    // then deletes; a year with nothing in it is said so and nothing is asked.
    void windowDeletesAYear()
    {
        LogonUserID = "U1";
        GiveAddRight("U1", true);
        const QString archives = m_db->dir() + QStringLiteral("/archives");
        QVERIFY(QDir().mkpath(archives));
        // This is the backup location the window reads; it must exist and ends with a slash.
        WriteRegistryText(QStringLiteral("OrbCashierData"), archives + QLatin1Char('/'));
        TDeleteDataForm form;
        form.show();
        QVERIFY(form.RadioGroup1->isEnabled());
        RecordingMessageSink sink;
        form.Button_ok->click();
        QCOMPARE(sink.last(), QString("必须选择一个删除选项"));
        // Button 0 is the year choice, which opens the year dialog.
        form.RadioItems->button(0)->click();
        QString year = "2008";
        // year is captured by reference, so each later click answers the dialog with whatever year
        // holds at that moment.
        ScopedDialogHandler steps(OrbTest::UserSteps([&year](QDialog *d) {
            QCOMPARE(d->windowTitle(), QString("删除年份输入窗口"));
            auto *form = static_cast<TYearForm *>(d);
            form->YearEdit->setText(year);
            form->Button_ok->click();
        }));
        form.Button_ok->click();
        QCOMPARE(sink.last(), QString("2008年及以前没有要删除的借贷记录和台账"));
        // When the year has nothing to delete, no backup file is written either.
        QVERIFY(QDir(archives).isEmpty());

        year = "2010";
        sink.clear();
        // The sink answers No to the counted question. Both the row count and the empty folder
        // show nothing ran.
        sink.answers = {false};   // declining the counted question deletes nothing
        form.Button_ok->click();
        QCOMPARE(sink.last(), QString("将删除2010年及以前的6条借贷记录、6条日台账、6条月台账，"
                                      "是否继续？"));
        QCOMPARE(Count("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QString("8"));
        QVERIFY(QDir(archives).isEmpty());

        sink.clear();
        form.Button_ok->click();
        QCOMPARE(sink.last(), QString("数据成功删除"));
        QCOMPARE(Count("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QString("2"));
        // Exactly one backup file is written before the six rows go.
        QCOMPARE(QDir(archives).entryList(QDir::Files).size(), 1);
    }

    // Without a place for the backup nothing is deleted.
    void windowWithoutBackupDeletesNothing()
    {
        LogonUserID = "U1";
        GiveAddRight("U1", true);
        // This folder is never created, so the backup before deletion fails.
        WriteRegistryText(QStringLiteral("OrbCashierData"),
                          m_db->dir() + QStringLiteral("/gone/"));
        TDeleteDataForm form;
        form.show();
        RecordingMessageSink sink;
        form.RadioItems->button(0)->click();
        ScopedDialogHandler steps(OrbTest::UserSteps([](QDialog *d) {
            static_cast<TYearForm *>(d)->YearEdit->setText("2010");
            static_cast<TYearForm *>(d)->Button_ok->click();
        }));
        const QString before = Dump();
        form.Button_ok->click();
        QCOMPARE(sink.last(), QString("删除前的数据备份没有成功，没有删除任何数据"));
        QCOMPARE(Dump(), before);
    }

    // The working year is asked about twice; a No at the second question
    // deletes nothing.
    void workingYearIsAskedTwice()
    {
        LogonUserID = "U1";
        GiveAddRight("U1", true);
        // Fixing the clock in 2011 makes 2011 the working year once RefreshWorkDate reads it.
        SetFixedNow(QDateTime(QDate(2011, 3, 1), QTime(9, 0)));
        RefreshWorkDate();
        TDeleteDataForm form;
        form.show();
        RecordingMessageSink sink;
        // The first answer (Yes) passes the counted question; the second (No) stops at the
        // working-year question.
        sink.answers = {true, false};
        form.RadioItems->button(0)->click();
        ScopedDialogHandler steps(OrbTest::UserSteps([](QDialog *d) {
            static_cast<TYearForm *>(d)->YearEdit->setText("2011");
            static_cast<TYearForm *>(d)->Button_ok->click();
        }));
        form.Button_ok->click();
        // The clock is reset before the checks. A failing QCOMPARE returns early and would
        // otherwise leave the fixed time in place for later tests.
        SetFixedNow(QDateTime());
        QCOMPARE(sink.texts(),
                 (QStringList{"将删除2011年及以前的8条借贷记录、8条日台账、8条月台账，是否继续？",
                              "2011年是当前工作日期所在的年份，删除后本年的借贷记录和台账都将"
                              "不存在，是否确实要删除？"}));
        QCOMPARE(Count("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QString("8"));
    }

    void windowWithoutAddRightDisablesTheChoices()
    {
        LogonUserID = "U2";
        GiveAddRight("U2", false);
        TDeleteDataForm form;
        form.show();
        QVERIFY(!form.RadioGroup1->isEnabled());
        // The button is a courtesy: the deletion itself refuses.
        RecordingMessageSink sink;
        const QString before = Dump();
        form.Button_ok->click();
        // The click still reaches the deletion, which refuses with the rights message and changes
        // nothing.
        QCOMPARE(sink.texts(), QStringList{"没有删除记录的权限"});
        QCOMPARE(Dump(), before);
    }

    // The deletion's add right applies, so it can be granted to anyone.
    void deletionRightIsGrantable()
    {
        QCOMPARE(Count("SELECT ADD_RIGHT FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 3 AND "
                       "PROGRAM_ID = 2"),
                 QString("是"));
    }

    // Damaged index pages: the table is rebuilt with every row it had.
    void repairRebuildsADamagedIndex()
    {
        const QString before = Dump();
        const QString dataDir = Database::Link().dataDir;
        // The connection is closed so the raw page write below is not overwritten or cached by an
        // open handle.
        Database::Close();
        DamageIndex(QDir(dataDir).filePath(kSqliteFileName));
        QString error;
        // Only the journal table is reported, since the damaged page belongs to its date index.
        QCOMPARE(DamagedTables(dataDir, &error), QStringList{"ORB_INTO_OUT_MONEY_TABLE"});
        // A no-op progress callback is passed. Success means no report lines and an empty error.
        const QStringList lines = RepairDatabase(dataDir, [](int, int) {}, &error);
        QCOMPARE(lines, QStringList());
        QCOMPARE(error, QString());
        QCOMPARE(DamagedTables(dataDir, &error), QStringList());
        Database::Open(m_db->link());
        QCOMPARE(Dump(), before);
        // Filtering on MONEY_DATE goes through the rebuilt date index, so it must return the right
        // rows again.
        QCOMPARE(Rows("SELECT MONEY_RECORD_ID FROM ORB_INTO_OUT_MONEY_TABLE "
                      "WHERE MONEY_DATE = '2010-06-01' ORDER BY 1"), QString("R2,R6"));
    }

    void repairWindowCopiesFirstAndReports()
    {
        QTemporaryDir aside;
        // The fixed clock makes the timestamp in the copy's folder name predictable (yyyy-MM-dd
        // hh.mm).
        SetFixedNow(QDateTime(QDate(2026, 3, 9), QTime(8, 30)));
        DataRebuildFormRun(aside.path(), true);
        const QString copy = aside.path() + "/Orb出纳记账管理系统数据修复前2026-03-09 08.30备份文件";
        QVERIFY(QFileInfo::exists(copy + "/" + kSqliteFileName));
        SetFixedNow(QDateTime());
    }

    // The window names this installation's data directory and backup
    // location, not a folder of another system's install directory.
    void repairWindowNamesTheRealDirectories()
    {
        const QString dataDir = Database::Link().dataDir;
        WriteRegistryText(QStringLiteral("OrbCashierData"), QStringLiteral("/srv/backup/orb/"));
        TDataRebuildForm form;
        QVERIFY(form.Label1->text().contains("修复前请先将数据目录" + dataDir + "复制到其他地方备份下"));
        QVERIFY(form.Label3->text().startsWith("到数据目录" + dataDir + ",把它复制到其他地方"));
        QVERIFY(form.Label3->text().endsWith("数据备份保存位置：/srv/backup/orb/"));
        // With the location cleared, the label asks the user to choose one instead of naming a
        // path.
        WriteRegistryText(QStringLiteral("OrbCashierData"), QString());
        TDataRebuildForm unset;
        QVERIFY(unset.Label3->text().endsWith("还没有选择数据备份保存位置，修复前会请您选择。"));
        // Neither label may point at an install-directory data folder.
        for (const QLabel *label : {form.Label1, form.Label3})
            QVERIFY2(!label->text().contains("安装目录") && !label->text().contains("data文件夹")
                         && !label->text().contains("data目录"),
                     qPrintable(label->text()));
    }

    // Closing the picker without choosing must stop after the first message, with Label1 still
    // shown.
    void cancelledPickerRepairsNothing() { DataRebuildFormRun(QString(), false); }

private:
    void DataRebuildFormRun(const QString &aside, bool choose)
    {
        TDataRebuildForm form;
        RecordingMessageSink sink;
        ScopedDialogHandler steps(OrbTest::UserSteps([&](QDialog *d) {
            // Every dialog the repair window opens here must be the folder picker.
            auto *picker = qobject_cast<TDirOpenForm *>(d);
            QVERIFY(picker);
            if (!choose)
                return;
            picker->Edit1->setText(aside);
            picker->button_ok->click();
        }));
        form.Button_ok->click();
        QStringList expected{"修复前需要备份一下数据库文件,请选择保存备份文件的位置"};
        if (choose)
            expected << "数据库文件成功备份到：" + aside + "/Orb出纳记账管理系统数据修复前"
                            + Now().toString("yyyy-MM-dd hh.mm") + "备份文件"
                     << "数据库文件修复完成";
        QCOMPARE(sink.texts(), expected);
        // Label1 is hidden only after a repair actually ran.
        QCOMPARE(form.Label1->isHidden(), choose);
    }
};

int main(int argc, char **argv)
{
    // A full QApplication is needed because the tests create and click real widgets.
    QApplication app(argc, argv);
    TestDataMaintenance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DataMaintenance.moc"
