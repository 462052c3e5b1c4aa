// The local-SQL adapter: how standard statements read on SQLite, and that
// every statement form runs with the same result on SQLite and PostgreSQL.
#include "common/TestDb.h"
#include "data/LocalSql.h"
#include "data/Money.h"
#include "data/OrbFun.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Orb;

// Runs on the one engine given to the constructor, against a single database opened in
// initTestCase. QtTest calls the slots in declaration order, so rows carry over from one slot to
// the next: statementForms reads the fixture rows, multiRowInsertAndExactSum then deletes them,
// and updateWritesIsoDate uses the account row that the fixture left in place.
class TestLocalSql : public QObject {
    Q_OBJECT
public:
    // Only records the engine; nothing is opened until initTestCase.
    explicit TestLocalSql(SqlEngine engine) : m_engine(engine) {}

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        // A failure in initTestCase makes QtTest skip every later slot, so no statement runs
        // without a usable database.
        QVERIFY(m_db->ok());
        qInfo("engine: %s", OrbTest::EngineName(m_engine));
        // Dates are written as MM/DD/YYYY literals, and the checks below count on this. The third
        // money row sets MONEY_DATE_FIELD1 to '' and later reads it back as NULL. The first two
        // rows leave it unset. Because the second row's MONEY_TEXT_FIELD1 is a text column, its
        // MM/DD/YYYY value must stay as written.
        const char *rows[] = {
            "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,MONEY_TYPE_ID,"
            "MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_TEXT_FIELD1,STATUS)"
            " VALUES('081231000001','200812001','001001','001','12/31/2008',100.5,0,'12/31/2008','未审核')",
            "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,MONEY_TYPE_ID,"
            "MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_TEXT_FIELD1,STATUS)"
            " VALUES('090105000001','200901002','001002','001','01/05/2009',0,40.25,'摘要','已审核')",
            "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,MONEY_TYPE_ID,"
            "MONEY_ACCOUNT_ID,MONEY_DATE,MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,MONEY_DATE_FIELD1,STATUS)"
            " VALUES('090210000001','200902003','002001','002','02/10/2009',7,0,'','未审核')",
            "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID)"
            " VALUES('001001','001','办公费',1)",
            "INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,MONEY_TYPE_NAME,ORDER_ID)"
            " VALUES('001002','001','差旅费',2)",
            "INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,MONEY_ACCOUNT_NAME,ORDER_ID,"
            "START_MONEY_ACCOUNT_DATE) VALUES('001','G001','现金',1,'01/01/2008')",
        };
        // Passing the statement as the failure message shows which fixture row was refused.
        for (const char *sql : rows)
            QVERIFY2(ExecSql(QString::fromUtf8(sql)), sql);
    }
    void cleanupTestCase() { m_db.reset(); }

    // Worked totals from the fixture: the three rows give SUM(INTO) 100.5 + 0 + 7 = 107.5 and
    // SUM(OUT) 40.25, so the difference is 67.25. Two type ids start with '001'. MONEY_ID
    // characters 7 to 9 of the 2009 rows are '002' and '003', so the MAX is '003'. The date
    // comparisons only give these counts when dates compare as ISO text: compared as plain text,
    // '12/31/2008' would sort after '01/31/2009'.
    void statementForms_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("result");
        QTest::newRow("substring") << "SELECT SUBSTRING(MONEY_ID FROM 1 FOR 6) FROM "
                                      "ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID='090105000001'"
                                   << "200901";
        QTest::newRow("substring in where")
            << "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE WHERE SubString(MONEY_TYPE_ID FROM 1 "
               "FOR 3) = '001'"
            << "2";
        QTest::newRow("max substring numbering")
            << "SELECT MAX(SubString(MONEY_ID FROM 7 FOR 3)) FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
               "SubString(MONEY_ID FROM 1 FOR 4) = '2009'"
            << "003";
        QTest::newRow("extract year") << "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                                         "EXTRACT(YEAR FROM MONEY_DATE) = 2009"
                                      << "2";
        QTest::newRow("extract month and day")
            << "SELECT EXTRACT(MONTH FROM MONEY_DATE), EXTRACT(DAY FROM MONEY_DATE) FROM "
               "ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = '090210000001'"
            << "2\t10";
        QTest::newRow("date literal compare")
            << "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_DATE >= '01/01/2009'"
            << "2";
        QTest::newRow("literal before column")
            << "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE WHERE '12/31/2008' = MONEY_DATE"
            << "1";
        QTest::newRow("qualified between")
            << "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE A WHERE A.MONEY_DATE BETWEEN "
               "'12/31/2008' AND '01/31/2009'"
            << "2";
        QTest::newRow("stored as iso") << "SELECT MONEY_DATE FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                                          "MONEY_RECORD_ID = '081231000001'"
                                       << "2008-12-31";
        QTest::newRow("text column untouched")
            << "SELECT MONEY_TEXT_FIELD1 FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_TEXT_FIELD1 = "
               "'12/31/2008'"
            << "12/31/2008";
        // Three rows match, because two rows never set the column and the third row's '' must
        // arrive as NULL.
        QTest::newRow("empty date is null")
            << "SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_DATE_FIELD1 IS NULL"
            << "3";
        QTest::newRow("count") << "SELECT Count(MONEY_ID) FROM ORB_INTO_OUT_MONEY_TABLE" << "3";
        // Only the first row is checked, and only its first two columns: the type name and A's
        // first column. Row three's type 002001 has no match in B.
        QTest::newRow("distinct join")
            << "SELECT DISTINCT B.MONEY_TYPE_NAME, A.* FROM ORB_INTO_OUT_MONEY_TABLE A, "
               "ORB_MONEY_INTO_OUT_TYPE_TABLE B WHERE A.MONEY_TYPE_ID = B.MONEY_TYPE_ID AND "
               "A.MONEY_DATE < '01/31/2009' ORDER BY A.MONEY_ID"
            << QStringLiteral("办公费\t081231000001");
        QTest::newRow("update set date")
            << "SELECT MONEY_DATE FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = '090210000001'"
            << "2009-02-10";
        QTest::newRow("sum") << "SELECT SUM(MONEY_INTO_NUMBER) - SUM(MONEY_OUT_NUMBER) FROM "
                                "ORB_INTO_OUT_MONEY_TABLE"
                             << "67.25";
    }
    // Only the first result row is read. It uses as many columns as the expected text has
    // tab-separated cells. For example, "2\t10" reads columns 0 and 1, and extra columns such as
    // the rest of A.* are ignored.
    void statementForms()
    {
        QFETCH(QString, sql);
        QFETCH(QString, result);
        QSqlQuery q = Database::Exec(sql);
        QVERIFY(q.next());
        QStringList cells;
        const int n = result.count('\t') + 1;
        for (int i = 0; i < n; ++i)
            cells << FieldText(q.value(i));
        QCOMPARE(cells.join('\t'), result);
    }

    // Every row of a multi-row INSERT keeps its date; amounts sum to the cent.
    void multiRowInsertAndExactSum()
    {
        // Clears the fixture rows so that the counts and sums below see only the 300 inserted
        // here.
        QVERIFY(ExecSql("DELETE FROM ORB_INTO_OUT_MONEY_TABLE"));
        QString sql = "INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_DATE,"
                      "MONEY_INTO_NUMBER) VALUES";
        // The first row gets no leading comma. The month is 1 + i % 12, so each month gets 300 /
        // 12 = 25 rows. The amounts cycle through three values, so each value occurs 100 times.
        for (int i = 0; i < 300; ++i)
            sql += QStringLiteral("%1('R%2','%3/05/2009',%4)")
                       .arg(i ? "," : "")
                       .arg(i)
                       .arg(1 + i % 12)
                       .arg(i % 3 == 0 ? "0.1" : i % 3 == 1 ? "0.2" : "999999999.99");
        QVERIFY(ExecSql(sql));
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE WHERE "
                            "MONEY_DATE = '12/05/2009'"),
                 QString("25"));
        QCOMPARE(GetSqlText("SELECT " + SumCentsSql("MONEY_INTO_NUMBER")
                            + " FROM ORB_INTO_OUT_MONEY_TABLE"),
                 QString("10000000002900"));   // 100 × (0.10 + 0.20 + 999,999,999.99)
        // A sum over no rows must read back as empty text (SQL NULL), not as "0".
        QCOMPARE(GetSqlText("SELECT " + SumCentsSql("MONEY_INTO_NUMBER")
                            + " FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'X'"),
                 QString());
    }

    // Each amount enters a sum rounded to the cent as it is shown and posted
    // (1.005 is 1.01, -2.675 is -2.68), not as its binary value rounds.
    void sumRoundsEachAmountAsShown()
    {
        // Clears the table again, so the sum covers only the five rows inserted below.
        QVERIFY(ExecSql("DELETE FROM ORB_INTO_OUT_MONEY_TABLE"));
        int n = 0;
        for (const char *amount : {"1.005", "-2.675", "0.29", "999999999999.99", "NULL"})
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                           "MONEY_INTO_NUMBER) VALUES('S%1',%2)")
                                .arg(n++)
                                .arg(QLatin1String(amount))));
        // Worked: 101 − 268 + 29 + 99999999999999 = 99999999999861 cents. The NULL row adds
        // nothing. 0.29 must count as 29, even though its double lies just below 0.29.
        QCOMPARE(GetSqlText("SELECT " + SumCentsSql("MONEY_INTO_NUMBER")
                            + " FROM ORB_INTO_OUT_MONEY_TABLE"),
                 QString("99999999999861"));
        // S4 is the NULL row, so the sum over it alone is NULL and reads back as empty text.
        QCOMPARE(GetSqlText("SELECT " + SumCentsSql("MONEY_INTO_NUMBER")
                            + " FROM ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_RECORD_ID = 'S4'"),
                 QString());
    }

    void updateWritesIsoDate()
    {
        // The same literal goes into a date column and a text column. Only the date column must
        // come back in ISO form. This relies on the single account row from initTestCase, which is
        // why the SELECTs need no WHERE.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT_DATE = '03/04/2008', "
                        "NOTE = '03/04/2008' WHERE MONEY_ACCOUNT_ID = '001'"));
        QCOMPARE(GetSqlText("SELECT START_MONEY_ACCOUNT_DATE FROM ORB_MONEY_ACCOUNT_TABLE"),
                 QString("2008-03-04"));
        QCOMPARE(GetSqlText("SELECT NOTE FROM ORB_MONEY_ACCOUNT_TABLE"), QString("03/04/2008"));
        // Assigning '' to a date column must store NULL, just as an empty value does in an INSERT.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT_DATE = '' WHERE "
                        "MONEY_ACCOUNT_ID = '001'"));
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM ORB_MONEY_ACCOUNT_TABLE WHERE "
                            "START_MONEY_ACCOUNT_DATE IS NULL"),
                 QString("1"));
    }

    // These rows check the translated text only, and the database is never touched. Every row is
    // translated for SQLite, whatever engine the class was built for.
    void sqliteRewrites_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("nested substring")
            << "SELECT SUBSTRING(UPPER(A.X) FROM 1 FOR (2+1)) FROM T"
            << "SELECT substr(UPPER(A.X), 1, (2+1)) FROM T";
        QTest::newRow("quote inside literal kept")
            << "SELECT * FROM T WHERE NOTE = 'it''s SUBSTRING(x FROM 1 FOR 2)'"
            << "SELECT * FROM T WHERE NOTE = 'it''s SUBSTRING(x FROM 1 FOR 2)'";
        // The same literal stays in NOTE but is converted in MONEY_DATE. This shows that the
        // conversion follows the target column, not the shape of the literal.
        QTest::newRow("insert dates by position")
            << "INSERT INTO T(NOTE,MONEY_DATE) VALUES('12/31/2008','12/31/2008')"
            << "INSERT INTO T(NOTE,MONEY_DATE) VALUES('12/31/2008','2008-12-31')";
        // The conversion must carry across every VALUES group, including one after a newline.
        // Single-digit parts are zero-padded ('1/5/2009' becomes '2009-01-05').
        QTest::newRow("every row of a multi-row insert")
            << "INSERT INTO T(MONEY_DATE,NOTE) VALUES('12/31/2008','1/2/2009'), "
               "('1/5/2009','x'),\n('02/28/2009', '')"
            << "INSERT INTO T(MONEY_DATE,NOTE) VALUES('2008-12-31','1/2/2009'), "
               "('2009-01-05','x'),\n('2009-02-28', '')";
        QTest::newRow("single digit month")
            << "SELECT 1 FROM T WHERE CREATE_DATE = '1/5/2009'"
            << "SELECT 1 FROM T WHERE CREATE_DATE = '2009-01-05'";
    }
    void sqliteRewrites()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sqlite);
        // The SQLite translation is checked on every engine run, because the engine is passed
        // explicitly.
        QCOMPARE(TranslateSql(sql, SqlEngine::Sqlite), sqlite);
    }

private:
    SqlEngine m_engine;
    // Owns the connection. cleanupTestCase releases it once all slots have run.
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

// TestLocalSql has no default constructor, so this entry point must supply an SqlEngine for each
// run.
ORB_TEST_BOTH_ENGINES(TestLocalSql)
#include "tst_LocalSql.moc"
