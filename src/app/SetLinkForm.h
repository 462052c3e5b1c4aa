#pragma once
// The first start without a database link: the user chooses the data
// directory of the books on this computer (new or existing), the server of
// the network edition, or the demo company, instead of being sent to a
// terminal.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Orb {

class TSetLinkForm : public QDialog {
    Q_OBJECT
public:
    explicit TSetLinkForm(QWidget *parent = nullptr);

    QLineEdit *OrbEditDataDir;
    QPushButton *Button_Browse;
    QPushButton *Button_ok;
    QPushButton *Button_Server;
    QPushButton *Button_Demo;
    QPushButton *Button_Close;

private:
    void okClick();
    void browseClick();
    void serverClick();
    void demoClick();
};

// Where a new book of this user goes unless the user chooses otherwise.
QString DefaultDataDir();
// The demo company's own directory: its data and a configuration (link and
// workstation settings) of its own.
QString DemoDir();

// Makes the demo company when it is not there yet (the command-line tool's
// demo generator, beside this program) and switches this process to its
// configuration, so the user's own link and settings stay untouched. Empty
// text when done; else why not.
QString OpenDemoCompany(const QString &demoDir, const QString &cliProgram);

} // namespace Orb
