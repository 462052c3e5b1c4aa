/*
 * A picker dialog that lists a query's rows in a grid. SetFieldsData gives the grid its captions
 * and hidden columns. Each show opens the query if the caller has not, reapplies the captions,
 * fits the visible columns' widths and optionally colors the grid. F3, Return and Enter press OK
 * and F12 presses Close. A double-click presses OK only when there are rows.
 */
#include "forms/SelectForm.h"

#include "components/EntryBehaviour.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/ErrorTranslation.h"
#include "forms/PickerRules.h"
#include "forms/PickerWidgets.h"
#include "rights/OrbColors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Orb {

namespace {

// What a column shows in characters when nobody set a width: a text its
// size, anything else ten.
int ShownWidth(const TOrbField &f)
{
    // A set width wins. A text or memo of size 20 shows 20 characters, and any other field shows
    // 10.
    if (f.displayWidth > 0)
        return f.displayWidth;
    if ((f.type == FieldType::Text || f.type == FieldType::Memo) && f.size > 0)
        return f.size;
    return 10;
}

} // namespace

TSelectForm::TSelectForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectForm"));
    setWindowTitle(QStringLiteral("数据选择窗口"));
    Query_Select = new TOrbQuery(this);
    Query_Select->setObjectName(QStringLiteral("Query_Select"));
    Source_Select = new TOrbDataSource(this);
    Source_Select->setObjectName(QStringLiteral("Source_Select"));
    Source_Select->setDataSet(Query_Select);
    DBGrid = new TOrbNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSource(Source_Select);
    // Mouse events reach the viewport, not the view, so the filter is installed there.
    DBGrid->view()->viewport()->installEventFilter(this);
    Button_OK = new QPushButton(QStringLiteral("确认[F3]"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_Cancel = new QPushButton(QStringLiteral("关闭[F12]"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    for (QPushButton *b : {Button_OK, Button_Cancel})
        b->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid);
    layout->addLayout(buttons);
    // Wide enough for the columns' 102 characters.
    const int digit = DBGrid->view()->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // With a 7-pixel digit this is 102*7+100 = 814 pixels wide.
    resize(102 * digit + 100, 420);

    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectForm::SetFieldsData(TFieldsDataArray fields)
{
    m_fields = fields;
    Query_Select->SetFieldsData(fields);
    DBGrid->SetFieldsData(fields);
}

void TSelectForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A query the caller already opened is kept as it is.
    if (!Query_Select->Active())
        Guarded([this] { Query_Select->OpenQuery(); });
    // Captions are applied again after the open, since ShowFieldCaptions does nothing on a closed
    // query.
    if (m_fields)
        ShowFieldCaptions(DBGrid, *m_fields);
    applyWidths();
    if (EditColorGrid)
        SetWidgetColor(DBGrid->view(), FromTColor(kEditColor));
    DBGrid->setFocus();
}

void TSelectForm::applyWidths()
{
    if (!Query_Select->Active())
        return;
    QList<int> columns, widths;
    const QList<TOrbField> &fields = Query_Select->fields();
    // Hidden columns are left out, and columns records each visible column's grid index for the
    // widths.
    for (int c = 0; c < fields.size(); ++c) {
        if (DBGrid->view()->isColumnHidden(c))
            continue;
        columns << c;
        widths << ShownWidth(fields[c]);
    }
    // fitted[i] is read for each visible column, so one fitted width per entry of widths is
    // expected.
    const QList<int> fitted = SelectFormWidths(widths);
    for (int i = 0; i < columns.size(); ++i)
        SetDisplayWidth(DBGrid, columns[i], fitted[i]);
}

void TSelectForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Button_OK->click();
        return;
    case Qt::Key_F12:
        Button_Cancel->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TSelectForm::eventFilter(QObject *watched, QEvent *event)
{
    // With rows, the double-click is consumed and OK is pressed. Without rows, the view gets the
    // event as usual.
    if (watched == DBGrid->view()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        bool rows = false;
        // The row check runs inside Guarded, so a query error leaves rows false.
        Guarded([&] { rows = Query_Select->Active() && !Query_Select->IsEmpty(); });
        if (rows)
            Button_OK->click();
        return rows;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Orb
