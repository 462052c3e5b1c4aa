// Deleting outdated years keeps the ledgers checking clean, and the
// deletion can be granted, on either engine.

#include "MaintenanceFixture.h"
#include "common/TestDb.h"

#include "cashier/LedgerCheck.h"
#include "cashier/OpeningBalance.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "maintenance/DeleteData.h"

#include <QApplication>
#include <QSqlQuery>

using namespace Orb;
using MaintenanceTest::Rows;

// Each test function runs against a database of the engine passed to the constructor; init builds
// a fresh one and cleanup drops it, so the year deleted in one test never reaches the other.
class TestDeletionLedgers : public QObject {
    Q_OBJECT
public:
    explicit TestDeletionLedgers(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
    }
    void cleanup() { m_db.reset(); }

    // Deleting 2025 from a book of 2024 to 2026 with opening balances: each
    // account's opening balance becomes what the deleted years left, dated
    // 2026-01-01, so the ledger check stays clean and the rows of 2026 keep
    // their balances. B2 has rows only in the deleted years: its opening
    // balance is its last deleted closing balance; B3 starts after them.
    void ledgersCheckCleanAfterDeletingAYear()
    {
        // Three accounts with different starts: B1 and B2 open in 2024, while B3 opens on
        // 2026-01-10, after the year that will be deleted. B2's opening of 0.5 makes sure
        // fractional amounts come through in cents.
        ExecSqlOrThrow("INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,MONEY_ACCOUNT_NAME,"
                       "ORDER_ID,START_MONEY_ACCOUNT,START_MONEY_ACCOUNT_DATE) VALUES"
                       "('B1','备用金',3,1000,'2024-01-01'),('B2','旧户',4,0.5,'2024-01-01'),"
                       "('B3','新户',5,9,'2026-01-10')");
        const struct {
            const char *id, *account, *date;
            double in, out;
        } entries[] = {{"B1-1", "B1", "2024-03-01", 100, 0},
                       {"B1-2", "B1", "2025-06-01", 50.5, 20},
                       {"B1-3", "B1", "2026-02-01", 7.25, 0},
                       {"B2-1", "B2", "2024-05-01", 10, 0.25},
                       {"B2-2", "B2", "2025-05-01", 0, 3},
                       {"B3-1", "B3", "2026-01-10", 1, 0}};
        for (const auto &e : entries) {
            // The record id fills both MONEY_RECORD_ID and MONEY_ID. Each row is inserted
            // unverified and then verified on the next line.
            ExecSqlOrThrow(QStringLiteral("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,"
                                          "MONEY_ID,MONEY_ACCOUNT_ID,MONEY_DATE,"
                                          "MONEY_INTO_NUMBER,MONEY_OUT_NUMBER,STATUS) "
                                          "VALUES('%1','%1','%2','%3',%4,%5,'未审核')")
                               .arg(QLatin1String(e.id), QLatin1String(e.account),
                                    QLatin1String(e.date))
                               .arg(e.in)
                               .arg(e.out));
            // Verifying must report Changed for every row; only then does the row count towards
            // the ledgers that CheckLedgers and the day table hold.
            QCOMPARE(VerifyEntry(QLatin1String(e.id), kStatusVerified), VerifyResult::Changed);
        }
        // Only accounts whose id starts with B are kept, so differences on other accounts in the
        // test database cannot fail this test.
        auto differences = [] {
            QStringList out;
            for (const LedgerDifference &d : CheckLedgers())
                if (d.accountId.startsWith(QLatin1Char('B')))
                    out << d.text();
            return out;
        };
        QCOMPARE(differences(), QStringList());
        // Day rows after 2025 are captured before the deletion and must come back unchanged
        // afterwards.
        const QString kept2026 =
            Rows("SELECT MONEY_ACCOUNT_ID || ' ' || MONEY_DAY_DATE || ' ' || PRIOR_DAY_MONEY || "
                 "' ' || TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE WHERE MONEY_ACCOUNT_ID LIKE 'B%' "
                 "AND MONEY_DAY_DATE > '2025-12-31' ORDER BY 1");
        // Makes sure the capture holds B1's 2026 row, so the later equality cannot pass on two
        // empty results.
        QVERIFY(kept2026.startsWith("B1 2026-02-01 "));
        RunDeleteData(DeleteDataStatements(TDeleteChoice::Year, "2025"));
        QCOMPARE(differences(), QStringList());
        // This query has no date filter, so the equality also proves that every day row of 2024
        // and 2025 for these accounts is gone.
        QCOMPARE(Rows("SELECT MONEY_ACCOUNT_ID || ' ' || MONEY_DAY_DATE || ' ' || PRIOR_DAY_MONEY "
                      "|| ' ' || TODAY_DAY_MONEY FROM ORB_MONEY_DAY_TABLE WHERE MONEY_ACCOUNT_ID "
                      "LIKE 'B%' ORDER BY 1"),
                 kept2026);
        // Worked balances: B1 = 1000 + 100 + 50.5 − 20 = 1130.50, which is 113050 cents. B2 = 0.5
        // + 10 − 0.25 − 3 = 7.25, which is 725. B3 keeps its own 9 and its own start date, because
        // none of its rows fall in the deleted years.
        const struct {
            const char *id;
            Cents balance;
            QDate start;
        } openings[] = {{"B1", 113050, QDate(2026, 1, 1)},
                        {"B2", 725, QDate(2026, 1, 1)},
                        {"B3", 900, QDate(2026, 1, 10)}};
        for (const auto &o : openings) {
            const AccountOpening a = ReadAccountOpening(Database::Connection(), o.id);
            QCOMPARE(a.balance, o.balance);
            QCOMPARE(a.start, o.start);
        }
        // No monthly rows before 2026 may survive for these accounts, so deleting 2025 also
        // removed 2024.
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_MONEY_MONTH_TABLE WHERE MONEY_ACCOUNT_ID LIKE "
                      "'B%' AND MONEY_MONTH < '2026'"),
                 QString("0"));
    }

    // A book seeded before 过时数据删除's add right applied gets it on
    // opening, once, and the log says so.
    void olderBooksMayGrantTheDeletion()
    {
        // A newly seeded book already has the right set.
        const QString row = QStringLiteral(
            "SELECT ADD_RIGHT FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = 3 AND PROGRAM_ID = 2");
        QCOMPARE(Rows(row), QString("是"));
        // Clearing the right and winding the schema version back to 6 makes the book look like one
        // seeded before the upgrade.
        ExecSqlOrThrow("UPDATE SYS_PROGRAM_TABLE SET ADD_RIGHT = '否' WHERE COMPOSE_ID = 3 AND "
                       "PROGRAM_ID = 2");
        ExecSqlOrThrow("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 6");
        QSqlDatabase db = Database::Connection();
        QString error;
        // Opening the book runs the upgrade from version 6. That upgrade must restore the right
        // and move the version to kSchemaVersion.
        QVERIFY2(EnsureSchema(db, &error), qPrintable(error));
        QCOMPARE(Rows(row), QString("是"));
        QCOMPARE(SchemaVersion(db), kSchemaVersion);
        // A second upgrade from 6 over a book that already has the right set must leave a single
        // log note for version 7, not a second one.
        ExecSqlOrThrow("UPDATE SYS_SCHEMA_TABLE SET SCHEMA_VERSION = 6");
        QVERIFY2(EnsureSchema(db, &error), qPrintable(error));
        QCOMPARE(Rows("SELECT NOTE FROM SYS_SCHEMA_LOG_TABLE WHERE SCHEMA_VERSION = 7"),
                 QString("过时数据删除的新增权限可以授予"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

// The macro receives the class, whose constructor takes the engine, so both engines run the same
// two tests.
ORB_TEST_BOTH_ENGINES(TestDeletionLedgers)
#include "tst_DeletionLedgers.moc"
