// The journal's field layout windows driven through their slot buttons and
// the slot dialog: the stored rows, the slot rules and their refusals, the
// close refusal, and the changed mark.
#include "LedgerFixture.h"
#include "cashier/EditIntoOutMoneyForm.h"
#include "cashier/MoneyFieldLayout.h"
#include "cashier/SelectIntoMoneyFieldForm.h"
#include "cashier/SetIntoOutMoneyFieldForm.h"
#include "common/FieldSlotSteps.h"
#include "common/TestDb.h"
#include "components/OrbEdits.h"
#include "ui/DialogRunner.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Orb;
using OrbTest::Rows;

namespace {

using OrbTest::Define;

// Left, top and width of a control: where its slot puts it.
QString Box(const QWidget *w)
{
    // The string is "x,y width" so one comparison checks the slot's left, top and width together;
    // height is left out, so a control may differ in height and still pass.
    return QStringLiteral("%1,%2 %3").arg(w->x()).arg(w->y()).arg(w->width());
}

// Returns the layout row stored for one ledger column as one text, its five fields separated by
// spaces as the expected values show. When no row has that FIELD_NAME the list is empty and
// value(0) gives an empty QString, which is how the tests check that a column was freed.
QString FieldRow(const QString &column)
{
    return Rows("SELECT FIELD_DISPLAY_NAME,FIELD_TYPE,FIELD_FIND_TYPE,FIELD_ORDER,"
                "FIELD_ORDER_TYPE FROM SYS_MONEY_FIELD_TABLE WHERE FIELD_NAME = '"
                + column + "'")
        .value(0);
}

} // namespace

// Each instance is bound to one SQL engine, and every test function gets a fresh database on that
// engine.
class TestMoneyFieldLayout : public QObject {
    Q_OBJECT
public:
    explicit TestMoneyFieldLayout(SqlEngine engine) : m_engine(engine) {}

private slots:
    // Each test starts from a new database seeded with the money field rows, so a layout changed
    // by one test never reaches the next. The sink is created last, so its record starts empty for
    // every test.
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        QVERIFY(SeedMoneyFields());
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    // Tears down in the reverse order of init: the sink first, then the database.
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
    }

    // SpeedButtons is indexed from 0 while SlotControl takes the slot number. Button 4 and
    // SlotControl(5) are therefore both slot 5, the account slot. Slot 4 is undefined, and slot 3
    // holds the TEXT_FIELD1 combo.
    void openingShowsTheDefinedSlots()
    {
        TSetIntoOutMoneyFieldForm w;
        QCOMPARE(w.windowTitle(), QStringLiteral("资金借贷记录字段设置窗口"));
        QCOMPARE(w.SpeedButtons[0]->text(), QStringLiteral("记录编号"));
        QCOMPARE(w.SpeedButtons[20]->text(), QStringLiteral("备注"));
        QCOMPARE(w.SpeedButtons[3]->text(), QStringLiteral("未定义"));
        QCOMPARE(w.SpeedButtons[4]->text(), QStringLiteral("资金账号"));
        QCOMPARE(w.SlotControl(5)->objectName(),
                 QStringLiteral("OrbDBComboEdit_MONEY_ACCOUNT_NAME"));
        QCOMPARE(w.SlotControl(5)->geometry(), QRect(63, 30, 135, 19));
        QCOMPARE(w.SlotControl(3)->objectName(), QStringLiteral("OrbDBComboEdit_TEXT_FIELD1"));
        // The plain preview edit for TEXT_FIELD1 is expected at y 1000, well below the slot rows,
        // whose tops run from 10 to 110.
        QCOMPARE(w.Preview("OrbDBEdit_TEXT_FIELD1")->y(), 1000);
        // ORB_TEST_SHOTS names a directory for a picture of the window.
        if (const QString dir = qEnvironmentVariable("ORB_TEST_SHOTS"); !dir.isEmpty()) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.grab().save(dir + "/SetIntoOutMoneyFieldForm.png"));
        }
    }

    // What a definition stores: the find type follows the input choice for
    // text and is fixed for dates; the sort flag.
    void definitionsAreStored_data()
    {
        // The slot is numbered from 1. The expected row is caption, field type, find type, order
        // and sort flag, and the order always equals the slot. For example, text picked from a
        // list gives "DT" and typed text gives "T". A date gives "D" whatever the input choice,
        // and a number picked from a list still gives "T".
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("row");
        QTest::newRow("picked text") << 4 << "2字符字段" << "选择输入" << "MONEY_TEXT_FIELD2"
                                     << "项目 String DT 4 否";
        QTest::newRow("typed text") << 4 << "2字符字段" << "直接输入" << "MONEY_TEXT_FIELD2"
                                    << "项目 String T 4 否";
        QTest::newRow("date") << 9 << "1日期字段" << "直接输入" << "MONEY_DATE_FIELD1"
                              << "项目 Date D 9 否";
        QTest::newRow("number") << 10 << "2数据字段" << "选择输入" << "MONEY_NUMBER_FIELD2"
                                << "项目 Float T 10 否";
    }
    // Define builds the answer to the slot dialog: it fills the caption, the item and the input
    // choice, and reports through accepted whether the dialog took them. ScopedDialogHandler keeps
    // that answer installed only inside this scope.
    void definitionsAreStored()
    {
        QFETCH(int, slot);
        QFETCH(QString, item);
        QFETCH(QString, input);
        QFETCH(QString, column);
        QFETCH(QString, row);
        TSetIntoOutMoneyFieldForm w;
        bool accepted = false;
        ScopedDialogHandler h(Define("项目", item, input, &accepted));
        // The click opens the slot dialog and returns after the handler has answered it, so the
        // row can be read at once.
        w.SpeedButtons[slot - 1]->click();
        QVERIFY(accepted);
        QCOMPARE(FieldRow(column), row);
        QCOMPARE(w.SpeedButtons[slot - 1]->text(), QStringLiteral("项目"));
        // A stored definition marks the layout changed and raises no message.
        QVERIFY(w.Changed);
        QCOMPARE(m_sink->texts(), QStringList());
    }

    // The slot rules, each refused with its message and nothing written.
    void slotRefusals_data()
    {
        // Slots 1 and 21 cannot be cleared. In "column of slot 5", slot 9 asks for the item that
        // slot 5 already holds, and the message names slot 5's caption. In "caption of slot 6",
        // slot 9 reuses the caption that slot 6 already has.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        QTest::newRow("clear slot 1") << 1 << "" << "" << "该字段是关键字段,必须输入字段名称";
        QTest::newRow("clear slot 21") << 21 << "" << "" << "该字段是关键字段,必须输入字段名称";
        QTest::newRow("number in slot 4") << 4 << "号" << "编号字段"
                                          << "第一个字段才能是\"编号字段\"";
        QTest::newRow("remark in slot 20") << 20 << "注" << "备注字段"
                                           << "最后一个字段才能是\"备注字段\"";
        QTest::newRow("column of slot 5") << 9 << "账" << "资金账号字段"
                                          << "该字段已被定义为：资金账号\r\n不能重复定义";
        QTest::newRow("caption of slot 6") << 9 << "借入金额" << "1数据字段" << "字段名称重复";
        QTest::newRow("no item") << 9 << "新" << "" << "必须选择一个字段";
        QTest::newRow("unknown item") << 9 << "新" << "9字符字段" << "字段类别错误";
    }
    void slotRefusals()
    {
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, item);
        QFETCH(QString, message);
        // The whole table is read in FIELD_NAME order, so the before/after comparison does not
        // depend on the engine's row order.
        const QStringList before = Rows("SELECT * FROM SYS_MONEY_FIELD_TABLE ORDER BY FIELD_NAME");
        TSetIntoOutMoneyFieldForm w;
        // accepted starts true, so the check below proves the handler reported a refusal rather
        // than leaving the flag untouched.
        bool accepted = true;
        ScopedDialogHandler h(Define(caption, item, {}, &accepted));
        w.SpeedButtons[slot - 1]->click();
        QVERIFY(!accepted);
        QCOMPARE(m_sink->texts(), QStringList{message});
        QCOMPARE(Rows("SELECT * FROM SYS_MONEY_FIELD_TABLE ORDER BY FIELD_NAME"), before);
    }

    // A slot keeps its own caption when its column changes; a column moves
    // only after the slot holding it was cleared, and the cleared button
    // reads "未定义".
    void columnsMoveBetweenSlots()
    {
        // Slot 3 is given TEXT_FIELD2, which drops the row for TEXT_FIELD1, the column slot 3 held
        // before. Slot 8 is then cleared, which frees MONEY_EMPLOYEE_NAME, and slot 12 takes that
        // column with order 12.
        TSetIntoOutMoneyFieldForm w;
        {
            // Each handler lives in its own block, so it answers only the dialog opened by the
            // click beside it.
            ScopedDialogHandler h(Define("摘要", "2字符字段", "选择输入"));
            w.SpeedButtons[2]->click();
        }
        QCOMPARE(FieldRow("MONEY_TEXT_FIELD2"), QStringLiteral("摘要 String DT 3 否"));
        QCOMPARE(FieldRow("MONEY_TEXT_FIELD1"), QString());
        {
            // Define with an empty caption and item clears the slot.
            ScopedDialogHandler h(Define("", ""));
            w.SpeedButtons[7]->click();
        }
        QCOMPARE(w.SpeedButtons[7]->text(), QStringLiteral("未定义"));
        QCOMPARE(FieldRow("MONEY_EMPLOYEE_NAME"), QString());
        {
            ScopedDialogHandler h(Define("人员", "人员字段"));
            w.SpeedButtons[11]->click();
        }
        QCOMPARE(FieldRow("MONEY_EMPLOYEE_NAME"), QStringLiteral("人员 String DT 12 否"));
        QCOMPARE(m_sink->texts(), QStringList());
    }

    // The window is shown so that isVisible tells whether Close was refused. Clearing slot 5
    // removes the account column, so Close warns with kAccountFieldMissing and stays open. Once
    // slot 4 takes the account item, Close succeeds.
    void closingNeedsTheAccountField()
    {
        TSetIntoOutMoneyFieldForm w;
        w.show();
        {
            ScopedDialogHandler h(Define("", ""));
            w.SpeedButtons[4]->click();
        }
        w.Button_Close->click();
        QVERIFY(w.isVisible());
        QCOMPARE(m_sink->last(), kAccountFieldMissing);
        {
            ScopedDialogHandler h(Define("账户", "资金账号字段"));
            w.SpeedButtons[3]->click();
        }
        w.Button_Close->click();
        QVERIFY(!w.isVisible());
    }

    // The handler closes the selection dialog through its own Close button and returns Rejected.
    // Slot 9 still ends undefined and Changed is set. The cast holds only because the slot buttons
    // open a TSelectIntoMoneyFieldForm.
    void cancelStillMarksTheLayoutChanged()
    {
        TSetIntoOutMoneyFieldForm w;
        ScopedDialogHandler h([](QDialog *d) {
            static_cast<TSelectIntoMoneyFieldForm *>(d)->Button_Close->click();
            return int(QDialog::Rejected);
        });
        w.SpeedButtons[8]->click();
        QVERIFY(w.Changed);
        QCOMPARE(w.SpeedButtons[8]->text(), QStringLiteral("未定义"));
    }

    // The editor lays its inputs out from the rows: slots, labels, widening.
    void editorLayout()
    {
        // A widened control ends where the last column does: 465 + 336 = 801 and 63 + 738 = 801,
        // the same right edge as 666 + 135 for the employee column. A normal control is 135 wide.
        TEditIntoOutMoneyForm e;
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QCOMPARE(e.windowTitle(), QStringLiteral("资金借贷记录录入编辑窗口"));
        QCOMPARE(Box(e.BoundControl("MONEY_DATE")), QStringLiteral("264,10 135"));
        QCOMPARE(Box(e.BoundControl("MONEY_TEXT_FIELD1")), QStringLiteral("465,10 336"));
        QCOMPARE(Box(e.BoundControl("MONEY_ACCOUNT_NAME")), QStringLiteral("63,30 135"));
        QCOMPARE(Box(e.BoundControl("MONEY_EMPLOYEE_NAME")), QStringLiteral("666,30 135"));
        QCOMPARE(Box(e.BoundControl("MONEY_TEXT_NOTE")), QStringLiteral("63,110 738"));
        QCOMPARE(e.BoundControl("MONEY_TEXT_FIELD1")->objectName(),
                 QStringLiteral("OrbDBComboEdit_MONEY_TEXT_FIELD1"));
        // Label 3 belongs to slot 4, which is undefined, so it stays hidden. Label 4 shows slot
        // 5's caption.
        QCOMPARE(e.Labels[3]->isVisible(), false);
        QCOMPARE(e.Labels[4]->text(), QStringLiteral("资金账号"));
        // TEXT_FIELD1 is bound to its combo edit, so the plain edit of the same column stays
        // hidden.
        QVERIFY(!e.Control("OrbDBEdit_MONEY_TEXT_FIELD1")->isVisible());
        e.close();
    }

private:
    // The engine this instance runs against, copied into each new TestDatabase.
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

// The constructor needs an engine, so the class is instantiated once per engine rather than by the
// plain QTest main.
ORB_TEST_BOTH_ENGINES(TestMoneyFieldLayout)
#include "tst_MoneyFieldLayout.moc"
