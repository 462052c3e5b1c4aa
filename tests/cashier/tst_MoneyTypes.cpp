// Look-ups on the money type tree, on both engines.
#include "cashier/MoneyTypes.h"
#include "common/TestDb.h"
#include "data/OrbFun.h"

#include <QApplication>
#include <QtTest>

using namespace Orb;

namespace {

// ORDER_ID is derived from the code: its length times 10 plus its last digit. For example,
// "001001" gives 6*10 + 1 = 61 and "002" gives 3*10 + 2 = 32. The id, the parent and the name go
// through QuotedStr, so a name such as "O'Neil" is stored as written.
void AddType(const QString &id, const QString &prior, const QString &name)
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,"
                                   "PRIOR_ID,ORDER_ID,MONEY_TYPE_NAME) VALUES(%1,%2,%3,%4)")
                        .arg(QuotedStr(id), QuotedStr(prior))
                        .arg(id.size() * 10 + id.right(1).toInt())
                        .arg(QuotedStr(name))));
}

} // namespace

// All its tests only read the type tree, so one database per engine serves the whole class.
class TestMoneyTypes : public QObject {
    Q_OBJECT
public:
    explicit TestMoneyTypes(SqlEngine engine) : m_engine(engine) {}

private slots:
    // The tree is built once: 001 and 002 hang under G001, and a four-level chain runs down from
    // 001. 777 hangs under G002. 888001 names a parent, 888, that has no row.
    void initTestCase()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        AddType("001", "G001", "收入");
        AddType("001001", "001", "销售");
        AddType("001001001", "001001", "产品A");
        AddType("001001001001", "001001001", "O'Neil");
        AddType("002", "G001", "支出");
        AddType("777", "G002", "游离");
        AddType("888001", "888", "断链");
    }
    void cleanupTestCase() { m_db.reset(); }

    // The full name joins the names from the top level down with '-'. A code with no row, or one
    // containing a quote, gives an empty name.
    void fullName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("top level") << "001" << "收入";
        QTest::newRow("level 3") << "001001001" << "收入-销售-产品A";
        QTest::newRow("level 4 with quote") << "001001001001" << "收入-销售-产品A-O'Neil";
        QTest::newRow("no row") << "009" << "";
        QTest::newRow("quote in code") << "0'1" << "";
    }
    // QTEST compares the result with the "name" column of the current data row.
    void fullName()
    {
        QFETCH(QString, code);
        QTEST(MoneyTypeFullName(code), "name");
    }

    // G001 itself gives no top, and a code directly under G001 is its own top. 777 sits under G002
    // and 888001's chain ends at a code with no row; both give no top, so only a chain that
    // reaches G001 yields one.
    void topType_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("top");
        QTest::newRow("root") << "G001" << "";
        QTest::newRow("level 1 is its own top") << "002" << "002";
        QTest::newRow("level 4") << "001001001001" << "001";
        QTest::newRow("parent G002") << "777" << "";
        QTest::newRow("broken chain") << "888001" << "";
        QTest::newRow("no row") << "009" << "";
    }
    void topType()
    {
        QFETCH(QString, code);
        QTEST(TopMoneyType(code), "top");
    }

    // Level 0 gives no condition. Otherwise the upper bound is the code padded with 9s to 16
    // characters: "001001" gains ten 9s and "001" thirteen. The third argument prefixes the column
    // with a table alias. Called without a level, the function still gives a range.
    void subtreeCondition()
    {
        QCOMPARE(MoneyTypeSubtreeCondition("001", 0), QString());
        QCOMPARE(MoneyTypeSubtreeCondition("001001", 2),
                 QString(" (MONEY_TYPE_ID >= '001001' AND MONEY_TYPE_ID <= "
                         "'0010019999999999')"));
        QCOMPARE(MoneyTypeSubtreeCondition("001", 1, "A"),
                 QString(" (A.MONEY_TYPE_ID >= '001' AND A.MONEY_TYPE_ID <= "
                         "'0019999999999999')"));
        QCOMPARE(MoneyTypeSubtreeCondition("001001001"),
                 QString(" (MONEY_TYPE_ID >= '001001001' AND MONEY_TYPE_ID <= "
                         "'0010010019999999')"));
        // The condition selects the type and all its descendants on the engine.
        const QString count = GetSqlText(
            "SELECT Count(MONEY_TYPE_ID) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
            + MoneyTypeSubtreeCondition("001001"));
        QCOMPARE(count, QString("3"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestMoneyTypes)
#include "tst_MoneyTypes.moc"
