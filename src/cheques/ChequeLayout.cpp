/*
 * Reads, builds and stores cheque layouts kept in two tables: a head row per bank and cheque type
 * with page size, offset, the 零 flag and background file, and item rows giving each item's box and
 * font size. ReadChequeLayout tries the bank's own rows, then the rows stored under an empty bank
 * name, and then the built-in form. A stored head always starts from the built-in items, so item
 * rows can only move items the built-in list already names. SaveChequeLayout replaces both tables'
 * rows for the layout's bank and type inside one immediate transaction.
 */
#include "cheques/ChequeLayout.h"

#include "cheques/ChequeRegister.h"
#include "data/Database.h"
#include "data/RunTime.h"

#include <QDateTime>
#include <QSqlQuery>

namespace Orb {

namespace {

// Fills `layout` from the rows stored for exactly this bank and type. Returns false, leaving
// `layout` untouched, when there is no head row; item rows without a head row are then never read.
bool ReadStored(QSqlDatabase db, const QString &bank, const QString &type, ChequeLayout *layout)
{
    QSqlQuery head = Database::ExecBound(db, QStringLiteral("SELECT PAGE_WIDTH, PAGE_HEIGHT, OFFSET_X, OFFSET_Y, "
                                            "ZERO_MONTHS, BACKGROUND_FILE FROM "
                                            "ORB_CHEQUE_LAYOUT_TABLE WHERE BANK_NAME = ? AND CHEQUE_TYPE = ?"),
                         {bank, type});
    // Only the first matching head row is used.
    if (!head.next())
        return false;
    // Items the stored layout lacks keep their built-in place.
    *layout = BuiltInChequeLayout(type);
    // For the shared fallback read, `bank` is empty here, so the layout returned keeps an empty
    // bank and saving it replaces the shared rows, not a bank's own.
    layout->bank = bank;
    layout->pageWidth = head.value(0).toDouble();
    layout->pageHeight = head.value(1).toDouble();
    layout->offsetX = head.value(2).toDouble();
    layout->offsetY = head.value(3).toDouble();
    // SaveChequeLayout writes 是 or 否; any other stored text reads as false.
    layout->zeroMonths = head.value(4).toString() == QStringLiteral("是");
    layout->background = head.value(5).toString();
    QSqlQuery items = Database::ExecBound(db, QStringLiteral("SELECT ITEM_NAME, ITEM_X, ITEM_Y, ITEM_WIDTH, "
                                             "ITEM_HEIGHT, FONT_SIZE FROM "
                                             "ORB_CHEQUE_LAYOUT_ITEM_TABLE WHERE BANK_NAME = ? AND CHEQUE_TYPE = ?"),
                          {bank, type});
    // Each stored row is matched by name against the built-in items. A name the list lacks is
    // dropped, and when one name has several rows the last one read wins.
    while (items.next()) {
        for (ChequeLayoutItem &item : layout->items) {
            if (item.name != items.value(0).toString())
                continue;
            item.x = items.value(1).toDouble();
            item.y = items.value(2).toDouble();
            item.width = items.value(3).toDouble();
            item.height = items.value(4).toDouble();
            item.fontSize = items.value(5).toDouble();
        }
    }
    return true;
}

} // namespace

// The same ten names as the built-in layout's items, face items before the four stub items;
// SampleChequeFace labels every item from this list.
QStringList ChequeItemNames()
{
    return {kItemDate,      kItemPayee,     kItemCapital,    kItemBoxes,      kItemPurpose,
            kItemPayerAccount, kItemStubDate, kItemStubPayee, kItemStubAmount, kItemStubPurpose};
}

// Returns the first item of that name, or null. The pointer points into `items` and holds only
// while the list is unchanged and the layout alive.
const ChequeLayoutItem *ChequeLayout::item(const QString &name) const
{
    for (const ChequeLayoutItem &i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

// Both forms are 230 × 80 mm with the stub on the left 55 mm; the cash
// cheque's face sits a little lower (its 付款行 line is above the payee).
ChequeLayout BuiltInChequeLayout(const QString &type)
{
    // Only the face items move down by these 2 mm; the stub items keep the same y for both types.
    const double down = type == kCashCheque ? 2 : 0;
    ChequeLayout l;
    l.type = type;
    l.pageWidth = 230;
    l.pageHeight = 80;
    // Each entry is name, x, y, width, height (mm) and font size (points). The stub items span x
    // 10 to 52, inside the 55 mm stub.
    l.items = {
        {kItemDate, 80, 12 + down, 80, 6, 10},
        {kItemPayee, 72, 20 + down, 85, 6, 10},
        {kItemPayerAccount, 165, 20 + down, 60, 6, 9},
        {kItemCapital, 82, 30 + down, 85, 7, 10},
        // Eleven boxes of 4.7 mm: 亿 千 百 十 万 千 百 十 元 角 分.
        {kItemBoxes, 170, 30 + down, 51.7, 7, 10},
        {kItemPurpose, 72, 41 + down, 60, 6, 10},
        {kItemStubDate, 10, 40, 42, 5, 8},
        {kItemStubPayee, 10, 47, 42, 5, 8},
        {kItemStubAmount, 10, 54, 42, 5, 8},
        {kItemStubPurpose, 10, 61, 42, 5, 8},
    };
    return l;
}

ChequeLayout ReadChequeLayout(QSqlDatabase db, const QString &bank, const QString &type)
{
    ChequeLayout layout;
    // The second read runs only when the bank has no head row of its own. Because ReadStored
    // leaves `layout` untouched on failure, the second try starts from a default layout.
    if (ReadStored(db, bank, type, &layout) || ReadStored(db, QString(), type, &layout))
        return layout;
    // The built-in layout keeps the requested bank, so saving it creates rows for that bank rather
    // than shared ones.
    layout = BuiltInChequeLayout(type);
    layout.bank = bank;
    return layout;
}

void SaveChequeLayout(QSqlDatabase db, const ChequeLayout &layout, const QString &user)
{
    // EDIT_DATE holds the date only, with no time.
    const QString now = Now().toString(QStringLiteral("yyyy-MM-dd"));
    // Both deletes and all inserts are committed together by the single commit at the end.
    Transaction transaction(db, TransactionMode::Immediate);
    // Deleting first removes item rows whose names are no longer in `items` and frees the bank and
    // type for the new head row.
    for (const char *table : {"ORB_CHEQUE_LAYOUT_TABLE", "ORB_CHEQUE_LAYOUT_ITEM_TABLE"})
        Database::ExecBound(db, QStringLiteral("DELETE FROM %1 WHERE BANK_NAME = ? AND CHEQUE_TYPE = ?")
                    .arg(QLatin1String(table)),
            {layout.bank, layout.type});
    Database::ExecBound(db, QStringLiteral("INSERT INTO ORB_CHEQUE_LAYOUT_TABLE(BANK_NAME,CHEQUE_TYPE,PAGE_WIDTH,"
                           "PAGE_HEIGHT,OFFSET_X,OFFSET_Y,ZERO_MONTHS,BACKGROUND_FILE,EDIT_NAME,"
                           "EDIT_DATE) VALUES(?,?,?,?,?,?,?,?,?,?)"),
        {layout.bank, layout.type, layout.pageWidth, layout.pageHeight, layout.offsetX,
         layout.offsetY, layout.zeroMonths ? QStringLiteral("是") : QStringLiteral("否"),
         layout.background, user, now});
    // One row per item in list order; ReadStored later matches these rows back by name.
    for (const ChequeLayoutItem &i : layout.items)
        Database::ExecBound(db, QStringLiteral("INSERT INTO ORB_CHEQUE_LAYOUT_ITEM_TABLE(BANK_NAME,CHEQUE_TYPE,"
                               "ITEM_NAME,ITEM_X,ITEM_Y,ITEM_WIDTH,ITEM_HEIGHT,FONT_SIZE) "
                               "VALUES(?,?,?,?,?,?,?,?)"),
            {layout.bank, layout.type, i.name, i.x, i.y, i.width, i.height, i.fontSize});
    transaction.commit();
}

} // namespace Orb
