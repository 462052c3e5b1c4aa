#pragma once
// TOrbPageControl: a page control that refuses to change pages while one of
// its data sources is editing, or while its master query is empty and the
// first page is showing. Otherwise the window's OnChanging decides.

#include <QPointer>
#include <QTabWidget>
#include <functional>

namespace Orb {

class TOrbDataSource;
class TOrbQuery;

class TOrbPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TOrbPageControl(QWidget *parent = nullptr);

    QPointer<TOrbDataSource> DataSource1, DataSource2, DataSource3, DataSource4, DataSource5,
        DataSource6, DataSource7;
    QPointer<TOrbQuery> QyMaster;
    QColor Color;
    // The window's own decision, asked last; true allows the change.
    std::function<bool(TOrbPageControl *)> OnChanging;

    // Takes over the page changes of the user (once) and shows the hand cursor.
    void Prepare();
    bool prepared() const { return m_prepared; }
    // The checks of a page change: shows the refusal and returns false.
    bool AllowChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_prepared = false;
};

} // namespace Orb
