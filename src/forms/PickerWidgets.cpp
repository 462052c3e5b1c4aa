/*
 * Helpers for picker windows: a digits-only box, captions and hidden columns applied to a grid's
 * open query, and a column width in characters.
 */
#include "forms/PickerWidgets.h"

#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace Orb {

TOrbEdit *DigitEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new TOrbEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEditType(etInteger);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setMaxLength(maxLength);
    // maxLength 4 gives the pattern \d{0,4}, so an empty box is also acceptable.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxLength)), edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

void ShowFieldCaptions(TOrbNDBGrid *grid, const QList<TFieldsData> &fields)
{
    TOrbQuery *q = grid->query();
    if (!q || !q->Active())
        return;
    for (const TFieldsData &e : fields) {
        const int c = q->fieldIndex(e.FieldName);
        if (c < 0)
            continue;
        if (!e.Caption.isEmpty())
            q->fields()[c].displayLabel = e.Caption;
        // A width of -1 or -2 hides the column just as Visible false does.
        grid->view()->setColumnHidden(c, !e.Visible || e.Width == -1 || e.Width == -2);
    }
    const int n = int(q->fields().size());
    // The whole header is refreshed so that the new display labels appear.
    if (n > 0)
        grid->view()->horizontalHeader()->headerDataChanged(Qt::Horizontal, 0, n - 1);
}

void SetDisplayWidth(TOrbNDBGrid *grid, int column, int width)
{
    TOrbQuery *q = grid->query();
    if (!q || column < 0 || column >= q->fields().size())
        return;
    q->fields()[column].displayWidth = width;
    // The grid's own rule for a width in characters.
    const int digit = grid->view()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // 60 characters with a 7-pixel digit give 60*7+8 = 428 pixels.
    grid->view()->setColumnWidth(column, width * digit + 8);
}

} // namespace Orb
