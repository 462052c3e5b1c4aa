#pragma once
// The pictures of the ledger and statistics windows: the running balance of
// the accounts over time beside the ledger grid, and in and out per row of
// the statistics as bars. Both are drawn from what the window lists.

#include "data/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

namespace Orb {

// One account's closing balances in time order.
struct BalanceLine {
    QString account;
    QList<QPair<QDate, Cents>> points;
};

// The closing balances of the rows a ledger statement selects, one line per
// account; a month row stands at the last day of its label's month.
QList<BalanceLine> ReadBalanceLines(const QString &sql, bool monthLabels);

class TBalanceChart : public QWidget {
    Q_OBJECT
public:
    explicit TBalanceChart(QWidget *parent = nullptr);
    void SetLines(const QList<BalanceLine> &lines, const QString &title);
    int LineCount() const { return m_lineCount; }
    int PointCount() const { return m_pointCount; }

private:
    QWidget *m_view;
    int m_lineCount = 0;
    int m_pointCount = 0;
};

struct InOutBar {
    QString name;
    Cents into = 0;
    Cents out = 0;
};

class TInOutChart : public QWidget {
    Q_OBJECT
public:
    explicit TInOutChart(QWidget *parent = nullptr);
    void SetBars(const QList<InOutBar> &bars, const QString &title);
    int BarCount() const { return m_barCount; }

private:
    QWidget *m_view;
    int m_barCount = 0;
};

} // namespace Orb
