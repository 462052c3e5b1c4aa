#pragma once
// F1 anywhere in the program opens the help page of the window that has the
// focus (the main window's own F1 command opens the contents).

#include <QObject>
#include <QString>

namespace Orb {

// The installed help book (share/orbcashier/help) or the source tree's.
QString HelpDir();

class HelpKeyFilter : public QObject {
    Q_OBJECT
public:
    explicit HelpKeyFilter(const QString &helpDir, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_helpDir;
};

} // namespace Orb
