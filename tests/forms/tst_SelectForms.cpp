// The data choice windows on both engines: 数据选择窗口 (column widths, keys,
// the chosen row), the text-field look-ups with fragments holding quotes and
// wildcards, and the editable value list (add, duplicate, edit, delete,
// search, refusals); screenshots of both windows.
#include "common/TestDb.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"
#include "forms/SelectEditForm.h"
#include "forms/SelectForm.h"
#include "forms/TextFieldLookups.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using namespace Orb;

namespace {

// This is the look-up table of text field 2 of the Money owner.
// LookupTextField(TextFieldOwner::Money, 2, ...) reads it, just as Employee 12 reads
// ORB_EMPLOYEE_TEXT_FIELD12_TABLE.
const QString kTable = QStringLiteral("ORB_MONEY_TEXT_FIELD2_TABLE");
const QString kColumn = QStringLiteral("MONEY_TEXT_FIELD2");

// QuotedStr lets values holding quotes reach the table. A failing QVERIFY returns only from this
// helper; the failure is still recorded, but the calling test goes on.
void AddValues(const QString &table, const QString &column, const QStringList &values)
{
    for (const QString &v : values)
        QVERIFY(ExecSql("INSERT INTO " + table + "(" + column + ") VALUES (" + QuotedStr(v)
                        + ")"));
}

// Sorting by the column makes comparisons independent of insert order. On both engines the order
// puts 50%折扣 before O'Brien, then lower-case values, then 差旅费.
QStringList StoredValues(const QString &table = kTable, const QString &column = kColumn)
{
    QStringList values;
    auto q = OpenSql("SELECT " + column + " FROM " + table + " ORDER BY " + column);
    while (q->next())
        values << q->value(0).toString();
    return values;
}

// Reads every row by index through textAt(), so the query's current row is left where it was.
QStringList Listed(TOrbQuery *query, const QString &column)
{
    QStringList values;
    const int c = query->fieldIndex(column);
    for (int r = 0; r < query->RecordCount(); ++r)
        values << query->textAt(r, c);
    return values;
}

// Waiting for exposure and processing events lets pending paints finish before the grab.
void Shoot(QWidget *w, const char *name)
{
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    const QString path = QDir::temp().filePath(QString::fromLatin1(name));
    QVERIFY(w->grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

} // namespace

// One instance is built per SQL engine, and every slot runs against that engine's fresh database.
class TestSelectForms : public QObject {
    Q_OBJECT
public:
    explicit TestSelectForms(SqlEngine engine) : m_engine(engine) {}

private slots:
    // Each test starts on a new database. The five values hold a quote, a percent sign and an
    // underscore, so the look-ups must treat them as literal characters.
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserName = QStringLiteral("张三");
        WorkDate = QStringLiteral("2009-01-15");
        AddValues(kTable, kColumn, {"O'Brien", "50%折扣", "a_b", "ab", "差旅费"});
    }
    // Dropping the database after each test keeps rows added by one test out of the next.
    void cleanup() { m_db.reset(); }

    // The widths are in digit units, and the grid sets each column to width * the advance of '0' +
    // 8 pixels. The field widths are 50 and 160.
    void widths_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QList<int>>("widths");
        // One text column of 50: 50 + (102 - 50) / 1 - 1.
        QTest::newRow("grown") << "EMPLOYEE_TEXT_FIELD1" << QList<int>{101};
        // 50 and 160: a = (210 - 102) / 2 - 1 = 53; only 160 > 3a narrows, by a.
        QTest::newRow("narrowed") << "EMPLOYEE_TEXT_FIELD1, EMPLOYEE_TEXT_FIELD11"
                                  << QList<int>{50, 107};
    }
    void widths()
    {
        QFETCH(QString, columns);
        QFETCH(QList<int>, widths);
        TSelectForm form;
        form.Query_Select->SQL = "SELECT " + columns + " FROM ORB_EMPLOYEE_TABLE";
        form.show();
        QTableView *view = form.DBGrid->view();
        const int digit = view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        for (int c = 0; c < widths.size(); ++c)
            QCOMPARE(view->columnWidth(c), widths[c] * digit + 8);
        QCOMPARE(form.windowTitle(), QStringLiteral("数据选择窗口"));
        // The grid holds focus on opening, so the keys tested below reach it directly.
        QCOMPARE(form.focusWidget(), view);
    }

    // F3, Enter and a double click accept, and F12 rejects. A result of -1 marks a double click on
    // an empty grid, which must leave the window open.
    void keys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<int>("result");
        QTest::newRow("F3") << "F3" << true << int(QDialog::Accepted);
        QTest::newRow("Enter") << "Enter" << true << int(QDialog::Accepted);
        QTest::newRow("F12") << "F12" << true << int(QDialog::Rejected);
        QTest::newRow("double click") << "dclick" << true << int(QDialog::Accepted);
        QTest::newRow("double click, no rows") << "dclick" << false << -1;
    }
    void keys()
    {
        QFETCH(QString, action);
        QFETCH(bool, rows);
        QFETCH(int, result);
        TSelectForm form;
        form.Query_Select->SQL = "SELECT " + kColumn + " FROM " + kTable
                                 + (rows ? QString() : QStringLiteral(" WHERE 1 = 0"))
                                 + " ORDER BY " + kColumn;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTableView *view = form.DBGrid->view();
        // Row 1 is made current, so the check can show that the accepted row is the current one.
        if (rows)
            view->setCurrentIndex(view->model()->index(1, 0));
        if (action == "dclick")
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                               rows ? view->visualRect(view->currentIndex()).center()
                                    : QPoint(5, 5));
        else
            QTest::keyClick(view, action == "F3"    ? Qt::Key_F3
                                  : action == "F12" ? Qt::Key_F12
                                                    : Qt::Key_Return);
        if (result < 0) {
            QVERIFY(form.isVisible());
            return;
        }
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), result);
        // The chosen row is the query's current row (ordered: 50%折扣, O'Brien, ...).
        QCOMPARE(form.Query_Select->text(kColumn), Listed(form.Query_Select, kColumn)[1]);
    }

    // The typed text is matched as a literal substring. "%" and "_" match only themselves, and "a"
    // matches both a_b and ab.
    void lookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("quote") << "'" << QStringList{"O'Brien"};
        QTest::newRow("percent") << "%" << QStringList{"50%折扣"};
        QTest::newRow("underscore") << "_" << QStringList{"a_b"};
        QTest::newRow("plain") << "a" << QStringList{"a_b", "ab"};
    }
    void lookup()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QStringList shown;
        QString title, header;
        // The handler moves to the last listed row before OK, so the returned value must be that
        // row's text.
        ScopedDialogHandler handler([&](QDialog *d) {
            auto *form = static_cast<TSelectForm *>(d);
            title = d->windowTitle();
            header = form->DBGrid->view()->model()->headerData(0, Qt::Horizontal).toString();
            shown = Listed(form->Query_Select, "MONEY_TEXT_FIELD2");
            form->Query_Select->Last();
            form->Button_OK->click();
            return d->result();
        });
        QString value = typed, chosen;
        QVERIFY(LookupTextField(TextFieldOwner::Money, 2, value, chosen, QStringLiteral("用途")));
        QCOMPARE(shown, listed);
        QCOMPARE(value, listed.last());
        QCOMPARE(chosen, QStringLiteral("0"));
        QCOMPARE(title, QStringLiteral("数据选择窗口"));
        QCOMPARE(header, QStringLiteral("用途"));
    }

    // When nothing matches, no window opens and the message names the caption. value is left as
    // typed and chosen stays empty. A fragment matching one row then fills value with that row's
    // text.
    void lookupFindsNothing()
    {
        RecordingMessageSink sink;
        bool shown = false;
        ScopedDialogHandler handler([&](QDialog *d) {
            shown = true;
            qobject_cast<TSelectForm *>(d)->Button_OK->click();
            return int(QDialog::Accepted);
        });
        AddValues("ORB_EMPLOYEE_TEXT_FIELD12_TABLE", "EMPLOYEE_TEXT_FIELD12", {"本科"});
        QString value = QStringLiteral("博士"), chosen;
        QVERIFY(!LookupTextField(TextFieldOwner::Employee, 12, value, chosen,
                                 QStringLiteral("学历")));
        QVERIFY(!shown);
        QCOMPARE(sink.texts(), QStringList{"不能找到符合查找条件的学历"});
        QCOMPARE(value, QStringLiteral("博士"));
        QVERIFY(chosen.isEmpty());
        value = QStringLiteral("本");
        QVERIFY(LookupTextField(TextFieldOwner::Employee, 12, value, chosen,
                                QStringLiteral("学历")));
        QCOMPARE(value, QStringLiteral("本科"));
    }

    // F5 starts a new record: the label switches to the caption, the data edit replaces the search
    // edit, and OK and Add are disabled. F8 saves and F9 cancels. A duplicate is refused and
    // leaves the record in editing, and closing is refused while a record is being edited.
    void editListAdd()
    {
        RecordingMessageSink sink;
        TSelectEditForm form;
        form.Prepare(kColumn, QStringLiteral("用途"), kTable);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("用途数据选择编辑窗口"));
        QCOMPARE(form.Label1->text(), QStringLiteral("按回车键进行查找"));
        QVERIFY(form.button_Ok->isEnabled());
        QTest::keyClick(&form, Qt::Key_F5);
        QCOMPARE(form.Label1->text(), QStringLiteral("用途"));
        QVERIFY(form.OrbDBEdit1->isVisible() && !form.OrbEdit1->isVisible());
        QVERIFY(!form.button_Ok->isEnabled() && !form.button_add->isEnabled());
        form.OrbDBEdit1->setText(QStringLiteral("办公费"));
        QTest::keyClick(&form, Qt::Key_F8);
        QVERIFY(StoredValues().contains(QStringLiteral("办公费")));
        QVERIFY(form.button_Ok->isEnabled());
        QCOMPARE(form.OrbEdit1->text(), QStringLiteral("办公费"));   // follows the saved row

        // An existing value is refused and the record stays open.
        form.button_add->click();
        form.OrbDBEdit1->setText(QStringLiteral("O'Brien"));
        form.button_save->click();
        QCOMPARE(sink.texts(), QStringList{"用途重复"});
        QVERIFY(form.Query->isEditing());
        form.close();
        QCOMPARE(sink.last(), QStringLiteral("必须保存或取消新增、修改的数据"));
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_F9);
        // Cancelling the refused duplicate leaves only the one O'Brien from init().
        QCOMPARE(StoredValues().count(QStringLiteral("O'Brien")), 1);
        form.close();
        QVERIFY(!form.isVisible());
    }

    void editListEditDelete()
    {
        RecordingMessageSink sink;
        TSelectEditForm form;
        form.Prepare(kColumn, QStringLiteral("用途"), kTable);
        form.show();
        QVERIFY(form.Query->Locate(kColumn, QStringLiteral("ab")));
        form.button_edit->click();
        form.OrbDBEdit1->setText(QStringLiteral("abc"));
        form.button_save->click();
        QVERIFY(form.Query->Locate(kColumn, QStringLiteral("a_b")));
        // answers supplies the reply to the delete confirmation; true stands for yes.
        sink.answers = {true};
        form.button_delete->click();
        QCOMPARE(sink.texts(), QStringList{"请确认是否删除 ?"});
        QCOMPARE(StoredValues(), (QStringList{"50%折扣", "O'Brien", "abc", "差旅费"}));
    }

    // Enter in the search edit filters the list by a literal substring. With no match the query is
    // empty and F3 is refused. button_All brings back all five rows.
    void editListSearch()
    {
        RecordingMessageSink sink;
        TSelectEditForm form;
        form.Prepare(kColumn, QStringLiteral("用途"), kTable);
        form.show();
        form.OrbEdit1->setText(QStringLiteral("_"));
        QTest::keyClick(form.OrbEdit1, Qt::Key_Return);
        QCOMPARE(Listed(form.Query, kColumn), QStringList{"a_b"});
        form.OrbEdit1->setText(QStringLiteral("'"));
        QTest::keyClick(form.OrbEdit1, Qt::Key_Return);
        QCOMPARE(Listed(form.Query, kColumn), QStringList{"O'Brien"});
        form.OrbEdit1->setText(QStringLiteral("zz"));
        QTest::keyClick(form.OrbEdit1, Qt::Key_Return);
        QVERIFY(form.Query->IsEmpty());
        QTest::keyClick(&form, Qt::Key_F3);
        QCOMPARE(sink.texts(), QStringList{"必须选择一个记录"});
        QVERIFY(form.isVisible());
        form.button_All->click();
        QCOMPARE(Listed(form.Query, kColumn).size(), 5);
    }

    // SelectEditValue returns the value of the row that is current when F3 accepts.
    void editListChoice()
    {
        ScopedDialogHandler handler([](QDialog *d) {
            auto *form = static_cast<TSelectEditForm *>(d);
            form->Query->Locate(kColumn, QStringLiteral("差旅费"));
            QTest::keyClick(d, Qt::Key_F3);
            return d->result();
        });
        QString value;
        QVERIFY(SelectEditValue(kColumn, QStringLiteral("用途"), kTable, value));
        QCOMPARE(value, QStringLiteral("差旅费"));
    }

    // SetFieldsData gives the column its 用途 header, and EditColorGrid turns on the grid's edit
    // colouring for the picture.
    void screenshots()
    {
        TSelectForm select;
        select.EditColorGrid = true;
        select.Query_Select->SQL =
            "SELECT " + kColumn + " FROM " + kTable + " ORDER BY " + kColumn;
        TFieldsData caption;
        caption.FieldName = kColumn;
        caption.Caption = QStringLiteral("用途");
        select.SetFieldsData(MakeArray<TFieldsData>({caption}));
        select.show();
        Shoot(&select, "orb_select_form.png");
        TSelectEditForm edit;
        edit.Prepare(kColumn, QStringLiteral("用途"), kTable);
        edit.show();
        Shoot(&edit, "orb_select_edit_form.png");
    }

private:
    SqlEngine m_engine;
    // Replaced in init() and reset in cleanup(), so each test owns its own database.
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

// Runs TestSelectForms once per SQL engine.
ORB_TEST_BOTH_ENGINES(TestSelectForms)
#include "tst_SelectForms.moc"
