/*
 * Writes the first-run records as SQL text: the company root row G001, the first system user, the
 * full rights table, the new-book numbering setting and the built-in templates. Text fields are
 * trimmed and checked against their column limits before any write, and the first refusal is
 * returned as the step's result. Failures come back as fixed warning texts, and exceptions inside
 * the company, user and template steps are turned into those texts. Enrol chains the steps in the
 * order the enrolment window uses, without its dialogs.
 */
#include "app/Enrolment.h"

#include "data/Database.h"
#include "data/OrbFun.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/TextLimits.h"
#include "report/BuiltInTemplates.h"
#include "rights/PasswordHash.h"

namespace Orb {

namespace {

// Trims before quoting, so every user field is stored without surrounding spaces, e.g. "  Acme "
// becomes the literal for "Acme".
QString Q(const QString &text)
{
    return QuotedStr(text.trimmed());
}

// One column to check: its SQL name, the caption used in the refusal text, and the value to test.
struct Column {
    const char *name;
    const char *caption;
    QString text;
};

// The refusal of the first text longer than its column, or empty text.
QString TooLong(const QString &table, const QList<Column> &columns)
{
    // Columns are tested in list order and the first refusal wins. For example, if both name and
    // fax are refused, only the name is reported.
    for (const Column &c : columns) {
        const QString refusal = TextLimitRefusal(table, QLatin1String(c.name),
                                                 QString::fromUtf8(c.caption), c.text.trimmed());
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

} // namespace

QString EnrolCompany(const EnrolmentInput &in)
{
    // The limits are checked before any SQL runs, so a refused input writes nothing.
    if (const QString refusal = TooLong(QStringLiteral("SYS_COMPANY_TABLE"),
                                        {{"COMPANY_NAME", "单位名称", in.companyName},
                                         {"COMPANY_POSTCODE", "邮政编码", in.postcode},
                                         {"COMPANY_FAX", "传真", in.fax},
                                         {"COMPANY_PHONE", "电话", in.phone},
                                         {"COMPANY_ADDRESS", "地址", in.address}});
        !refusal.isEmpty())
        return refusal;
    const QString today = DateLiteral(Today());
    bool ok = false;
    try {
        // Counting G001 first chooses update or insert, so a second enrolment rewrites the one
        // root row instead of adding another. Both branches store PRIOR_ID 'G002' and ORDER_ID 1.
        const bool exists = GetSqlNumber(QStringLiteral(
                                "SELECT Count(COMPANY_ID) FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001'"))
                            > 0;
        if (exists)
            ok = ExecSql(QStringLiteral("UPDATE SYS_COMPANY_TABLE SET PRIOR_ID = 'G002',ORDER_ID = 1,"
                                        "COMPANY_NAME = %1,COMPANY_POSTCODE = %2,COMPANY_FAX = %3,"
                                        "COMPANY_PHONE = %4,COMPANY_ADDRESS = %5,CREATE_NAME = %6,"
                                        "CREATE_DATE = %7  WHERE COMPANY_ID = 'G001'")
                             .arg(Q(in.companyName), Q(in.postcode), Q(in.fax), Q(in.phone),
                                  Q(in.address), Q(in.userName), today));
        else
            ok = ExecSql(QStringLiteral("INSERT INTO SYS_COMPANY_TABLE(ORDER_ID,PRIOR_ID,COMPANY_ID,"
                                        "COMPANY_NAME,COMPANY_POSTCODE,COMPANY_FAX,COMPANY_PHONE,"
                                        "COMPANY_ADDRESS,CREATE_NAME,CREATE_DATE) "
                                        "VALUES(1,'G002','G001',%1,%2,%3,%4,%5,%6,%7)")
                             .arg(Q(in.companyName), Q(in.postcode), Q(in.fax), Q(in.phone),
                                  Q(in.address), Q(in.userName), today));
    } catch (const std::exception &) {
        // A throwing query ends with the same warning as an ExecSql that returned false.
        ok = false;
    }
    return ok ? QString() : QStringLiteral("企业名称注册错误");
}

QString EnrolUser(const EnrolmentInput &in)
{
    if (const QString refusal = TooLong(QStringLiteral("SYS_USER_TABLE"),
                                        {{"USE_ID", "用户编号", in.userId},
                                         {"USE_NAME", "用户姓名", in.userName}});
        !refusal.isEmpty())
        return refusal;
    // The trimmed password is hashed. An empty hash is refused before the transaction opens, so
    // the old user row is untouched.
    const QString hash = HashPassword(in.password.trimmed());
    if (hash.isEmpty())
        return QStringLiteral("用户注册错误");
    // The old row goes only if the new one is stored.
    Transaction t;
    // The old row of this id is removed inside the transaction. Only the insert's result and the
    // commit decide ok.
    ExecSql(QStringLiteral("DELETE  FROM SYS_USER_TABLE WHERE USE_ID = ") + Q(in.userId));
    // SYS_USER '是' makes this a system user, and STOP_RIGHT '有效' puts the user in the logon
    // window's list. CREATE_DATE is WorkDate when it parses in kShortDateFormat, otherwise today.
    bool ok = ExecSql(
        QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_PASSWORD,USE_ID,USE_NAME,SYS_USER,"
                       "STOP_RIGHT,CREATE_NAME,CREATE_DATE) VALUES(%1,%2,%3,'是','有效',%4,%5)")
            .arg(QuotedStr(hash), Q(in.userId), Q(in.userName), Q(in.userName),
                 DateLiteral(QDate::fromString(WorkDate, kShortDateFormat).isValid()
                                 ? QDate::fromString(WorkDate, kShortDateFormat)
                                 : Today())));
    if (ok) {
        try {
            // commit can throw; the step then reports failure even though the insert succeeded.
            t.commit();
        } catch (const std::exception &) {
            ok = false;
        }
    }
    return ok ? QString() : QStringLiteral("用户注册错误");
}

void EnrolLogon(const EnrolmentInput &in)
{
    LogonSysUser = true;
    LogonUserName = in.userName.trimmed();
    LogonUserID = in.userId.trimmed();
    ImeName = in.imeName;
    CompanyTitle = in.companyName.trimmed();
    // Written under the key that the logon window reads back after a successful logon.
    WriteRegistryText(QStringLiteral("OrbCashierImes"), in.imeName);
}

bool EnrolRights(const QString &userId)
{
    // Rows of every user are deleted, not just this one's, then one row per shipped program is
    // inserted with all seven rights set to '是'. Only the delete's result decides the return
    // value.
    if (!ExecSql(QStringLiteral("DELETE FROM SYS_RIGHT_TABLE")))
        return false;
    for (const ProgramDef &p : ShippedPrograms())
        ExecSql(QStringLiteral("INSERT INTO SYS_RIGHT_TABLE(USE_ID,COMPOSE_ID,PROGRAM_ID,ADD_RIGHT,"
                               "EDIT_RIGHT,DElETE_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,VERIFY_RIGHT,"
                               "CURRENCY_RIGHT)VALUES(%1,%2,%3,'是','是','是','是','是','是','是')")
                    .arg(Q(userId))
                    .arg(p.composeId)
                    .arg(p.programId));
    return true;
}

QString EnrolPrintTemplates()
{
    try {
        InstallBuiltInTemplates();   // a second enrolment keeps the rows it finds
    } catch (const std::exception &) {
        return QStringLiteral("报表建立过程发生错误");
    }
    return QString();
}

void NumberNewBook()
{
    // Both counts must be zero before the setting is written. A book with no '借贷编号' row and no
    // journal entry gets "是"; if either exists, nothing changes.
    const bool set = GetSqlNumber(QStringLiteral("SELECT COUNT(NAME_ID) FROM SYS_ID_TABLE WHERE "
                                                 "NAME_ID = '借贷编号'"))
                     > 0;
    const bool used = GetSqlNumber(QStringLiteral("SELECT COUNT(MONEY_RECORD_ID) FROM "
                                                  "ORB_INTO_OUT_MONEY_TABLE"))
                      > 0;
    if (!set && !used)
        WriteSetting(QStringLiteral("借贷编号"), QStringLiteral("是"));
}

// If the company or user step fails, nothing after it runs. Otherwise logon, rights and numbering
// always run, and the template step's text becomes the result.
QString Enrol(const EnrolmentInput &in)
{
    QString failure = EnrolCompany(in);
    if (failure.isEmpty())
        failure = EnrolUser(in);
    if (!failure.isEmpty())
        return failure;
    EnrolLogon(in);
    EnrolRights(in.userId.trimmed());
    NumberNewBook();
    return EnrolPrintTemplates();
}

} // namespace Orb
