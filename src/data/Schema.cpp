#include "data/Schema.h"

#include <QDateTime>
#include <QDebug>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <tuple>

namespace Orb {

namespace {

ColumnDef T(const char *name, int width) { return {QString::fromLatin1(name), ColumnKind::Text, width}; }
ColumnDef I(const char *name) { return {QString::fromLatin1(name), ColumnKind::Integer, 0}; }
ColumnDef F(const char *name) { return {QString::fromLatin1(name), ColumnKind::Float, 0}; }
ColumnDef A(const char *name) { return {QString::fromLatin1(name), ColumnKind::Amount, 0}; }
ColumnDef D(const char *name) { return {QString::fromLatin1(name), ColumnKind::Date, 0}; }

// Half of each ledger page is left for the new versions of its rows.
constexpr int kLedgerFillFactor = 50;

QList<ColumnDef> Stamps(int width)
{
    return {T("EDIT_NAME", width), D("EDIT_DATE"), T("CREATE_NAME", width), D("CREATE_DATE")};
}

QList<ColumnDef> VerifyStamps()
{
    return {T("VERIFY_NAME", 20), D("VERIFY_DATE")};
}

QList<ColumnDef> operator+(QList<ColumnDef> a, const QList<ColumnDef> &b)
{
    a += b;
    return a;
}

TableDef LayoutTable(const char *name)
{
    return {QString::fromLatin1(name),
            {T("USE_ID", 6), T("FORM_NAME", 40), T("DBGRID_NAME", 40), T("FIELD_NAME", 30),
             I("FIELD_WIDTH"), I("FIELD_ORDER")},
            {"USE_ID", "FORM_NAME", "DBGRID_NAME", "FIELD_NAME"},
            {},
            {}};
}

TableDef FieldTable(const char *name)
{
    return {QString::fromLatin1(name),
            {T("FIELD_NAME", 30), T("FIELD_DISPLAY_NAME", 20), T("FIELD_TYPE", 10),
             I("FIELD_WIDTH"), I("FIELD_DISPLAY_WIDTH"), T("FIELD_FIND_TYPE", 10),
             T("FIELD_ORDER_TYPE", 10), I("FIELD_ORDER")},
            {"FIELD_NAME"},
            {},
            {}};
}

TableDef LookupTable(const QString &table, const QString &column, int width)
{
    return {table, {{column, ColumnKind::Text, width}}, {column}, {}, {}};
}

QList<TableDef> BuildTables()
{
    QList<TableDef> t;

    // System tables.
    t << TableDef{"SYS_ID_TABLE", {T("NAME_ID", 30), T("AUTO_ID", 30)}, {"NAME_ID"}, {}, {}};
    // One row per upgrade step that changed stored data: what it did and when.
    t << TableDef{"SYS_SCHEMA_LOG_TABLE",
                  {I("SCHEMA_VERSION"), T("STEP_TIME", 20), T("NOTE", 200)},
                  {},
                  {},
                  {}};
    t << TableDef{"SYS_USER_TABLE",
                  QList<ColumnDef>{T("USE_ID", 6), T("USE_NAME", 20), T("USE_PASSWORD", 128),
                                   T("SYS_USER", 2), T("STOP_RIGHT", 4), T("NOTE", 30)}
                      + Stamps(20),
                  {"USE_ID"},
                  {},
                  {}};
    // Failed logons of a user counted across workstations and starts, and
    // whether the password an administrator gave must be changed first.
    t << TableDef{"SYS_LOGON_TABLE",
                  {T("USE_ID", 6), I("FAILED_LOGONS"), T("LAST_FAILED_TIME", 20),
                   T("MUST_CHANGE", 2)},
                  {"USE_ID"},
                  {},
                  {}};
    t << TableDef{"SYS_COMPOSE_TABLE", {I("COMPOSE_ID"), T("COMPOSE_NAME", 40)}, {"COMPOSE_ID"}, {}, {}};
    t << TableDef{"SYS_PROGRAM_TABLE",
                  {I("PROGRAM_ID"), I("COMPOSE_ID"), T("PROGRAM_NAME", 40), T("ADD_RIGHT", 2),
                   T("BROWSE_RIGHT", 2), T("PRINT_RIGHT", 2), T("VERIFY_RIGHT", 2)},
                  {"COMPOSE_ID", "PROGRAM_ID"},
                  {},
                  {}};
    t << TableDef{"SYS_RIGHT_TABLE",
                  {T("USE_ID", 6), I("COMPOSE_ID"), I("PROGRAM_ID"), T("ADD_RIGHT", 2),
                   T("EDIT_RIGHT", 2), T("DELETE_RIGHT", 2), T("BROWSE_RIGHT", 2),
                   T("PRINT_RIGHT", 2), T("VERIFY_RIGHT", 2), T("CURRENCY_RIGHT", 2)},
                  {"USE_ID", "COMPOSE_ID", "PROGRAM_ID"},
                  {},
                  {}};
    t << TableDef{"SYS_PRINT_NAME_TABLE",
                  QList<ColumnDef>{T("PRINT_INDEX", 80), T("PRINT_ID", 16), T("PRINT_NAME", 80),
                                   T("PRINT_TYPE", 2)}
                      + Stamps(20),
                  {"PRINT_ID"},
                  {},
                  {{"PRINT_INDEX"}}};
    // The template bodies, so that every workstation prints from the same ones.
    t << TableDef{"SYS_PRINT_BODY_TABLE",
                  QList<ColumnDef>{T("PRINT_ID", 16), {QStringLiteral("PRINT_BODY"),
                                                        ColumnKind::Picture, 0}}
                      + Stamps(20),
                  {"PRINT_ID"},
                  {},
                  {}};

    // Company and employees.
    t << TableDef{"SYS_COMPANY_TABLE",
                  QList<ColumnDef>{T("COMPANY_ID", 16), T("PRIOR_ID", 16), T("COMPANY_NAME", 40),
                                   T("COMPANY_CARD", 20), T("COMPANY_ADDRESS", 60),
                                   T("COMPANY_POSTCODE", 10), T("COMPANY_PHONE", 40),
                                   T("COMPANY_FAX", 20), T("COMPANY_EMAIL", 30),
                                   T("ACCOUNT_NUMBER", 20), T("COMPANY_BANK", 40),
                                   T("COMPANY_TAX_NUMBER", 20), T("COMPANY_PRINCIPAL", 20),
                                   I("ORDER_ID"), T("NOTE", 40)}
                      + Stamps(20),
                  {"COMPANY_ID"},
                  {},
                  {{"PRIOR_ID", "ORDER_ID"}}};
    {
        QList<ColumnDef> c{T("COMPANY_ID", 16), T("EMPLOYEE_RECORD_ID", 16), T("EMPLOYEE_ID", 13),
                           T("EMPLOYEE_NAME", 20), T("EMPLOYEE_ORDER_ID", 16)};
        for (int i = 1; i <= 4; ++i)
            c << ColumnDef{QStringLiteral("EMPLOYEE_DATE_FIELD%1").arg(i), ColumnKind::Date, 0};
        for (int i = 1; i <= 12; ++i)
            c << ColumnDef{QStringLiteral("EMPLOYEE_TEXT_FIELD%1").arg(i), ColumnKind::Text,
                           i <= 10 ? 50 : 160};
        c << T("EMPLOYEE_TEXT_NOTE", 160);
        for (int i = 1; i <= 6; ++i)
            c << ColumnDef{QStringLiteral("EMPLOYEE_NUMBER_FIELD%1").arg(i), ColumnKind::Float, 0};
        t << TableDef{"ORB_EMPLOYEE_TABLE", c + Stamps(20), {"EMPLOYEE_RECORD_ID"},
                      {{"EMPLOYEE_ID"}}, {{"COMPANY_ID"}}};
    }
    t << TableDef{"ORB_EMPLOYEE_MASTER_FILE_TABLE",
                  QList<ColumnDef>{T("FILE_RECORD_ID", 16), T("EMPLOYEE_RECORD_ID", 16),
                                   T("FILE_TITLE_NAME", 255), T("NOTE", 255), I("FILE_ORDER")}
                      + Stamps(20),
                  {"EMPLOYEE_RECORD_ID", "FILE_RECORD_ID"},
                  {},
                  {}};
    t << TableDef{"ORB_EMPLOYEE_MASTER_PICTURE_TABLE",
                  QList<ColumnDef>{T("PICTURE_RECORD_ID", 16), T("EMPLOYEE_RECORD_ID", 16),
                                   T("PICTURE_TITLE_NAME", 255), T("NOTE", 255),
                                   I("PICTURE_ORDER")}
                      + Stamps(20),
                  {"EMPLOYEE_RECORD_ID", "PICTURE_RECORD_ID"},
                  {},
                  {}};
    // The contents of the documents and pictures on the network edition, by
    // their record id, so that every workstation reads the same ones.
    t << TableDef{"ORB_EMPLOYEE_FILE_DATA_TABLE",
                  QList<ColumnDef>{T("RECORD_ID", 16), {QStringLiteral("FILE_DATA"),
                                                         ColumnKind::Picture, 0}},
                  {"RECORD_ID"},
                  {},
                  {}};
    t << FieldTable("SYS_EMPLOYEE_FIELD_TABLE");
    for (int i = 1; i <= 12; ++i)
        t << LookupTable(QStringLiteral("ORB_EMPLOYEE_TEXT_FIELD%1_TABLE").arg(i),
                         QStringLiteral("EMPLOYEE_TEXT_FIELD%1").arg(i), i <= 10 ? 50 : 160);

    // Cashier.
    t << TableDef{"ORB_MONEY_INTO_OUT_TYPE_TABLE",
                  QList<ColumnDef>{T("MONEY_TYPE_ID", 16), T("PRIOR_ID", 16),
                                   T("MONEY_TYPE_NAME", 20), I("ORDER_ID"), T("CASH_FLOWS", 50),
                                   T("NOTE", 40), T("INTERNAL_TRANSFER", 2)}
                      + Stamps(10),
                  {"MONEY_TYPE_ID"},
                  {{"PRIOR_ID", "ORDER_ID"}},
                  {}};
    t << TableDef{"ORB_MONEY_ACCOUNT_TABLE",
                  QList<ColumnDef>{T("MONEY_ACCOUNT_ID", 16), T("PRIOR_ID", 16),
                                   T("MONEY_ACCOUNT_NAME", 20), I("ORDER_ID"),
                                   T("MONEY_ACCOUNT_TYPE", 20), A("START_MONEY_ACCOUNT"),
                                   A("START_MONEY_ACCOUNT_INTO"), A("START_MONEY_ACCOUNT_OUT"),
                                   D("START_MONEY_ACCOUNT_DATE"), T("NOTE", 120),
                                   A("CASH_HOLD_LIMIT")}
                      + Stamps(10),
                  {"MONEY_ACCOUNT_ID"},
                  {{"MONEY_ACCOUNT_NAME"}, {"PRIOR_ID", "ORDER_ID"}},
                  {}};
    {
        QList<ColumnDef> c{T("MONEY_RECORD_ID", 16), T("MONEY_ID", 16), T("MONEY_TYPE_ID", 16),
                           T("MONEY_ACCOUNT_ID", 16), D("MONEY_DATE"), A("MONEY_INTO_NUMBER"),
                           A("MONEY_OUT_NUMBER"), T("MONEY_DEPT_NAME", 20),
                           T("MONEY_EMPLOYEE_NAME", 20), D("MONEY_DATE_FIELD1"),
                           D("MONEY_DATE_FIELD2")};
        for (int i = 1; i <= 7; ++i)
            c << ColumnDef{QStringLiteral("MONEY_TEXT_FIELD%1").arg(i), ColumnKind::Text,
                           i <= 5 ? 50 : 160};
        c << T("MONEY_TEXT_NOTE", 160);
        for (int i = 1; i <= 3; ++i)
            c << ColumnDef{QStringLiteral("MONEY_NUMBER_FIELD%1").arg(i), ColumnKind::Float, 0};
        c << T("STATUS", 10);
        c = c + VerifyStamps() + Stamps(20);
        c << T("CHARGE_OUGHT_ID", 16);
        t << TableDef{"ORB_INTO_OUT_MONEY_TABLE", c, {"MONEY_RECORD_ID"}, {},
                      {{"MONEY_TYPE_ID", "MONEY_DATE"},
                       {"MONEY_ACCOUNT_ID", "MONEY_DATE"},
                       // The journal's own order, its key last: a window
                       // jumping into the middle of a large journal skips rows
                       // along the index instead of sorting every row it skips.
                       {"MONEY_DATE", "MONEY_ID", "MONEY_RECORD_ID"},
                       {"MONEY_ID"},
                       // The unverified entries before a day, which the daily
                       // fund report adds to the verified ledger's balance.
                       {"STATUS", "MONEY_ACCOUNT_ID", "MONEY_DATE"}}};
    }
    t << TableDef{"ORB_MONEY_DAY_TABLE",
                  QList<ColumnDef>{T("MONEY_ACCOUNT_ID", 16), D("MONEY_DAY_DATE"), T("STATUS", 10),
                                   A("PRIOR_DAY_MONEY"), A("INTO_DAY_MONEY"), A("OUT_DAY_MONEY"),
                                   A("TODAY_DAY_MONEY"), T("NOTE", 160)}
                      + Stamps(20) + VerifyStamps(),
                  {"MONEY_ACCOUNT_ID", "MONEY_DAY_DATE"},
                  {},
                  // An account's last verified (closed) day, asked before every
                  // posting and journal write: found at once, not by reading
                  // every day row of the account.
                  {{"MONEY_ACCOUNT_ID", "STATUS", "MONEY_DAY_DATE"}},
                  // A posting rewrites the balances of every later day of the
                  // account: a back-dated one, years of rows.
                  kLedgerFillFactor};
    t << TableDef{"ORB_MONEY_MONTH_TABLE",
                  QList<ColumnDef>{T("MONEY_ACCOUNT_ID", 16), T("MONEY_MONTH", 20),
                                   D("MONEY_START_DATE"), D("MONEY_END_DATE"), T("STATUS", 10),
                                   A("PRIOR_MONTH_MONEY"), A("INTO_MONTH_MONEY"),
                                   A("OUT_MONTH_MONEY"), A("TODAY_MONTH_MONEY"), T("NOTE", 160)}
                      + Stamps(20) + VerifyStamps(),
                  {"MONEY_ACCOUNT_ID", "MONEY_MONTH"},
                  {},
                  {{"MONEY_ACCOUNT_ID", "MONEY_START_DATE", "MONEY_END_DATE"}},
                  kLedgerFillFactor};
    t << TableDef{"ORB_INTO_OUT_MONEY_SUM_TABLE",
                  {T("MONEY_TYPE_ID", 16), A("MONEY_INTO_NUMBER"), A("MONEY_OUT_NUMBER"),
                   A("MONEY_SUM_NUMBER")},
                  {},
                  {},
                  {}};
    t << FieldTable("SYS_MONEY_FIELD_TABLE");
    for (int i = 1; i <= 7; ++i)
        t << LookupTable(QStringLiteral("ORB_MONEY_TEXT_FIELD%1_TABLE").arg(i),
                         QStringLiteral("MONEY_TEXT_FIELD%1").arg(i), i <= 5 ? 50 : 160);
    {
        QList<ColumnDef> c{T("STATUS", 10), T("CASH_FLOWS_MONTH", 20), D("CASH_FLOWS_DATE"),
                           D("CASH_FLOWS_START_DATE"), D("CASH_FLOWS_END_DATE"), T("NOTE", 180)};
        for (int i = 1; i <= 70; ++i)
            c << ColumnDef{QStringLiteral("SUM_DATA%1").arg(i), ColumnKind::Float, 0};
        c = c + VerifyStamps() + Stamps(20);
        t << TableDef{"ORB_STATEMENT_CASH_FLOWS_TABLE", c, {}, {}, {}};
    }

    // Cheques: the books registered per fund account, one row per leaf, and
    // the print layouts per bank and cheque type (positions in millimetres).
    t << TableDef{"ORB_CHEQUE_BOOK_TABLE",
                  QList<ColumnDef>{T("BOOK_ID", 16), T("MONEY_ACCOUNT_ID", 16),
                                   T("CHEQUE_TYPE", 10), T("BANK_NAME", 40),
                                   T("BANK_ACCOUNT_NUMBER", 40), T("FIRST_NUMBER", 8),
                                   I("LEAF_COUNT"), D("BOOK_DATE"), T("NOTE", 160)}
                      + Stamps(20),
                  {"BOOK_ID"},
                  {},
                  {{"MONEY_ACCOUNT_ID", "CHEQUE_TYPE"}}};
    t << TableDef{"ORB_CHEQUE_TABLE",
                  QList<ColumnDef>{T("MONEY_ACCOUNT_ID", 16), T("CHEQUE_NUMBER", 8),
                                   T("BOOK_ID", 16), T("CHEQUE_TYPE", 10), T("STATUS", 10),
                                   D("ISSUE_DATE"), D("CHEQUE_DATE"), T("EMPLOYEE_NAME", 20),
                                   T("DEPT_NAME", 20), T("PAYEE_NAME", 60), A("CHEQUE_AMOUNT"),
                                   A("LIMIT_AMOUNT"), T("PURPOSE", 60), D("EXPECTED_DATE"),
                                   D("REIMBURSE_DATE"), D("CASHED_DATE"), T("MONEY_RECORD_ID", 16),
                                   T("VOID_REASON", 60), T("NOTE", 160)}
                      + Stamps(20),
                  {"MONEY_ACCOUNT_ID", "CHEQUE_NUMBER"},
                  {},
                  {{"BOOK_ID", "CHEQUE_NUMBER"}, {"CHEQUE_NUMBER"}}};
    t << TableDef{"ORB_CHEQUE_LAYOUT_TABLE",
                  QList<ColumnDef>{T("BANK_NAME", 40), T("CHEQUE_TYPE", 10), F("PAGE_WIDTH"),
                                   F("PAGE_HEIGHT"), F("OFFSET_X"), F("OFFSET_Y"),
                                   T("ZERO_MONTHS", 2), T("BACKGROUND_FILE", 255)}
                      + Stamps(20),
                  {"BANK_NAME", "CHEQUE_TYPE"},
                  {},
                  {}};
    t << TableDef{"ORB_CHEQUE_LAYOUT_ITEM_TABLE",
                  {T("BANK_NAME", 40), T("CHEQUE_TYPE", 10), T("ITEM_NAME", 20), F("ITEM_X"),
                   F("ITEM_Y"), F("ITEM_WIDTH"), F("ITEM_HEIGHT"), F("FONT_SIZE")},
                  {"BANK_NAME", "CHEQUE_TYPE", "ITEM_NAME"},
                  {},
                  {}};

    // Closed days: what each closed day of an account showed when it was
    // closed, and who reopened which day, when and why (never edited).
    t << TableDef{"ORB_DAY_CLOSE_TABLE",
                  {T("MONEY_ACCOUNT_ID", 16), D("CLOSE_DATE"), A("PRIOR_DAY_MONEY"),
                   A("INTO_DAY_MONEY"), A("OUT_DAY_MONEY"), A("TODAY_DAY_MONEY"),
                   I("ENTRY_COUNT"), T("CLOSE_NAME", 20), T("CLOSE_TIME", 20)},
                  {"MONEY_ACCOUNT_ID", "CLOSE_DATE"},
                  {},
                  {}};
    t << TableDef{"ORB_DAY_REOPEN_TABLE",
                  {T("MONEY_ACCOUNT_ID", 16), D("CLOSE_DATE"), T("REOPEN_NAME", 20),
                   T("REOPEN_TIME", 20), T("REASON", 160)},
                  {},
                  {},
                  {{"MONEY_ACCOUNT_ID", "CLOSE_DATE"}}};

    // Cash counts (现金盘点): the denominations a cash box is counted in (an
    // editable list), each count with the book balances it was compared with
    // and the entry that booked its difference, and the quantities counted.
    t << TableDef{"ORB_CASH_DENOMINATION_TABLE",
                  {I("DENOMINATION_ID"), T("DENOMINATION_NAME", 20), I("FACE_CENTS")},
                  {"DENOMINATION_ID"},
                  {},
                  {}};
    t << TableDef{"ORB_CASH_COUNT_TABLE",
                  {I("COUNT_ID"), T("MONEY_ACCOUNT_ID", 16), D("COUNT_DATE"),
                   T("COUNT_TIME", 20), A("COUNTED_MONEY"), A("BOOK_MONEY"),
                   A("BOOK_ALL_MONEY"), A("DIFFERENCE_MONEY"), T("MONEY_RECORD_ID", 16),
                   T("MONEY_ID", 20), T("COUNTER_NAME", 20), T("SUPERVISOR_NAME", 20),
                   T("CREATE_NAME", 20), T("NOTE", 160)},
                  {"COUNT_ID"},
                  {},
                  {{"MONEY_ACCOUNT_ID", "COUNT_DATE"}}};
    t << TableDef{"ORB_CASH_COUNT_ITEM_TABLE",
                  {I("COUNT_ID"), I("DENOMINATION_ID"), T("DENOMINATION_NAME", 20),
                   I("FACE_CENTS"), I("QUANTITY"), A("ITEM_MONEY")},
                  {"COUNT_ID", "DENOMINATION_ID"},
                  {},
                  {}};

    // Bank reconciliation: the statements imported per bank account (a line
    // is known by its duplicate key, so an overlapping file adds only what is
    // new), the imports, the matched sets of journal entries and statement
    // lines, the closed reconciliations with what was outstanding at each
    // close, their reopenings, and the saved layouts of statement files.
    t << TableDef{"ORB_BANK_LINE_TABLE",
                  {I("LINE_ID"), T("MONEY_ACCOUNT_ID", 16), I("IMPORT_ID"), D("LINE_DATE"),
                   T("LINE_TIME", 8), T("BANK_SERIAL", 40), A("LINE_AMOUNT"), T("DIRECTION", 2),
                   A("BALANCE_AFTER"), T("COUNTER_NAME", 80), T("COUNTER_ACCOUNT", 40),
                   T("SUMMARY", 160), T("DUP_KEY", 200)},
                  {"LINE_ID"},
                  {{"MONEY_ACCOUNT_ID", "DUP_KEY"}},
                  {{"MONEY_ACCOUNT_ID", "LINE_DATE"}, {"IMPORT_ID"}}};
    t << TableDef{"ORB_BANK_IMPORT_TABLE",
                  {I("IMPORT_ID"), T("MONEY_ACCOUNT_ID", 16), T("FILE_NAME", 255),
                   T("PROFILE_NAME", 40), T("BANK_ACCOUNT_NUMBER", 40), T("IMPORT_NAME", 20),
                   T("IMPORT_TIME", 20), I("LINE_COUNT"), I("ADDED_COUNT"), I("SKIPPED_COUNT"),
                   A("OPENING_BALANCE"), A("CLOSING_BALANCE"), D("FIRST_DATE"), D("LAST_DATE")},
                  {"IMPORT_ID"},
                  {},
                  {{"MONEY_ACCOUNT_ID"}}};
    t << TableDef{"ORB_BANK_MATCH_TABLE",
                  {I("MATCH_ID"), T("MONEY_ACCOUNT_ID", 16), T("MONEY_RECORD_ID", 16),
                   I("LINE_ID"), T("MATCH_KIND", 10), T("MATCH_NAME", 20), T("MATCH_TIME", 20),
                   I("RECONCILE_ID")},
                  {},
                  {},
                  {{"MATCH_ID"}, {"MONEY_ACCOUNT_ID"}, {"MONEY_RECORD_ID"}, {"LINE_ID"}}};
    t << TableDef{"ORB_BANK_RECONCILE_TABLE",
                  {I("RECONCILE_ID"), T("MONEY_ACCOUNT_ID", 16), D("STATEMENT_DATE"),
                   A("BANK_BALANCE"), A("BOOK_BALANCE"), A("ADJUSTED_BALANCE"), T("STATUS", 10),
                   T("CLOSE_NAME", 20), T("CLOSE_TIME", 20)},
                  {"RECONCILE_ID"},
                  {},
                  {{"MONEY_ACCOUNT_ID", "STATEMENT_DATE"}}};
    t << TableDef{"ORB_BANK_RECONCILE_ITEM_TABLE",
                  {I("RECONCILE_ID"), T("ITEM_CLASS", 20), T("MONEY_RECORD_ID", 16), I("LINE_ID"),
                   D("ITEM_DATE"), A("ITEM_AMOUNT"), T("ITEM_TEXT", 160)},
                  {},
                  {},
                  {{"RECONCILE_ID"}}};
    t << TableDef{"ORB_BANK_REOPEN_TABLE",
                  {I("RECONCILE_ID"), T("MONEY_ACCOUNT_ID", 16), D("STATEMENT_DATE"),
                   T("REOPEN_NAME", 20), T("REOPEN_TIME", 20), T("REASON", 160)},
                  {},
                  {},
                  {{"MONEY_ACCOUNT_ID"}}};
    // The items outstanding when an account started reconciling (期初未达账项):
    // ITEM_SIDE book or bank, DIRECTION in or out.
    t << TableDef{"ORB_BANK_OPENING_TABLE",
                  {I("ITEM_ID"), T("MONEY_ACCOUNT_ID", 16), T("ITEM_SIDE", 4), T("DIRECTION", 3),
                   D("ITEM_DATE"), A("ITEM_AMOUNT"), T("ITEM_TEXT", 160), T("ENTRY_NAME", 20),
                   T("ENTRY_TIME", 20)},
                  {"ITEM_ID"},
                  {},
                  {{"MONEY_ACCOUNT_ID"}}};
    t << TableDef{"ORB_BANK_PROFILE_TABLE",
                  {T("PROFILE_NAME", 40), ColumnDef{QStringLiteral("PROFILE_MAPPING"),
                                                    ColumnKind::Memo, 0}},
                  {"PROFILE_NAME"},
                  {},
                  {}};

    // Per-user grid layouts.
    for (const char *name :
         {"SYS_MONEY_INTO_OUT_TABLE", "SYS_MONEY_INTO_OUT_QUERY_TABLE",
          "SYS_SHOW_INTO_OUT_MONEY_TABLE", "SYS_INTO_OUT_ACCOUNT_TABLE",
          "SYS_EMPLOYEE_DBGRID_TABLE", "SYS_SELECT_EMPLOYEE_FILE_TABLE",
          "SYS_SELECT_EMPLOYEE_PICTURE_TABLE"})
        t << LayoutTable(name);
    return t;
}

QString ColumnSql(const ColumnDef &c, bool postgres)
{
    switch (c.kind) {
    case ColumnKind::Text:
        // Widths are GBK bytes; a character column of that many characters
        // always holds them, the byte check belongs to the record rules.
        return c.name + QStringLiteral(" VARCHAR(%1)").arg(c.width);
    case ColumnKind::Integer:
        return c.name + QStringLiteral(" INTEGER");
    case ColumnKind::Float:
        return c.name + QStringLiteral(" DOUBLE PRECISION");
    case ColumnKind::Amount:
        // SQLite keeps its REAL column (stored files stay as they are); its
        // sums go through whole cents instead.
        return c.name + (postgres ? QStringLiteral(" NUMERIC(15,2)")
                                  : QStringLiteral(" DOUBLE PRECISION"));
    case ColumnKind::Date:
        return c.name + QStringLiteral(" DATE");
    case ColumnKind::Memo:
        return c.name + QStringLiteral(" TEXT");
    case ColumnKind::Picture:
        return c.name + (postgres ? QStringLiteral(" BYTEA") : QStringLiteral(" BLOB"));
    }
    return c.name;
}

QString CreateTableSql(const TableDef &t, bool postgres)
{
    QStringList parts;
    for (const auto &c : t.columns)
        parts << ColumnSql(c, postgres);
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QLatin1Char(',')));
    for (const auto &u : t.uniques)
        parts << QStringLiteral("UNIQUE (%1)").arg(u.join(QLatin1Char(',')));
    QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(t.name, parts.join(QStringLiteral(", ")));
    if (postgres && t.fillFactor > 0)
        sql += QStringLiteral(" WITH (fillfactor = %1)").arg(t.fillFactor);
    return sql;
}

} // namespace

const ColumnDef *TableDef::column(const QString &n) const
{
    for (const auto &c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<TableDef> &SchemaTables()
{
    static const QList<TableDef> tables = BuildTables();
    return tables;
}

const TableDef *FindTable(const QString &name)
{
    for (const auto &t : SchemaTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {

QSet<QString> ColumnNamesOfKind(ColumnKind kind)
{
    QSet<QString> s;
    for (const auto &t : SchemaTables())
        for (const auto &c : t.columns)
            if (c.kind == kind)
                s.insert(c.name);
    return s;
}

} // namespace

bool IsDateColumnName(const QString &name)
{
    static const QSet<QString> names = ColumnNamesOfKind(ColumnKind::Date);
    return names.contains(name.toUpper());
}

bool IsAmountColumnName(const QString &name)
{
    static const QSet<QString> names = ColumnNamesOfKind(ColumnKind::Amount);
    return names.contains(name.toUpper());
}

bool AmountMayBeNegative(const QString &name)
{
    static const QSet<QString> balances{
        QStringLiteral("START_MONEY_ACCOUNT"), QStringLiteral("PRIOR_DAY_MONEY"),
        QStringLiteral("TODAY_DAY_MONEY"),     QStringLiteral("PRIOR_MONTH_MONEY"),
        QStringLiteral("TODAY_MONTH_MONEY"),   QStringLiteral("MONEY_SUM_NUMBER"),
        QStringLiteral("BALANCE_AFTER"),       QStringLiteral("OPENING_BALANCE"),
        QStringLiteral("CLOSING_BALANCE"),     QStringLiteral("BANK_BALANCE"),
        QStringLiteral("BOOK_BALANCE"),        QStringLiteral("ADJUSTED_BALANCE")};
    return balances.contains(name.toUpper());
}

QList<QPair<int, QString>> ShippedGroups()
{
    return {{1, QStringLiteral("出纳记账管理")},
            {2, QStringLiteral("基本数据录入编辑")},
            {3, QStringLiteral("系统管理")}};
}

QList<ProgramDef> ShippedPrograms()
{
    return {
        {1, 1, QStringLiteral("资金借贷记录录入编辑"), true, true, true, true},
        {1, 2, QStringLiteral("资金账号台账录入编辑"), true, true, true, true},
        {1, 3, QStringLiteral("资金借贷数据统计报表"), false, true, true, false},
        {1, 4, QStringLiteral("支票登记簿"), true, true, true, false},
        {1, 5, QStringLiteral("资金日报表"), false, true, true, false},
        // Closing verifies the day's ledger rows; reopening is a right of its own.
        {1, 6, QStringLiteral("日结"), false, true, true, true},
        {1, 7, QStringLiteral("反日结"), false, true, false, true},
        // Confirming a count books its difference: the add right.
        {1, 8, QStringLiteral("现金盘点"), true, true, true, false},
        // Verifying is closing a reconciliation; reopening is a right of its own.
        {1, 9, QStringLiteral("银行对账"), true, true, true, true},
        {1, 10, QStringLiteral("反对账"), false, true, false, true},
        {2, 1, QStringLiteral("资金账号录入编辑"), true, true, true, false},
        {2, 2, QStringLiteral("资金借贷科目录入编辑"), true, true, true, false},
        {2, 3, QStringLiteral("单位部门资料录入编辑"), true, true, true, false},
        {2, 4, QStringLiteral("单位员工资料录入编辑"), true, true, true, false},
        {3, 1, QStringLiteral("数据备份"), false, true, false, false},
        // The add right governs the deletion, so it must be grantable.
        {3, 2, QStringLiteral("过时数据删除"), true, true, false, false},
        {3, 3, QStringLiteral("数据恢复"), false, true, false, false},
    };
}

namespace {

bool Run(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    return false;
}

QString YesNo(bool b) { return b ? QStringLiteral("'是'") : QStringLiteral("'否'"); }

bool ShipPrograms(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE")) || !q.next())
        return Run(db, QStringLiteral("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE"), error);
    if (q.value(0).toInt() > 0)
        return true;
    for (const auto &[id, name] : ShippedGroups())
        if (!Run(db, QStringLiteral("INSERT INTO SYS_COMPOSE_TABLE(COMPOSE_ID,COMPOSE_NAME) VALUES(%1,'%2')")
                         .arg(id).arg(name), error))
            return false;
    for (const auto &p : ShippedPrograms())
        if (!Run(db, QStringLiteral("INSERT INTO SYS_PROGRAM_TABLE(PROGRAM_ID,COMPOSE_ID,PROGRAM_NAME,"
                                    "ADD_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT) "
                                    "VALUES(%1,%2,'%3',%4,%5,%6,%7)")
                         .arg(p.programId).arg(p.composeId).arg(p.name, YesNo(p.add),
                                                                 YesNo(p.browse), YesNo(p.print),
                                                                 YesNo(p.verify)),
                 error))
            return false;
    return true;
}

// The pickers of the employee editor hold their usual values in a new book,
// so the cashier does not have to type 男 and 女 first.
bool SeedLookups(QSqlDatabase &db, QString *error)
{
    struct Seed {
        int field;
        QStringList values;
    };
    const Seed seeds[] = {
        {1, {QStringLiteral("男"), QStringLiteral("女")}},
        {3, {QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("高中"),
             QStringLiteral("中专"), QStringLiteral("大专"), QStringLiteral("本科"),
             QStringLiteral("硕士研究生"), QStringLiteral("博士研究生")}},
        {4, {QStringLiteral("初级"), QStringLiteral("中级"), QStringLiteral("副高级"),
             QStringLiteral("正高级")}},
        {5, {QStringLiteral("总经理"), QStringLiteral("副总经理"), QStringLiteral("部门经理"),
             QStringLiteral("会计"), QStringLiteral("出纳"), QStringLiteral("职员")}},
    };
    for (const Seed &seed : seeds) {
        // A list already kept (an old book without a version row) stays as it is.
        QSqlQuery q(db);
        const QString count =
            QStringLiteral("SELECT COUNT(*) FROM ORB_EMPLOYEE_TEXT_FIELD%1_TABLE").arg(seed.field);
        if (!q.exec(count) || !q.next())
            return Run(db, count, error);
        if (q.value(0).toInt() > 0)
            continue;
        for (const QString &value : seed.values)
            if (!Run(db, QStringLiteral("INSERT INTO ORB_EMPLOYEE_TEXT_FIELD%1_TABLE"
                                        "(EMPLOYEE_TEXT_FIELD%1) VALUES('%2')")
                             .arg(seed.field)
                             .arg(value),
                     error))
                return false;
    }
    return true;
}

} // namespace

namespace {

const QString kVersionTable = QStringLiteral("SYS_SCHEMA_TABLE");

// Amount columns that an older PostgreSQL schema created as DOUBLE PRECISION.
bool ConvertAmountColumns(QSqlDatabase &db, QString *error)
{
    for (const auto &t : SchemaTables()) {
        QStringList changes;
        for (const auto &c : t.columns) {
            if (c.kind != ColumnKind::Amount)
                continue;
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT data_type FROM information_schema.columns WHERE "
                                     "table_schema = current_schema() AND table_name = ? "
                                     "AND column_name = ?"));
            q.addBindValue(t.name.toLower());
            q.addBindValue(c.name.toLower());
            if (!q.exec())
                return Run(db, q.lastQuery(), error);
            if (q.next() && q.value(0).toString() != QLatin1String("numeric"))
                changes << QStringLiteral("ALTER COLUMN %1 TYPE NUMERIC(15,2) "
                                          "USING ROUND(%1::numeric, 2)")
                               .arg(c.name);
        }
        const QString alter = QStringLiteral("ALTER TABLE %1 ").arg(t.name);
        if (!changes.isEmpty() && !Run(db, alter + changes.join(QLatin1Char(',')), error))
            return false;
    }
    return true;
}

bool HasColumns(const QSqlRecord &columns, const QStringList &names)
{
    for (const QString &name : names)
        if (columns.indexOf(name) < 0 && columns.indexOf(name.toLower()) < 0)
            return false;
    return true;
}

bool CreateTables(QSqlDatabase &db, bool postgres, QString *error)
{
    for (const auto &t : SchemaTables()) {
        if (!Run(db, CreateTableSql(t, postgres), error))
            return false;
        if (t.indexes.isEmpty())
            continue;
        // The columns as a statement sees them (the PostgreSQL driver's
        // record() of a table came back empty during the upgrade).
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t.name)))
            return Run(db, probe.lastQuery(), error);
        const QSqlRecord columns = probe.record();
        probe.finish();
        int n = 0;
        for (const auto &idx : t.indexes) {
            const QString name = QStringLiteral("IX_%1_%2").arg(t.name).arg(++n);
            // A table kept from an older book may lack a column of a later
            // index: no statement of the program asks it by that column.
            if (!HasColumns(columns, idx))
                continue;
            if (!Run(db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                             .arg(name, t.name, idx.join(QLatin1Char(','))),
                     error))
                return false;
        }
    }
    return true;
}

bool WriteVersion(QSqlDatabase &db, QString *error)
{
    return Run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kVersionTable
                       + QStringLiteral(" (SCHEMA_VERSION INTEGER)"),
               error)
           && Run(db, QStringLiteral("DELETE FROM ") + kVersionTable, error)
           && Run(db, QStringLiteral("INSERT INTO %1(SCHEMA_VERSION) VALUES(%2)")
                          .arg(kVersionTable)
                          .arg(kSchemaVersion),
                  error);
}

// The opening balance of every fund account is the brought-forward balance of
// its first ledger rows: books kept before the ledgers counted it have every
// day and month row of such an account moved by it, and blank opening figures
// become 0.
bool BringOpeningBalancesForward(QSqlDatabase &db, QString *note, QString *error)
{
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM ORB_MONEY_ACCOUNT_TABLE "
                                   "WHERE COALESCE(START_MONEY_ACCOUNT,0) <> 0"))
        || !count.next())
        return Run(db, count.lastQuery(), error);
    const int accounts = count.value(0).toInt();
    count.finish();
    const QString opening = QStringLiteral(
        "(SELECT COALESCE(a.START_MONEY_ACCOUNT,0) FROM ORB_MONEY_ACCOUNT_TABLE a "
        "WHERE a.MONEY_ACCOUNT_ID = %1.MONEY_ACCOUNT_ID)");
    const QString opened = QStringLiteral(
        " WHERE MONEY_ACCOUNT_ID IN (SELECT MONEY_ACCOUNT_ID FROM ORB_MONEY_ACCOUNT_TABLE "
        "WHERE COALESCE(START_MONEY_ACCOUNT,0) <> 0)");
    for (const auto &[table, prior, today] :
         {std::tuple{"ORB_MONEY_DAY_TABLE", "PRIOR_DAY_MONEY", "TODAY_DAY_MONEY"},
          std::tuple{"ORB_MONEY_MONTH_TABLE", "PRIOR_MONTH_MONEY", "TODAY_MONTH_MONEY"}}) {
        const QString add = opening.arg(QLatin1String(table));
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 = ROUND(COALESCE(%2,0) + %4,2), "
                           "%3 = ROUND(COALESCE(%3,0) + %4,2)")
                .arg(QLatin1String(table), QLatin1String(prior), QLatin1String(today), add)
            + opened;
        if (!Run(db, sql, error))
            return false;
    }
    for (const char *column :
         {"START_MONEY_ACCOUNT", "START_MONEY_ACCOUNT_INTO", "START_MONEY_ACCOUNT_OUT"})
        if (!Run(db, QStringLiteral("UPDATE ORB_MONEY_ACCOUNT_TABLE SET %1 = 0 WHERE %1 IS NULL")
                         .arg(QLatin1String(column)),
                 error))
            return false;
    // A new book has nothing to bring forward and nothing to log.
    if (accounts > 0)
        *note = QStringLiteral("资金账号的启动期初余额计入日台账和月台账：%1个资金账号").arg(accounts);
    return true;
}

// Books seeded before version 7 shipped 过时数据删除 with the add right not
// applicable, so nobody but the enrolled administrator could be granted it.
bool GrantableDeletion(QSqlDatabase &db, QString *note, QString *error)
{
    const QString where = QStringLiteral(" WHERE COMPOSE_ID = 3 AND PROGRAM_ID = 2 "
                                         "AND COALESCE(ADD_RIGHT,'') <> '是'");
    QSqlQuery count(db);
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE") + where)
        || !count.next())
        return Run(db, count.lastQuery(), error);
    const bool shippedOld = count.value(0).toInt() > 0;
    count.finish();
    if (!shippedOld)
        return true;
    if (!Run(db, QStringLiteral("UPDATE SYS_PROGRAM_TABLE SET ADD_RIGHT = '是'") + where, error))
        return false;
    *note = QStringLiteral("过时数据删除的新增权限可以授予");
    return true;
}

// The shipped program rows of group 1 with these ids that an older book lacks,
// added with their shipped rights; the names go to the upgrade's note.
bool ShipMissingPrograms(QSqlDatabase &db, std::initializer_list<int> ids, QString *note,
                         QString *error)
{
    QStringList shipped;
    for (const ProgramDef &p : ShippedPrograms()) {
        if (p.composeId != 1 || std::find(ids.begin(), ids.end(), p.programId) == ids.end())
            continue;
        QSqlQuery count(db);
        if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM SYS_PROGRAM_TABLE WHERE "
                                       "COMPOSE_ID = 1 AND PROGRAM_ID = %1")
                            .arg(p.programId))
            || !count.next())
            return Run(db, count.lastQuery(), error);
        if (count.value(0).toInt() > 0)
            continue;
        count.finish();
        if (!Run(db, QStringLiteral("INSERT INTO SYS_PROGRAM_TABLE(PROGRAM_ID,COMPOSE_ID,"
                                    "PROGRAM_NAME,ADD_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,"
                                    "VERIFY_RIGHT) VALUES(%1,1,'%2',%3,%4,%5,%6)")
                         .arg(p.programId)
                         .arg(p.name, YesNo(p.add), YesNo(p.browse), YesNo(p.print),
                              YesNo(p.verify)),
                 error))
            return false;
        shipped << p.name;
    }
    if (!shipped.isEmpty())
        *note = QStringLiteral("新增程序：") + shipped.join(QStringLiteral("、"));
    return true;
}

// Books seeded before version 11 have no program rows for closing and
// reopening the day.
bool ShipDayClose(QSqlDatabase &db, QString *note, QString *error)
{
    return ShipMissingPrograms(db, {6, 7}, note, error);
}

// Books seeded before version 9 have no program row for the cheque register
// (its tables come with every upgrade's table creation).
bool ShipChequeRegister(QSqlDatabase &db, QString *note, QString *error)
{
    return ShipMissingPrograms(db, {4}, note, error);
}

// Version 13: bank reconciliation (its tables come with every upgrade's table
// creation); books seeded before it get the program rows of reconciling and
// reopening a reconciliation.
bool ShipBankReconciliation(QSqlDatabase &db, QString *note, QString *error)
{
    return ShipMissingPrograms(db, {9, 10}, note, error);
}

// A column that a later version added to a table an older book already has;
// a new book's table was created with it.
bool AddMissingColumn(QSqlDatabase &db, const QString &table, const QString &column,
                      QString *error)
{
    // The server keeps unquoted names in lower case.
    const bool postgres = db.driverName() == QLatin1String("QPSQL");
    if (db.record(postgres ? table.toLower() : table).contains(column))
        return true;
    return Run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                       .arg(table, ColumnSql(*FindTable(table)->column(column), postgres)),
               error);
}

// Version 10: money types may be marked as internal transfers (内部转账), fund
// accounts keep an optional cash holding limit (库存限额), and books seeded
// before it get the program row of the daily fund report.
bool ShipDayReport(QSqlDatabase &db, QString *note, QString *error)
{
    if (!AddMissingColumn(db, QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE"),
                          QStringLiteral("INTERNAL_TRANSFER"), error)
        || !AddMissingColumn(db, QStringLiteral("ORB_MONEY_ACCOUNT_TABLE"),
                             QStringLiteral("CASH_HOLD_LIMIT"), error))
        return false;
    return ShipMissingPrograms(db, {5}, note, error);
}

// Version 12: the cash count's program row for older books, and the usual
// denominations of a cash box in a book that has none.
bool ShipCashCount(QSqlDatabase &db, QString *note, QString *error)
{
    QSqlQuery count(db);
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ORB_CASH_DENOMINATION_TABLE");
    if (!count.exec(sql) || !count.next())
        return Run(db, sql, error);
    if (count.value(0).toInt() == 0) {
        const std::pair<const char *, int> notes[] = {
            {"100元纸币", 10000}, {"50元纸币", 5000}, {"20元纸币", 2000}, {"10元纸币", 1000},
            {"5元纸币", 500},     {"1元纸币", 100},   {"1元硬币", 100},   {"5角纸币", 50},
            {"5角硬币", 50},      {"1角纸币", 10},    {"1角硬币", 10}};
        int id = 0;
        for (const auto &[name, cents] : notes)
            if (!Run(db, QStringLiteral("INSERT INTO ORB_CASH_DENOMINATION_TABLE(DENOMINATION_ID,"
                                        "DENOMINATION_NAME,FACE_CENTS) VALUES(%1,'%2',%3)")
                             .arg(++id)
                             .arg(QString::fromUtf8(name))
                             .arg(cents),
                     error))
                return false;
    }
    return ShipMissingPrograms(db, {8}, note, error);
}

// Version 15: the journal's date index also holds the journal number and the
// key (the order the journal lists in). The index keeps its name, so the
// table creation that precedes the steps leaves the old one in place.
bool WidenJournalDateIndex(QSqlDatabase &db, QString *note, QString *error)
{
    const QString name = QStringLiteral("IX_ORB_INTO_OUT_MONEY_TABLE_3");
    QSqlQuery current(db);
    const QString definition =
        db.driverName() == QLatin1String("QPSQL")
            ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'ix_orb_into_out_money_table_3'")
            : QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(name);
    if (!current.exec(definition))
        return Run(db, definition, error);
    // A new book has the wide index from the table creation just before.
    if (current.next()
        && current.value(0).toString().toUpper().remove(QLatin1Char(' ')).contains(
            QLatin1String("MONEY_ID,MONEY_RECORD_ID")))
        return true;
    current.finish();
    if (!Run(db, QStringLiteral("DROP INDEX IF EXISTS ") + name, error)
        || !Run(db, QStringLiteral("CREATE INDEX ") + name
                        + QStringLiteral(" ON ORB_INTO_OUT_MONEY_TABLE "
                                         "(MONEY_DATE,MONEY_ID,MONEY_RECORD_ID)"),
                error))
        return false;
    *note = QStringLiteral("资金借贷记录的日期索引按记录编号排序");
    return true;
}

// The ledger tables of a PostgreSQL book made before they kept room on each
// page: the setting is given and the rows written again in key order, which
// leaves the room on the pages they already fill and keeps an account's
// rows together for the postings that rewrite them.
bool LeaveRoomInLedgers(QSqlDatabase &db, QString *note, QString *error)
{
    if (db.driverName() != QLatin1String("QPSQL"))
        return true;
    bool rewritten = false;
    for (const TableDef &t : SchemaTables()) {
        if (t.fillFactor == 0)
            continue;
        // A new book's tables were made with the room.
        QSqlQuery options(db);
        const QString optionsSql =
            QStringLiteral("SELECT array_to_string(reloptions, ',') FROM pg_class WHERE relname = '%1'")
                .arg(t.name.toLower());
        if (!options.exec(optionsSql))
            return Run(db, optionsSql, error);
        if (options.next()
            && options.value(0).toString().split(QLatin1Char(',')).contains(
                QStringLiteral("fillfactor=%1").arg(t.fillFactor)))
            continue;
        options.finish();
        rewritten = true;
        if (!Run(db, QStringLiteral("ALTER TABLE %1 SET (fillfactor = %2)").arg(t.name).arg(t.fillFactor),
                 error))
            return false;
        QSqlQuery key(db);
        const QString keySql = QStringLiteral("SELECT c.relname FROM pg_index i JOIN pg_class c "
                                              "ON c.oid = i.indexrelid WHERE i.indisprimary AND "
                                              "i.indrelid = '%1'::regclass")
                                   .arg(t.name.toLower());
        if (!key.exec(keySql))
            return Run(db, keySql, error);
        // A table kept without its key is left in its order: new pages keep the room.
        if (!key.next())
            continue;
        const QString keyIndex = key.value(0).toString();
        key.finish();
        if (!Run(db, QStringLiteral("CLUSTER %1 USING %2").arg(t.name, keyIndex), error))
            return false;
    }
    if (rewritten)
        *note = QStringLiteral("台账表每页留出改写余额的空间");
    return true;
}

// A step that changes stored data, run once when a book older than its
// version is opened, in the upgrade's transaction; `note` goes to the log.
struct UpgradeStep {
    int version;
    bool (*run)(QSqlDatabase &db, QString *note, QString *error);
};

const UpgradeStep kUpgradeSteps[] = {
    {5, BringOpeningBalancesForward},
    {7, GrantableDeletion},
    {9, ShipChequeRegister},
    {10, ShipDayReport},
    {11, ShipDayClose},
    {12, ShipCashCount},
    {13, ShipBankReconciliation},
    {15, WidenJournalDateIndex},
    {17, LeaveRoomInLedgers},
};

bool RunSteps(QSqlDatabase &db, int from, QString *error)
{
    for (const UpgradeStep &step : kUpgradeSteps) {
        if (step.version <= from)
            continue;
        QString note;
        if (!step.run(db, &note, error))
            return false;
        if (note.isEmpty())
            continue;
        qInfo().noquote() << "schema upgrade" << step.version << note;
        QSqlQuery log(db);
        log.prepare(QStringLiteral("INSERT INTO SYS_SCHEMA_LOG_TABLE(SCHEMA_VERSION,STEP_TIME,NOTE) "
                                   "VALUES(?,?,?)"));
        log.addBindValue(step.version);
        log.addBindValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        log.addBindValue(note);
        if (!log.exec())
            return Run(db, log.lastQuery(), error);
    }
    return true;
}

bool Upgrade(QSqlDatabase &db, QString *error)
{
    const bool postgres = db.driverName() == QLatin1String("QPSQL");
    // Workstations starting together upgrade one after another; the lock
    // ends with the transaction. SQLite serialises by its write lock.
    const QStringList begin =
        postgres ? QStringList{QStringLiteral("BEGIN"),
                               QStringLiteral("SET LOCAL lock_timeout = 0"),
                               QStringLiteral("SELECT pg_advisory_xact_lock(7700770)")}
                 : QStringList{QStringLiteral("BEGIN IMMEDIATE")};
    for (const QString &sql : begin)
        if (!Run(db, sql, error))
            return false;
    // Another workstation may have finished the upgrade while this one waited.
    const int from = SchemaVersion(db);
    if (from >= kSchemaVersion)
        return true;
    return CreateTables(db, postgres, error) && (!postgres || ConvertAmountColumns(db, error))
           && ShipPrograms(db, error) && (from > 0 || SeedLookups(db, error))
           && RunSteps(db, from, error) && WriteVersion(db, error);
}

} // namespace

int SchemaVersion(QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A database without the table is older than the version row (or new).
    if (db.driverName() == QLatin1String("QPSQL")) {
        if (!q.exec(QStringLiteral("SELECT to_regclass('sys_schema_table') IS NOT NULL"))
            || !q.next() || !q.value(0).toBool())
            return 0;
    } else if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                      "AND name = 'SYS_SCHEMA_TABLE'"))
               || !q.next() || q.value(0).toInt() == 0) {
        return 0;
    }
    if (!q.exec(QStringLiteral("SELECT MAX(SCHEMA_VERSION) FROM ") + kVersionTable) || !q.next())
        return 0;
    return q.value(0).toInt();
}

bool EnsureSchema(QSqlDatabase &db, QString *error)
{
    if (SchemaVersion(db) >= kSchemaVersion)
        return true;
    if (!Upgrade(db, error)) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    QSqlQuery commit(db);
    if (!commit.exec(QStringLiteral("COMMIT"))) {
        if (error)
            *error = commit.lastError().text();
        return false;
    }
    return true;
}

} // namespace Orb
