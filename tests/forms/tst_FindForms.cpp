// The find windows driven through their named inputs: the condition and
// description they hand back, the refusals, the pop-up and date inputs,
// the operator rules of the kinds, "全部数据", the inputs' focus colours,
// input method and arrow keys, and a screenshot.

#include "ui/DateForm.h"
#include "ui/DialogRunner.h"
#include "data/TestSupport.h"
#include "forms/OrbFindForm.h"
#include "forms/OrbFindSimpleForm.h"

#include <QCalendarWidget>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace Orb;

namespace {

// Builds one field description from UTF-8 literals. The meaning of values depends on the kind: for
// ES it names the column the condition uses (EMP_ID in popupValue), and for B it holds the
// ;-separated choices ("现金;银行" becomes two list items).
TFieldsData Field(const char *name, const char *caption, const char *kind, const char *dataKind,
                  const char *values = "")
{
    TFieldsData f;
    f.FieldName = QString::fromUtf8(name);
    f.Caption = QString::fromUtf8(caption);
    f.FindKind = QString::fromUtf8(kind);
    f.DataKind = QString::fromUtf8(dataKind);
    f.FindValues = QString::fromUtf8(values);
    return f;
}

// Seven fields, but MEMO has no find kind, so the forms list six. Combo indexes match positions
// here up to DEPT (index 4); from then on they are one lower, so KIND, the seventh entry, is combo
// index 5.
QList<TFieldsData> Fields()
{
    return {Field("NAME", "姓名", "T", "C"),
            Field("AMOUNT", "金额", "T", "N"),
            Field("DDATE", "日期", "D", "D"),
            Field("EMP_NAME", "职员", "ES", "C", "EMP_ID"),
            Field("DEPT", "部门", "BS", "C"),
            Field("MEMO", "备注", "", "C"),          // no find kind: not offered
            Field("KIND", "类型", "B", "C", "现金;银行")};
}

// Looks a child up by object name and stops the whole run with qFatal if it is absent, so a
// renamed widget fails at once rather than through a null pointer.
template <class T>
T *Child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// The field is set first because choosing a field rebuilds the operator list (see
// operatorsByKind); only then is the operator found by caption. An empty caption keeps whatever
// operator the field change left. A caption not in the list makes findText return -1, and index -1
// clears the selection.
void Choose(QWidget *form, int field, const QString &opCaption)
{
    Child<QComboBox>(form, "ComboBox_Field")->setCurrentIndex(field);
    auto *op = Child<QComboBox>(form, "ComboBox_Connection");
    if (!opCaption.isEmpty())
        op->setCurrentIndex(op->findText(opCaption));
}

// Collects a combo's item texts in order, so a test can compare the whole list at once.
QStringList Items(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

// Each private slot is one test, run in declaration order. Every test builds its own form or
// dialog, so no state carries over between tests.
class tst_FindForms : public QObject {
    Q_OBJECT
private slots:
    void simpleQuote();
    void simpleRefusals();
    void operatorsByKind();
    void popupValue();
    void datePicker();
    void cleaning();
    void fullConditions();
    void conditionsStayForTheNextFind();
    void allData();
    void focusColours();
    void inputMethods();
    void valueListArrows();
    void screenshot();
};

// Drives the simple dialog through Execute: the handler gets the window Execute opens, shows it,
// records its title and checks the field list, which skips MEMO. It then picks 等于, types a value
// containing a quote and presses F3. The handler's return value, d->result(), is what Execute
// reports, so the F3 must accept the form.
void tst_FindForms::simpleQuote()
{
    TFindSimpleFormDialog dialog;
    dialog.Settings.Caption = QStringLiteral("职员");
    dialog.SetFieldsData(Fields());
    QString title;
    ScopedDialogHandler handler([&](QDialog *d) {
        d->show();
        title = d->windowTitle();
        QStringList fields = Items(Child<QComboBox>(d, "ComboBox_Field"));
        // A wrong field list only prints a warning; the test goes on to the condition check.
        if (fields != QStringList{"姓名", "金额", "日期", "职员", "部门", "类型"})
            qWarning() << "field list" << fields;
        Choose(d, 0, QStringLiteral("等于"));
        Child<QLineEdit>(d, "Edit_Value")->setText(QStringLiteral("O'Brien"));
        QTest::keyClick(d, Qt::Key_F3);
        return d->result();
    });
    QVERIFY(dialog.Execute());
    QCOMPARE(title, QStringLiteral("职员查找窗口"));
    QString condition;
    dialog.Condition(condition);
    // Compared as exact text, including the two spaces after the operator and the doubled quote
    // inside the literal.
    QCOMPARE(condition, QStringLiteral("NAME =  'O''Brien'"));
    QVERIFY(!dialog.AllData());
}

// Each OK click has exactly one input still missing, so each click adds one message, in order: no
// field (the form starts with none chosen), no operator (Choose with an empty caption picks none),
// no value, and then a date not written with two-digit month and day.
void tst_FindForms::simpleRefusals()
{
    RecordingMessageSink sink;
    TOrbFindSimpleForm form(TFindSettings(), Fields(), DefaultConnections());
    form.show();
    form.button_ok->click();
    Choose(&form, 1, QString());
    form.button_ok->click();
    Choose(&form, 1, QStringLiteral("大于等于"));
    form.button_ok->click();
    Choose(&form, 2, QStringLiteral("等于"));
    form.Edit_Value->setText(QStringLiteral("2006-1-1"));
    form.button_ok->click();
    QCOMPARE(sink.texts(), (QStringList{"必须有一个查找字段", "必须有一个查找关系",
                                        "必须有一个查找的值",
                                        "错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”"}));
    // After the date refusal, focus is back on the value input and the window is still open, so no
    // refusal closes the form.
    QCOMPARE(form.focusWidget(), form.Edit_Value);
    QVERIFY(form.isVisible());
}

void tst_FindForms::operatorsByKind()
{
    TOrbFindForm form(TFindSettings(), Fields(), DefaultConnections());
    form.show();
    // The list a text field offers; a number field gets the same list without its first entry, 相似.
    const QStringList all{"相似", "等于", "不等于", "小于等于", "大于等于"};
    QCOMPARE(Items(form.ComboBox_Connection), all);
    Choose(&form, 1, QString());   // number: no 相似
    QCOMPARE(Items(form.ComboBox_Connection), all.mid(1));
    Choose(&form, 4, QString());   // BS: 等于, fixed
    QCOMPARE(form.ComboBox_Connection->currentText(), QStringLiteral("等于"));
    QVERIFY(!form.ComboBox_Connection->isEnabled());
    QVERIFY(form.Edit_Value->isReadOnly());
    Choose(&form, 0, QString());   // text again: 相似 back at the top, enabled
    QCOMPARE(Items(form.ComboBox_Connection), all);
    QVERIFY(form.ComboBox_Connection->isEnabled());
    Choose(&form, 5, QString());   // B: the choice list
    QVERIFY(form.ComboBox_Value->isVisible());
    QCOMPARE(Items(form.ComboBox_Value), (QStringList{"现金", "银行"}));
}

// The PopupWindow callback receives the field name and fills two outputs: the value shown in the
// box and the id used in the condition. The form refuses a typed value, and it also refuses a
// picked value that was edited afterwards. Enter in the box calls the pop-up again; after that, OK
// accepts and the condition uses the id column, with the quote in the id doubled.
void tst_FindForms::popupValue()
{
    RecordingMessageSink sink;
    TFindSettings settings;
    QString askedField;
    settings.PopupWindow = [&](QString &value, QString &id, QString &fieldName) {
        askedField = fieldName;
        value = QStringLiteral("张三");
        id = QStringLiteral("0'1");
    };
    TOrbFindSimpleForm form(settings, Fields(), DefaultConnections());
    form.show();
    Choose(&form, 3, QStringLiteral("等于"));
    form.Edit_Value->setText(QStringLiteral("张"));
    form.button_ok->click();                       // typed, not picked
    form.Button_Value->click();
    // The callback gets FieldName (EMP_NAME), not the FindValues column that later appears in the
    // condition.
    QCOMPARE(askedField, QStringLiteral("EMP_NAME"));
    QCOMPARE(form.Edit_Value->text(), QStringLiteral("张三"));
    form.Edit_Value->setText(QStringLiteral("张三丰"));
    form.button_ok->click();                       // changed after picking
    QCOMPARE(sink.texts(), (QStringList{"必须从弹出的窗口里选择一个值", "选择出来的值不能改变"}));
    form.Edit_Value->setFocus();
    QTest::keyClick(form.Edit_Value, Qt::Key_Return);   // Enter in the box calls the pop-up
    form.button_ok->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.condition(), QStringLiteral("EMP_ID =  '0''1'"));
}

// The value button opens a TDateForm. The handler sets a date and presses F3; any other dialog is
// rejected. The box shows the date as yyyy-MM-dd. The condition builds year*10000 + month*100 +
// day from the column and compares it with the picked date in the same eight-digit form.
void tst_FindForms::datePicker()
{
    TOrbFindSimpleForm form(TFindSettings(), Fields(), DefaultConnections());
    form.show();
    Choose(&form, 2, QStringLiteral("小于等于"));
    ScopedDialogHandler handler([](QDialog *d) {
        auto *date = qobject_cast<TDateForm *>(d);
        if (!date)
            return int(QDialog::Rejected);
        date->setDate(QDate(2006, 12, 31));
        QTest::keyClick(date, Qt::Key_F3);
        return int(QDialog::Accepted);
    });
    form.Button_Value->click();
    QCOMPARE(form.Edit_Value->text(), QStringLiteral("2006-12-31"));
    form.button_ok->click();
    QCOMPARE(form.condition(),
             QStringLiteral("(10000 * EXTRACT(YEAR FROM DDATE) +100 * EXTRACT(Month FROM DDATE))"
                            " + EXTRACT(DAY FROM DDATE) <=  20061231"));
}

// The filtering happens key by key while typing, not when OK is pressed; typing x;ab? must leave
// just ab in the box.
void tst_FindForms::cleaning()
{
    TOrbFindSimpleForm form(TFindSettings(), Fields(), DefaultConnections());
    form.show();
    Choose(&form, 0, QStringLiteral("相似"));
    form.Edit_Value->setFocus();
    QTest::keyClicks(form.Edit_Value, "x;ab?");     // cleaned at every key
    QCOMPARE(form.Edit_Value->text(), QStringLiteral("ab"));
}

void tst_FindForms::fullConditions()
{
    RecordingMessageSink sink;
    TFindFormDialog dialog;
    dialog.Settings.SqlType = urSql_Server;
    dialog.SetFieldsData(Fields());
    QStringList listed;
    ScopedDialogHandler handler([&](QDialog *d) {
        // The cast relies on TFindFormDialog opening a TOrbFindForm; the test has no other way to
        // reach its buttons.
        auto *form = static_cast<TOrbFindForm *>(d);
        d->show();
        form->button_ok->click();                       // nothing added yet
        Choose(d, 0, QStringLiteral("相似"));
        form->Edit_Value->setText(QStringLiteral("王"));
        form->button_add->click();
        Choose(d, 1, QStringLiteral("大于等于"));
        form->Edit_Value->setText(QStringLiteral("100"));
        form->button_add->click();                      // no 并且/或者
        form->RadioButton_Or->setChecked(true);
        form->button_add->click();
        Choose(d, 4, QString());
        form->RadioButton_And->setChecked(true);
        form->button_add->click();                      // BS without a pick
        // The rows are read before the removal, so listed holds both accepted rows.
        for (int i = 0; i < form->ListBox_Conditions->count(); ++i)
            listed << form->ListBox_Conditions->item(i)->text();
        form->ListBox_Conditions->setCurrentRow(0);
        form->button_clear->click();                    // the first one goes
        form->button_ok->click();
        return d->result();
    });
    QVERIFY(dialog.Execute());
    QCOMPARE(sink.texts(), (QStringList{"没有查找表达式", "必须有一个查找逻辑",
                                        "必须有一个查找的值"}));
    QCOMPARE(listed, (QStringList{" 姓名 相似 王", " 或着  金额 大于等于 100"}));
    // Once the first row is gone, the remaining condition loses its " or " prefix; the description
    // loses its connective too.
    QCOMPARE(dialog.Conditions(), QStringList{"ISNULL(AMOUNT,0) >=  100"});
    QString description;
    dialog.Description(description);
    QCOMPARE(description, QStringLiteral(" 金额 大于等于 100"));
}

// The dialog keeps accepted conditions between Execute calls and lists them in the next window. A
// cancelled find leaves them as they were. A find ended through button_all empties them, and so
// does a new SetFieldsData call.
void tst_FindForms::conditionsStayForTheNextFind()
{
    TFindFormDialog dialog;
    dialog.SetFieldsData(Fields());
    QStringList listed;
    // Lists what the window shows, adds one condition ("并且" after the first).
    auto add = [&](int field, const char *op, const char *value, int result) {
        return [&listed, field, op, value, result](QDialog *d) {
            auto *form = static_cast<TOrbFindForm *>(d);
            // listed is filled before the add, so it shows what the window opened with.
            listed.clear();
            for (int i = 0; i < form->ListBox_Conditions->count(); ++i)
                listed << form->ListBox_Conditions->item(i)->text();
            Choose(d, field, QString::fromUtf8(op));
            form->Edit_Value->setText(QString::fromUtf8(value));
            form->RadioButton_And->setChecked(true);
            form->button_add->click();
            // Closing with button_close must leave the dialog unaccepted, and Execute then returns
            // false.
            result == QDialog::Accepted ? form->button_ok->click() : form->button_close->click();
            return d->result();
        };
    };
    {
        ScopedDialogHandler h(add(0, "相似", "王", QDialog::Accepted));
        QVERIFY(dialog.Execute());
    }
    {
        ScopedDialogHandler h(add(1, "大于等于", "100", QDialog::Accepted));
        QVERIFY(dialog.Execute());
    }
    // The second window opened with the first condition already listed.
    QCOMPARE(listed, QStringList{" 姓名 相似 王"});
    // The second condition keeps its connective as " and " in the SQL text, while the description
    // uses 并且.
    const QStringList both{"NAME Like  '%王%'", " and AMOUNT >=  100"};
    QCOMPARE(dialog.Conditions(), both);
    QString description;
    dialog.Description(description);
    QCOMPARE(description, QStringLiteral(" 姓名 相似 王 并且  金额 大于等于 100"));
    {
        ScopedDialogHandler h(add(0, "等于", "李", QDialog::Rejected));
        QVERIFY(!dialog.Execute());           // a cancelled find changes nothing
    }
    // The cancelled window had opened with both kept conditions.
    QCOMPARE(listed.size(), 2);
    QCOMPARE(dialog.Conditions(), both);
    {
        ScopedDialogHandler h([](QDialog *d) {
            Child<QPushButton>(d, "button_all")->click();
            return d->result();
        });
        // AllDataSQL must be set, or button_all stays hidden (see allData).
        dialog.Settings.AllDataSQL = QStringLiteral("SELECT * FROM T ");
        QVERIFY(dialog.Execute());
    }
    {
        ScopedDialogHandler h(add(0, "等于", "李", QDialog::Accepted));
        QVERIFY(dialog.Execute());
    }
    // After the all-data find, the next window opened with an empty list.
    QVERIFY(listed.isEmpty());
    QCOMPARE(dialog.Conditions(), QStringList{"NAME =  '李'"});
    // SetFieldsData clears the kept conditions even when the fields are the same.
    dialog.SetFieldsData(Fields());           // a new field layout
    QVERIFY(dialog.Conditions().isEmpty());
}

// Without AllDataSQL, button_all is hidden and F12 ends the dialog unaccepted. With AllDataSQL
// set, the button shows; clicking it after adding a condition accepts the dialog, sets AllData,
// and drops the added condition.
void tst_FindForms::allData()
{
    TFindFormDialog dialog;
    dialog.SetFieldsData(Fields());
    bool shown = true;
    ScopedDialogHandler none([&](QDialog *d) {
        d->show();
        shown = Child<QPushButton>(d, "button_all")->isVisible();
        QTest::keyClick(d, Qt::Key_F12);
        return d->result();
    });
    QVERIFY(!dialog.Execute());
    QVERIFY(!shown);

    dialog.Settings.AllDataSQL = QStringLiteral("SELECT * FROM SYS_USER_TABLE ");
    ScopedDialogHandler all([&](QDialog *d) {
        d->show();
        shown = Child<QPushButton>(d, "button_all")->isVisible();
        Choose(d, 0, QStringLiteral("等于"));
        Child<QLineEdit>(d, "Edit_Value")->setText(QStringLiteral("a"));
        Child<QPushButton>(d, "button_add")->click();
        Child<QPushButton>(d, "button_all")->click();
        return d->result();
    });
    QVERIFY(dialog.Execute());
    QVERIFY(shown);
    QVERIFY(dialog.AllData());
    QVERIFY(dialog.Conditions().isEmpty());
}

// An input starts with Color as its Base palette colour and takes ColorOnFocus while it has focus.
// When it loses focus it takes ColorNotOnFocus, not Color again.
void tst_FindForms::focusColours()
{
    TFindSettings settings;
    settings.Color = QColor(1, 1, 1);
    settings.ColorOnFocus = QColor(2, 2, 2);
    settings.ColorNotOnFocus = QColor(3, 3, 3);
    TOrbFindSimpleForm form(settings, Fields(), DefaultConnections());
    form.show();
    // Focus changes have no effect until the window is active, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Choose(&form, 0, QStringLiteral("等于"));
    auto base = [](QWidget *w) { return w->palette().color(QPalette::Base); };
    QCOMPARE(base(form.Edit_Value), settings.Color);
    form.Edit_Value->setFocus();
    QCOMPARE(base(form.Edit_Value), settings.ColorOnFocus);
    form.ComboBox_Connection->setFocus();
    QCOMPARE(base(form.Edit_Value), settings.ColorNotOnFocus);
    QCOMPARE(base(form.ComboBox_Connection), settings.ColorOnFocus);
}

// For text and picked-text fields, Edit_Value keeps input-method support on and carries the
// configured name in its ImeName property. For number and date fields it is off. The year and
// month inputs stay off even for a text field.
void tst_FindForms::inputMethods()
{
    TFindSettings settings;
    settings.ImeName = QStringLiteral("fcitx5");
    TOrbFindForm form(settings, Fields(), DefaultConnections());
    form.show();
    // Reports "off" when the attribute is cleared; otherwise it reports the ImeName property.
    auto ime = [](QWidget *w) {
        return w->testAttribute(Qt::WA_InputMethodEnabled) ? w->property("ImeName").toString()
                                                           : QStringLiteral("off");
    };
    Choose(&form, 0, QString());    // text
    QCOMPARE(ime(form.Edit_Value), QStringLiteral("fcitx5"));
    QCOMPARE(ime(form.Edit_Year), QStringLiteral("off"));
    QCOMPARE(ime(form.Edit_Month), QStringLiteral("off"));
    Choose(&form, 1, QString());    // number
    QCOMPARE(ime(form.Edit_Value), QStringLiteral("off"));
    Choose(&form, 2, QString());    // date
    QCOMPARE(ime(form.Edit_Value), QStringLiteral("off"));
    Choose(&form, 3, QString());    // picked text
    QCOMPARE(ime(form.Edit_Value), QStringLiteral("fcitx5"));
}

// In the B value list, Left moves focus back to the operator combo and Right moves it on to OK,
// instead of stepping through the choices. The chosen item therefore stays selected.
void tst_FindForms::valueListArrows()
{
    TOrbFindSimpleForm form(TFindSettings(), Fields(), DefaultConnections());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Choose(&form, 5, QStringLiteral("等于"));    // B: the drop-down value list
    form.ComboBox_Value->setCurrentIndex(1);
    form.ComboBox_Value->setFocus();
    QTest::keyClick(form.ComboBox_Value, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), form.ComboBox_Connection);
    form.ComboBox_Value->setFocus();
    QTest::keyClick(form.ComboBox_Value, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), form.button_ok);
    QCOMPARE(form.ComboBox_Value->currentText(), QStringLiteral("银行"));   // the choice kept
}

// Builds the full form with a caption, AllDataSQL (so the all-data button shows) and two added
// conditions. It saves a grab to the temp directory and prints the path; the only check is that
// the image was saved.
void tst_FindForms::screenshot()
{
    TFindSettings settings;
    settings.Caption = QStringLiteral("现金日记账");
    settings.AllDataSQL = QStringLiteral("SELECT * FROM T");
    TOrbFindForm form(settings, Fields(), DefaultConnections());
    form.show();
    Choose(&form, 0, QStringLiteral("相似"));
    form.Edit_Value->setText(QStringLiteral("王"));
    form.button_add->click();
    form.RadioButton_And->setChecked(true);
    Choose(&form, 2, QStringLiteral("小于等于"));
    form.Edit_Value->setText(QStringLiteral("2006-12-31"));
    form.button_add->click();
    const QString path = QDir::temp().filePath(QStringLiteral("orb_find_form.png"));
    QVERIFY(form.grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
}

// Creates the application object and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_FindForms)

#include "tst_FindForms.moc"
