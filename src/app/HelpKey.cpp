/*
 * Provides F1 help. HelpDir finds the help book through SharedFile, and HelpKeyFilter, holding
 * that directory, opens the help for the window of whichever widget receives a bare F1 key press.
 */
#include "app/HelpKey.h"

#include "app/InstalledFiles.h"
#include "data/ErrorTranslation.h"
#include "forms/HelpViewer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Orb {

QString HelpDir()
{
    return SharedFile(QStringLiteral("help"), QStringLiteral("help"));
}

HelpKeyFilter::HelpKeyFilter(const QString &helpDir, QObject *parent)
    : QObject(parent), m_helpDir(helpDir)
{
}

bool HelpKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    QWidget *window = static_cast<QWidget *>(watched)->window();
    Guarded([&] { ShowHelpFor(window, m_helpDir); });
    // Returning true consumes the F1 press, so the focused widget never sees it.
    return true;
}

} // namespace Orb
