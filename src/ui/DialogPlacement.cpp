#include "ui/DialogPlacement.h"

#include "data/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace Orb {

namespace {

const char kUserSize[] = "orbUserSize";
const char kUserPlace[] = "orbUserPlace";
const QString kWatchName = QStringLiteral("orbPlacementWatch");

// Only the program's own windows keep a size: Qt's dialogs (files, colours,
// message boxes) size themselves.
bool KeepsItsSize(const QDialog *dialog)
{
    return !dialog->objectName().isEmpty()
           && QLatin1String(dialog->metaObject()->className()).startsWith(QLatin1String("Orb::"));
}

QString SizeKey(const QDialog *dialog)
{
    return QStringLiteral("WindowSize_") + dialog->objectName();
}

QString PlaceKey(const QDialog *dialog)
{
    return QStringLiteral("WindowPlace_") + dialog->objectName();
}

// Where the user put the window last: its centre's offset from the centre of
// the window it came from, so it follows that window when it moves.
QPoint RememberedOffset(const QDialog *dialog)
{
    static const QRegularExpression form(QStringLiteral("^(-?\\d+),(-?\\d+)$"));
    const auto m = form.match(ReadRegistryText(PlaceKey(dialog)));
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint();
}

QSize RememberedSize(const QDialog *dialog)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+)x(\\d+)$"));
    const auto m = form.match(ReadRegistryText(SizeKey(dialog)));
    if (!m.hasMatch())
        return QSize();
    return QSize(m.captured(1).toInt(), m.captured(2).toInt())
        .expandedTo(dialog->minimumSize())
        .boundedTo(dialog->maximumSize());
}

QWidget *Origin(const QDialog *dialog)
{
    QWidget *origin = dialog->parentWidget() ? dialog->parentWidget()->window()
                                             : QApplication::activeWindow();
    return origin == dialog || (origin && !origin->isVisible()) ? nullptr : origin;
}

void CentreOn(QDialog *dialog, const QWidget *origin, QPoint offset)
{
    QRect place(QPoint(), dialog->size());
    place.moveCenter(origin->frameGeometry().center() + offset);
    if (const QScreen *screen = origin->screen()) {
        // The frame is not known before the window is shown: room for a title
        // bar and borders.
        const QRect room = screen->availableGeometry().adjusted(0, 0, -8, -40);
        place.moveLeft(std::clamp(place.left(), room.left(),
                                  std::max(room.left(), room.right() - place.width())));
        place.moveTop(std::clamp(place.top(), room.top(),
                                 std::max(room.top(), room.bottom() - place.height())));
    }
    dialog->move(place.topLeft());
}

// Follows one opening of a dialog: while it is being shown, the sizes its
// own layout gives it keep it centred on its origin; a resize from the window
// system afterwards is the user's, kept for the next time.
class PlacementWatch final : public QObject {
public:
    PlacementWatch(QDialog *dialog, QWidget *origin, QPoint offset)
        : QObject(dialog), m_dialog(dialog), m_origin(origin), m_offset(offset)
    {
        setObjectName(kWatchName);   // found by name: the class has no meta-object of its own
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            if (event->spontaneous() && m_dialog->isVisible() && !m_opening)
                m_dialog->setProperty(kUserSize, m_dialog->size());
            else if (m_opening && m_origin)
                CentreOn(m_dialog, m_origin, m_offset);
            break;
        case QEvent::Move:
            if (event->spontaneous() && m_dialog->isVisible() && !m_opening && m_origin
                && IsUsersMove())
                m_dialog->setProperty(kUserPlace, m_dialog->frameGeometry().center()
                                                      - m_origin->frameGeometry().center());
            break;
        case QEvent::Show:
            // Once the first show has settled, the place is the user's.
            QTimer::singleShot(0, this, [this] {
                m_opening = false;
                m_shown.start();
                m_openedAt = m_dialog->frameGeometry().center();
            });
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The window manager settles a new window's frame by a few pixels soon
    // after it appears; kept, such moves would make the window creep. A
    // user's drag comes later and goes further.
    bool IsUsersMove() const
    {
        return m_shown.isValid() && m_shown.elapsed() > 400
               && (m_dialog->frameGeometry().center() - m_openedAt).manhattanLength() > 40;
    }

    QDialog *m_dialog;
    QElapsedTimer m_shown;
    QPoint m_openedAt;
    QPointer<QWidget> m_origin;
    QPoint m_offset;
    bool m_opening = true;
};

} // namespace

void PlaceDialog(QDialog *dialog)
{
    // A window that placed itself (maximized, or moved on purpose) stays so.
    if (dialog->isVisible() || dialog->testAttribute(Qt::WA_Moved)
        || (dialog->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    if (KeepsItsSize(dialog))
        if (const QSize size = RememberedSize(dialog); size.isValid())
            dialog->resize(size);
    QWidget *origin = Origin(dialog);
    const QPoint offset = KeepsItsSize(dialog) ? RememberedOffset(dialog) : QPoint();
    new PlacementWatch(dialog, origin, offset);
    if (!origin)
        return;
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    CentreOn(dialog, origin, offset);
}

void RememberDialogSize(QDialog *dialog)
{
    // Placed for that opening only: a dialog opened again centres afresh.
    if (QObject *watch = dialog->findChild<QObject *>(kWatchName, Qt::FindDirectChildrenOnly)) {
        delete watch;
        dialog->setAttribute(Qt::WA_Moved, false);
    }
    if (!KeepsItsSize(dialog))
        return;
    if (const QVariant place = dialog->property(kUserPlace); place.isValid()) {
        const QPoint offset = place.toPoint();
        WriteRegistryText(PlaceKey(dialog), QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y()));
        dialog->setProperty(kUserPlace, QVariant());
    }
    const QSize size = dialog->property(kUserSize).toSize();
    if (!size.isValid())
        return;
    WriteRegistryText(SizeKey(dialog),
                      QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    dialog->setProperty(kUserSize, QVariant());
}

} // namespace Orb
