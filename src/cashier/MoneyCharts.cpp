#include "cashier/MoneyCharts.h"

#include "cashier/LedgerValues.h"
#include "data/OrbFun.h"

#include <QBarCategoryAxis>
#include <QHorizontalBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QDateTimeAxis>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace Orb {

namespace {

// The spans of days a balance line is drawn in: a few pixels each beside the
// grid, and on a page.
constexpr int kChartBuckets = 120;

QChartView *MakeView(QWidget *parent)
{
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto *view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("ChartView"));
    view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

// A month label "2026年03月" as the last day of its month.
QDate LabelDate(const QString &label)
{
    const QDate first(label.left(4).toInt(), label.mid(5, 2).toInt(), 1);
    return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

double Yuan(Cents c)
{
    return CentsToDouble(c);
}

} // namespace

QList<BalanceLine> ReadBalanceLines(const QString &sql, bool monthLabels)
{
    QList<BalanceLine> lines;
    auto q = OpenSql(sql);
    while (q->next()) {
        const QString account = FieldText(q->value(0));
        const QDate at = monthLabels ? LabelDate(FieldText(q->value(1))) : FieldDate(q->value(1));
        if (!at.isValid())
            continue;
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const BalanceLine &l) { return l.account == account; });
        if (line == lines.end()) {
            lines.append({account, {}});
            line = lines.end() - 1;
        }
        line->points.append({at, CentsOf(q->value(2).toDouble())});
    }
    return lines;
}

TMoneyChart::TMoneyChart(QWidget *parent) : QWidget(parent), m_view(MakeView(this))
{
    QChart *chart = static_cast<QChartView *>(m_view)->chart();
    connect(chart, &QChart::plotAreaChanged, this, [this, chart] { fitToPlot(chart); });
}

void TMoneyChart::redraw()
{
    QChart *chart = static_cast<QChartView *>(m_view)->chart();
    chart->removeAllSeries();
    // A removed axis is the caller's: deleted here, not left behind at every
    // account the window shows.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    fill(chart);
}

void TMoneyChart::Paint(QPainter &painter, const QRectF &area) const
{
    QGraphicsScene scene;
    auto *chart = new QChart;
    scene.addItem(chart);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundVisible(false);   // paper stays white
    chart->setGeometry(QRectF(QPointF(0, 0), area.size()));
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [this, chart] { fitToPlot(chart); });
    fill(chart);
    // A chart lays out its axes, titles and legend on posted events; a
    // chart that is never shown has them handled here, before painting.
    QCoreApplication::sendPostedEvents();
    chart->layout()->activate();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, area, QRectF(QPointF(0, 0), area.size()));
    painter.restore();
}

TBalanceChart::TBalanceChart(QWidget *parent) : TMoneyChart(parent) {}

void TBalanceChart::SetLines(const QList<BalanceLine> &lines, const QString &title)
{
    m_lines = lines;
    m_title = title;
    redraw();
}

int TBalanceChart::PointCount() const
{
    int count = 0;
    for (const BalanceLine &line : m_lines)
        count += int(line.points.size());
    return count;
}

QList<QPair<QDate, Cents>> ThinnedBalancePoints(const QList<QPair<QDate, Cents>> &points,
                                                int buckets)
{
    if (points.size() <= 4 * qsizetype(buckets) || buckets < 1)
        return points;
    const QDate first = points.first().first;
    const qint64 span = first.daysTo(points.last().first) + 1;
    QList<QPair<QDate, Cents>> out;
    out.reserve(4 * buckets);
    qsizetype start = 0;
    while (start < points.size()) {
        const qint64 bucket = first.daysTo(points[start].first) * buckets / span;
        qsizetype end = start;
        qsizetype low = start, high = start;
        while (end < points.size() && first.daysTo(points[end].first) * buckets / span == bucket) {
            if (points[end].second < points[low].second)
                low = end;
            if (points[end].second > points[high].second)
                high = end;
            ++end;
        }
        QList<qsizetype> kept{start, low, high, end - 1};
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        for (qsizetype i : kept)
            out << points[i];
        start = end;
    }
    return out;
}

// As many ticks as there are days in the range, up to four (more would repeat
// a date), and no more than the plot holds labels side by side.
void TBalanceChart::fitToPlot(QChart *chart) const
{
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal)) {
        auto *x = qobject_cast<QDateTimeAxis *>(axis);
        if (!x)
            continue;
        const qint64 days = x->min().date().daysTo(x->max().date());
        int ticks = int(std::clamp<qint64>(days + 1, 2, 4));
        const qreal width = chart->plotArea().width();
        if (width > 0) {
            const int label = QFontMetrics(x->labelsFont())
                                  .horizontalAdvance(QDate(2000, 12, 28).toString(x->format()))
                              + 12;
            ticks = std::clamp(int(width / label) + 1, 2, ticks);
        }
        if (x->tickCount() != ticks)
            x->setTickCount(ticks);
    }
}

// The axes take their ranges before any series is attached, and each series
// its points last: every change of a range or of the points lays out each
// series with points again (its line and the outline it is picked by), and
// that was most of the time the window took to show the lines of every
// account.
void TBalanceChart::fill(QChart *chart) const
{
    chart->setTitle(m_title);
    QList<QList<QPointF>> drawn;
    QDate first, last;
    double low = 0, high = 0;
    for (const BalanceLine &line : m_lines) {
        QList<QPointF> &points = drawn.emplace_back();
        for (const auto &[day, cents] : ThinnedBalancePoints(line.points, kChartBuckets)) {
            points << QPointF(double(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch()), Yuan(cents));
            first = first.isValid() ? std::min(first, day) : day;
            last = last.isValid() ? std::max(last, day) : day;
            low = std::min(low, Yuan(cents));
            high = std::max(high, Yuan(cents));
        }
    }
    auto *x = new QDateTimeAxis;
    x->setTickCount(4);
    x->setTruncateLabels(false);
    auto *y = new QValueAxis;
    y->setLabelFormat(QStringLiteral("%.0f"));
    // Days on a short span, where months would repeat along the axis.
    x->setFormat(first.isValid() && first.daysTo(last) <= 92 ? QStringLiteral("yyyy-MM-dd")
                                                              : QStringLiteral("yyyy-MM"));
    if (first.isValid()) {
        // A single day stands between its neighbours (fitToPlot sets the ticks).
        const qint64 days = first.daysTo(last);
        if (days == 0)
            x->setRange(QDateTime(first.addDays(-1), QTime(12, 0)),
                        QDateTime(last.addDays(1), QTime(12, 0)));
        else
            x->setRange(QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59)));
        y->setRange(low, high > low ? high : low + 1);
        y->applyNiceNumbers();
    }
    // Added once their ranges are set: a range set on an axis in a chart lays
    // its labels out again.
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        auto *series = new QLineSeries;
        series->setName(m_lines[i].account);
        // An account with a single row is a point, not a line of no length.
        series->setPointsVisible(m_lines[i].points.size() < 60);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        series->replace(drawn[i]);
    }
    fitToPlot(chart);
}

TInOutChart::TInOutChart(QWidget *parent) : TMoneyChart(parent) {}

void TInOutChart::SetBars(const QList<InOutBar> &bars, const QString &title)
{
    m_bars = bars;
    m_title = title;
    redraw();
}

void TInOutChart::fill(QChart *chart) const
{
    chart->setTitle(m_title);
    auto *into = new QBarSet(QStringLiteral("借入"));
    auto *out = new QBarSet(QStringLiteral("贷出"));
    QStringList names;
    double high = 0;
    Cents largest = 0;
    for (const InOutBar &b : m_bars)
        largest = std::max({largest, b.into, b.out});
    // Large books are drawn in 万元, so the axis labels stay short.
    const bool tenThousands = largest >= Cents(100'000'000);
    const double unit = tenThousands ? 10000.0 : 1.0;
    // Categories run upwards: the rows go in last first, so the first is on top.
    for (auto it = m_bars.crbegin(); it != m_bars.crend(); ++it) {
        const InOutBar &b = *it;
        *into << Yuan(b.into) / unit;
        *out << Yuan(b.out) / unit;
        names << b.name;
        high = std::max({high, Yuan(b.into) / unit, Yuan(b.out) / unit});
    }
    // Bars lie horizontally, so that every row's name can be read beside its bars.
    auto *series = new QHorizontalBarSeries;
    series->append(into);
    series->append(out);
    chart->addSeries(series);
    auto *rows = new QBarCategoryAxis;
    rows->append(names);
    rows->setTruncateLabels(false);
    auto *values = new QValueAxis;
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->setRange(0, high > 0 ? high : 1);
    values->setTickCount(5);
    values->applyNiceNumbers();
    values->setTruncateLabels(false);
    values->setTitleText(tenThousands ? QStringLiteral("万元") : QStringLiteral("元"));
    chart->addAxis(rows, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(rows);
    series->attachAxis(values);
}

} // namespace Orb
