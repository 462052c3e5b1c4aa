// Pagination of the run-time: header, detail rows and footer per page, the
// page and running sums, and the functions resolved when a page is stored.

#include "report/ReportRunTime.h"

#include "data/FloatFormat.h"
#include "report/ReportDataSet.h"
#include "report/ReportStream.h"

#include "data/CapitalAmount.h"
#include "data/Messages.h"
#include "data/Money.h"

#include <cmath>
#include <memory>

namespace Orb {

namespace {

// The mark that opens a function cell, tested by resolvePageFunctions; the sum texts begin with
// this same character.
const QChar kFunctionMark(0x60);
const QString kNoRecords = QStringLiteral("没有数据记录");
const QString kSumError = QStringLiteral("统计时发生错误，请检查模板设置是否正确");

// True when any cell of the line starts with the mark. BuildPages uses '#' to find the detail
// line, which is the first line with a field reference.
bool HasReference(const TReportLine *line, QChar mark)
{
    for (const TReportCell *cell : line->cells) {
        if (cell->text.startsWith(mark))
            return true;
    }
    return false;
}

// The text is upper-cased first, so "`sum(2)" matches, while "`SUMPAGE(..." does not because its
// fifth character is P. Footer lines that match are left off every page except the last.
bool HasRunningSum(const TReportLine *line)
{
    for (const TReportCell *cell : line->cells) {
        if (cell->text.toUpper().startsWith(QLatin1String("`SUM(")))
            return true;
    }
    return false;
}

} // namespace

// One detail row for the page being built. It holds its line, which it owns until closePage hands
// it to the page, its height, and each value it added to the sums, so that takeBack can remove
// them.
struct TReportRunTime::Row {
    std::unique_ptr<TReportLine> line;
    int height = 0;
    QList<QPair<int, double>> added;   // (sum position, value)
};

// State of one walk over the data. With only set to 0 it counts the pages and records where each
// one begins; otherwise it resumes at that page's recorded start and stops once that page is
// closed.
struct TReportRunTime::Pass {
    int only = 0;         // the page to build; 0 counts every page
    bool done = false;    // the page asked for is built
    QByteArray output;    // its stream
    TReportDocument *into = nullptr;   // or the page itself, for printing
    TReportDataSet *data = nullptr;
    std::vector<Row> rows;
    int header = 0;       // H
    int footerEvery = 0;  // F1: footer lines without running sums
    int footerLast = 0;   // F2: all footer lines
    int pageCount = 0;    // pages closed so far
    int totalPages = 0;   // known once the pages are counted
};

void TReportRunTime::ClearPages()
{
    m_pageStarts.clear();
    m_cache.clear();
    m_pageCount = 0;
}

bool TReportRunTime::BuildPages()
{
    ClearPages();
    m_shownMessages.clear();
    if (m_template.lines.isEmpty()) {
        ShowWarning(QStringLiteral("形成报表时发生错误，请检查各项参数与模板设置等是否正确"));
        return false;
    }
    m_detailLine = -1;
    // The detail line is the first template line with a '#' cell. -1 means the template is printed
    // as a single page without data.
    for (int i = 0; i < m_template.lines.size() && m_detailLine < 0; ++i) {
        if (HasReference(m_template.lines[i], QLatin1Char('#')))
            m_detailLine = i;
    }
    Pass count;
    // Counting pass: it walks every record, closing pages as they fill, and fills m_pageStarts and
    // the page count.
    if (!runPass(count)) {
        ClearPages();
        return false;
    }
    m_pageCount = count.pageCount;
    // closePage records a start after each page it closes, including the last one, which starts no
    // page; the resize trims m_pageStarts to one entry per page.
    m_pageStarts.resize(m_pageCount);
    // The first and the last page are built at once: the sum functions (the
    // running sums print on the last page only) report a faulty template now,
    // not when a page is first looked at.
    if (Page(m_pageCount).isEmpty() || Page(1).isEmpty()) {
        ClearPages();
        return false;
    }
    return true;
}

int TReportRunTime::PageStartRecord(int number) const
{
    if (number < 1 || number > m_pageStarts.size())
        return -1;
    return m_pageStarts[number - 1].record;
}

QByteArray TReportRunTime::Page(int number)
{
    // PageCount includes the picture pages, so numbers above m_pageCount are picture pages.
    if (number < 1 || number > PageCount())
        return {};
    // The cache is kept in order of use: a hit moves to the end, so the first entry is the least
    // recently used one and is the one evicted.
    for (int i = 0; i < m_cache.size(); ++i) {
        if (m_cache[i].first == number) {
            m_cache.move(i, m_cache.size() - 1);
            return m_cache.last().second;
        }
    }
    QByteArray output;
    // Picture pages follow the listing. With 5 listing pages, page 7 is picture index 7 - 5 - 1 =
    // 1.
    if (number > m_pageCount) {
        TReportDocument picture;
        buildPicturePage(number - m_pageCount - 1, picture, true);
        output = SaveReportStream(picture);
    } else {
        Pass pass;
        pass.only = number;
        pass.totalPages = m_pageCount;
        // A single-page pass: it starts at the record, counter and running sums recorded for that
        // page, and it stops after closing it.
        if (!runPass(pass) || !pass.done)
            return {};
        output = pass.output;
    }
    if (m_cache.size() > kPageCache)
        m_cache.removeFirst();
    m_cache.append({number, output});
    return output;
}

bool TReportRunTime::BuildPage(int number, TReportDocument &page)
{
    // Builds straight into the caller's document for printing, bypassing the cache; a picture page
    // is built without its image (withImage false).
    if (number > m_pageCount && number <= PageCount()) {
        buildPicturePage(number - m_pageCount - 1, page, false);
        return true;
    }
    if (number < 1 || number > m_pageCount)
        return false;
    Pass pass;
    pass.only = number;
    pass.totalPages = m_pageCount;
    pass.into = &page;
    return runPass(pass) && pass.done;
}

int TReportRunTime::rowHeight(TReportLine &line) const
{
    // calcTextHeight is run on each cell first. The result is the tallest of the user height and
    // each cell's text and minimum heights, and it is stored as the line's textHeight.
    int height = line.userHeight;
    for (TReportCell *cell : line.cells) {
        m_template.calcTextHeight(cell);
        height = qMax(height, qMax(cell->textHeight, cell->minHeight));
    }
    line.textHeight = height;
    return qMax(height, line.userHeight);
}

bool TReportRunTime::fits(const Pass &pass, int footerHeight, int extra) const
{
    // Summed in qint64. The row fits when the margins, header, footer, rows so far and any extra
    // height add up to no more than the page height.
    qint64 used = m_template.header.topMargin + pass.header + footerHeight
                  + m_template.header.bottomMargin + extra;
    for (const Row &row : pass.rows)
        used += row.height;
    return used <= m_template.header.pageHeight;
}

bool TReportRunTime::buildRow(Pass &pass, Row &row)
{
    const TReportLine *source = m_template.lines[m_detailLine];
    row.line = std::make_unique<TReportLine>();
    row.line->userHeight = source->userHeight;
    // Each row gets the record counter as text, so rows on a page built alone are numbered as in
    // the full run.
    const QString counter = QString::number(m_counter);
    for (int c = 0; c < source->cells.size(); ++c) {
        const TReportCell *cell = source->cells[c];
        TReportCell *target = row.line->addCell();
        // Without a data set only each cell's look is copied, which gives an empty row with the
        // detail line's cells and height.
        if (!pass.data) {   // an empty row for AddSpace
            target->copyLookFrom(*cell);
            continue;
        }
        fillCell(*cell, *target, counter);
        // Only '#' cells add to the sums, and only when their slot exists. The sums are indexed
        // from 1, so cell c goes to slot c + 1 and slot 0 holds nothing.
        if (!cell->text.startsWith(QLatin1Char('#')) || c + 1 >= int(m_pageSums.size()))
            continue;
        const auto [data, field] = resolveReference(cell->text);
        if (!data || field < 0 || data->Kind(field) != FieldKind::Number)
            continue;
        const double value = data->Value(field).toDouble();
        // A NaN or infinite value stops the pass with the sum error.
        if (!std::isfinite(value)) {
            ShowWarning(kSumError);
            return false;
        }
        m_pageSums[c + 1].add(value);
        m_runningSums[c + 1].add(value);
        row.added.append({c + 1, value});
    }
    row.height = rowHeight(*row.line);
    return true;
}

// The last row goes back to the next page: the data set steps back, its
// values leave both sums and it keeps its number.
void TReportRunTime::takeBack(Pass &pass)
{
    Row &row = pass.rows.back();
    for (const auto &[position, value] : row.added) {
        m_pageSums[position].subtract(value);
        m_runningSums[position].subtract(value);
    }
    pass.rows.pop_back();
    // Prior puts the cursor back on the record that was taken back, so the next page starts with
    // it; the counter drops too, so the record keeps its number.
    pass.data->Prior();
    --m_counter;
}

// Empty detail rows (cells without text) while one more fits with the full footer.
void TReportRunTime::fillWithEmptyRows(Pass &pass)
{
    TReportDataSet *data = pass.data;
    // With pass.data null, buildRow copies the cells' look only and adds nothing to the sums.
    pass.data = nullptr;   // buildRow makes empty rows without a data set
    // The probe measures the height of one empty row before any row is added.
    Row probe;
    buildRow(pass, probe);
    // The full footer is used because this runs only just before the last page is closed.
    while (fits(pass, pass.footerLast, probe.height)) {
        Row space;
        buildRow(pass, space);
        pass.rows.push_back(std::move(space));
    }
    pass.data = data;
}

void TReportRunTime::measureSections(Pass &pass) const
{
    // Lines above the detail line make up the header and lines below it the footer. footerLast
    // counts every footer line; footerEvery leaves out lines with running sums, which print only
    // on the last page.
    for (int i = 0; i < m_template.lines.size(); ++i) {
        const TReportLine *line = m_template.lines[i];
        if (i < m_detailLine)
            pass.header += line->height();
        if (i > m_detailLine) {
            pass.footerLast += line->height();
            if (!HasRunningSum(line))
                pass.footerEvery += line->height();
        }
    }
}

// Counting starts at the first record; building a page starts where the
// count found that page to start.
void TReportRunTime::startPass(Pass &pass)
{
    // The data set is the one named by the first '#' cell of the detail line. When there is none,
    // pass.data stays null and no rows are built.
    for (const TReportCell *cell : m_template.lines[m_detailLine]->cells) {
        if (cell->text.startsWith(QLatin1Char('#'))) {
            pass.data = resolveReference(cell->text).first;
            break;
        }
    }
    // Page sums start at zero on every pass, and closePage zeroes them again after each page.
    m_pageSums.fill(DecimalSum{});
    if (pass.only == 0) {
        m_runningSums.fill(DecimalSum{});
        m_counter = 1;
        if (pass.data)
            pass.data->First();
        rememberPageStart(pass);
        return;
    }
    // Restores what the count pass stored when this page began, so the sums and numbering match
    // the full run. pageCount is set to the pages before it, so closePage's increment reaches
    // only.
    const PageStart &start = m_pageStarts[pass.only - 1];
    m_runningSums = start.runningSums;
    m_counter = start.counter;
    if (pass.data)
        pass.data->MoveTo(start.record);
    pass.pageCount = pass.only - 1;
}

void TReportRunTime::rememberPageStart(const Pass &pass)
{
    if (pass.only != 0)
        return;
    m_pageStarts.append({pass.data ? pass.data->RecNo() : 0, m_counter, m_runningSums});
}

bool TReportRunTime::runPass(Pass &pass)
{
    // Without a detail line the whole template is one page, with all sums at zero.
    if (m_detailLine < 0) {
        m_pageSums.fill(DecimalSum{});
        m_runningSums.fill(DecimalSum{});
        closePage(pass, true);
        return true;
    }
    measureSections(pass);
    startPass(pass);
    while (true) {
        while (pass.data && !pass.data->Eof()) {
            Row row;
            if (!buildRow(pass, row))
                return false;
            pass.rows.push_back(std::move(row));
            ++m_counter;
            pass.data->Next();
            // A row that overflows the page (measured with the every-page footer) is taken back
            // unless it is the last record; the last record is tried below with the full footer.
            if (!fits(pass, pass.footerEvery) && !pass.data->Eof()) {
                takeBack(pass);
                // A record too tall to fit even alone leaves no rows, and the pass then ends with
                // the no-records warning.
                if (pass.rows.empty())
                    break;
                closePage(pass, false);
                if (pass.done)
                    return true;
            } else if (!pass.data->Eof() && pass.data->StartsPage()) {
                closePage(pass, false);
                if (pass.done)
                    return true;
            }
        }
        if (pass.rows.empty()) {
            ShowWarning(kNoRecords);
            return false;
        }
        // At the end of the data the last page needs the full footer, including the running sums;
        // if that fits, this page closes as the last one.
        if (fits(pass, pass.footerLast)) {
            if (AddSpace)
                fillWithEmptyRows(pass);
            closePage(pass, true);
            return true;
        }
        // Otherwise the last row moves on. After Prior, Eof is false again, so the outer loop
        // rebuilds that row on a new page, which then becomes the last one.
        takeBack(pass);
        if (pass.rows.empty()) {
            ShowWarning(kNoRecords);
            return false;
        }
        closePage(pass, false);
        if (pass.done)
            return true;
    }
}

// Fills the template lines [from, to) into the page, keeping merges that
// lie inside the section.
void TReportRunTime::fillSection(TReportDocument &page, int from, int to, bool fullFooter)
{
    // Maps each template cell to its copy so that merges can be linked again inside the page.
    QHash<const TReportCell *, TReportCell *> copies;
    for (int i = from; i < to; ++i) {
        const TReportLine *source = m_template.lines[i];
        // On every page except the last, footer lines with running sums are left out, matching the
        // footerEvery height used when measuring.
        if (!fullFooter && i > m_detailLine && m_detailLine >= 0 && HasRunningSum(source))
            continue;
        TReportLine *line = page.appendLine();
        line->userHeight = source->userHeight;
        for (const TReportCell *cell : source->cells) {
            TReportCell *target = line->addCell();
            fillCell(*cell, *target, QString());
            copies.insert(cell, target);
            // A cell merged into an earlier cell of this section is linked to that cell's copy. An
            // owner outside the section, or no owner, is not in the map, so no link is made.
            if (TReportCell *owner = copies.value(cell->owner)) {
                target->owner = owner;
                owner->slaves.append(target);
            }
        }
    }
}

void TReportRunTime::closePage(Pass &pass, bool fullFooter)
{
    // Every closed page is counted, but only the page asked for is built; in the count pass only
    // is 0 and never matches.
    ++pass.pageCount;
    if (pass.only == pass.pageCount) {
        TReportDocument built;
        TReportDocument &page = pass.into ? *pass.into : built;
        page.header = m_template.header;
        if (m_detailLine < 0) {
            fillSection(page, 0, m_template.lines.size(), true);
        } else {
            fillSection(page, 0, m_detailLine, true);
            for (Row &row : pass.rows) {
                // The page takes ownership of each row's line; release empties row.line before the
                // rows are cleared below.
                TReportLine *line = row.line.release();
                line->setDocument(&page);
                page.lines.append(line);
            }
            fillSection(page, m_detailLine + 1, m_template.lines.size(), fullFooter);
        }
        // The page is laid out before the function texts are filled in and again after they and
        // OnPage have changed it.
        page.layout();
        resolvePageFunctions(page, pass.pageCount, pass.totalPages);
        if (OnPage)
            OnPage(page, pass.pageCount, pass.totalPages);
        page.layout();
        if (!pass.into)
            pass.output = SaveReportStream(page);
        pass.done = true;
    }
    // The page sums reset, and the next page's start is recorded, which happens in the count pass
    // only.
    pass.rows.clear();
    m_pageSums.fill(DecimalSum{});
    rememberPageStart(pass);
}

void TReportRunTime::resolvePageFunctions(TReportDocument &page, int pageNumber, int pageCount)
{
    const QString number = QString::number(pageNumber);
    const QString count = QString::number(pageCount);
    for (TReportLine *line : page.lines) {
        for (TReportCell *cell : line->cells) {
            if (!cell->text.startsWith(kFunctionMark))
                continue;
            // The mark is dropped and the name is compared without case, so "`pagenum/" also
            // matches.
            const QString upper = cell->text.mid(1).toUpper();
            if (upper == QLatin1String("PAGENUM"))
                cell->text = QStringLiteral("第 ") + number + QStringLiteral(" 页");
            else if (upper == QLatin1String("PAGENUM/"))
                cell->text = QStringLiteral("第 ") + number + '/' + count + QStringLiteral(" 页");
            else if (upper == QLatin1String("PAGENUM-"))
                cell->text = QStringLiteral("第 ") + count + '-' + number + QStringLiteral(" 页");
            else if (upper.startsWith(QLatin1String("SUMPAGE(")))
                cell->text = sumText(cell->text, *cell, true);
            else if (upper.startsWith(QLatin1String("SUM(")))
                cell->text = sumText(cell->text, *cell, false);
        }
    }
}

// "`SUMPAGE(3)" / "`SUM(2-3)": positions of the detail line from 1, joined by
// + or -, evaluated left to right over the page or running sums.
QString TReportRunTime::sumText(const QString &text, const TReportCell &cell, bool perPage)
{
    // The prefix is the length of "`SUMPAGE(" (9) or "`SUM(" (5), so list holds the text between
    // the parentheses.
    const int prefix = perPage ? 9 : 5;
    const QString name = perPage ? QStringLiteral("Sumpage()") : QStringLiteral("SumAll()");
    const QString zeroMessage = QStringLiteral("模板中`") + name + QStringLiteral("括号内参数不应为零");
    const QString badMessage = QStringLiteral("统计时发生错误，请检查`") + name
                               + QStringLiteral("设置是否正确");
    // Every page resolves the same cells, so each message is shown once per BuildPages, which
    // clears m_shownMessages.
    auto warnOnce = [this](const QString &message) {
        if (!m_shownMessages.contains(message)) {
            m_shownMessages.insert(message);
            ShowWarning(message);
        }
        return QString();
    };
    const int close = text.indexOf(QLatin1Char(')'), prefix);
    if (close < 0)
        return warnOnce(badMessage);
    const QString list = text.mid(prefix, close - prefix);
    const auto &sums = perPage ? m_pageSums : m_runningSums;
    DecimalSum total;
    int start = 0;
    bool minus = false;
    // The loop runs one step past the end so that the last term is taken. Example: "2-3" with slot
    // 2 = 10 and slot 3 = 4 adds 10, then subtracts 4 because of the '-' after 2, giving 6.
    for (int i = 0; i <= list.size(); ++i) {
        if (i < list.size() && list[i] != QLatin1Char('+') && list[i] != QLatin1Char('-'))
            continue;
        bool ok = false;
        const int position = list.mid(start, i - start).trimmed().toInt(&ok);
        // A term that is not a number, such as the empty term in "2+", or a position outside the
        // sums gives the error message and an empty cell.
        if (!ok || position < 0 || position >= int(sums.size()))
            return warnOnce(badMessage);
        if (position == 0)
            return warnOnce(zeroMessage);
        if (minus)
            total -= sums[position];
        else
            total += sums[position];
        if (i < list.size())
            minus = list[i] == QLatin1Char('-');
        start = i + 1;
    }
    // A zero page sum leaves the cell blank, while a zero running sum prints "0".
    if (total.isZero())
        return perPage ? QString() : QStringLiteral("0");
    // The 大写金额 format writes the total out through CapitalAmount, rounded to 6 decimals; every
    // other format goes to FormatDecimal.
    if (cell.displayFormat == QStringLiteral("大写金额"))
        return CapitalAmount(RoundedDecimalText(total.text(), 6));
    return FormatDecimal(cell.displayFormat, total.text());
}

} // namespace Orb
