/*
 * A per-window guard that lives as a QObject child of its window. Attach gives it a window id, a
 * filter on the window itself (WindowWatcher, forwarding to windowEvent) and an application-wide
 * key filter, then styles the controls. A Close is refused while a data set is editing. The hide
 * after an accepted close, or a dialog's finished signal, then runs closed once. Showing,
 * minimising, restoring and closing are posted as queued signals on the ChildMessages singleton
 * with the window id, which the close resets to -1.
 */
#include "rights/OrbChild.h"

#include "data/Messages.h"
#include "rights/ChildInterfaces.h"
#include "rights/ChildMessages.h"
#include "rights/ChildPlacement.h"
#include "rights/WidgetTag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QWidget>
#include <stdexcept>

namespace Orb {

namespace {

bool IsMemo(const QWidget *w)
{
    return qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w);
}

void Post(void (ChildMessages::*signal)(int), int id)
{
    ChildMessages *m = &ChildMessages::instance();
    // The signal is emitted from the event loop after the current event is handled, not inside it.
    QMetaObject::invokeMethod(
        m, [m, signal, id] { (m->*signal)(id); }, Qt::QueuedConnection);
}

QString Css(unsigned c)
{
    return FromTColor(c).name();
}

} // namespace

class TOrbChild::WindowWatcher : public QObject {
public:
    explicit WindowWatcher(TOrbChild *child) : QObject(child), m_child(child) {}

protected:
    // Sees every event of the window; when windowEvent returns true, the window never gets that
    // event.
    bool eventFilter(QObject *, QEvent *event) override { return m_child->windowEvent(event); }

private:
    TOrbChild *m_child;
};

TOrbChild::TOrbChild(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("OrbChild"));
    // The guard is already among the window's children here, hence the self-skip; finding another
    // guard throws.
    for (QObject *o : window->children())
        if (o != this && qobject_cast<TOrbChild *>(o))
            throw std::logic_error("TOrbChild控件只能有一个");
}

TOrbChild::~TOrbChild()
{
    if (m_attached)
        qApp->removeEventFilter(this);
}

void TOrbChild::Attach()
{
    // A second Attach does nothing, so the id and filters are set up once.
    if (m_attached || !m_window)
        return;
    m_attached = true;
    m_windowId = ChildMessages::instance().nextWindowId();
    m_window->installEventFilter(new WindowWatcher(this));
    // A dialog that ends itself (accept, reject, done) eats its close event
    // before the watcher; it says so when it has finished.
    if (auto *dialog = qobject_cast<QDialog *>(m_window.data()))
        connect(dialog, &QDialog::finished, this, &TOrbChild::closed);
    qApp->installEventFilter(this);
    ApplyStyle();
}

int TOrbChild::ShowChild(int mode)
{
    if (!m_window)
        return 0;
    try {
        QWidget *main = ChildMessages::instance().mainWindow();
        const QPoint origin = main ? main->pos() : QPoint(0, 0);
        // Windows tagged 10 keep the main window's position; the others are offset from it by
        // ChildPlacement.
        QPoint at = origin;
        if (main && WidgetTag(m_window) != 10)
            at += ChildPlacement(main->height(), main->width(), m_window->height(),
                                 m_window->width());
        if (m_windowId != -1)
            Post(&ChildMessages::TOrbShowFormMessage, m_windowId);
        if (!m_window->isVisible()) {
            // The stay-on-top flag is changed only while the window is hidden, since changing
            // window flags hides a visible widget. Mode 1, NotTopShow or an existing flag leave it
            // as it is.
            const bool onTop = m_window->windowFlags() & Qt::WindowStaysOnTopHint;
            if (mode != 1 && !NotTopShow && !onTop)
                m_window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            m_window->move(at);
            m_window->show();
        } else {
            m_window->move(at);
        }
        return m_windowId;
    } catch (const std::exception &) {
        // A failure posts a close message for the id and gives 0.
        if (m_windowId != -1)
            Post(&ChildMessages::TOrbCloseFormMessage, m_windowId);
        return 0;
    }
}

TRights TOrbChild::GetRights(const QString &groupName, const QString &programName,
                             const QString &userId) const
{
    return Orb::GetRights(groupName, programName, userId);
}

QString TOrbChild::GetRight(const QString &userId, int groupId, int kind, int programId) const
{
    return Orb::GetRight(userId, groupId, kind, programId);
}

bool TOrbChild::SetRight(const QString &userId, int groupId, const QString &value, int kind,
                         int programId) const
{
    return Orb::SetRight(userId, groupId, value, kind, programId);
}

void TOrbChild::ApplyStyle()
{
    if (!m_window)
        return;
    // Any language other than "GB" gets the other family and size 10, and controls tagged 10 keep
    // their point size.
    const bool gb = Language == QLatin1String("GB");
    auto font = [&](QWidget *w) {
        QFont f = w->font();
        f.setFamily(gb ? QStringLiteral("宋体") : QStringLiteral("細明體"));
        if (WidgetTag(w) != 10)
            f.setPointSize(gb ? 9 : 10);
        w->setFont(f);
    };
    auto colours = [&](QWidget *w, const char *kind) {
        // Tag 3 gets the label colour for both states, tag 100 the edit and focus colours, and any
        // other tag the window colour for both.
        unsigned normal = Color, focus = Color;
        if (WidgetTag(w) == 3)
            normal = focus = LabelColor;
        else if (WidgetTag(w) == 100) {
            normal = EditColor;
            focus = ColorOnFocus;
        }
        if (auto *own = dynamic_cast<IOrbEditControl *>(w);
            own && own->SetLookColors(FromTColor(normal), FromTColor(focus)))
            return;
        w->setStyleSheet(QStringLiteral("%1{background-color:%2;} %1:focus{background-color:%3;}")
                             .arg(QLatin1String(kind), Css(normal), Css(focus)));
    };
    for (QObject *o : m_window->findChildren<QObject *>()) {
        // Every data set child gets the database name and dialect, whether or not it is a widget.
        if (auto *ds = dynamic_cast<IOrbDataSet *>(o)) {
            ds->SetDataBaseName(DataBaseName);
            ds->SetSqlType(SqlType);
        }
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        // The line edit inside a combo box is skipped here; the combo itself is styled by the next
        // branch.
        if (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())) {
            colours(w, "QLineEdit");
            font(w);
        } else if (qobject_cast<QComboBox *>(w)) {
            colours(w, "QComboBox");
            font(w);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            if (qobject_cast<QComboBox *>(view->parentWidget()))
                continue;
            // Views get the window colour as their base through the palette, not a style sheet,
            // and a pointing cursor over their viewport. Views tagged 100 keep their font.
            QPalette p = view->palette();
            p.setColor(QPalette::Base, FromTColor(Color));
            view->setPalette(p);
            view->viewport()->setCursor(Qt::PointingHandCursor);
            if (WidgetTag(w) != 100)
                font(w);
        } else if (qobject_cast<QLabel *>(w) && (WidgetTag(w) == 0 || WidgetTag(w) == 10)) {
            font(w);
        }
    }
}

bool TOrbChild::windowEvent(QEvent *event)
{
    if (!m_window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // A refused close is eaten here, so the window's own close handling never sees it.
        if (refuseClose(event))
            return true;
        m_closeAsked = true;   // the window's own close handling decides next
        return false;
    case QEvent::Show:
        // A window shown again can be closed and reported again.
        m_closed = m_closeAsked = false;
        return false;
    // Only a hide the program makes counts; a spontaneous one from the platform does not run
    // closed.
    case QEvent::Hide:
        // A close the window agreed to hides it. A window destroyed while
        // shown is hidden too, but gets no close event: its parts are gone.
        if (m_closeAsked && !event->spontaneous())
            closed();
        return false;
    case QEvent::WindowStateChange:
        break;
    default:
        return false;
    }
    // State changes are reported only while the window has an id, that is after Attach and before
    // the close.
    if (m_windowId == -1)
        return false;
    // The platform may report one change twice: act on real changes only.
    if (m_window->isMinimized() == m_minimized)
        return false;
    m_minimized = m_window->isMinimized();
    if (m_window->isMinimized()) {
        QWidget *main = ChildMessages::instance().mainWindow();
        if (MainMenuChange && main)
            for (QToolBar *bar : main->findChildren<QToolBar *>())
                bar->setVisible(true);
        Post(&ChildMessages::TOrbHideFormMessage, m_windowId);
    } else {
        Post(&ChildMessages::TOrbShowFormMessage, m_windowId);
    }
    return false;
}

bool TOrbChild::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is application-wide, so it sees key presses for every object of every window.
    if (!m_window || event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // Only the focused widget inside this window is handled, so each guard ignores other windows'
    // keys and the copies delivered to parents.
    if (!w || w != QApplication::focusWidget() || !m_window->isAncestorOf(w))
        return false;
    // Alt+Down is a combo edit's own key (its picker), not a move to the next input.
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & Qt::AltModifier)
        return false;
    return handleKey(w, key->key());
}

bool TOrbChild::handleKey(QWidget *focus, int key)
{
    if (!EnterMove || Options == 0)
        return false;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && (Options & moEnter)) {
        // Enter is tried in this order: the control's own handler, a line break in a memo, a
        // button click, then a focus move.
        if (auto *edit = dynamic_cast<IOrbEditControl *>(focus); edit && edit->HandleEnter())
            return true;
        if (IsMemo(focus))
            return false;   // a line break in the memo
        if (auto *button = qobject_cast<QAbstractButton *>(focus)) {
            button->click();
            return true;
        }
        moveFocus(focus, true);
        // The Enter is eaten only when EditNoBeep is set; otherwise the control that had the focus
        // still receives it after the move.
        return EditNoBeep;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && (Options & moUpDn)) {
        if (IsMemo(focus) || qobject_cast<QAbstractItemView *>(focus))
            return false;   // the grid moves its row, the memo its line
        moveFocus(focus, key == Qt::Key_Down);
        return true;
    }
    return false;
}

void TOrbChild::moveFocus(QWidget *from, bool forward)
{
    QWidget *w = from;
    for (;;) {
        // Walks the focus chain until a widget can take tab focus, giving up on null or on coming
        // back to the start.
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        // Widgets that are outside the window, hidden, disabled, without tab focus or with a focus
        // proxy are passed over.
        if (m_window->isAncestorOf(w) && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool TOrbChild::refuseClose(QEvent *event)
{
    for (QObject *o : m_window->findChildren<QObject *>()) {
        auto *ds = dynamic_cast<IOrbDataSet *>(o);
        // Only data sets tagged 0 block the close.
        if (ds && WidgetTag(o) == 0 && ds->IsEditing()) {
            ShowWarningOn(m_window, QStringLiteral("必须先保存或取消新增的数据或修改后的数据"));
            event->ignore();
            return true;
        }
    }
    return false;
}

void TOrbChild::closed()
{
    // Both the dialog's finished signal and the hide can reach here; the flag makes the work run
    // once per showing.
    if (m_closed)
        return;
    m_closed = true;
    for (QObject *o : m_window->findChildren<QObject *>()) {
        // Layouts are saved even when CloseDataSets is off.
        if (auto *ds = dynamic_cast<IOrbDataSet *>(o); ds && CloseDataSets)
            ds->CloseDataSet();
        if (auto *grid = dynamic_cast<IOrbLayoutSaver *>(o))
            grid->SaveLayout();
    }
    if (m_windowId != -1) {
        Post(&ChildMessages::TOrbCloseFormMessage, m_windowId);
        m_windowId = -1;
    }
}

} // namespace Orb
