#pragma once
// Pieces the small input windows share.

#include "components/RecordRules.h"

#include <QString>

class QWidget;

namespace Orb {

class TOrbEdit;
class TOrbNDBGrid;

// A number box of maxLength digits, named, with the input method off.
TOrbEdit *DigitEdit(QWidget *parent, const char *name, int maxLength);

// Captions and hidden columns of the fields data on the grid's open query.
// The query and the grid apply them only to results of two or more columns;
// the pickers list one-column results too.
void ShowFieldCaptions(TOrbNDBGrid *grid, const QList<TFieldsData> &fields);

// A column's display width in characters, and the grid column sized to it.
void SetDisplayWidth(TOrbNDBGrid *grid, int column, int width);

} // namespace Orb
