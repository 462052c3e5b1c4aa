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
#include <QHash>
#include <QString>

class QAbstractButton;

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
    // window's data sets runs before it. A dialog that ends itself (accept,
    // reject, done) has decided already and is not asked.
    virtual bool CanClose() { return true; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The first showing, after the look was applied to every control.
    virtual void FirstShow() {}
    // A function key presses its button when the button is enabled and visible.
    void BindKey(int key, QAbstractButton *button) { m_keys.insert(key, button); }

    // The standard steps on a data set of the window, shared by the base windows.
    void StandardAdd(TOrbQuery *query);
    void StandardEdit(TOrbQuery *query);
    void StandardDelete(TOrbQuery *query);
    // The edit being typed in hands over its text as the focus moves to focusTarget.
    void StandardSave(TOrbQuery *query, TOrbDataSource *source, QWidget *focusTarget);
    void StandardCancel(TOrbQuery *query);
    // Closes with OK when the data set has a record, else "必须选择一个记录".
    void OkWithRecord(TOrbQuery *query);
    // The moves; prior and next tell when they reach an end.
    static void MoveFirst(TOrbQuery *query);
    static void MovePrior(TOrbQuery *query);
    static void MoveNext(TOrbQuery *query);
    static void MoveLast(TOrbQuery *query);

private:
    QHash<int, QAbstractButton *> m_keys;
    bool m_shown = false;
};

} // namespace Orb
