// The SQL helpers, quoting, transactions, settings and error translation on
// both engines.
#include "common/TestDb.h"
#include "data/DbError.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/TestSupport.h"

#include <QSqlQuery>
#include <QtTest>

using namespace Orb;

namespace {

// A second workstation in the middle of a write on SYS_ID_TABLE and the
// journal; this one waits 0.3 s for it instead of 10.
class HoldBooks {
public:
    // Opens a second connection named holder, then sets a 300 ms lock wait on the main connection.
    // On the holder it opens a transaction and runs no-op updates that lock SYS_ID_TABLE and the
    // journal table; on SQLite, BEGIN IMMEDIATE takes the write lock at once.
    explicit HoldBooks(SqlEngine engine) : m_other(Database::OpenExtraConnection("holder"))
    {
        const bool pg = engine == SqlEngine::Postgres;
        // PostgreSQL bounds the wait with lock_timeout and SQLite with busy_timeout. Either way, a
        // blocked statement on the main connection fails after about 0.3 s.
        QSqlQuery(Database::Connection())
            .exec(pg ? "SET lock_timeout = '300ms'" : "PRAGMA busy_timeout = 300");
        QSqlQuery q(m_other);
        QVERIFY(q.exec(pg ? "BEGIN" : "BEGIN IMMEDIATE"));
        QVERIFY(q.exec("UPDATE SYS_ID_TABLE SET AUTO_ID = AUTO_ID"));
        QVERIFY(q.exec("UPDATE ORB_INTO_OUT_MONEY_TABLE SET STATUS = STATUS"));
    }
    // Rolls back the holder's transaction, then drops the last QSqlDatabase handle before
    // removeDatabase, which Qt warns about if the connection is still referenced.
    ~HoldBooks()
    {
        QSqlQuery(m_other).exec("ROLLBACK");
        m_other.close();
        m_other = QSqlDatabase();
        QSqlDatabase::removeDatabase("holder");
    }

private:
    QSqlDatabase m_other;
};

} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
public:
    explicit TestDatabase(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
    }
    void cleanup() { m_db.reset(); }

    // Covers the single-value helpers. A missing row gives 0 or an empty string. Text with
    // thousands separators parses as a number, and text that does not parse gives 0.
    void singleValues()
    {
        QCOMPARE(GetSqlNumber("SELECT  Count(USE_ID) from SYS_USER_TABLE WHERE  SYS_USER ='是'"), 0.0);
        QCOMPARE(GetSqlText("SELECT USE_NAME FROM SYS_USER_TABLE"), QString());
        QVERIFY(ExecSql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('amount','2,468.50')"));
        QVERIFY(ExecSql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('word','abc')"));
        QCOMPARE(GetSqlNumber("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'amount'"), 2468.5);
        QCOMPARE(GetSqlNumber("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'word'"), 0.0);

        // GetSqlRow returns a valid but null QVariant when no row matches, while GetSqlRows
        // returns an invalid one.
        const QVariant none = GetSqlRow("SELECT NAME_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'x'");
        QVERIFY(none.isValid() && none.isNull());
        QVERIFY(!GetSqlRows("SELECT NAME_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'x'").isValid());
        // One column comes back as a plain value and several columns as a list. GetSqlRows
        // likewise collapses a single row of a single column into a plain value, as the abc check
        // shows.
        QCOMPARE(GetSqlRow("SELECT NAME_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'word'").toString(),
                 QString("word"));
        const QVariantList row =
            GetSqlRow("SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'word'").toList();
        QCOMPARE(row.size(), 2);
        QCOMPARE(row.at(1).toString(), QString("abc"));
        const QVariantList rows =
            GetSqlRows("SELECT NAME_ID, AUTO_ID FROM SYS_ID_TABLE ORDER BY NAME_ID").toList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).toList().at(0).toString(), QString("word"));
        QCOMPARE(GetSqlRows("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'word'").toString(),
                 QString("abc"));
    }

    // ExecSql reports failure only through its return value, with no message. GetSqlText instead
    // throws EDBEngineError.
    void execSqlReportsFailureQuietly()
    {
        RecordingMessageSink sink;
        QVERIFY(!ExecSql("INSERT INTO NO_SUCH_TABLE VALUES(1)"));
        QVERIFY(sink.entries.isEmpty());
        QVERIFY_THROWS_EXCEPTION(EDBEngineError, GetSqlText("SELECT X FROM NO_SUCH_TABLE"));
    }

    // Each awkward value must be stored and read back unchanged. Used as an AUTO_ID literal, it
    // matches only row a; used as a NAME_ID literal, it matches nothing. Row b and the row count
    // of 2 must stay as they were.
    void quotingKeepsStatementsNarrow()
    {
        QVERIFY(ExecSql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('a','1')"));
        QVERIFY(ExecSql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('b','2')"));
        const QStringList hostile{"O'Brien", "x' OR '1'='1", "'; DROP TABLE SYS_ID_TABLE; --",
                                  "\\'", "'')--"};
        for (const QString &value : hostile) {
            QVERIFY(ExecSql("UPDATE SYS_ID_TABLE SET AUTO_ID = " + QuotedStr(value)
                            + " WHERE NAME_ID = 'a'"));
            QCOMPARE(GetSqlText("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'a'"), value);
            QCOMPARE(GetSqlText("SELECT AUTO_ID FROM SYS_ID_TABLE WHERE NAME_ID = 'b'"), QString("2"));
            QCOMPARE(GetSqlText("SELECT NAME_ID FROM SYS_ID_TABLE WHERE AUTO_ID = " + QuotedStr(value)),
                     QString("a"));
            QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_ID_TABLE WHERE NAME_ID = "
                                  + QuotedStr(value)),
                     0.0);
        }
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_ID_TABLE"), 2.0);
    }

    // The duplicate t1 throws before outer.commit(), so the outer transaction is left uncommitted.
    // Even t2, which the inner transaction did commit, is not kept, and the count is 0 afterwards.
    void transactionRollsBackOnFailure()
    {
        try {
            Transaction outer;
            ExecSqlOrThrow("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('t1','1')");
            {
                Transaction inner;
                ExecSqlOrThrow("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('t2','2')");
                inner.commit();
            }
            ExecSqlOrThrow("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('t1','again')");
            outer.commit();
            QFAIL("the duplicate key must throw");
        } catch (const EDBEngineError &e) {
            QCOMPARE(e.errors().first().errorCode, EngineCode::KeyViolation);
        }
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_ID_TABLE"), 0.0);
        {
            Transaction t;
            ExecSqlOrThrow("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('t3','3')");
            t.commit();
        }
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_ID_TABLE"), 1.0);
    }

    // Each row gives a statement, the warning texts expected from it, and whether an error-window
    // entry must also appear.
    void translation_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<bool>("errorBox");
        QTest::newRow("duplicate key")
            << "INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('dup','1')"
            << QStringList{QStringLiteral("数据库主键重复")} << false;
        QTest::newRow("referenced row") << "DELETE FROM ORB_T_PARENT"
                                        << QStringList{QStringLiteral("其它的数据库表中存在对该记录的引用,记录不能删除")}
                                        << false;
        QTest::newRow("unknown engine error") << "SELECT NOPE FROM SYS_ID_TABLE"
                                              << QStringList{QStringLiteral("数据库操作错误")} << true;
    }
    void translation()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, warnings);
        QFETCH(bool, errorBox);
        ExecSql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('dup','1')");
        ExecSql("PRAGMA foreign_keys = ON");
        QVERIFY(ExecSql("CREATE TABLE ORB_T_PARENT (ID VARCHAR(4) PRIMARY KEY)"));
        QVERIFY(ExecSql("CREATE TABLE ORB_T_CHILD (ID VARCHAR(4) REFERENCES ORB_T_PARENT(ID))"));
        QVERIFY(ExecSql("INSERT INTO ORB_T_PARENT VALUES('p')"));
        QVERIFY(ExecSql("INSERT INTO ORB_T_CHILD VALUES('p')"));
        RecordingMessageSink sink;
        // Guarded returns false when the lambda throws, and its messages are caught by the sink.
        QVERIFY(!Guarded([&] { ExecSqlOrThrow(sql); }));
        QStringList shownWarnings;
        int errors = 0;
        for (const auto &e : sink.entries) {
            if (e.kind == RecordingMessageSink::Warning)
                shownWarnings << e.text;
            else if (e.kind == RecordingMessageSink::Error) {
                ++errors;
                // An untranslated engine error also appears in the error window, and its text must
                // start with the exception name and error code.
                QVERIFY2(e.text.startsWith("EDBEngineError:ErrorCode: ("), qPrintable(e.text));
            }
        }
        QCOMPARE(shownWarnings, warnings);
        QCOMPARE(errors, errorBox ? 1 : 0);
    }

    // Failures of the link itself are told in Chinese, naming the books; a
    // program fault gets the general warning and only the error window shows
    // its text.
    void linkFailuresInChinese()
    {
        RecordingMessageSink sink;
        QVERIFY(!Guarded([] { throw EDatabaseError(QStringLiteral("数据库没有连接")); }));
        QCOMPARE(sink.entries.size(), 1);
        QCOMPARE(sink.entries.first().kind, RecordingMessageSink::Warning);
        QVERIFY2(sink.last().startsWith("没有连接到数据") && sink.last().endsWith("，请关闭软件后重新启动软件"),
                 qPrintable(sink.last()));
        sink.clear();
        // The message is not a link failure, so this gives the general warning plus an error entry
        // carrying the exception text.
        QVERIFY(!Guarded([] { throw EDatabaseError(QStringLiteral("Field 'X' not found")); }));
        QCOMPARE(sink.texts(), (QStringList{"数据库操作错误", "EDatabaseError:Field 'X' not found"}));
    }

    // Another workstation holds the books longer than this one waits: one
    // warning that says so, on both engines.
    void booksInUse()
    {
        QVERIFY(ExecSql("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('x','1')"));
        HoldBooks holder(m_engine);
        RecordingMessageSink sink;
        QVERIFY(!Guarded([&] { ExecSqlOrThrow("UPDATE SYS_ID_TABLE SET AUTO_ID = '2'"); }));
        QCOMPARE(sink.texts(), QStringList{BooksInUseText()});
        QCOMPARE(sink.entries.first().kind, RecordingMessageSink::Warning);
    }

    // A workstation starting on a current schema runs no DDL: it starts while
    // another one holds a write transaction on an indexed table.
    void startOnACurrentSchemaNeedsNoLock()
    {
        QSqlDatabase main = Database::Connection();
        QCOMPARE(SchemaVersion(main), kSchemaVersion);
        HoldBooks holder(m_engine);
        // Open must succeed while the holder keeps its locks, which requires that reopening a book
        // already at kSchemaVersion takes none of those locks.
        Database::Open(m_db->link());
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM SYS_ID_TABLE"), QString("0"));
    }

    // A new book's pickers hold their usual values (性别: 男, 女, …).
    void newBookHasItsPickers()
    {
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM ORB_EMPLOYEE_TEXT_FIELD1_TABLE WHERE "
                            "EMPLOYEE_TEXT_FIELD1 IN ('男','女')"),
                 QString("2"));
        for (int field : {3, 4, 5})
            QVERIFY(GetSqlText(QStringLiteral("SELECT COUNT(*) FROM ORB_EMPLOYEE_TEXT_FIELD%1_TABLE")
                                   .arg(field))
                        .toInt()
                    > 2);
    }

    // A database from before the version row is brought up to date once; a
    // picker list it keeps is left as it is.
    void olderSchemaIsUpgraded()
    {
        const bool pg = m_engine == SqlEngine::Postgres;
        ExecSqlOrThrow("DELETE FROM ORB_EMPLOYEE_TEXT_FIELD1_TABLE");
        ExecSqlOrThrow("INSERT INTO ORB_EMPLOYEE_TEXT_FIELD1_TABLE VALUES('M')");
        ExecSqlOrThrow("DROP TABLE SYS_SCHEMA_TABLE");
        ExecSqlOrThrow("DROP TABLE ORB_MONEY_DAY_TABLE");
        ExecSqlOrThrow("CREATE TABLE ORB_MONEY_DAY_TABLE (MONEY_ACCOUNT_ID VARCHAR(16), "
                       "MONEY_DAY_DATE DATE, PRIOR_DAY_MONEY DOUBLE PRECISION, "
                       "TODAY_DAY_MONEY DOUBLE PRECISION)");
        ExecSqlOrThrow("INSERT INTO ORB_MONEY_DAY_TABLE VALUES('001','09/10/2008',0,0.1 + 0.2)");
        Database::Open(m_db->link());
        QSqlDatabase main = Database::Connection();
        QCOMPARE(SchemaVersion(main), kSchemaVersion);
        QCOMPARE(GetSqlText("SELECT TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE"), QString("0.3"));
        QCOMPARE(GetSqlText("SELECT EMPLOYEE_TEXT_FIELD1 FROM ORB_EMPLOYEE_TEXT_FIELD1_TABLE"),
                 QString("M"));
        if (pg)
            QCOMPARE(GetSqlText("SELECT data_type FROM information_schema.columns WHERE "
                                "table_name = 'orb_money_day_table' AND "
                                "column_name = 'today_day_money'"),
                     QString("numeric"));
    }

    // An index a later version changed or added is as that version has it
    // once a book of the earlier version is opened.
    void indexesOfLaterVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("before");   // the book's own index, or none
        QTest::addColumn<QString>("columns");
        // The journal's date index held the date alone; now its order, key last.
        QTest::newRow("journal date index widened")
            << 14 << "IX_ORB_INTO_OUT_MONEY_TABLE_3"
            << "ON ORB_INTO_OUT_MONEY_TABLE (MONEY_DATE)" << "(MONEY_DATE,MONEY_ID,MONEY_RECORD_ID)";
        QTest::newRow("closed days of an account")
            << 15 << "IX_ORB_MONEY_DAY_TABLE_1" << "" << "(MONEY_ACCOUNT_ID,STATUS,MONEY_DAY_DATE)";
    }
    // Drops the index and recreates the older form when one is given, then sets the version and
    // reopens. The index definition must end with the expected column list.
    void indexesOfLaterVersions()
    {
        QFETCH(int, version);
        QFETCH(QString, index);
        QFETCH(QString, before);
        QFETCH(QString, columns);
        ExecSqlOrThrow("DROP INDEX " + index);
        if (!before.isEmpty())
            ExecSqlOrThrow("CREATE INDEX " + index + ' ' + before);
        ExecSqlOrThrow(QStringLiteral("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = %1").arg(version));
        Database::Open(m_db->link());
        QSqlDatabase main = Database::Connection();
        QCOMPARE(SchemaVersion(main), kSchemaVersion);
        // PostgreSQL stores unquoted names in lower case, hence index.toLower(). Upper-casing and
        // removing spaces turns "(money_date, money_id, money_record_id)" into
        // "(MONEY_DATE,MONEY_ID,MONEY_RECORD_ID)" for the comparison.
        const QString definition =
            GetSqlText(m_engine == SqlEngine::Postgres
                           ? "SELECT indexdef FROM pg_indexes WHERE indexname = '" + index.toLower() + "'"
                           : "SELECT sql FROM sqlite_master WHERE name = '" + index + "'")
                .toUpper()
                .remove(' ');
        QVERIFY2(definition.endsWith(columns), qPrintable(definition));
    }

    // On PostgreSQL the ledger tables leave half of each page for the new
    // versions of the balances a posting rewrites: a new book from the start,
    // an older one rewritten by the upgrade, its rows kept.
    void ledgerPagesKeepRoom()
    {
        if (m_engine != SqlEngine::Postgres)
            QSKIP("a PostgreSQL storage setting");
        const QString options =
            "SELECT array_to_string(reloptions, ',') FROM pg_class WHERE relname = 'orb_money_day_table'";
        QCOMPARE(GetSqlText(options), QString("fillfactor=50"));
        // made with the room, nothing to rewrite or log
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_SCHEMA_LOG_TABLE WHERE SCHEMA_VERSION = 17"), 0.0);
        ExecSqlOrThrow("ALTER TABLE ORB_MONEY_DAY_TABLE RESET (fillfactor)");
        ExecSqlOrThrow("ALTER TABLE ORB_MONEY_MONTH_TABLE RESET (fillfactor)");
        ExecSqlOrThrow("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,MONEY_DAY_DATE,TODAY_DAY_MONEY) "
                       "VALUES('001','2026-01-05',80000.50)");
        ExecSqlOrThrow("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 16");
        Database::Open(m_db->link());
        QSqlDatabase main = Database::Connection();
        QCOMPARE(SchemaVersion(main), kSchemaVersion);
        QCOMPARE(GetSqlText(options), QString("fillfactor=50"));
        QCOMPARE(GetSqlText("SELECT array_to_string(reloptions, ',') FROM pg_class "
                            "WHERE relname = 'orb_money_month_table'"),
                 QString("fillfactor=50"));
        QCOMPARE(GetSqlText("SELECT CAST(TODAY_DAY_MONEY AS TEXT) FROM ORB_MONEY_DAY_TABLE "
                            "WHERE MONEY_ACCOUNT_ID = '001'"),
                 QString("80000.50"));
        QCOMPARE(GetSqlText("SELECT NOTE FROM SYS_SCHEMA_LOG_TABLE WHERE SCHEMA_VERSION = 17"),
                 QString("台账表每页留出改写余额的空间"));
    }

    // A missing setting reads empty and off, and the numbering mode defaults to 1. Writing the
    // same key twice leaves one row. Only 是 counts as on, so Y does not.
    void settingsTable()
    {
        RecordingMessageSink sink;
        QCOMPARE(ReadSetting(QStringLiteral("借贷编号")), QString());
        QVERIFY(!IsSettingOn(QStringLiteral("借贷编号")));
        QCOMPARE(ReadNumberingMode(), 1);
        QVERIFY(WriteSetting(QStringLiteral("借贷编号"), QStringLiteral("是")));
        QVERIFY(WriteSetting(QStringLiteral("借贷编号"), QStringLiteral("是")));
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_ID_TABLE"), 1.0);
        QVERIFY(IsSettingOn(QStringLiteral("借贷编号")));
        QVERIFY(WriteSetting(QStringLiteral("借贷编号"), QStringLiteral("Y")));
        QVERIFY(!IsSettingOn(QStringLiteral("借贷编号")));
        // Writing 分类编号 changes both ReadNumberingMode and the global NumberingMode.
        QVERIFY(WriteSetting(QStringLiteral("分类编号"), QStringLiteral("3")));
        QCOMPARE(ReadNumberingMode(), 3);
        QCOMPARE(NumberingMode, 3);
        // Keys and values containing apostrophes must round-trip unchanged.
        QVERIFY(WriteSetting(QStringLiteral("it's"), QStringLiteral("a'b")));
        QCOMPARE(ReadSetting(QStringLiteral("it's")), QString("a'b"));
        QVERIFY(sink.entries.isEmpty());
    }

    void registrySettings()
    {
        RecordingMessageSink sink;
        QCOMPARE(ReadRegistryText("OrbCashierColor"), QString());
        WriteRegistryText("OrbCashierColor", "blue");
        QCOMPARE(ReadRegistryText("OrbCashierColor"), QString("blue"));
        // ReadRegistryInteger returns an empty string when the stored text is not a number.
        QCOMPARE(ReadRegistryInteger("OrbCashierColor"), QString());
        WriteRegistryText("OrbCashierColor", "12615680");
        QCOMPARE(ReadRegistryInteger("OrbCashierColor"), QString("12615680"));
        QVERIFY(sink.entries.isEmpty());
    }

    void workDate()
    {
        // At 23:59 on 2009-02-28 the work date is still that day. The second RefreshWorkDate,
        // after an invalid QDateTime clears the fixed time, must return to the real current date.
        SetFixedNow(QDateTime(QDate(2009, 2, 28), QTime(23, 59)));
        RefreshWorkDate();
        QCOMPARE(WorkDate, QString("2009-02-28"));
        SetFixedNow(QDateTime());
        RefreshWorkDate();
        QCOMPARE(WorkDate, QDate::currentDate().toString("yyyy-MM-dd"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestDatabase)
#include "tst_Database.moc"
