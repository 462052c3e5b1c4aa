/*
 * Copies one column of a query into a combo box, replacing its items.
 */
#include "ui/ComboBoxItems.h"

#include "data/OrbFun.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace Orb {

void FillComboBoxItems(QComboBox *combo, QSqlQuery &query, const QString &fieldName)
{
    QStringList items;
    const int index = query.record().indexOf(fieldName);
    // A missing field (index -1) or an empty result leaves the list empty; first() already
    // positions on row one, hence do-while.
    if (index >= 0 && query.first()) {
        do
            items << FieldText(query.value(index));
        while (query.next());
    }
    // The combo is cleared in every case, so a failed lookup leaves it empty rather than stale.
    combo->clear();
    combo->addItems(items);
}

} // namespace Orb
