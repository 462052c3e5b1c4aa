/*
 * Registers ORB_SUM_CENTS on a QSQLITE connection. SQLite calls SumCentsStep once per row of a
 * group and SumCentsFinal once at the group's end, and both share the CentsTotal that SQLite
 * allocates for that group.
 */
#include "data/SqliteFunctions.h"

#include "data/Money.h"

#include <QSqlDriver>
#include <QVariant>
#include <limits>
#include <sqlite3.h>

namespace Orb {

namespace {

// SQLite zero-fills this state when the first non-NULL row allocates it, so the sum starts at 0.
// With no such row, the final call finds no state and yields NULL. The 128-bit sum cannot overflow
// while adding, so the 64-bit range is checked only once, at the end.
struct CentsTotal {
    __int128 sum;
    bool any;
};

void SumCentsStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    auto *total = static_cast<CentsTotal *>(sqlite3_aggregate_context(ctx, sizeof(CentsTotal)));
    if (!total)
        return sqlite3_result_error_nomem(ctx);
    // For example, 0.1 and 0.2 add 10 and 20 cents, giving exactly 30.
    total->sum += CentsOf(sqlite3_value_double(argv[0]));
    total->any = true;
}

void SumCentsFinal(sqlite3_context *ctx)
{
    auto *total = static_cast<CentsTotal *>(sqlite3_aggregate_context(ctx, 0));
    if (!total || !total->any)
        return sqlite3_result_null(ctx);
    if (total->sum > std::numeric_limits<sqlite3_int64>::max()
        || total->sum < std::numeric_limits<sqlite3_int64>::min())
        return sqlite3_result_error(ctx, "integer overflow", -1);
    sqlite3_result_int64(ctx, sqlite3_int64(total->sum));
}

} // namespace

bool AddSqliteFunctions(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.data());
    return connection
           && sqlite3_create_function_v2(connection, kSumCentsFunction, 1,
                                         SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                         SumCentsStep, SumCentsFinal, nullptr)
                  == SQLITE_OK;
}

} // namespace Orb
