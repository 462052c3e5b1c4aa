// TOrbQuery and its record rules on both engines.
#include "common/TestDb.h"
#include "components/BalanceSum.h"
#include "components/OrbQueryModel.h"
#include "components/OrbQueryUnit.h"
#include "data/Database.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace Orb;

namespace {

// Tests of TOrbQuery run once on each engine, each against a fresh test database and a fixed clock
// set in init. The helpers at the top seed the types table and the journal with plain SQL. The
// tests then open a query, drive it through append, edit, save, delete and navigation, and check
// two things: what the query shows and what the tables hold. Some tests shrink the static window
// size through TOrbQuery::SetWindowRows so that only part of a result is loaded; WindowedJournal
// and the tests that set the size themselves put it back to 20000, since every later query shares
// that setting.
const QString kTypes = QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE");
const QString kJournal = QStringLiteral("ORB_INTO_OUT_MONEY_TABLE");

// Inserts one row into the types table; text values go through QuotedStr so quotes are doubled.
// The default name is used when a test does not care about it.
void AddType(const QString &id, const QString &prior, int order, const QString &name = "类别")
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,"
                                   "ORDER_ID,MONEY_TYPE_NAME) VALUES(%1,%2,%3,%4)")
                        .arg(QuotedStr(id), QuotedStr(prior))
                        .arg(order)
                        .arg(QuotedStr(name))));
}

// Inserts one journal row with type '001', account '001', 10 in and 0 out. keyConditionByFieldType
// relies on that fixed amount of 10 for its key condition. The date is placed between quotes as
// given, in month/day/year form by default.
void AddEntry(const QString &record, const QString &id, const QString &status,
              const QString &date = "01/05/2009")
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,"
                                   "MONEY_TYPE_ID,MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                                   "MONEY_OUT_NUMBER,STATUS) VALUES(%1,%2,'001','001','%3',10,0,%4)")
                        .arg(QuotedStr(record), QuotedStr(id), date, QuotedStr(status))));
}

// Journal rows 0..n-1: MONEY_RECORD_ID R000..., MONEY_ID the row's number.
void AddNumberedEntries(int n)
{
    // All n inserts run in one transaction committed at the end, which keeps seeding thousands of
    // rows short on both engines.
    Transaction t;
    QSqlQuery ins = Database::Prepare("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                      "MONEY_ID,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER) VALUES(?,?,?,?)");
    for (int i = 0; i < n; ++i) {
        // Zero-padded to three digits, e.g. i = 7 gives R007 and i = 40 gives R040, so the record
        // ids sort as text in row order up to 999 rows.
        ins.addBindValue(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')));
        ins.addBindValue(QString::number(i));
        // Every row brings in 1.0, so a sum of MONEY_INTO_NUMBER over the rows equals the row
        // count, as windowMovesOverTheWholeResult checks.
        ins.addBindValue(1.0);
        ins.addBindValue(0.0);
        Database::ExecPrepared(ins);
    }
    t.commit();
}

// Journal rows whose sort columns repeat, are empty or NULL: MONEY_TYPE_ID
// NULL, '', 'A' or 'B'; MONEY_DATE NULL or one of three days; amounts in
// cents that a double does not hold exactly; MONEY_RECORD_ID R000....
void AddRowsThatSortAlike(int n)
{
    Transaction t;
    QSqlQuery ins = Database::Prepare("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                      "MONEY_ID,MONEY_TYPE_ID,MONEY_DATE,MONEY_INTO_NUMBER,"
                                      "MONEY_NUMBER_FIELD1) VALUES(?,?,?,?,?,?)");
    // The first entry of each array is a null QVariant of the column's type, which binds SQL NULL
    // and not an empty value.
    const QVariant types[] = {QVariant(QMetaType(QMetaType::QString)), QString(""), QString("A"),
                              QString("B")};
    const QVariant days[] = {QVariant(QMetaType(QMetaType::QDate)), QDate(2009, 1, 5),
                             QDate(2009, 1, 6), QDate(2009, 2, 1)};
    for (int i = 0; i < n; ++i) {
        ins.addBindValue(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')));
        ins.addBindValue(QString::number(i));
        // Types cycle with period 4 and days change every three rows. For i = 7: type 'B' (7 % 4 =
        // 3), day index 7 / 3 % 4 = 2 giving 2009-01-06, amount 0.07 * 2 = 0.14, and field1 0.1 *
        // 1 = 0.1.
        ins.addBindValue(types[i % 4]);
        ins.addBindValue(days[i / 3 % 4]);
        ins.addBindValue(0.07 * (i % 5));
        ins.addBindValue(0.1 * (i % 3));
        Database::ExecPrepared(ins);
    }
    t.commit();
}

// The MONEY_IDs of the query's rows from the first to the last.
QStringList WalkedIds(TOrbQuery &q)
{
    QStringList ids;
    // Reads until Eof turns true after a Next that finds no further row, so the ids come back in
    // the order the query lists them.
    for (q.First(); !q.Eof(); q.Next())
        ids << q.text("MONEY_ID");
    return ids;
}

// A journal of 50 rows read through a window of 8 (or as many as asked).
struct WindowedJournal {
    // Opened in the constructor, so each test gets a query already positioned on its first row.
    TOrbQuery q;
    explicit WindowedJournal(const QString &order = " ORDER BY MONEY_RECORD_ID", int rows = 50,
                             int window = 8)
    {
        AddNumberedEntries(rows);
        // Set before OpenQuery, because the open reads with the window size in force at that
        // moment.
        TOrbQuery::SetWindowRows(window);
        q.setTableName(kJournal);
        // Appended to the statement that setTableName leaves in SQL, so any order text must begin
        // with a space.
        q.SQL += order;
        q.OpenQuery();
    }
    // Restores the shared window size even when a QCOMPARE returns from the test early.
    ~WindowedJournal() { TOrbQuery::SetWindowRows(20000); }
    QString id() const { return q.text("MONEY_ID"); }
};

} // namespace

class TestOrbQuery : public QObject {
    Q_OBJECT
public:
    // The engine is fixed per instance; init builds each test's database for it, and a few tests
    // branch on it.
    explicit TestOrbQuery(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // A new database for every test function and data row, so rows seeded by one test never
        // reach another.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserName = QStringLiteral("张三");
        WorkDate = "2009-01-15";
        // Frozen at 2009-01-15 10:20:30; the time stamps expected below, such as 090115102030, are
        // this moment as yyMMddhhmmss.
        SetFixedNow(QDateTime(QDate(2009, 1, 15), QTime(10, 20, 30)));
    }
    void cleanup()
    {
        // An empty QDateTime lifts the fixed clock before the database is dropped.
        SetFixedNow(QDateTime());
        m_db.reset();
    }

    // A number field shows its value as a cashier typed it, also near the
    // largest amounts, without the binary residue of the double.
    void floatText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("cents") << 100.25 << "100.25";
        QTest::newRow("billions") << 3252524180.73 << "3252524180.73";
        QTest::newRow("largest amount") << 999999999999.99 << "999999999999.99";
        // The double sum is 0.30000000000000004; the expected text shows ValueText rounds away
        // that residue instead of printing every binary digit.
        QTest::newRow("sum residue") << (0.1 + 0.2) << "0.3";
        QTest::newRow("negative") << -40.1 << "-40.1";
        // A whole value prints without a decimal point or exponent.
        QTest::newRow("whole") << 1e6 << "1000000";
    }
    void floatText()
    {
        QFETCH(double, value);
        TOrbField f;
        f.type = FieldType::Float;
        QTEST(TOrbQuery::ValueText(f, value), "text");
    }

    void numberingSqlText_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("sql");
        // With width 0 the C kind gets no range at all, only the bare MAX; the other rows show the
        // range that bounds the scan to keys starting with the prefix.
        QTest::newRow("C0") << int(urStandard) << "C" << "" << 0 << ""
                            << "SELECT MAX(ORDER_ID) From T";
        QTest::newRow("C prefix std") << int(urStandard) << "C" << "A" << 4 << ""
                                      << "SELECT MAX(ORDER_ID) From T WHERE ORDER_ID >= 'A' AND "
                                         "ORDER_ID < 'B' AND SubString(ORDER_ID FROM 1 FOR 1) = 'A'";
        // M takes its prefix from the month value 200901. The upper bound raises the last
        // character by one, giving 200902, and the server dialect writes SubString with commas.
        QTest::newRow("M server") << int(urSql_Server) << "M" << "" << 10 << ""
                                  << "SELECT MAX(ORDER_ID) From T WHERE ORDER_ID >= '200901' AND "
                                     "ORDER_ID < '200902' AND SubString(ORDER_ID,1,6) = '200901'";
        // D prepends the prefix F to the day value, giving F20090115 of length 9. The Access
        // dialect uses MID, and the extra where text follows with AND.
        QTest::newRow("D prefix access") << int(urAccess) << "D" << "F" << 11 << "X = 1"
                                         << "SELECT MAX(ORDER_ID) From T WHERE ORDER_ID >= "
                                            "'F20090115' AND ORDER_ID < 'F20090116' AND "
                                            "MID(ORDER_ID,1,9) = 'F20090115' AND X = 1";
        // Y uses the first four characters of the month value, 2009. Raising its last character
        // '9' gives ':', the next character code, not a carry into 2010.
        QTest::newRow("Y std where") << int(urStandard) << "Y" << "" << 8 << "PRIOR_ID = 'G001'"
                                     << "SELECT MAX(ORDER_ID) From T WHERE ORDER_ID >= '2009' AND "
                                        "ORDER_ID < '200:' AND SubString(ORDER_ID FROM 1 FOR 4) = "
                                        "'2009' AND PRIOR_ID = 'G001'";
        QTest::newRow("prefix ending 9") << int(urStandard) << "C" << "Z9" << 3 << ""
                                         << "SELECT MAX(ORDER_ID) From T WHERE ORDER_ID >= 'Z9' AND "
                                            "ORDER_ID < 'Z:' AND SubString(ORDER_ID FROM 1 FOR 2) = "
                                            "'Z9'";
        // The bound is built from the raw prefix, O' becoming O(, and only then quoted. So the
        // lower bound and the comparison both show the doubled quote.
        QTest::newRow("quote in prefix") << int(urStandard) << "C" << "O'" << 3 << ""
                                         << "SELECT MAX(ORDER_ID) From T WHERE ORDER_ID >= 'O''' AND "
                                            "ORDER_ID < 'O(' AND SubString(ORDER_ID FROM 1 FOR 2) = "
                                            "'O'''";
        // Width 0 drops the range but still keeps the caller's condition as the whole WHERE.
        QTest::newRow("C0 where") << int(urStandard) << "C" << "" << 0 << "PRIOR_ID = 'G001'"
                                  << "SELECT MAX(ORDER_ID) From T WHERE PRIOR_ID = 'G001'";
    }
    void numberingSqlText()
    {
        QFETCH(int, dialect);
        QFETCH(QString, kind);
        QFETCH(QString, prefix);
        QFETCH(int, width);
        QFETCH(QString, where);
        QFETCH(QString, sql);
        // The month 200901 and day 20090115 given here are what the M, D and Y rows build their
        // key ranges from, as the expected SQL shows.
        NumberingRequest r{kind, "ORDER_ID", "T", prefix, width, "200901", "20090115", where};
        QCOMPARE(NumberingSql(TSqlType(dialect), r), sql);
    }

    void numbersOnTheEngine_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("next");
        // An empty table starts at serial 1 padded to the width after the prefix: A0001.
        QTest::newRow("A first") << "C" << "A" << 4 << QStringList{} << "A0001";
        // The highest key under the prefix plus one, keeping the width: A0009 gives A0010, and
        // A0002 is ignored.
        QTest::newRow("A0009") << "C" << "A" << 4 << QStringList{"A0009", "A0002"} << "A0010";
        QTest::newRow("neighbour letters") << "C" << "B" << 4
                                           << QStringList{"A0099", "B0002", "B0003", "C0001"}
                                           << "B0004";
        // Keys of neighbouring letters do not count, so B starts again at B0001.
        QTest::newRow("no key of the prefix") << "C" << "B" << 4
                                              << QStringList{"A0099", "C0001"} << "B0001";
        // Only keys beginning with AB count. A0100, AA008 and AC009 sort near it but lie outside
        // the range, so AB007 gives AB008.
        QTest::newRow("longer prefix") << "C" << "AB" << 3
                                       << QStringList{"AB007", "AC009", "AA008", "A0100"}
                                       << "AB008";
        QTest::newRow("C0 empty") << "C" << "" << 0 << QStringList{} << "1";
        QTest::newRow("C0 to 13") << "C" << "" << 0
                                  << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                                 "11", "12"}
                                  << "13";
        // A width of 11 is the 8-digit day plus a 3-digit serial. 20090116009 belongs to another
        // day, so the highest of 20090115 is 007 and the next is 008.
        QTest::newRow("day") << "D" << "" << 11
                             << QStringList{"20090115007", "20090115003", "20090116009"}
                             << "20090115008";
        QTest::newRow("month") << "M" << "" << 10 << QStringList{"2009010012", "2008120099"}
                               << "2009010013";
        // The only stored key is of 2008, so the year 2009 starts at serial 0001.
        QTest::newRow("year restarts") << "Y" << "" << 8 << QStringList{"20080099"} << "20090001";
    }
    void numbersOnTheEngine()
    {
        QFETCH(QString, kind);
        QFETCH(QString, prefix);
        QFETCH(int, width);
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        // Each stored id gets its own record key 1, 2, ... so that the rows differ in their key
        // column.
        int n = 0;
        for (const QString &id : stored)
            AddEntry(QString::number(++n), id, "未审核");
        TOrbQuery q;
        q.setTableName(kJournal);
        q.MonthValue = "200901";
        q.DayValue = "20090115";
        TInsertData e;
        e.FieldName = "MONEY_ID";
        e.Caption = QStringLiteral("编号");
        e.Kind = kind;
        e.Prefix = prefix;
        e.Width = width;
        if (kind == "C" && width == 0)
            e.FieldName = "MONEY_ID";
        q.SetInsertData(MakeArray<TInsertData>({e}));
        q.OpenQuery();
        if (kind == "C" && width == 0) {
            // plain integers in a text column: MAX compares them as numbers only
            // when the column is numeric, so use ORDER_ID of the types table.
            TOrbQuery t;
            t.setTableName(kTypes);
            for (int i = 0; i < stored.size(); ++i)
                AddType(QString::number(100 + i), "G001", stored[i].toInt());
            TInsertData o;
            o.FieldName = "ORDER_ID";
            o.Kind = "C";
            t.SetInsertData(MakeArray<TInsertData>({o}));
            t.OpenQuery();
            // AppendRecord fills the counter in the new row; CancelRecord drops the row again, so
            // nothing is stored.
            t.AppendRecord();
            QCOMPARE(t.text("ORDER_ID"), next);
            t.CancelRecord();
            return;
        }
        q.AppendRecord();
        QCOMPARE(q.text("MONEY_ID"), next);
        q.CancelRecord();
    }

    void fillKindsAndStamps()
    {
        TOrbQuery q;
        q.setTableName(kTypes);
        q.SetInsertData(MakeArray<TInsertData>({
            {"MONEY_TYPE_ID", "", "", 3, "", nullptr, "C", ""},
            {"CREATE_NAME", QStringLiteral("建档人员"), "", 0, LogonUserName, nullptr, "a", ""},
            {"CREATE_DATE", "", "", 0, WorkDate, nullptr, "A", ""},
            {"NOTE", "", "", 0, "", nullptr, "T", "X"},
        }));
        q.SetEditData(MakeArray<TEditData>({{"EDIT_NAME", "", QStringLiteral("李四")},
                                            {"EDIT_DATE", "", "2009-01-20"}}));
        q.OpenQuery();
        q.AppendRecord();
        // The C rule of width 3 on an empty table gives 001.
        QCOMPARE(q.text("MONEY_TYPE_ID"), QString("001"));
        QCOMPARE(q.text("CREATE_NAME"), QStringLiteral("张三"));
        QCOMPARE(q.text("CREATE_DATE"), QString("2009-01-15"));
        // The T rule puts its prefix X before the fixed clock as yyMMddhhmmss.
        QCOMPARE(q.text("NOTE"), QString("X090115102030"));
        q.setText("PRIOR_ID", "G001");
        q.setText("ORDER_ID", "1");
        // A save needs PRIOR_ID and ORDER_ID as well, which the insert rules here do not supply.
        q.SaveRecord();
        QVERIFY(q.Saved);
        QCOMPARE(GetSqlText("SELECT CREATE_DATE FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), QString("2009-01-15"));
        q.EditRecord();
        // Edit rules are applied by EditRecord, not by the append.
        QCOMPARE(q.text("EDIT_NAME"), QStringLiteral("李四"));
        q.CancelRecord();
        // NotEdit skips the edit rules for one EditRecord, and that call clears the flag again.
        q.NotEdit = true;
        q.EditRecord();
        QCOMPARE(q.text("EDIT_NAME"), QString());
        QVERIFY(!q.NotEdit);
        q.CancelRecord();

        RecordingMessageSink sink;
        // An A rule whose value is empty makes the append fail. The rule's caption names the field
        // in the first message, and a general insert error follows it.
        q.SetInsertData(MakeArray<TInsertData>({{"NOTE", QStringLiteral("备注"), "", 0, "", nullptr, "A", ""}}));
        QVERIFY(!Guarded([&] { q.AppendRecord(); }));
        QCOMPARE(sink.texts(), (QStringList{QStringLiteral("备注字段需插入的值是空的"),
                                            QStringLiteral("数据插入错误")}));
        QCOMPARE(sink.entries.last().kind, RecordingMessageSink::Error);
        // The failed append leaves the query browsing the one saved row and adds no new one.
        QCOMPARE(q.state(), DataSetState::Browse);
        QCOMPARE(q.RecordCount(), 1);
    }

    void statusGuard_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("editValues");
        QTest::addColumn<QStringList>("endValues");
        QTest::addColumn<QString>("editMessage");
        QTest::addColumn<QString>("deleteMessage");
        QTest::newRow("verified, edit list")
            << QStringLiteral("已审核") << QStringList{QStringLiteral("未审核")} << QStringList{}
            << QStringLiteral("状态为：“已审核”的记录不能编辑")
            << QStringLiteral("状态为：“已审核”的记录不能删除");
        // A status in the end list is refused even though the edit list allows it.
        QTest::newRow("end list wins")
            << QStringLiteral("已审核") << QStringList{QStringLiteral("已审核")}
            << QStringList{QStringLiteral("已审核")}
            << QStringLiteral("状态为：“已审核”的记录不能编辑")
            << QStringLiteral("状态为：“已审核”的记录不能删除");
        // A status of only spaces counts as none, and no guard applies.
        QTest::newRow("blank status") << "  " << QStringList{QStringLiteral("未审核")} << QStringList{}
                                      << QString() << QString();
        QTest::newRow("allowed") << QStringLiteral("未审核") << QStringList{QStringLiteral("未审核")}
                                 << QStringList{} << QString() << QString();
    }
    void statusGuard()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, editValues);
        QFETCH(QStringList, endValues);
        QFETCH(QString, editMessage);
        QFETCH(QString, deleteMessage);
        AddEntry("R1", "1", status);
        TOrbQuery q;
        q.setTableName(kJournal);
        q.ActiveStatus = true;
        for (const QString &v : editValues)
            q.addStatusEditValue(v);
        for (const QString &v : endValues)
            q.addStatusEditEndValue(v);
        q.OpenQuery();
        RecordingMessageSink sink;
        // Questions are answered no, so the delete prompt leaves the row in place for
        // SetRecordStatus below.
        sink.defaultAnswer = false;
        Guarded([&] { q.EditRecord(); });
        QCOMPARE(sink.last(), editMessage);
        q.CancelRecord();
        sink.clear();
        Guarded([&] { q.DeleteRecord(); });
        // When the guard does not refuse, the last message is the delete confirmation, which the
        // sink answers no.
        QCOMPARE(sink.last(), deleteMessage.isEmpty() ? QStringLiteral("请确认是否删除 ?") : deleteMessage);

        // Verifying is internal: it passes the guard.
        sink.clear();
        // SetRecordStatus writes the new status together with the logon user and work date as
        // verifier, and shows no message.
        QVERIFY(Guarded([&] { q.SetRecordStatus(QStringLiteral("已审核")); }));
        QCOMPARE(GetSqlText("SELECT VERIFY_NAME FROM ORB_INTO_OUT_MONEY_TABLE"), QStringLiteral("张三"));
        QCOMPARE(GetSqlText("SELECT VERIFY_DATE FROM ORB_INTO_OUT_MONEY_TABLE"), QString("2009-01-15"));
        QVERIFY(sink.entries.isEmpty());
    }

    void masterMessages_data()
    {
        QTest::addColumn<QString>("statusMsg");
        QTest::addColumn<bool>("endList");
        QTest::addColumn<QString>("append");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("remove");
        // Without StatusMsg the detail's messages name the master record. Whether the status is
        // refused through the edit list or the end list, the texts are the same.
        QTest::newRow("edit list") << "" << false
                                   << QStringLiteral("主档记录状态为：“已审核”的从档不能增加新记录")
                                   << QStringLiteral("主档记录状态为：“已审核”的记录不能编辑")
                                   << QStringLiteral("主档记录状态为：“已审核”的记录不能删除");
        QTest::newRow("end list") << "" << true
                                  << QStringLiteral("主档记录状态为：“已审核”的从档不能增加新记录")
                                  << QStringLiteral("主档记录状态为：“已审核”的记录不能编辑")
                                  << QStringLiteral("主档记录状态为：“已审核”的记录不能删除");
        // A non-empty StatusMsg puts that name into a different wording for all three actions.
        QTest::newRow("with name") << QStringLiteral("凭证") << false
                                   << QStringLiteral("凭证的状态是“已审核”，不能增加新的记录")
                                   << QStringLiteral("凭证的状态是“已审核”，不能修改记录")
                                   << QStringLiteral("凭证的状态是“已审核”，该记录不能删除");
        QTest::newRow("with name, end list") << QStringLiteral("凭证") << true
                                   << QStringLiteral("凭证的状态是“已审核”，不能增加新的记录")
                                   << QStringLiteral("凭证的状态是“已审核”，不能修改记录")
                                   << QStringLiteral("凭证的状态是“已审核”，该记录不能删除");
    }
    void masterMessages()
    {
        QFETCH(QString, statusMsg);
        QFETCH(bool, endList);
        QFETCH(QString, append);
        QFETCH(QString, edit);
        QFETCH(QString, remove);
        AddEntry("R1", "1", QStringLiteral("已审核"));
        // The detail type row points to R1 through PRIOR_ID, so the detail query has a row to edit
        // and delete.
        AddType("001", "R1", 1);
        TOrbQuery master, detail;
        master.setTableName(kJournal);
        master.ActiveStatus = true;
        master.StatusMsg = statusMsg;
        if (endList)
            master.addStatusEditEndValue(QStringLiteral("已审核"));
        else
            master.addStatusEditValue(QStringLiteral("未审核"));
        detail.setTableName(kTypes);
        // Linking the detail to its master makes the master's status guard the detail's append,
        // edit and delete.
        detail.QyMaster = &master;
        master.OpenQuery();
        detail.OpenQuery();
        RecordingMessageSink sink;
        Guarded([&] { detail.AppendRecord(); });
        Guarded([&] { detail.EditRecord(); });
        Guarded([&] { detail.DeleteRecord(); });
        // Each of the three actions is refused on its own, one message each, in the order tried.
        QCOMPARE(sink.texts(), (QStringList{append, edit, remove}));
    }

    void detailAppendUnderEmptyMaster()
    {
        TOrbQuery master, detail;
        master.setTableName(kJournal);
        detail.setTableName(kTypes);
        detail.QyMaster = &master;
        master.OpenQuery();
        detail.OpenQuery();
        RecordingMessageSink sink;
        // An empty master refuses any new detail row.
        QVERIFY(!Guarded([&] { detail.AppendRecord(); }));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("主数据库页面没有数据记录，从数据页面不能有新的记录")});
    }

    void keyConditionByFieldType()
    {
        AddEntry("O'R1", "1", QStringLiteral("未审核"), "12/31/2008");
        TOrbQuery q;
        q.setTableName(kJournal);
        // The :OLD_ parameters name the key columns, and BuildLSQLEND turns each into a condition
        // on the value the row had when read.
        q.ModifySQL = "update ORB_INTO_OUT_MONEY_TABLE\nset STATUS = :STATUS\n"
                      "where MONEY_RECORD_ID = :OLD_MONEY_RECORD_ID and MONEY_DATE = :OLD_MONEY_DATE\n"
                      "and MONEY_INTO_NUMBER = :OLD_MONEY_INTO_NUMBER";
        q.OpenQuery();
        q.EditRecord();
        // Text is quoted with its quote doubled, the date is quoted as the text it was stored as,
        // and the number 10 stands bare.
        QCOMPARE(q.BuildLSQLEND(), QString("MONEY_RECORD_ID ='O''R1' AND MONEY_DATE ='12/31/2008' "
                                           "AND MONEY_INTO_NUMBER =10"));
        q.setText("STATUS", QStringLiteral("已审核"));
        q.SaveRecord();
        QVERIFY(q.Saved);
        QCOMPARE(GetSqlText("SELECT STATUS FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'O''R1'"),
                 QStringLiteral("已审核"));
        // The update reached the one row and added none.
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), 1.0);
    }

    void vanishedRow()
    {
        AddEntry("R1", "1", QStringLiteral("未审核"));
        TOrbQuery q;
        q.setTableName(kJournal);
        q.OpenQuery();
        q.EditRecord();
        q.setText("MONEY_TEXT_NOTE", "x");
        {
            QSqlDatabase other = Database::OpenExtraConnection("second");
            Database::Exec(other, "DELETE FROM ORB_INTO_OUT_MONEY_TABLE");
        }
        QSqlDatabase::removeDatabase("second");
        RecordingMessageSink sink;
        // The update meets no row. The save is refused with that message, and the query stays in
        // Edit with the change kept.
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("该记录已被其它用户删除或在其它窗口被删除")});
        QCOMPARE(q.state(), DataSetState::Edit);
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), 0.0);

        // InsertIfLost makes the next save insert the lost row anew and then resets the flag.
        q.InsertIfLost = true;
        q.SaveRecord();
        QVERIFY(!q.InsertIfLost);
        QCOMPARE(GetSqlText("SELECT MONEY_TEXT_NOTE FROM ORB_INTO_OUT_MONEY_TABLE"), QString("x"));
    }

    void failedSaveChangesNothing()
    {
        AddType("001", "G001", 1, "A");
        AddType("002", "G001", 2, "B");
        TOrbQuery q;
        q.setTableName(kTypes);
        q.SQL = "SELECT * FROM ORB_MONEY_INTO_OUT_TYPE_TABLE ORDER BY MONEY_TYPE_ID";
        q.OpenQuery();
        // The second row, 002, is the one edited.
        q.Next();
        q.EditRecord();
        q.setText("ORDER_ID", "1");   // collides with (G001, 1)
        q.setText("MONEY_TYPE_NAME", "changed");
        RecordingMessageSink sink;
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        // The failed statement gives one general save message, and the table keeps its old name
        // 'B'.
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("数据保存过程发生错误")});
        QCOMPARE(q.state(), DataSetState::Edit);
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                            "MONEY_TYPE_ID = '002'"),
                 QString("B"));
        // A free ORDER_ID lets the same record save, since it stayed in Edit with its other
        // change.
        q.setText("ORDER_ID", "3");
        q.SaveRecord();
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                            "MONEY_TYPE_ID = '002'"),
                 QString("changed"));
    }

    void detailRowsGoFirst()
    {
        AddType("001", "G001", 1);
        AddType("002", "G001", 2);
        AddEntry("R1", "1", QStringLiteral("未审核"));
        AddEntry("R2", "2", QStringLiteral("未审核"));
        ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_TYPE_ID = '002' WHERE MONEY_RECORD_ID = 'R2'");
        TOrbQuery master;
        master.setTableName(kTypes);
        master.SQL += " ORDER BY MONEY_TYPE_ID";
        // DetailTable and KeyValue make a delete of the master first delete the detail rows whose
        // MONEY_TYPE_ID matches the master row's.
        master.DetailTable = kJournal;
        master.KeyValue = "MONEY_TYPE_ID";
        // Skips the delete question so that the delete runs without a message sink.
        master.NoDeleteAsk = true;
        master.OpenQuery();
        // The first master row is 001, so journal row R1 goes and R2, typed 002, stays.
        master.DeleteRecord();
        QVERIFY(master.Saved);
        QCOMPARE(master.RecordCount(), 1);
        QCOMPARE(GetSqlText("SELECT MONEY_RECORD_ID FROM ORB_INTO_OUT_MONEY_TABLE"), QString("R2"));
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), QString("002"));

        // A failing detail delete leaves both tables as they were.
        master.DetailTable = "NO_SUCH_TABLE";
        // The DetailDError text opens the message shown when the detail delete fails.
        master.DetailDError = QStringLiteral("借贷记录");
        master.NoDeleteAsk = true;
        RecordingMessageSink sink;
        QVERIFY(!Guarded([&] { master.DeleteRecord(); }));
        // The failing detail delete is reported, and neither the master row nor the query's count
        // changes.
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("借贷记录删除过程发生错误")});
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), 1.0);
        QCOMPARE(master.RecordCount(), 1);
    }

    // Keys are claimed as the row is written: entries of one second get a
    // suffix and sort in creation order; the month's serial is the next after
    // what another workstation stored meanwhile, and its check does not refuse
    // a time stamp still taken.
    void keysClaimedAtWrite()
    {
        // Width 12 fits both rules: the T stamp yyMMddhhmmss is 12 characters, and M is the
        // 6-digit month plus a 6-digit serial.
        auto insertRule = [](const char *field, const char *kind) {
            TInsertData e;
            e.FieldName = field;
            e.Kind = kind;
            e.Width = 12;
            return e;
        };
        TCheckData recordCheck;
        recordCheck.BaseSQL = "SELECT MONEY_RECORD_ID FROM ORB_INTO_OUT_MONEY_TABLE WHERE ";
        recordCheck.FieldName = "MONEY_RECORD_ID";
        // The check looks up MONEY_RECORD_ID as text against the row's own value.
        recordCheck.Conditions[0] = {"MONEY_RECORD_ID", "MONEY_RECORD_ID", "", "", "C"};
        recordCheck.Message = QStringLiteral("内部编号重复");
        TOrbQuery q;
        q.setTableName(kJournal);
        q.MonthValue = "200901";
        q.SetInsertData(MakeArray<TInsertData>(
            {insertRule("MONEY_RECORD_ID", "T"), insertRule("MONEY_ID", "M")}));
        q.SetCheckData(MakeArray<TCheckData>({recordCheck}));
        q.OpenQuery();
        // All three rows fall in the same fixed second. The first keeps the bare stamp, and the
        // next two get the suffixes 0001 and 0002.
        for (int i = 0; i < 3; ++i) {
            q.AppendRecord();
            q.SaveRecord();
        }
        q.AppendRecord();
        // The serial shown at append is one above the three stored.
        QCOMPARE(q.text("MONEY_ID"), QString("200901000004"));
        // Another writer takes both the next stamp suffix 0003 and the shown serial 000004 before
        // this save.
        Database::Exec("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID) "
                       "VALUES('0901151020300003','200901000004')");
        // The save claims keys again: the stamp moves on to suffix 0004, and the serial to 000005,
        // one above what is now stored.
        q.SaveRecord();
        QCOMPARE(q.text("MONEY_RECORD_ID"), QString("0901151020300004"));
        QCOMPARE(GetSqlText("SELECT MONEY_ID FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                            "MONEY_RECORD_ID = '0901151020300004'"),
                 QString("200901000005"));
        QSqlQuery rows = Database::Exec("SELECT MONEY_RECORD_ID,MONEY_ID FROM "
                                        "ORB_INTO_OUT_MONEY_TABLE ORDER BY MONEY_RECORD_ID");
        QStringList stored;
        while (rows.next())
            stored << rows.value(0).toString() + " " + rows.value(1).toString();
        // Sorting by record id lists them in creation order, because the bare stamp is a prefix of
        // the suffixed ones.
        QCOMPARE(stored, QStringList({"090115102030 200901000001",
                                      "0901151020300001 200901000002",
                                      "0901151020300002 200901000003",
                                      "0901151020300003 200901000004",
                                      "0901151020300004 200901000005"}));
    }

    // A text longer than its column in GBK bytes is refused before the
    // database sees it, named by its caption, on both engines; the record
    // stays in editing so the cashier can shorten it.
    void textLongerThanColumn()
    {
        TOrbQuery q;
        q.setTableName(kTypes);
        // DataKind C marks the field as text, and its caption names it in the length message.
        q.SetFieldsData(MakeArray<TFieldsData>({[] {
            TFieldsData d;
            d.FieldName = "MONEY_TYPE_NAME";
            d.Caption = QStringLiteral("科目名称");
            d.DataKind = "C";
            return d;
        }()}));
        q.OpenQuery();
        q.AppendRecord();
        q.setText("MONEY_TYPE_ID", "001");
        q.setText("PRIOR_ID", "G001");
        // 11 characters of U+6536, two GBK bytes each, make 22 bytes.
        q.setText("MONEY_TYPE_NAME", QString(11, QChar(0x6536)));   // 22 bytes in a 20-byte column
        RecordingMessageSink sink;
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral(
                                   "科目名称太长：最多20个字节（一个汉字占两个字节），现有22个字节")});
        // The refused record stays in Insert, and the table is still empty.
        QCOMPARE(q.state(), DataSetState::Insert);
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), 0.0);
        // 9 Chinese characters are 18 bytes, plus 2 ASCII bytes, exactly the 20-byte limit.
        q.setText("MONEY_TYPE_NAME", QString(9, QChar(0x6536)) + "ab");   // exactly 20
        q.SaveRecord();
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"),
                 QString(9, QChar(0x6536)) + "ab");
    }

    void duplicateChecks()
    {
        AddType("001", "G001", 1);
        TOrbQuery q;
        q.setTableName(kTypes);
        // The C rule numbers MONEY_TYPE_ID with width 3, and the A rule fills PRIOR_ID with G001.
        q.SetInsertData(MakeArray<TInsertData>({{"MONEY_TYPE_ID", "", "", 3, "", nullptr, "C", ""},
                                                {"PRIOR_ID", "", "", 0, "G001", nullptr, "A", ""}}));
        TCheckData dup;
        dup.BaseSQL = "SELECT MONEY_TYPE_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE ";
        dup.FieldName = "MONEY_TYPE_ID";
        dup.Conditions[0] = {"MONEY_TYPE_ID", "MONEY_TYPE_ID", "", "", "C"};
        dup.Message = QStringLiteral("记录编号重复");
        TCheckData order;
        order.BaseSQL = "SELECT ORDER_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE ";
        order.FieldName = "ORDER_ID";
        // NoRemake keeps this check from renumbering the field, so a clash on ORDER_ID refuses the
        // save instead.
        order.NoRemake = true;
        order.Conditions[0] = {"PRIOR_ID", "PRIOR_ID", "", "", "C"};
        // ORDER_ID is compared as a number (N), PRIOR_ID as text (C).
        order.Conditions[1] = {"ORDER_ID", "ORDER_ID", "", "", "N"};
        order.Message = QStringLiteral("序号重复");
        q.SetCheckData(MakeArray<TCheckData>({dup, order}));
        q.OpenQuery();

        // An unchanged edited record is not its own duplicate.
        q.EditRecord();
        q.setText("MONEY_TYPE_NAME", "renamed");
        q.SaveRecord();
        QVERIFY(q.Saved);

        // A second workstation appends 002 meanwhile: the save renumbers to 003.
        q.AppendRecord();
        // One type exists, so the counter offers 002.
        QCOMPARE(q.text("MONEY_TYPE_ID"), QString("002"));
        {
            QSqlDatabase other = Database::OpenExtraConnection("second");
            Database::Exec(other, "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,"
                                  "ORDER_ID) VALUES('002','G001',2)");
        }
        QSqlDatabase::removeDatabase("second");
        q.setText("ORDER_ID", "2");
        RecordingMessageSink sink;
        // The id clash is renumbered to 003 without a message. The ORDER_ID clash with the other
        // connection's row (G001, 2) has NoRemake and refuses the save with its message.
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("序号重复")});
        QCOMPARE(q.text("MONEY_TYPE_ID"), QString("003"));
        q.setText("ORDER_ID", "3");
        q.SaveRecord();
        // The other row plus 001 and 003 make three.
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), 3.0);
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE ORDER_ID = 3"),
                 QString("003"));
    }

    void askOnlyAndFill()
    {
        AddType("001", "G001", 1, QStringLiteral("办公费"));
        TOrbQuery q;
        q.setTableName(kJournal);
        TCheckData ref;
        ref.BaseSQL = "SELECT MONEY_TYPE_NAME, ORDER_ID FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE ";
        ref.FieldName = "MONEY_TYPE_ID";
        // With MustNotExist false the check wants a matching type row to exist, instead of
        // refusing one that exists.
        ref.MustNotExist = false;
        ref.Conditions[0] = {"MONEY_TYPE_ID", "MONEY_TYPE_ID", "", "", "C"};
        // The selected columns MONEY_TYPE_NAME and ORDER_ID are copied in order into these two
        // fields of the saved row.
        ref.FillFields = "MONEY_TEXT_FIELD1, MONEY_NUMBER_FIELD1";
        ref.Message = QStringLiteral("没有这个借贷科目,是否继续");
        // AskOnly turns a failed check into a yes/no question; the expected text shows " ?" added
        // to the message.
        ref.AskOnly = true;
        q.SetCheckData(MakeArray<TCheckData>({ref}));
        q.SetInsertData(MakeArray<TInsertData>({{"MONEY_RECORD_ID", "", "", 0, "", nullptr, "T", ""}}));
        q.OpenQuery();
        q.AppendRecord();
        q.setText("MONEY_TYPE_ID", "001");
        q.SaveRecord();
        QCOMPARE(q.text("MONEY_TEXT_FIELD1"), QStringLiteral("办公费"));
        // The type's ORDER_ID of 1 reaches the number field and shows as 1.
        QCOMPARE(q.text("MONEY_NUMBER_FIELD1"), QString("1"));

        RecordingMessageSink sink;
        // The first question is answered no, which refuses the save; the next save is answered yes
        // and stores the row.
        sink.answers = {false};
        q.AppendRecord();
        q.setText("MONEY_RECORD_ID", "second");
        q.setText("MONEY_TYPE_ID", "999");
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("没有这个借贷科目,是否继续 ?")});
        sink.answers = {true};
        q.SaveRecord();
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), 2.0);
    }

    void validation()
    {
        TOrbQuery q;
        q.setTableName(kTypes);
        q.SetFieldsData(MakeArray<TFieldsData>({
            [] { TFieldsData d; d.FieldName = "MONEY_TYPE_NAME"; d.Caption = QStringLiteral("科目名称"); d.Required = true; d.DataKind = "C"; return d; }(),
            [] { TFieldsData d; d.FieldName = "ORDER_ID"; d.Caption = QStringLiteral("序号"); d.DataKind = "N"; return d; }(),
            [] { TFieldsData d; d.FieldName = "CREATE_DATE"; d.Caption = QStringLiteral("建档日期"); d.DataKind = "D"; return d; }(),
            [] { TFieldsData d; d.FieldName = "NOTE"; d.Caption = QStringLiteral("备注"); d.DataKind = "N"; d.Visible = false; return d; }(),
        }));
        q.OpenQuery();
        // The field list sets each field's caption as its label.
        QCOMPARE(q.field("MONEY_TYPE_NAME")->displayLabel, QStringLiteral("科目名称"));
        // PRIOR_ID is not in the field list and is hidden; NOTE is listed but marked not visible.
        QVERIFY(!q.field("PRIOR_ID")->visible);
        QVERIFY(!q.field("NOTE")->visible);
        // An N field gets a display format without trailing zeros, and a D field gets a display
        // width of 10, the length of yyyy-MM-dd.
        QCOMPARE(q.field("ORDER_ID")->displayFormat, QString("0.########"));
        QCOMPARE(q.field("CREATE_DATE")->displayWidth, 10);

        q.AppendRecord();
        q.setText("MONEY_TYPE_ID", "001");
        q.setText("PRIOR_ID", "G001");
        RecordingMessageSink sink;
        // MONEY_TYPE_NAME is required, and nothing has been entered yet.
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        q.setText("MONEY_TYPE_NAME", "  ");   // only spaces is no name
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        q.setText("MONEY_TYPE_NAME", "A");
        // February 30 is no date, so the date check refuses it.
        q.setText("CREATE_DATE", "2009-02-30");
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        // A slashed date with single digits is accepted and stored as 2009-02-03.
        q.setText("CREATE_DATE", "2009/2/3");
        // NOTE is declared numeric here, so abc fails as wrong data.
        q.setText("NOTE", "abc");
        QVERIFY(!Guarded([&] { q.SaveRecord(); }));
        QCOMPARE(sink.texts(), (QStringList{QStringLiteral("科目名称必须有一个值"),
                                            QStringLiteral("科目名称必须有一个值"),
                                            QStringLiteral("建档日期是错误的数据"),
                                            QStringLiteral("备注是错误的数据")}));
        q.setText("NOTE", "12.5");
        q.SaveRecord();   // an empty number passes unless required
        QCOMPARE(GetSqlText("SELECT CREATE_DATE FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), QString("2009-02-03"));
    }

    void readsRowsOnDemand()
    {
        {
            Transaction t;
            QSqlQuery ins = Database::Prepare("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                              "MONEY_ID,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER) VALUES(?,?,?,?)");
            for (int i = 0; i < 3000; ++i) {
                ins.addBindValue(QString::number(100000 + i));
                ins.addBindValue(QString::number(i));
                ins.addBindValue(1.25);
                ins.addBindValue(0.0);
                Database::ExecPrepared(ins);
            }
            t.commit();
        }
        TOrbQuery q;
        q.setTableName(kJournal);
        q.SQL += " ORDER BY MONEY_RECORD_ID";
        q.OpenQuery();
        // The open reads only part of the 3000 rows, yet it stands on the first row.
        QVERIFY(q.loadedCount() < 3000);
        QCOMPARE(q.text("MONEY_ID"), QString("0"));
        // The total and the sum come from the database, not from the rows loaded: 3000 rows times
        // 1.25 gives 3750.
        QCOMPARE(q.TotalRecordCount(), 3000);
        QCOMPARE(q.SqlSum("MONEY_INTO_NUMBER").text(), QString("3750"));
        QVERIFY(q.SqlSums({}).isEmpty());   // a grid without sum footers
        QVERIFY(!q.allLoaded());
        // Last reads to the end, after which RecordCount also reaches 3000.
        q.Last();
        QCOMPARE(q.text("MONEY_ID"), QString("2999"));
        QCOMPARE(q.RecordCount(), 3000);
    }

    void windowMovesOverTheWholeResult_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("window");
        QTest::newRow("key order") << " ORDER BY MONEY_RECORD_ID" << 50 << 8;
        // MONEY_TYPE_ID is the same for every row, so MONEY_ID DESC alone decides the order.
        QTest::newRow("reversible, ties broken by key")
            << " ORDER BY MONEY_TYPE_ID, MONEY_ID DESC" << 50 << 8;
        // With no ORDER BY, the rows come in whatever order the engine lists them, and the walks
        // must still agree with one another.
        QTest::newRow("no order") << "" << 50 << 8;
        // A jump reads a few chunks before the row, not a quarter of the window.
        QTest::newRow("large window") << " ORDER BY MONEY_RECORD_ID" << 6000 << 5000;
    }
    void windowMovesOverTheWholeResult()
    {
        QFETCH(QString, order);
        QFETCH(int, rows);
        QFETCH(int, window);
        WindowedJournal w(order, rows, window);
        QStringList all;
        // The comma operator runs Next and then tests Eof, so the first row is taken before any
        // Next and the loop ends after the last row.
        for (bool more = true; more; more = (w.q.Next(), !w.q.Eof()))
            all << w.id();
        QCOMPARE(all.size(), rows);
        // Walking all rows never holds more than one window of them.
        QVERIFY(w.q.loadedCount() <= window);
        w.q.Last();
        QCOMPARE(w.id(), all.last());
        // RecNo counts from 0, and Last also sets Eof.
        QCOMPARE(w.q.RecNo(), rows - 1);
        QVERIFY(w.q.Eof());
        QStringList back{w.id()};
        // Bof turns true once Prior finds no earlier row. The last row is already in the list, so
        // each earlier row is prepended.
        while (w.q.Prior(), !w.q.Bof())
            back.prepend(w.id());
        QCOMPARE(back, all);
        // 50 * 3 / 5 = 30, and 6000 rows give row 3600.
        const int middle = rows * 3 / 5;
        QVERIFY(w.q.MoveTo(middle));
        QCOMPARE(w.id(), all[middle]);
        w.q.First();
        QCOMPARE(w.id(), all[0]);
        // Valid positions are 0 to rows - 1.
        QVERIFY(!w.q.MoveTo(rows));
        // Locate finds a row outside the current window; for 50 rows it is row 44.
        QVERIFY(w.q.Locate("MONEY_ID", all[rows - 6]));
        QCOMPARE(w.q.RecNo(), rows - 6);
        // The grid sees every row and reads the ones it shows.
        QAbstractItemModel *m = w.q.model();
        // The model reports every row even though at most one window is loaded.
        QCOMPARE(m->rowCount(), rows);
        QCOMPARE(m->data(m->index(rows - 3, w.q.fieldIndex("MONEY_ID"))).toString(),
                 all[rows - 3]);
        QCOMPARE(m->data(m->index(2, w.q.fieldIndex("MONEY_ID"))).toString(), all[2]);
        QVERIFY(w.q.loadedCount() <= window);
        // Each row brings in 1.0, so the sum is the row count.
        QCOMPARE(w.q.SqlSum("MONEY_INTO_NUMBER").text(), QString::number(rows));
    }

    // Read a few rows at a time, on from the last one's sort values, the
    // rows come as the whole result lists them, however many sort alike.
    void windowReadsRowsThatSortAlike_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("NULLs and empty texts") << " ORDER BY MONEY_TYPE_ID";
        QTest::newRow("NULLs descending") << " ORDER BY MONEY_TYPE_ID DESC";
        QTest::newRow("dates with NULLs, then a text")
            << " ORDER BY MONEY_DATE DESC, MONEY_TYPE_ID";
        QTest::newRow("amounts and doubles") << " ORDER BY MONEY_INTO_NUMBER DESC, "
                                                "MONEY_NUMBER_FIELD1, MONEY_TYPE_ID DESC";
        QTest::newRow("qualified, key added") << " M ORDER BY M.MONEY_DATE, M.MONEY_TYPE_ID";
        QTest::newRow("an expression: read at offsets")
            << " ORDER BY COALESCE(MONEY_TYPE_ID, 'Z') DESC, MONEY_RECORD_ID";
    }
    void windowReadsRowsThatSortAlike()
    {
        QFETCH(QString, order);
        AddRowsThatSortAlike(50);
        TOrbQuery whole;
        whole.setTableName(kJournal);
        whole.SQL += order;
        whole.OpenQuery();
        // The default window of 20000 loads all 50 rows, so this walk gives the reference order.
        QVERIFY(whole.allLoaded());
        const QStringList all = WalkedIds(whole);
        QCOMPARE(all.size(), 50);

        // Set directly instead of through WindowedJournal; the line at the end puts the size back.
        TOrbQuery::SetWindowRows(8);
        TOrbQuery q;
        q.setTableName(kJournal);
        // Same statement as the reference query, so any difference comes only from the windowed
        // reading.
        q.SQL = whole.SQL;
        q.OpenQuery();
        QCOMPARE(WalkedIds(q), all);
        // A jump back into the middle, read at its offset and on from there.
        QVERIFY(q.MoveTo(21));
        QCOMPARE(q.text("MONEY_ID"), all[21]);
        for (int row = 22; row < 34; ++row) {
            q.Next();
            QCOMPARE(q.text("MONEY_ID"), all[row]);
        }
        q.Last();
        QStringList back{q.text("MONEY_ID")};
        while (q.Prior(), !q.Bof())
            back.prepend(q.text("MONEY_ID"));
        QCOMPARE(back, all);
        // Restores the shared size for the tests after this one.
        TOrbQuery::SetWindowRows(20000);
    }

    // A row saved with a new place in the order is listed once, at that place.
    void savedRowListedOnceAtItsPlace()
    {
        // The order is by MONEY_ID as text, so row 2 is 10, after 0 and 1.
        WindowedJournal w(" ORDER BY MONEY_ID");
        QVERIFY(w.q.MoveTo(2));
        const QString moved = w.id();
        w.q.EditRecord();
        // 999 sorts after 49 as text, so the saved row's new place is last.
        w.q.setText("MONEY_ID", "999");
        w.q.SaveRecord();
        // Read on past it: shown where it was edited, and not again.
        QStringList ids = WalkedIds(w.q);
        // The check applies to PostgreSQL only, as the inline remark says of SQLite.
        if (m_engine == SqlEngine::Postgres) {   // SQLite's open statement meets it again
            QCOMPARE(ids.size(), 50);
            QCOMPARE(ids.count("999"), 1);
            // The old id 10 is gone, since the same row now carries 999.
            QVERIFY(!ids.contains(moved));
        }
        // Read again: at its new place.
        w.q.Last();
        QCOMPARE(w.id(), QString("999"));
        // The walk from First lists the row once, at the end.
        ids = WalkedIds(w.q);
        QCOMPARE(ids.size(), 50);
        QCOMPARE(ids.count("999"), 1);
        QCOMPARE(ids.last(), QString("999"));
    }

    void windowEditsSavesAndDeletesFarRows()
    {
        WindowedJournal w;
        // Row 40 is R040, far outside the first window of 8.
        QVERIFY(w.q.MoveTo(40));
        w.q.EditRecord();
        w.q.setText("MONEY_TEXT_NOTE", "far");
        w.q.SaveRecord();
        QCOMPARE(GetSqlText("SELECT MONEY_TEXT_NOTE FROM ORB_INTO_OUT_MONEY_TABLE "
                            "WHERE MONEY_RECORD_ID = 'R040'"), QString("far"));
        w.q.First();
        // A fresh read of row 40 shows the saved note from the database.
        QVERIFY(w.q.MoveTo(40));
        QCOMPARE(w.q.text("MONEY_TEXT_NOTE"), QString("far"));

        QVERIFY(w.q.MoveTo(45));
        w.q.NoDeleteAsk = true;
        w.q.DeleteRecord();
        // After the delete the following row takes its place, and both counts drop to 49.
        QCOMPARE(w.id(), QString("46"));
        QCOMPARE(w.q.RecordCount(), 49);
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), 49.0);
        w.q.First();
        w.q.Last();
        QCOMPARE(w.id(), QString("49"));
        // Row 49, id 49, now stands at position 48.
        QCOMPARE(w.q.RecNo(), 48);
        QVERIFY(w.q.MoveTo(45));
        QCOMPARE(w.id(), QString("46"));
        w.q.First();
        QVERIFY(w.q.MoveTo(44));
        QCOMPARE(w.id(), QString("44"));

        // An appended row far from the start is stored and counted.
        w.q.AppendRecord();
        // R999 sorts after R049 by record id, so the appended row comes last.
        w.q.setText("MONEY_RECORD_ID", "R999");
        w.q.setText("MONEY_ID", "new");
        w.q.SaveRecord();
        QCOMPARE(w.q.RecordCount(), 50);
        w.q.First();
        w.q.Last();
        QCOMPARE(w.id(), QString("new"));
        // The new row is at position 49 of 50.
        QCOMPARE(w.q.RecNo(), 49);
    }

    void bookmarkSurvivesARead()
    {
        WindowedJournal w;
        QVERIFY(w.q.MoveTo(12));
        // Taken at row 12; the moves below read other windows before the return.
        const TOrbQuery::Bookmark b = w.q.GetBookmark();
        w.q.Last();
        w.q.First();
        QVERIFY(w.q.MoveTo(30));
        w.q.GotoBookmark(b);
        QCOMPARE(w.id(), QString("12"));
        // The bookmark brings back both the row and its position.
        QCOMPARE(w.q.RecNo(), 12);
    }

    void rowDeletedElsewhereWhileOutsideTheWindow()
    {
        WindowedJournal w;
        QVERIFY(w.q.MoveTo(40));
        {
            QSqlDatabase other = Database::OpenExtraConnection("second");
            Database::Exec(other, "DELETE FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'R005'");
        }
        QSqlDatabase::removeDatabase("second");
        QVERIFY(w.q.MoveTo(5));
        // Either engine may still list the deleted row or skip it; each branch checks the
        // behaviour of one engine.
        if (w.id() == "5") {
            // The server cursor still lists the row it read; saving it says so.
            QCOMPARE(int(m_engine), int(SqlEngine::Postgres));
            w.q.EditRecord();
            w.q.setText("MONEY_TEXT_NOTE", "x");
            RecordingMessageSink sink;
            QVERIFY(!Guarded([&] { w.q.SaveRecord(); }));
            QCOMPARE(sink.texts(),
                     QStringList{QStringLiteral("该记录已被其它用户删除或在其它窗口被删除")});
            w.q.CancelRecord();
        } else {
            // Reading again skips R005, so position 5 is now id 6.
            QCOMPARE(w.id(), QString("6"));   // read again: the row is gone
        }
        // Whatever the query shows, R005 is gone from the table.
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE "
                              "WHERE MONEY_RECORD_ID = 'R005'"), 0.0);
        // Rows before the deleted one keep their positions.
        QVERIFY(w.q.MoveTo(4));
        QCOMPARE(w.id(), QString("4"));
        w.q.Last();
        QCOMPARE(w.id(), QString("49"));
    }

    // On SQLite the last row is placed by the count taken when the result was
    // read unless the database changed since: rows added by another connection,
    // or by this one outside the query, show at the end.
    void lastRowSeesRowsAddedSinceTheCount()
    {
        if (m_engine != SqlEngine::Sqlite)
            QSKIP("PostgreSQL keeps the positions it counted until a write of the query's own");
        WindowedJournal w;
        w.q.Last();
        QCOMPARE(w.id(), QString("49"));
        {
            QSqlDatabase other = Database::OpenExtraConnection("second");
            // The insert comes from another connection after the query counted its 50 rows.
            Database::Exec(other, "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID) "
                                  "VALUES('R050','50')");
        }
        QSqlDatabase::removeDatabase("second");
        w.q.Last();
        QCOMPARE(w.id(), QString("50"));
        // RecordCount includes the row added since the count.
        QCOMPARE(w.q.RecordCount(), 51);
        w.q.First();
        // Written through this connection but outside the query.
        Database::Exec("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID) "
                       "VALUES('R051','51')");
        w.q.Last();
        QCOMPARE(w.id(), QString("51"));
        QCOMPARE(w.q.RecordCount(), 52);
        // Two rows added to the first 50 put the last one at position 51.
        QCOMPARE(w.q.RecNo(), 51);
    }

    // The balance footers of a ledger selection: each account's first day
    // brings its prior balance, its last day its closing balance, the same
    // whether the rows are all read or only a window of them.
    void balanceFootersWholeOrWindowed()
    {
        const QList<std::tuple<const char *, const char *, const char *, const char *>> days{
            {"001", "2009-01-03", "1000.10", "1200.10"}, {"001", "2009-01-05", "1200.10", "900.00"},
            {"001", "2009-01-09", "900.00", "80000.50"}, {"002", "2009-01-02", "0.01", "5.01"},
            {"002", "2009-01-04", "5.01", "7.99"},       {"003", "2009-01-07", "123456789.12", "123456789.13"}};
        for (const auto &[account, day, prior, today] : days)
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,MONEY_DAY_DATE,"
                                           "PRIOR_DAY_MONEY,TODAY_DAY_MONEY) VALUES('%1','%2',%3,%4)")
                                .arg(account, day, prior, today)));
        // Only account 003 gets 123456.77 in, and the 2009-01-02 row of account 002 gets 0.01.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_DAY_TABLE SET INTO_DAY_MONEY = 123456.77 "
                        "WHERE MONEY_ACCOUNT_ID = '003'"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_DAY_TABLE SET INTO_DAY_MONEY = 0.01 "
                        "WHERE MONEY_DAY_DATE = '2009-01-02'"));
        // The same checks run once with all rows loaded and once with a window of 2.
        for (int window : {20000, 2}) {
            TOrbQuery::SetWindowRows(window);
            TOrbQuery q;
            q.setTableName(QStringLiteral("ORB_MONEY_DAY_TABLE"));
            q.SQL += QStringLiteral(" ORDER BY MONEY_ACCOUNT_ID, MONEY_DAY_DATE");
            q.OpenQuery();
            // A window of 2 cannot hold the 6 rows.
            QCOMPARE(q.allLoaded(), window > 2);
            // 1000.10 + 0.01 + 123456789.12 and 80000.50 + 7.99 + 123456789.13
            QCOMPARE(BalanceSum(q, "PRIOR_DAY_MONEY", "MONEY_ACCOUNT_ID", "MONEY_DAY_DATE", false).text(),
                     QString("123457789.23"));
            // 80000.50 + 7.99 + 123456789.13 = 123536797.62, the closing rows of 001 on 01-09, 002
            // on 01-04 and 003 on 01-07.
            QCOMPARE(BalanceSum(q, "TODAY_DAY_MONEY", "MONEY_ACCOUNT_ID", "MONEY_DAY_DATE", true).text(),
                     QString("123536797.62"));
            // The grid's footers in one pass: the balances beside a column
            // that adds up every row; a frame the selection cannot place
            // sums its balances to nothing and the rest as before.
            const QStringList fields{"PRIOR_DAY_MONEY", "INTO_DAY_MONEY", "TODAY_DAY_MONEY"};
            const QList<BalanceEdge> edges{{"PRIOR_DAY_MONEY", false}, {"TODAY_DAY_MONEY", true}};
            auto texts = [](const QList<DecimalSum> &sums) {
                QStringList t;
                for (const DecimalSum &s : sums)
                    t << s.text();
                return t;
            };
            // INTO_DAY_MONEY adds every row, 123456.77 + 0.01 = 123456.78. The two balance columns
            // use their edge rules.
            QCOMPARE(texts(q.SqlSums(fields, {edges, "MONEY_ACCOUNT_ID", "MONEY_DAY_DATE"})),
                     QStringList({"123457789.23", "123456.78", "123536797.62"}));
            // A date column the selection does not know gives 0 for the balance columns but leaves
            // the plain sum unchanged.
            QCOMPARE(texts(q.SqlSums(fields, {edges, "MONEY_ACCOUNT_ID", "NO_SUCH_DATE"})),
                     QStringList({"0", "123456.78", "0"}));
        }
        // Restores the window size changed inside the loop.
        TOrbQuery::SetWindowRows(20000);
    }

private:
    // Chosen at construction; it fixes the test database's engine and the engine-specific
    // branches.
    SqlEngine m_engine;
    // Made fresh in init and dropped in cleanup, so each test uses its own database.
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

// The constructor needs an engine, and this line builds the class for each engine the file's
// header names.
ORB_TEST_BOTH_ENGINES(TestOrbQuery)
#include "tst_OrbQuery.moc"
