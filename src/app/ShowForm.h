#pragma once
// The splash window shown while the program starts; it stays at least three
// seconds from the moment it is shown.

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

namespace Orb {

class TShowForm : public QWidget {
    Q_OBJECT
public:
    explicit TShowForm(QWidget *parent = nullptr);
    QTimer *tmMainTimer;
    bool timerRunning() const;
    // Sleeps in an event loop (no busy wait) until three seconds have passed
    // since the splash was shown.
    void WaitForTimer();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QElapsedTimer m_shown;
};

} // namespace Orb
