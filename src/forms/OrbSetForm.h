#pragma once
// TOrbSetForm: the component every base window carries that leaves the input
// method of its grids and entry controls to the system, so
// they type with whatever input method the user has active.

#include <QColor>
#include <QObject>
#include <QString>

class QWidget;

namespace Orb {

class TOrbSetForm : public QObject {
    Q_OBJECT
public:
    explicit TOrbSetForm(QWidget *window);

    int ScreenWidth = 800;
    QString DataBaseName;
    QColor EditColor;
    QColor ColorOnFocus;

    // Visits the window's controls (tag 100 skipped).
    void Apply();

private:
    QWidget *m_window;
};

} // namespace Orb
