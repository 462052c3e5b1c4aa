/*
 * A tab widget that asks AllowChange before the user moves to another page. Its GuardedTabBar
 * checks clicks on another tab, wheel turns and arrow, Home and End keys, and keyPressEvent checks
 * the Ctrl page shortcuts. A refused event is consumed, so the page stays. None of this happens
 * until Prepare has run. AllowChange tests the data sources, then the master query when leaving
 * page 0, then OnChanging.
 */
#include "forms/OrbPageControl.h"

#include "components/OrbDataSource.h"
#include "components/OrbQueryUnit.h"
#include "data/Messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace Orb {

namespace {

// The tab bar asks its page control before the user moves to another page.
class GuardedTabBar : public QTabBar {
public:
    GuardedTabBar(TOrbPageControl *pages) : QTabBar(pages), m_pages(pages) {}

protected:
    bool event(QEvent *e) override
    {
        // Returning true marks the event handled, so QTabBar never sees it and the current index
        // does not move.
        if (m_pages->prepared() && changesPage(e) && !m_pages->AllowChange())
            return true;
        return QTabBar::event(e);
    }

private:
    bool changesPage(QEvent *e) const
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const int i = tabAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            // A press on the current tab or on empty bar space (tabAt gives -1) moves nothing, so
            // it passes unchecked.
            return i >= 0 && i != currentIndex();
        }
        case QEvent::Wheel:
            // Every wheel turn counts as a change, even at the last tab where it would not move.
            return true;
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent *>(e)->key();
            return k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home
                   || k == Qt::Key_End || k == Qt::Key_Up || k == Qt::Key_Down;
        }
        default:
            return false;
        }
    }
    TOrbPageControl *m_pages;
};

} // namespace

TOrbPageControl::TOrbPageControl(QWidget *parent) : QTabWidget(parent)
{
    // Installed in the constructor, before any tab exists, because QTabWidget takes its tab bar
    // before tabs are added.
    setTabBar(new GuardedTabBar(this));
}

void TOrbPageControl::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    tabBar()->setCursor(Qt::PointingHandCursor);
}

bool TOrbPageControl::AllowChange()
{
    // Null entries (never set, or whose object is gone) are skipped. The first source that is not
    // browsing refuses.
    for (TOrbDataSource *ds : {DataSource1.data(), DataSource2.data(), DataSource3.data(),
                               DataSource4.data(), DataSource5.data(), DataSource6.data(),
                               DataSource7.data()}) {
        if (ds && !ds->browsing()) {
            ShowWarning(QStringLiteral("必须先保存或取消新增的数据或修改后的数据"));
            return false;
        }
    }
    // Only leaving page 0 is guarded here, and only while the master query is closed or has no
    // rows.
    if (QyMaster && currentIndex() == 0 && (!QyMaster->Active() || QyMaster->IsEmpty())) {
        ShowWarning(QStringLiteral("没有主档数据记录，不能改变页面"));
        return false;
    }
    // With no OnChanging set, the change is allowed.
    return !OnChanging || OnChanging(this);
}

void TOrbPageControl::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Tab and Ctrl+PageUp/PageDown change pages from inside a page.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int k = event->key();
    // A refused shortcut is accepted and returned, so QTabWidget never switches.
    if (m_prepared && ctrl
        && (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_PageUp
            || k == Qt::Key_PageDown)
        && !AllowChange()) {
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

} // namespace Orb
