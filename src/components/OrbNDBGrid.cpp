/*
 * Shows a TOrbQuery's model in a read-only table, with a bar of column totals beneath it. The
 * view's current row and the query's record follow each other both ways. ApplyLayout builds the
 * columns in three layers: the fields' defaults, then the window's TFieldsData entries, then the
 * widths and order saved in Layout. Resizes and moves are recorded into Layout only while
 * m_recording is set. Totals come from one SqlSums call, are adjusted in place when a row is saved
 * where possible, and are formatted for GridFooterBar to paint under each column.
 */
#include "components/OrbNDBGrid.h"

#include "components/BalanceSum.h"
#include "components/EntryBehaviour.h"
#include "data/FloatFormat.h"
#include "components/OrbDataSource.h"
#include "components/OrbQueryModel.h"
#include "components/OrbQueryUnit.h"
#include "rights/WidgetTag.h"
#include "data/ErrorTranslation.h"
#include "data/MoneyText.h"
#include "data/Schema.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace Orb {

namespace {

// Lets OnApplyCellAttr restyle each cell. It fills a TCellAttr from the default style option, lets
// the handler change it, and copies the font, background and text colour back.
class CellAttrDelegate : public QStyledItemDelegate {
public:
    explicit CellAttrDelegate(TOrbNDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        // With no handler set, the default style stands and no TCellAttr is built.
        if (!m_grid->OnApplyCellAttr)
            return;
        TCellAttr a;
        a.row = index.row();
        a.field = m_grid->columnField(index.column());
        a.font = o->font;
        // A cell without a brush of its own reports the palette's Base colour, so the handler
        // always sees a real colour.
        a.background = o->backgroundBrush.style() == Qt::NoBrush
                           ? o->palette.color(QPalette::Base)
                           : o->backgroundBrush.color();
        a.foreground = o->palette.color(QPalette::Text);
        a.selected = o->state & QStyle::State_Selected;
        a.focused = o->state & QStyle::State_HasFocus;
        m_grid->applyCellAttr(index.column(), a);
        o->font = a.font;
        o->backgroundBrush = a.background;
        // Setting a colour copies the whole palette; every cell painted or
        // measured comes through here, and most keep the view's colour.
        if (o->palette.color(QPalette::Text) != a.foreground)
            o->palette.setColor(QPalette::Text, a.foreground);
    }

private:
    TOrbNDBGrid *m_grid;
};

// Only these two kinds are computed totals. applyEntries shows any other SumKind as fixed footer
// text.
bool IsFooterKind(const QString &kind)
{
    return kind == QLatin1String("@Count") || kind == QLatin1String("@Sum");
}

} // namespace

// --- construction and binding --------------------------------------------------------------

TOrbNDBGrid::TOrbNDBGrid(QWidget *parent)
    : QWidget(parent), m_view(new QTableView(this)), m_footerBar(new GridFooterBar(this, m_view))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_view);
    box->addWidget(m_footerBar);
    // The bar stays hidden until renderFooters finds an active cell.
    m_footerBar->hide();
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // A minimum of 0 lets columns be collapsed to zero width, which the layout uses for Width -1
    // entries and small saved widths.
    m_view->horizontalHeader()->setMinimumSectionSize(0);
    m_view->horizontalHeader()->setSectionsMovable(true);
    // Both the view and its viewport are filtered: the view for the focus colour, the viewport for
    // right clicks.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    setFocusProxy(m_view);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TOrbNDBGrid::columnResized);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this] { columnMoved(); });
    // The footer is repainted on horizontal scrolling because its cells are placed at the header
    // sections' viewport positions.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footerBar,
            [this] { m_footerBar->update(); });
    installDelegate();
}

TOrbNDBGrid::~TOrbNDBGrid()
{
    // Drops the link that setDataSource added, before the grid is gone.
    if (query())
        query()->removeLink(this);
}

void TOrbNDBGrid::installDelegate()
{
    m_view->setItemDelegate(new CellAttrDelegate(this));
}

TOrbDataSource *TOrbNDBGrid::DataSource() const
{
    return m_source;
}

TOrbQuery *TOrbNDBGrid::query() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

void TOrbNDBGrid::setDataSource(TOrbDataSource *source)
{
    // The grid unlinks from the previous query first. A source without a dataset leaves the grid
    // linked to nothing.
    if (query())
        query()->removeLink(this);
    m_source = source;
    TOrbQuery *q = query();
    if (!q)
        return;
    q->addLink(this);
    m_view->setModel(q->model());
    // Both a record move and a reload bring the view's current row to RecNo.
    connect(q, &TOrbQuery::currentChanged, this, &TOrbNDBGrid::followQuery);
    connect(q, &TOrbQuery::rowsReset, this, &TOrbNDBGrid::followQuery);
    // Connected after setModel, because setModel gives the view a new selection model.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { rowChosen(); });
}

void TOrbNDBGrid::followQuery()
{
    TOrbQuery *q = query();
    if (!q || !m_view->model())
        return;
    const int row = q->RecNo();
    const QModelIndex cur = m_view->currentIndex();
    // Nothing is done when the query has no current record (row < 0) or the view is already on
    // that row.
    if (row < 0 || (cur.isValid() && cur.row() == row))
        return;
    // Signals are blocked so this move does not fire currentRowChanged and run rowChosen back into
    // the query.
    const QSignalBlocker block(m_view->selectionModel());
    // The current column is kept; with no current index, the column -1 becomes 0.
    m_view->setCurrentIndex(m_view->model()->index(row, qMax(0, cur.column())));
    m_view->viewport()->update();
}

void TOrbNDBGrid::rowChosen()
{
    TOrbQuery *q = query();
    const QModelIndex cur = m_view->currentIndex();
    // The query is not moved while a record is being edited, or when it is already on the chosen
    // row.
    if (!q || !cur.isValid() || q->isEditing() || cur.row() == q->RecNo())
        return;
    Guarded([&] { q->MoveTo(cur.row()); });
}

// --- columns ---------------------------------------------------------------------------------

int TOrbNDBGrid::columnOf(const QString &field) const
{
    TOrbQuery *q = query();
    // Field names are matched in upper case. The result is -1 with no query or no such field.
    return q ? q->fieldIndex(field.toUpper()) : -1;
}

QString TOrbNDBGrid::columnField(int column) const
{
    TOrbQuery *q = query();
    return q && column >= 0 && column < q->fields().size() ? q->fields()[column].name : QString();
}

bool TOrbNDBGrid::columnShown(const QString &field) const
{
    const int c = columnOf(field);
    // A column collapsed to zero width but not hidden still counts as shown.
    return c >= 0 && !m_view->isColumnHidden(c);
}

int TOrbNDBGrid::columnWidth(const QString &field) const
{
    const int c = columnOf(field);
    return c < 0 ? 0 : m_view->columnWidth(c);
}

void TOrbNDBGrid::setColumnWidth(const QString &field, int pixels)
{
    const int c = columnOf(field);
    if (c >= 0)
        m_view->horizontalHeader()->resizeSection(c, pixels);
}

void TOrbNDBGrid::moveColumn(const QString &field, int toPosition)
{
    const int c = columnOf(field);
    QHeaderView *h = m_view->horizontalHeader();
    // moveSection takes visual positions, so the column's logical index is converted first.
    if (c >= 0)
        h->moveSection(h->visualIndex(c), toPosition);
}

void TOrbNDBGrid::applyCellAttr(int column, TCellAttr &attr)
{
    if (OnApplyCellAttr)
        OnApplyCellAttr(this, column, attr);
}

// --- layout -------------------------------------------------------------------------------------

void TOrbNDBGrid::LoadLayout()
{
    Layout.GridName = objectName();
    Layout.Load();
}

void TOrbNDBGrid::mergeSavedLayout()
{
    if (Layout.FormName.isEmpty() || !m_fieldsData)
        return;
    // Recording is switched off before the saved layout is loaded.
    m_recording = false;
    try {
        LoadLayout();
        Layout.MergeInto(*m_fieldsData);
    } catch (const std::exception &) {
        // Without a readable layout table the grid shows the window's defaults.
    }
}

void TOrbNDBGrid::defaultWidths()
{
    TOrbQuery *q = query();
    const int digit = m_view->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Each column is shown or hidden by its field's visible flag. A displayWidth in characters
    // becomes pixels: for example, 10 characters with a 7-pixel '0' gives 10 × 7 + 8 = 78.
    for (int c = 0; c < q->fields().size(); ++c) {
        const TOrbField &f = q->fields()[c];
        m_view->setColumnHidden(c, !f.visible);
        if (f.displayWidth > 0)
            m_view->setColumnWidth(c, f.displayWidth * digit + 8);
    }
}

void TOrbNDBGrid::applyEntries()
{
    TOrbQuery *q = query();
    // The footer list is rebuilt with one empty cell per field, so its indexes match the model's
    // columns.
    m_footers = QList<TFooterCell>(q->fields().size());
    // With at most one field, no entry is applied and every footer stays empty.
    if (!m_fieldsData || q->fields().size() <= 1)
        return;
    for (const TFieldsData &e : *m_fieldsData) {
        const int c = columnOf(e.FieldName);
        if (c < 0)
            continue;
        if (!e.Caption.isEmpty())
            q->fields()[c].displayLabel = e.Caption;
        // Width -1 hides the column and zeroes its width; -2 hides it and keeps its width; any
        // other width lets Visible decide.
        if (e.Width == -1) {
            m_view->setColumnWidth(c, 0);
            m_view->setColumnHidden(c, true);
        } else if (e.Width == -2) {
            m_view->setColumnHidden(c, true);
        } else {
            m_view->setColumnHidden(c, !e.Visible);
        }
        TFooterCell &cell = m_footers[c];
        // Any SumKind makes the cell active. @Count, @Sum and DataKind "N" align right, and any
        // other SumKind becomes the cell's literal text.
        cell.active = !e.SumKind.isEmpty();
        cell.alignment = IsFooterKind(e.SumKind) || e.DataKind == QLatin1String("N")
                             ? Qt::AlignRight : Qt::AlignLeft;
        if (!IsFooterKind(e.SumKind))
            cell.text = e.SumKind;
    }
}

void TOrbNDBGrid::applySavedOrder()
{
    if (!Layout.SaveOrder)
        return;
    // Saved names are moved in turn to positions 0, 1, 2 and so on. A name no longer in the query
    // is skipped without using up a position.
    const QStringList order = Layout.orderedNames();
    int position = 0;
    for (const QString &name : order)
        if (columnOf(name) >= 0)
            moveColumn(name, position++);
}

void TOrbNDBGrid::applySavedWidths()
{
    if (Layout.FormName.isEmpty() || !m_fieldsData)
        return;
    try {
        LoadLayout();
    } catch (const std::exception &) {
        return;   // as when merging: without a readable layout table, the defaults
    }
    applySavedOrder();
    for (const TFieldsData &e : *m_fieldsData) {
        const int c = columnOf(e.FieldName);
        const int i = Layout.indexOf(e.FieldName.toUpper());
        // Skipped when the field is not a column, has no saved width, or its entry is not Visible.
        if (c < 0 || i < 0 || !e.Visible)
            continue;
        const int w = Layout.Widths[i];
        // A saved width over 10 pixels shows the column at that width. A width of 10 or less
        // collapses it to zero, and it stays unhidden only for @Count or @Sum.
        if (w > 10) {
            m_view->setColumnHidden(c, false);
            m_view->setColumnWidth(c, w);
        } else {
            m_view->setColumnWidth(c, 0);
            m_view->setColumnHidden(c, !IsFooterKind(e.SumKind));
        }
    }
}

void TOrbNDBGrid::ApplyLayout()
{
    TOrbQuery *q = query();
    if (!q || !q->Active())
        return;
    // Applied is a one-shot skip: a call made right after a layout was applied only clears the
    // flag, and the next call applies again.
    if (Layout.Applied) {
        Layout.Applied = false;
        return;
    }
    m_recording = false;
    defaultWidths();
    applyEntries();
    applySavedWidths();
    // Width -1 and -2 entries are hidden again here, since saved widths may have shown them.
    if (m_fieldsData)
        for (const TFieldsData &e : *m_fieldsData) {
            const int c = columnOf(e.FieldName);
            if (c >= 0 && (e.Width == -1 || e.Width == -2)) {
                if (e.Width == -1)
                    m_view->setColumnWidth(c, 0);
                m_view->setColumnHidden(c, true);
            }
        }
    Layout.Applied = true;
    // Footers are computed before widenForFooters, which needs their texts. Recording resumes only
    // afterwards, so none of these width changes is recorded.
    computeFooters();
    widenForFooters();
    m_recording = true;
}

// A total wider than its column (a large book's) widens a column the user
// has not sized, so that the figure is read whole.
void TOrbNDBGrid::widenForFooters()
{
    for (int c = 0; c < m_footers.size(); ++c) {
        // Hidden columns and columns with a width saved in Layout keep their size.
        if (m_view->isColumnHidden(c) || Layout.indexOf(columnField(c)) >= 0)
            continue;
        const int need = FooterWidthHint(c);
        // Columns only ever widen: a 60-pixel column whose total needs 85 becomes 85, while a
        // 100-pixel one stays as it is.
        if (need > m_view->columnWidth(c))
            m_view->setColumnWidth(c, need);
    }
}

void TOrbNDBGrid::SaveLayout()
{
    Layout.GridName = objectName();
    Layout.SaveLayout();
}

void TOrbNDBGrid::columnResized(int, int, int)
{
    TOrbQuery *q = query();
    // Recorded only outside ApplyLayout, with SetColWidthChange on and the query open. Every
    // visible column's width and visual position is stored, not only the resized one.
    if (!m_recording || !SetColWidthChange || !q || !q->Active())
        return;
    QHeaderView *h = m_view->horizontalHeader();
    for (int c = 0; c < q->fields().size(); ++c)
        if (!m_view->isColumnHidden(c))
            Layout.RecordWidth(q->fields()[c].name, m_view->columnWidth(c), h->visualIndex(c));
    m_footerBar->update();
}

void TOrbNDBGrid::columnMoved()
{
    TOrbQuery *q = query();
    // The footer is repainted on every move, even when the order is not recorded.
    m_footerBar->update();
    if (!m_recording || !SetColWidthChange || !Layout.SaveOrder || !q || !q->Active())
        return;
    QHeaderView *h = m_view->horizontalHeader();
    for (int c = 0; c < q->fields().size(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const QString &name = q->fields()[c].name;
        // A moved column not yet in Layout has its width recorded first, so its saved order has a
        // matching width.
        if (Layout.indexOf(name) < 0)
            Layout.RecordWidth(name, m_view->columnWidth(c), h->visualIndex(c));
        Layout.RecordOrder(name, h->visualIndex(c));
    }
}

// --- footers -----------------------------------------------------------------------------------

bool TOrbNDBGrid::hasFooters() const
{
    for (const TFooterCell &c : m_footers)
        if (c.active)
            return true;
    return false;
}

namespace {

QString SummedField(const TFieldsData &e)
{
    return (e.SumField.isEmpty() ? e.FieldName : e.SumField).toUpper();
}

} // namespace

// A balance column adds up no rows: its footer is the selection's opening
// (or closing) balance of each account, summed over accounts, read in the
// same pass as the other sums.
bool TOrbNDBGrid::footerSums(QStringList &fields, BalanceFrame &balances) const
{
    if (!m_fieldsData)
        return false;
    for (const TFieldsData &e : *m_fieldsData)
        if (e.SumKind == QLatin1String("@Sum") && columnOf(e.FieldName) >= 0)
            fields << SummedField(e);
    // The balance frame starts with no edges. A BalanceFooters entry adds one only when its field
    // is among the summed fields.
    balances = {{}, BalanceAccountField, BalanceOrderField};
    for (const TBalanceFooter &b : BalanceFooters)
        if (fields.contains(b.field))
            balances.edges << BalanceEdge{b.field, b.closing};
    return !fields.isEmpty();
}

void TOrbNDBGrid::computeFooters()
{
    TOrbQuery *q = query();
    m_sumFields.clear();
    m_sums.clear();
    // Without an open query or window entries, the bar is hidden and no sums are kept.
    if (!q || !q->Active() || !m_fieldsData) {
        m_footerBar->setVisible(false);
        return;
    }
    // Entries are applied again if the field count changed, so there is still one footer cell per
    // column.
    if (m_footers.size() != q->fields().size())
        applyEntries();
    BalanceFrame balances;
    footerSums(m_sumFields, balances);
    // All @Sum fields and balance edges are read in a single SqlSums call. m_sums follows the
    // order of m_sumFields.
    m_sums = q->SqlSums(m_sumFields, balances);
    renderFooters(q->TotalRecordCount());
}

void TOrbNDBGrid::rowSaved(const QList<QVariant> &before, const QList<QVariant> &after)
{
    TOrbQuery *q = query();
    // A full recount is done when the cached sums may not line up with the fields, when balance
    // footers exist, or when storedSums rejects a summed column.
    if (!q || !q->Active() || !m_fieldsData || m_sums.size() != m_sumFields.size()
        || m_footers.size() != q->fields().size() || !BalanceFooters.isEmpty()
        || !storedSums(*q)) {
        computeFooters();
        return;
    }
    const QList<TOrbField> &fields = q->fields();
    // Each sum drops the row's old figure and adds its new one: a total of 500 with a row going
    // from 120 to 150 becomes 530. When before or after is shorter than the fields, that side is
    // skipped.
    for (int i = 0; i < m_sumFields.size(); ++i) {
        for (int f = 0; f < fields.size(); ++f) {
            if (fields[f].name.compare(m_sumFields[i], Qt::CaseInsensitive) != 0)
                continue;
            if (f < before.size())
                m_sums[i].subtract(before[f].toDouble());
            if (f < after.size())
                m_sums[i].add(after[f].toDouble());
            break;
        }
    }
    renderFooters(q->RecordCount());   // the rows listed, without a count
}

// A saved row moves the totals by its own figures only when every summed
// column is stored or set by the window in the row it saves: any other
// computed one is stale in the row just written, and the totals are counted
// again.
bool TOrbNDBGrid::storedSums(const TOrbQuery &q) const
{
    // A table missing from the schema cannot be checked, so the totals are recounted.
    const TableDef *table = FindTable(q.tableName());
    if (!table)
        return false;
    for (const QString &f : m_sumFields)
        if (!table->column(f.toUpper()) && !RowComputedSums.contains(f, Qt::CaseInsensitive))
            return false;
    return true;
}

void TOrbNDBGrid::renderFooters(qint64 rows)
{
    TOrbQuery *q = query();
    int nextSum = 0;
    // @Sum entries take m_sums in turn, in the order footerSums added them. value() gives an empty
    // DecimalSum if fewer came back.
    for (const TFieldsData &e : *m_fieldsData) {
        const int c = columnOf(e.FieldName);
        if (c < 0 || c >= m_footers.size())
            continue;
        if (e.SumKind == QLatin1String("@Sum")) {
            const TOrbField *f = q->field(SummedField(e));
            const DecimalSum sum = m_sums.value(nextSum++);
            const QString fmt = f && !f->displayFormat.isEmpty() ? f->displayFormat
                                                                 : QStringLiteral("0.########");
            // Amount columns are written as money in FinanceFormat. Other columns use the field's
            // displayFormat, or up to eight decimals when it has none.
            m_footers[c].text = f && IsAmountColumnName(f->name) ? SumMoneyText(sum, FinanceFormat)
                                              : FormatDecimal(fmt, sum.text());
        } else if (e.SumKind == QLatin1String("@Count")) {
            // @Count shows the given row count, either plain or in CountFormat.
            m_footers[c].text = e.CountFormat.isEmpty()
                                    ? QString::number(rows)
                                    : FormatFloat(e.CountFormat, double(rows));
        }
    }
    m_footerBar->setVisible(hasFooters());
    m_footerBar->update();
}

QString TOrbNDBGrid::FooterText(const QString &field) const
{
    TOrbQuery *q = query();
    const int c = columnOf(field);
    // Empty when there is no query, only one field, or no such column.
    if (!q || q->fields().size() <= 1 || c < 0 || c >= m_footers.size())
        return {};
    return m_footers[c].text;
}

int TOrbNDBGrid::FooterWidthHint(int column) const
{
    if (column < 0 || column >= m_footers.size() || m_footers[column].text.isEmpty())
        return 0;
    return m_footerBar->cellWidthFor(m_footers[column].text);
}

// --- state and focus ----------------------------------------------------------------------------

void TOrbNDBGrid::setEditingLock(bool editing)
{
    // A grid tagged 1 stays enabled while a record is edited; any other grid is disabled.
    if (WidgetTag(this) != 1)
        setEnabled(!editing);
}

bool TOrbNDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && FocusColorChange) {
        if (event->type() == QEvent::FocusIn) {
            // The colour is saved only when it differs from ColorOnFocus, so a repeated FocusIn
            // never stores the focus colour as the one to restore.
            if (WidgetColor(m_view) != ColorOnFocus)
                m_savedColor = WidgetColor(m_view);
            SetWidgetColor(m_view, ColorOnFocus);
        } else if (event->type() == QEvent::FocusOut && m_savedColor.isValid()) {
            SetWidgetColor(m_view, m_savedColor);
        }
    }
    // A right click on the cells emits rightButtonPressed. The event is not consumed, so it still
    // reaches the view.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        emit rightButtonPressed();
    return QWidget::eventFilter(watched, event);
}

// --- footer bar ---------------------------------------------------------------------------------

GridFooterBar::GridFooterBar(TOrbNDBGrid *grid, QTableView *view)
    : QWidget(grid), m_grid(grid), m_view(view)
{
    setObjectName(QStringLiteral("footer"));
    setAutoFillBackground(true);
}

QSize GridFooterBar::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

// The text keeps 3 pixels from each side of its cell.
constexpr int kFooterPadding = 3;

int GridFooterBar::cellWidthFor(const QString &text) const
{
    // For example, text 80 pixels wide needs 80 + 2 × 3 + 1 = 87 pixels, the last pixel for the
    // border drawn on the cell's edge.
    return fontMetrics().horizontalAdvance(text) + 2 * kFooterPadding + 1;
}

void GridFooterBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QHeaderView *h = m_view->horizontalHeader();
    // Header section positions are relative to the viewport, so the frame width and any visible
    // vertical header are added to line the cells up under their columns.
    const int x0 = m_view->frameWidth() + (m_view->verticalHeader()->isVisible()
                                               ? m_view->verticalHeader()->width() : 0);
    const QList<TFooterCell> &cells = m_grid->footers();
    p.setPen(palette().color(QPalette::Mid));
    // Cells are indexed by logical column while sectionViewportPosition gives their visual place,
    // so a moved column keeps its own total.
    for (int c = 0; c < cells.size() && c < h->count(); ++c) {
        // Hidden and zero-width columns get neither a border nor text.
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0)
            continue;
        const QRect r(x0 + h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (cells[c].text.isEmpty())
            continue;
        p.setPen(palette().color(QPalette::ButtonText));
        const QRect text = r.adjusted(kFooterPadding, 0, -kFooterPadding, 0);
        // A total cut off at its edge would read as a smaller figure: a
        // narrow cell shows where it is cut.
        const bool right = cells[c].alignment & Qt::AlignRight;
        p.drawText(text, int(cells[c].alignment | Qt::AlignVCenter),
                   fontMetrics().elidedText(cells[c].text, right ? Qt::ElideLeft : Qt::ElideRight,
                                            text.width()));
    }
}

} // namespace Orb
