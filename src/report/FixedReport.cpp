/*
 * Generates a fixed list report's template in code and builds its pages. Either SetRows overload
 * replaces both the report data set m_rows and the export data set m_export. BuildPages then
 * registers m_rows under the name "R", generates a template stream from Title, Columns, Footer and
 * the font settings, and hands it to the run-time, which is created on first use. The run-time's
 * page hook fills the footer placeholders on every page it builds.
 */
#include "report/FixedReport.h"

#include "report/QueryReportDataSet.h"
#include "report/ReportRunTime.h"
#include "report/ReportStream.h"

#include "components/OrbQueryUnit.h"
#include "data/Messages.h"
#include "data/RunTime.h"
#include "forms/ExportRows.h"
#include "forms/QueryDataSet.h"

namespace Orb {

namespace {

// The data-set name that detail cells refer to, as in "#R.FIELD".
const QString kRows = QStringLiteral("R");

void SetFont(TReportCell *cell, const QString &face, int points, bool bold = false)
{
    cell->font.setFace(face);
    // Converts points to a negative pixel height at 96 per inch, rounded to the nearest pixel (36
    // is half of 72). For 10 pt: (960+36)/72 = 13. For 16 pt: 1572/72 = 21.
    cell->font.height = -(points * 96 + 36) / 72;
    cell->font.weight = bold ? 700 : 400;
    cell->font.charSet = 134;
}

void NoBorders(TReportCell *cell)
{
    cell->leftBorder.on = cell->topBorder.on = cell->rightBorder.on = cell->bottomBorder.on = 0;
}

// Widths that fill the printable width: the columns without one share what
// the others leave; all shrink alike when they are too wide.
QList<int> Widths(const QList<int> &asked, int available)
{
    // A width of zero or less counts as open. Example: asked {50, 0, 100, 0} with 600 available
    // gives fixed 150 and open 2, so the share is 225 and the widths are {50, 225, 100, 225}.
    int fixed = 0, open = 0;
    for (int w : asked)
        w > 0 ? fixed += w : ++open;
    // An open column never gets less than 40, even when the fixed columns already use up the page.
    const int share = open ? qMax(40, (available - fixed) / open) : 0;
    QList<int> widths;
    int total = 0;
    for (int w : asked) {
        widths << (w > 0 ? w : share);
        total += widths.last();
    }
    // The shrink is proportional and truncates. Example: {300, 400, 40} with 600 available has a
    // total of 740 and becomes {243, 324, 32}, which is 599 and can fall a pixel or two short.
    if (total > available) {
        for (int &w : widths)
            w = w * available / total;
    }
    return widths;
}

} // namespace

TFixedReport::TFixedReport(QObject *parent) : QObject(parent) {}

TFixedReport::~TFixedReport() = default;

void TFixedReport::SetRows(TOrbQuery *query)
{
    // The previous data set is deleted before the new one replaces it. On the first call m_rows is
    // null.
    delete m_rows;
    m_rows = new TQueryReportDataSet(query, this);
    m_export = std::make_unique<TQueryDataSet>(query);
}

void TFixedReport::SetRows(const QStringList &fields, const QList<QVariantList> &rows)
{
    QList<TMemoryDataSet::Field> kinds;
    auto exportRows = std::make_unique<TExportRows>();
    for (int f = 0; f < fields.size(); ++f) {
        QMetaType type;
        // A column's type comes from its first non-null value. A column with only nulls keeps an
        // empty QMetaType for ExportKindOf.
        for (const QVariantList &row : rows) {
            if (!row.value(f).isNull()) {
                type = row.value(f).metaType();
                break;
            }
        }
        const TExportFieldKind kind = ExportKindOf(type);
        // Integer and float export kinds are treated as numbers in the report. Every other kind is
        // treated as text.
        const bool number = kind == TExportFieldKind::Integer || kind == TExportFieldKind::Float;
        kinds.append({fields[f], number ? FieldKind::Number : FieldKind::Text});
        exportRows->AddField(fields[f], kind);
    }
    // The same rows go to the export list here and to the memory data set below.
    for (const QVariantList &row : rows)
        exportRows->AddRecord(row);
    delete m_rows;
    m_rows = new TMemoryDataSet(kinds, rows, this);
    m_export = std::move(exportRows);
}

bool TFixedReport::IsEmpty() const
{
    // Having no data set, or an inactive one, counts as empty.
    if (!m_rows)
        return true;
    if (!m_rows->IsActive())
        return true;
    // Saves the current record and moves back to it afterwards, so the check does not shift the
    // cursor of whoever reads the rows.
    const int at = m_rows->RecNo();
    m_rows->First();
    const bool empty = m_rows->Eof();
    m_rows->MoveTo(at);
    return empty;
}

// Title, line under it, captions, the detail row (left out when there are no
// rows, so an empty list is one page of captions) and the footer.
QByteArray TFixedReport::templateStream() const
{
    TReportDocument doc;
    const ReportHeader &h = doc.header;
    // The page width and margins come from a freshly constructed document's header.
    const int available = h.pageWidth - h.leftMargin - h.rightMargin;
    QList<int> asked;
    // The running-number column asks for 50, ahead of the caller's columns.
    if (LineNumbers)
        asked << 50;
    for (const TFixedColumn &c : Columns)
        asked << c.Width;
    const QList<int> widths = Widths(asked, available);
    // Adds one line holding a single centred, borderless cell that spans the printable width.
    auto single = [&](const QString &text, int points, bool bold) {
        TReportLine *line = doc.appendLine();
        TReportCell *cell = line->addCell();
        cell->setWidth(available);
        cell->text = text;
        cell->hAlign = 1;
        NoBorders(cell);
        SetFont(cell, FontFace, points, bold);
    };
    single(Title, TitleSize, true);
    single(SubTitle, FontSize, false);
    const bool rows = !IsEmpty();
    for (int part = 0; part < (rows ? 2 : 1); ++part) {
        TReportLine *line = doc.appendLine();
        for (int i = 0; i < widths.size(); ++i) {
            TReportCell *cell = line->addCell();
            cell->setWidth(widths[i]);
            SetFont(cell, FontFace, FontSize);
            const bool number = LineNumbers && i == 0;
            // With line numbers on, cell i shows Columns[i-1]; for example, cell 1 shows
            // Columns[0].
            const TFixedColumn *column = number ? nullptr : &Columns[i - (LineNumbers ? 1 : 0)];
            if (part == 0)
                cell->text = number ? QStringLiteral("序号") : column->Caption;
            else
                cell->text = number ? QStringLiteral("<序号>")
                                    : QStringLiteral("#") + kRows + '.' + column->FieldName;
            // Captions are centred, and detail cells use alignment 0.
            cell->hAlign = part == 0 ? 1 : 0;
        }
    }
    TReportLine *footer = doc.appendLine();
    for (const QString &text : Footer) {
        TReportCell *cell = footer->addCell();
        // Each footer cell gets an equal share of the printable width: three texts on 700 gives
        // 233 each. qMax keeps the division away from zero.
        cell->setWidth(available / qMax(1, int(Footer.size())));
        cell->text = text;
        NoBorders(cell);
        SetFont(cell, FontFace, FontSize);
    }
    doc.layout();
    return SaveReportStream(doc);
}

TReportRunTime *TFixedReport::RunTime()
{
    if (!m_runTime) {
        m_runTime = new TReportRunTime(this);
        // Placeholders are replaced only in the cells of each page's last line, which is where
        // templateStream puts the footer. The date is taken when the page is built.
        m_runTime->OnPage = [](TReportDocument &page, int number, int count) {
            const QString date = Today().toString(QStringLiteral("yyyy-MM-dd"));
            for (TReportCell *cell : page.lines.last()->cells) {
                cell->text.replace(QLatin1String("%1"), QString::number(count));
                cell->text.replace(QLatin1String("%2"), QString::number(number));
                cell->text.replace(QLatin1String("%3"), date);
            }
        };
    }
    return m_runTime;
}

bool TFixedReport::BuildPages()
{
    TReportRunTime *runTime = RunTime();
    runTime->ReportTitle = Title;
    // With no rows set, no data set is registered. templateStream then also leaves out the detail
    // line, because IsEmpty is true.
    if (m_rows)
        runTime->RegisterDataSet(kRows, m_rows);
    // A failed SetReportStream returns false without a message of its own.
    if (!runTime->SetReportStream(templateStream()))
        return false;
    try {
        return runTime->BuildPages();
    } catch (const std::exception &) {
        runTime->ClearPages();
        ShowWarning(QStringLiteral("形成报表时发生错误，请检查各项参数与模板设置等是否正确"));
        return false;
    }
}

} // namespace Orb
