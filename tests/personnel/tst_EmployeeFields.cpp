// The employee field settings: the seeded rows, and 员工资料字段设置窗口 with
// its 字段选择窗口 driven through the slot buttons, on both engines.
#include "cashier/LedgerFixture.h"
#include "common/FieldSlotSteps.h"
#include "common/TestDb.h"
#include "data/TestSupport.h"
#include "personnel/EmployeeFields.h"
#include "personnel/SetEmployeeFieldForm.h"

#include <QLabel>

using namespace Orb;
using OrbTest::Define;
using OrbTest::Rows;

namespace {

// Returns the first matching row as its columns joined by spaces. When the column has no
// definition, as after a slot is emptied, it returns an empty string.
QString FieldRow(const QString &column)
{
    return Rows("SELECT FIELD_DISPLAY_NAME,FIELD_TYPE,FIELD_FIND_TYPE,FIELD_WIDTH,FIELD_ORDER,"
                "FIELD_ORDER_TYPE FROM SYS_EMPLOYEE_FIELD_TABLE WHERE FIELD_NAME = '"
                + column + "'")
        .value(0);
}

QStringList AllRows()
{
    // A snapshot of the whole table, used to prove that a refused edit changed nothing.
    return Rows("SELECT * FROM SYS_EMPLOYEE_FIELD_TABLE ORDER BY FIELD_NAME");
}

} // namespace

class TestEmployeeFields : public QObject {
    Q_OBJECT
public:
    explicit TestEmployeeFields(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // SeedEmployeeFields returns true only when it actually seeds, so a fresh database must
        // give true here.
        QVERIFY(SeedEmployeeFields());
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
    }

    void seedOnceInListOrder()
    {
        // A second call finds the rows already present and reports false.
        QVERIFY(!SeedEmployeeFields());
        QStringList order;
        for (const FieldLayoutRow &r : ReadEmployeeFields())
            order << QStringLiteral("%1:%2").arg(r.order).arg(r.caption);
        // Rows come back in FIELD_ORDER. Two captions share order 2, and the remark sits at 21,
        // the last slot.
        QCOMPARE(order, (QStringList{"1:员工编号", "2:员工姓名", "2:任职部门", "3:性别",
                                     "4:出生日期", "5:身份证号", "6:文化水平", "7:技术职称",
                                     "8:工作职务", "9:任职日期", "10:联系电话", "11:养老保险",
                                     "12:医疗保险", "21:备注"}));
    }

    void windowShowsTheSlots()
    {
        TSetEmployeeFieldForm w;
        QCOMPARE(w.windowTitle(), QStringLiteral("员工资料字段设置窗口"));
        QCOMPARE(w.size(), QSize(809, 230));
        // SpeedButtons is zero-based while SlotControl takes the one-based slot number.
        // SpeedButtons[2] is slot 3 (性别), whose control is the combo on EMPLOYEE_TEXT_FIELD1.
        QCOMPARE(w.SpeedButtons[0]->text(), QStringLiteral("员工编号"));
        QCOMPARE(w.SpeedButtons[1]->text(), QStringLiteral("员工姓名"));
        QCOMPARE(w.SpeedButtons[20]->text(), QStringLiteral("备注"));
        QCOMPARE(w.SpeedButtons[2]->text(), QStringLiteral("性别"));
        QCOMPARE(w.SpeedButtons[12]->text(), QStringLiteral("未定义"));
        QCOMPARE(w.SlotControl(3)->objectName(),
                 QStringLiteral("OrbDBComboEdit_EMPLOYEE_TEXT_FIELD1"));
        QCOMPARE(w.SlotControl(3)->geometry(), QRect(466, 10, 135, 19));
        QCOMPARE(w.SlotControl(5)->objectName(), QStringLiteral("OrbDBEdit_EMPLOYEE_TEXT_FIELD2"));
        QCOMPARE(w.SlotControl(11)->objectName(),
                 QStringLiteral("OrbDBEdit_EMPLOYEE_NUMBER_FIELD1"));
        // Slot 2 is defined, yet SlotControl returns no control for it.
        QVERIFY(!w.SlotControl(2));
    }

    // The fixed slots 1, 2 and 21 take new captions; general slots store
    // their kind's attributes.
    void definitionsAreStored_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("row");
        // Each row holds display name, type, find type, width, order and order type. A picked long
        // text gets find type DT and width 160, a typed text T and width 50, and a date width 0.
        // Only the fixed number and name slots carry 是.
        QTest::newRow("number") << 1 << "" << "" << "EMPLOYEE_ID" << "项目 String T 13 1 是";
        QTest::newRow("name") << 2 << "" << "" << "EMPLOYEE_NAME" << "项目 String T 20 2 是";
        QTest::newRow("remark") << 21 << "" << "" << "EMPLOYEE_TEXT_NOTE"
                                << "项目 String T 160 21 否";
        QTest::newRow("long text picked") << 13 << "11字符字段" << "选择输入"
                                          << "EMPLOYEE_TEXT_FIELD11" << "项目 String DT 160 13 否";
        QTest::newRow("text typed") << 14 << "7字符字段" << "直接输入" << "EMPLOYEE_TEXT_FIELD7"
                                    << "项目 String T 50 14 否";
        QTest::newRow("date") << 15 << "3日期字段" << "" << "EMPLOYEE_DATE_FIELD3"
                              << "项目 Date D 0 15 否";
        QTest::newRow("number kind") << 16 << "6数据字段" << "" << "EMPLOYEE_NUMBER_FIELD6"
                                     << "项目 Float T 0 16 否";
    }
    void definitionsAreStored()
    {
        QFETCH(int, slot);
        QFETCH(QString, item);
        QFETCH(QString, input);
        QFETCH(QString, column);
        QFETCH(QString, row);
        TSetEmployeeFieldForm w;
        bool accepted = false;
        ScopedDialogHandler h(Define("项目", item, input, &accepted));
        // slot is one-based, so the button sits at slot - 1.
        w.SpeedButtons[slot - 1]->click();
        QVERIFY(accepted);
        QCOMPARE(m_sink->texts(), QStringList());
        QCOMPARE(FieldRow(column), row);
        QCOMPARE(w.SpeedButtons[slot - 1]->text(), QStringLiteral("项目"));
        QVERIFY(w.Changed);
    }

    void slotRefusals_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("message");
        // Emptying any of the key slots 1, 2 or 21 is refused.
        for (int slot : {1, 2, 21})
            QTest::newRow(qPrintable(QStringLiteral("clear %1").arg(slot)))
                << slot << "" << "" << "该字段是关键字段,必须输入字段名称";
        QTest::newRow("number in 4") << 4 << "号" << "编号字段" << "第一个字段才能是\"编号字段\"";
        QTest::newRow("name in 4") << 4 << "名" << "名称字段" << "第二个字段才能是\"名称字段\"";
        QTest::newRow("remark in 20") << 20 << "注" << "备注字段"
                                      << "最后一个字段才能是\"备注字段\"";
        QTest::newRow("field of slot 13 in 5") << 5 << "电话" << "6字符字段"
                                               << "该字段已被定义为：联系电话\r\n不能重复定义";
        // 性别 is already another slot's caption, so it is refused as a duplicate.
        QTest::newRow("caption of another") << 13 << "性别" << "8字符字段" << "字段名称重复";
    }
    void slotRefusals()
    {
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, item);
        QFETCH(QString, message);
        // Moves EMPLOYEE_TEXT_FIELD6, which holds 联系电话, to slot 13. Offering 6字符字段 to slot 5 then
        // names the caption it is already defined under.
        QVERIFY(ExecSql("UPDATE SYS_EMPLOYEE_FIELD_TABLE SET FIELD_ORDER = 13 "
                        "WHERE FIELD_NAME = 'EMPLOYEE_TEXT_FIELD6'"));
        const QStringList before = AllRows();
        TSetEmployeeFieldForm w;
        bool accepted = true;
        ScopedDialogHandler h(Define(caption, item, {}, &accepted));
        w.SpeedButtons[slot - 1]->click();
        QVERIFY(!accepted);
        QCOMPARE(m_sink->texts(), QStringList{message});
        // After every refusal the table matches the snapshot taken before the click.
        QCOMPARE(AllRows(), before);
    }

    void ownCaptionAndEmptying()
    {
        TSetEmployeeFieldForm w;
        {   // the slot's own caption, unchanged, is no duplicate
            // Slot 5 (index 4) already holds 身份证号 on EMPLOYEE_TEXT_FIELD2, so saving it again
            // unchanged is accepted.
            ScopedDialogHandler h(Define("身份证号", "2字符字段"));
            w.SpeedButtons[4]->click();
        }
        QCOMPARE(m_sink->texts(), QStringList());
        QCOMPARE(FieldRow("EMPLOYEE_TEXT_FIELD2"), QStringLiteral("身份证号 String T 50 5 否"));
        {
            // An empty caption and item undefine the slot: its row and its control both go, and
            // the fourteen seeded rows become thirteen.
            ScopedDialogHandler h(Define("", ""));
            w.SpeedButtons[4]->click();
        }
        QCOMPARE(w.SpeedButtons[4]->text(), QStringLiteral("未定义"));
        QVERIFY(!w.SlotControl(5));
        QCOMPARE(FieldRow("EMPLOYEE_TEXT_FIELD2"), QString());
        QCOMPARE(ReadEmployeeFields().size(), 13);
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

ORB_TEST_BOTH_ENGINES(TestEmployeeFields)
#include "tst_EmployeeFields.moc"
