// The small windows of the print-table family, run through the real modal
// runner: the template title, the user-defined paper size and the template
// list editor that the designer opens templates with.
#include "common/TestDb.h"
#include "common/UserSteps.h"

#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/TestSupport.h"
#include "report/ReportDocument.h"
#include "report/SavePrintTableEditForm.h"
#include "report/SavePrintTableForm.h"
#include "report/SetPrintPaperForm.h"
#include "report/TemplateStore.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

using namespace Orb;
using OrbTest::UserSteps;
using OrbTest::Type;

namespace {

// Returns each matching row of SYS_PRINT_NAME_TABLE as one space-joined string "index id name
// type", ordered by PRINT_ID so comparisons don't depend on insertion order. The where text is
// pasted into the SQL as it stands; "1 = 1" selects every row.
QStringList Titles(const QString &where)
{
    QStringList rows;
    auto q = OpenSql("SELECT PRINT_INDEX,PRINT_ID,PRINT_NAME,PRINT_TYPE FROM "
                     "SYS_PRINT_NAME_TABLE WHERE " + where + " ORDER BY PRINT_ID");
    // Every column is read as a string, so an empty or NULL column leaves two adjacent spaces in
    // the joined row.
    while (q->next())
        rows << QStringList{q->value(0).toString(), q->value(1).toString(),
                            q->value(2).toString(), q->value(3).toString()}
                    .join(' ');
    return rows;
}

} // namespace

// Each test gets its own SQLite database and message sink from init. Nothing saved by one test
// reaches the next.
class TestPrintTableDialogs : public QObject {
    Q_OBJECT
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    // Records the messages the forms show and supplies the answers to their questions, such as the
    // delete confirmation in listEditor.
    std::unique_ptr<RecordingMessageSink> m_sink;

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        // The fixed clock makes time-derived keys predictable. The key listEditor expects is "BX"
        // followed by this moment's two-digit year, month, day, hour, minute and second.
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
        // Global session values from RunTime.h are set to known values before every test.
        LogonUserName = QStringLiteral("管理员");
        WorkDate = QStringLiteral("2026-03-05");
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        // The sink is released before the database, the reverse of the order init creates them.
        m_sink.reset();
        m_db.reset();
    }

    // OK needs a title; the title typed is what the caller gets.
    void templateTitle()
    {
        TSavePrintTableForm form;
        QString title;
        // The steps run inside the modal loop once the form is shown, and stand in for a user at
        // the keyboard.
        ScopedDialogHandler handler(UserSteps([&](QDialog *) {
            // F3 is pressed first with the title still empty. The form must refuse it and stay
            // open, and this refusal is the only message expected later.
            QTest::keyClick(&form, Qt::Key_F3);
            QVERIFY(form.isVisible());
            Type(form.Edit_Title, QStringLiteral("月度汇总"));
            // The second attempt has a title, so it closes the dialog as Accepted.
            form.Button_Ok->click();
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        // Exactly one message is expected: the missing-title refusal from the first F3.
        QCOMPARE(m_sink->texts(), QStringList{"必须输入报表模板标题"});
        QCOMPARE(form.Title(), QString("月度汇总"));
    }

    // OK needs both sizes, the width first; the page size in page pixels
    // follows from the millimetres (A4 gives the default page).
    void userPaper_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("refusal");
        // The data rows cover each blank field. In "neither", only the width message is expected:
        // the width is checked first and the form stops at the first refusal.
        QTest::newRow("no width") << "" << "297" << "必须输入纸张宽度";
        QTest::newRow("no height") << "210" << "" << "必须输入纸张高度";
        QTest::newRow("neither") << "" << "" << "必须输入纸张宽度";
        QTest::newRow("A4") << "210" << "297" << "";
    }
    void userPaper()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, refusal);
        TSetPrintPaperForm form;
        ScopedDialogHandler handler(UserSteps([&](QDialog *) {
            Type(form.Edit_Width, width);
            Type(form.Edit_Height, height);
            form.Button_Ok->click();
        }));
        const int result = RunModal(&form);
        // A refused row must show exactly its one message; the accepted A4 row must show none.
        QCOMPARE(m_sink->texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(result, int(refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (!refusal.isEmpty())
            return;
        ReportHeader header;
        // Both page sizes are preset to 1, so a result equal to the defaults proves ApplyTo wrote
        // them.
        header.pageWidth = header.pageHeight = 1;
        form.ApplyTo(header);
        // For 210 x 297 mm, paper size becomes 256 and orientation 1. Width and length are stored
        // in tenths of millimetres (2100, 2970), and the page pixels equal the defaults.
        QCOMPARE((QList<int>{header.pageWidth, header.pageHeight, header.paperSize,
                             header.orientation, header.paperWidth, header.paperLength}),
                 (QList<int>{kDefaultPageWidth, kDefaultPageHeight, 256, 1, 2100, 2970}));
    }

    // The editor lists one group and kind; a title added gets a "BX" key
    // and the group and kind; changing or deleting one title leaves the
    // group's others alone; deleting takes the body too.
    void listEditor()
    {
        // Of the three templates, two are in group G but only one has kind M; the third is in
        // group H. An editor opened for G and M must therefore list one row.
        SaveTemplate({"G", "BX260101000000", "其它", "M"}, "one");
        SaveTemplate({"G", "BX260101000001", "主从", "MD"}, "two");
        SaveTemplate({"H", "BX260101000002", "别组", "M"}, "three");
        TSavePrintTableEditForm form(QStringLiteral("G"), QStringLiteral("M"));
        ScopedDialogHandler handler(UserSteps([&](QDialog *) {
            QCOMPARE(form.Query->RecordCount(), 1);
            // F5 starts a new row. Closing while it is being edited is refused, and the form stays
            // open.
            QTest::keyClick(&form, Qt::Key_F5);
            QVERIFY(form.Query->isEditing());
            form.button_close->click();
            QVERIFY(form.isVisible());
            // F8 with an empty title is refused and editing continues. This produces the second
            // expected message.
            QTest::keyClick(&form, Qt::Key_F8);
            QVERIFY(form.Query->isEditing());
            // The apostrophe in the name checks that the saved title survives SQL quoting.
            Type(form.OrbDBEdit_PRINT_NAME, QStringLiteral("日报'表"));
            // The second F8 saves the new row, ending the edit and bringing the list to two rows.
            QTest::keyClick(&form, Qt::Key_F8);
            QVERIFY(!form.Query->isEditing());
            QCOMPARE(form.Query->RecordCount(), 2);

            // The original M template is made current, renamed with F6 and saved with F8. It is
            // then the current row for the delete below.
            form.Query->Locate("PRINT_ID", "BX260101000000");
            QTest::keyClick(&form, Qt::Key_F6);
            Type(form.OrbDBEdit_PRINT_NAME, QStringLiteral("改名"));
            QTest::keyClick(&form, Qt::Key_F8);

            // Answers yes to the delete confirmation that F7 asks.
            m_sink->answers = {true};
            // F7 deletes the renamed row, leaving only the new one, which F3 then accepts.
            QTest::keyClick(&form, Qt::Key_F7);
            QCOMPARE(form.Query->RecordCount(), 1);
            QTest::keyClick(&form, Qt::Key_F3);
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        QCOMPARE(m_sink->texts(), (QStringList{"必须保存或取消新增、修改的数据",
                                              "必须输入报表模板标题", "请确认是否删除 ?"}));
        // The new key is "BX" plus the fixed clock's time stamp from init.
        QCOMPARE(form.PrintId(), QString("BX260305090730"));
        QCOMPARE(form.PrintName(), QString("日报'表"));
        // The renamed and deleted row is gone, the G/MD and H rows are untouched, and the new row
        // has group G and kind M.
        QCOMPARE(Titles("1 = 1"), (QStringList{"G BX260101000001 主从 MD",
                                               "H BX260101000002 别组 M",
                                               "G BX260305090730 日报'表 M"}));
        // Deleting a title also removed its stored body, while the other group member's body
        // remains.
        QVERIFY(!ReadTemplateBody(QStringLiteral("BX260101000000")).found);
        QVERIFY(ReadTemplateBody(QStringLiteral("BX260101000001")).found);
    }

    // OK without a row is refused.
    void okNeedsARow()
    {
        // A fresh database has no G/M templates, so the list is empty when OK is clicked.
        TSavePrintTableEditForm form(QStringLiteral("G"), QStringLiteral("M"));
        ScopedDialogHandler handler(
            UserSteps([&](QDialog *) { form.button_Ok->click(); }));
        QCOMPARE(RunModal(&form), int(QDialog::Rejected));
        QCOMPARE(m_sink->texts(), QStringList{"必须选择一个记录"});
    }
};

QTEST_MAIN(TestPrintTableDialogs)
#include "tst_PrintTableDialogs.moc"
