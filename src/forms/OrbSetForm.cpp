#include "forms/OrbSetForm.h"

#include "components/EntryControl.h"
#include "rights/WidgetTag.h"

#include <QWidget>

namespace Orb {

TOrbSetForm::TOrbSetForm(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("OrbSetForm"));
}

void TOrbSetForm::Apply()
{
    if (!m_window)
        return;
    for (QWidget *w : m_window->findChildren<QWidget *>()) {
        if (WidgetTag(w) == 100)
            continue;
        if (!AsEntryControl(w))
            continue;
        // No input method of our own choosing: the control's own rule (number
        // and date boxes switch it off as they are entered) and the desktop's
        // active input method decide.
        w->setInputMethodHints(Qt::ImhNone);
    }
}

} // namespace Orb
