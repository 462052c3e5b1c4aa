#pragma once
// Where each item of a cheque is printed, per bank and cheque type: positions
// and sizes in millimetres from the top left of the cheque (stub included),
// and a whole-page offset for the drift of one printer.

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace Orb {

// The items a cheque layout places, by the names stored in ITEM_NAME.
inline const QString kItemDate = QStringLiteral("出票日期");
inline const QString kItemPayee = QStringLiteral("收款人");
inline const QString kItemCapital = QStringLiteral("大写金额");
inline const QString kItemBoxes = QStringLiteral("小写金额");
inline const QString kItemPurpose = QStringLiteral("用途");
inline const QString kItemPayerAccount = QStringLiteral("出票人账号");
inline const QString kItemStubDate = QStringLiteral("存根日期");
inline const QString kItemStubPayee = QStringLiteral("存根收款人");
inline const QString kItemStubAmount = QStringLiteral("存根金额");
inline const QString kItemStubPurpose = QStringLiteral("存根用途");
QStringList ChequeItemNames();

struct ChequeLayoutItem {
    QString name;
    double x = 0, y = 0, width = 0, height = 0;   // mm
    double fontSize = 10;                         // points
};

struct ChequeLayout {
    QString bank;   // empty: the layout for every bank without one of its own
    QString type;
    double pageWidth = 0, pageHeight = 0;   // mm
    double offsetX = 0, offsetY = 0;        // mm, added to every item
    bool zeroMonths = false;                // 零 before months 3–9 too
    QString background;                     // a scanned cheque, shown in the preview only
    QList<ChequeLayoutItem> items;

    const ChequeLayoutItem *item(const QString &name) const;
};

// The standard forms of 现金支票 and 转账支票.
ChequeLayout BuiltInChequeLayout(const QString &type);

// The bank's own layout of the type, else the stored one for every bank,
// else the built-in one.
ChequeLayout ReadChequeLayout(QSqlDatabase db, const QString &bank, const QString &type);

// Stores the layout (replacing the bank's one of that type) in one transaction.
void SaveChequeLayout(QSqlDatabase db, const ChequeLayout &layout, const QString &user);

} // namespace Orb
