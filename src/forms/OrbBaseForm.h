#pragma once
// TOrbBaseForm: the root of every business window. It carries the window's
// guard (TOrbChild) and input-method component (TOrbSetForm), the names the
// rights are looked up by, the user's rights, and the preparation of the
// window's queries and data sources.
//
// A derived window builds its controls in its constructor; the look is
// applied to them when the window is first shown, before it is painted.
// Windows are top-level dialogs: a business window opened from the menu is
// shown modeless, a record editor or pick list through RunModal.

#include "rights/RightsModel.h"

#include <QDialog>
#include <QString>

namespace Orb {

class TOrbChild;
class TOrbSetForm;
class TOrbQuery;
class TOrbDataSource;

class TOrbBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TOrbBaseForm(QWidget *owner = nullptr);
    ~TOrbBaseForm() override;

    TOrbChild *OrbChild;
    TOrbSetForm *OrbSetForm;

    QString ComposeName;   // program group of the rights look-up
    QString ProgramName;   // program of the rights look-up
    TRights Rights;
    bool IsAdd = false;
    bool IsEdit = false;
    bool IsCheck = false;

    // Prepares a query of this window: month, day, user, work date, dialect.
    virtual void InitQuery(TOrbQuery *query);
    // Takes over the state changes of a data source and gives it the rights
    // and the colours of the logon.
    virtual void InitDataSource(TOrbDataSource *source);

    // Copies the eight rights of the opener into a pop-up without names.
    void CopyRights(const TOrbBaseForm *opener) { Rights = opener->Rights; }
    // Reads the rights by ComposeName and ProgramName when both are set;
    // false when they are not (the rights then stay as they are).
    bool ReadRights();

    // The window's own close refusal (shows its message); the guard of the
    // window's data sets runs before it.
    virtual bool CanClose() { return true; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The first showing, after the look was applied to every control.
    virtual void FirstShow() {}
    // Presses the button when it is enabled and visible (the function keys).
    static bool Press(QWidget *button);

private:
    bool m_shown = false;
    int m_doneResult = -1;   // the result being closed with, -1 for a user's close
};

} // namespace Orb
