#pragma once
// The layout of a bank's tabular statement export (CSV or spreadsheet): which
// captions name which column, how dates are written and how the direction of
// a movement is told. Chinese online banking puts an account block above the
// header row and comes in two shapes: a pair of amount columns (on the bank's
// statement 借方 is money the company paid out) or one amount with a 借贷标志.
// Layouts are kept by name; the common ones ship built in, others are saved
// in ORB_BANK_PROFILE_TABLE as text.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace Orb {

struct StatementProfile {
    QString name;
    // Each field lists the captions it may appear under; the first present wins.
    QStringList date, time, serial, balance, counterName, counterAccount, summary, purpose;
    // Pair shape: money out / money in. One-amount shape: amount plus flag
    // (empty flag: the amount carries its sign, a minus is money out).
    QStringList outAmount, inAmount, amount, flag;
    QStringList outFlags{QStringLiteral("借"), QStringLiteral("借方"), QStringLiteral("D"),
                         QStringLiteral("支出"), QStringLiteral("付")};
    QStringList inFlags{QStringLiteral("贷"), QStringLiteral("贷方"), QStringLiteral("C"),
                        QStringLiteral("收入"), QStringLiteral("收")};
    // A Qt date format; empty: 2026-01-05, 2026/1/5 and 20260105 are all read.
    QString dateFormat;

    bool pairShape() const { return !outAmount.isEmpty(); }
    // The mapping as "key=caption|caption" lines and back.
    QString toText() const;
    static std::optional<StatementProfile> fromText(const QString &name, const QString &text,
                                                    QString *error);
};

QList<StatementProfile> BuiltInProfiles();
// The saved profiles, then the built-in ones a saved one does not replace.
QList<StatementProfile> AllProfiles(QSqlDatabase db);
std::optional<StatementProfile> FindProfile(QSqlDatabase db, const QString &name);
// Saves (or replaces) the profile; empty on success, otherwise why not.
QString SaveProfile(QSqlDatabase db, const StatementProfile &profile);

} // namespace Orb
