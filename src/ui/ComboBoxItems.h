#pragma once
// Fills a combo box from one column of a query.

#include <QString>

class QComboBox;
class QSqlQuery;

namespace Orb {

// Replaces the items of the combo box with the field's values, in the
// query's order.
void FillComboBoxItems(QComboBox *combo, QSqlQuery &query, const QString &fieldName);

} // namespace Orb
