#pragma once
// The pictures of the ledger and statistics windows: the running balance of
// the accounts over time beside the ledger grid, and in and out per row of
// the statistics as bars. Both are drawn from what the window lists.

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

class QChart;
class QPainter;
class QRectF;

namespace Orb {

// One account's closing balances in time order.
struct BalanceLine {
    QString account;
    QList<QPair<QDate, Cents>> points;
};

// The closing balances of the rows a ledger statement selects, one line per
// account; a month row stands at the last day of its label's month.
QList<BalanceLine> ReadBalanceLines(const QString &sql, bool monthLabels);

// The points of a balance line as the chart draws them: a line of more than
// four points a bucket keeps, of each of `buckets` equal spans of its days, the
// first, lowest, highest and last point, in order. The chart is no wider than
// that in pixels, so it looks the same, and five years of daily balances of
// every account draw at once.
QList<QPair<QDate, Cents>> ThinnedBalancePoints(const QList<QPair<QDate, Cents>> &points,
                                                int buckets);

// A chart beside a window's grid that can also be painted on a page: the
// page gets a chart of its own, laid out at the page's size.
class TMoneyChart : public QWidget {
    Q_OBJECT
public:
    QString Title() const { return m_title; }
    // Paints the chart as it stands into the area (for printing).
    void Paint(QPainter &painter, const QRectF &area) const;

protected:
    explicit TMoneyChart(QWidget *parent);
    // Draws the held data into the chart, emptied first.
    virtual void fill(QChart *chart) const = 0;
    // Suits the axes to the chart's plot area whenever it changes size.
    virtual void fitToPlot(QChart *) const {}
    void redraw();

    QString m_title;

private:
    QWidget *m_view;
};

class TBalanceChart : public TMoneyChart {
    Q_OBJECT
public:
    explicit TBalanceChart(QWidget *parent = nullptr);
    void SetLines(const QList<BalanceLine> &lines, const QString &title);
    int LineCount() const { return int(m_lines.size()); }
    int PointCount() const;

protected:
    void fill(QChart *chart) const override;
    // No more date labels than stand side by side in the plot's width.
    void fitToPlot(QChart *chart) const override;

private:
    QList<BalanceLine> m_lines;
};

struct InOutBar {
    QString name;
    Cents into = 0;
    Cents out = 0;
};

class TInOutChart : public TMoneyChart {
    Q_OBJECT
public:
    explicit TInOutChart(QWidget *parent = nullptr);
    void SetBars(const QList<InOutBar> &bars, const QString &title);
    int BarCount() const { return int(m_bars.size()); }

protected:
    void fill(QChart *chart) const override;

private:
    QList<InOutBar> m_bars;
};

} // namespace Orb
