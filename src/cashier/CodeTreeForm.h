#pragma once
// The list window of a code tree (money types, fund accounts): the tree of
// codes on the left, the record of the selected node on the right. New
// records get the parent's code plus the next three-digit serial among its
// children and the next ORDER_ID; the tree follows a save or delete only
// after the query reports success.

#include "cashier/CodeTree.h"
#include "components/KeyFilter.h"
#include "components/RecordRules.h"
#include "forms/OrbDForm.h"

#include <QList>
#include <QPair>
#include <QString>

class QFrame;
class QGridLayout;
class QLineEdit;
class QTreeWidgetItem;

namespace Orb {

class TOrbTreeView;
class TOrbDBEdit;

struct TCodeTreeSettings {
    QString table;            // ORB_..._TABLE
    QString idField;          // the code column
    QString nameField;        // the name column shown in the tree
    QString rootCaption;
    int maxLevel = 4;         // nodes on this level take no children
    QString levelRefusal;
    QString childrenRefusal;
    // Rows of other tables that keep a code: a count statement ending in the
    // opening quote of the code, and the refusal.
    QList<QPair<QString, QString>> usages;
};

class TCodeTreeForm : public TOrbDForm {
    Q_OBJECT
public:
    TCodeTreeForm(const TCodeTreeSettings &settings, QWidget *owner);

    QFrame *TreePanel;
    QFrame *RecordPanel;
    TOrbTreeView *OrbTreeView;

    // The code of the selected node; the root's for the root or no selection.
    QString CurrentCode() const { return m_code; }
    QTreeWidgetItem *CurrentNode() const { return m_node; }

    void AddClick() override;
    void EditClick() override;
    void SaveClick() override;
    void DeleteClick() override;

protected:
    void FirstShow() override;
    // Builds the tree and shows the record of its first node; called by the
    // derived window once its controls exist.
    void OpenTree();
    // A labelled control in the next row of the record panel.
    void AddRow(const QString &label, QWidget *control);
    // The read-only strip of the four stamps under the record.
    void AddStampStrip();
    // An edit of the record panel bound to the field.
    TOrbDBEdit *BoundEdit(const char *name, const char *field, TEditTypes type = etString);
    // The field descriptions of a code tree's query: the serial, the code, the
    // name (required) and the note, with the four stamps.
    static TFieldsDataArray TreeFieldsData(const QString &idField, const QString &nameField,
                                           const QString &nameCaption);
    // The checks every code tree makes before a save: the serial among the
    // parent's children ("序号重复") and the code ("记录编号重复").
    static QList<TCheckData> TreeChecks(const QString &probe, const QString &idField,
                                        QObject *orderControl);
    // The edit the name of a saved record is taken from.
    QLineEdit *NameEdit = nullptr;
    // Reads the record of the code into the query.
    void loadRecord(const QString &code);
    static int level(const QTreeWidgetItem *node);

private:
    void nodeSelected(QTreeWidgetItem *node);
    void installRecordDefaults();
    bool hasChildRows(const QString &code) const;

    TCodeTreeSettings m_settings;
    TCodeTreeTable m_table;
    QGridLayout *m_rows;
    TInsertDataArray m_insert;
    TEditDataArray m_stamps;
    QString m_code;
    QTreeWidgetItem *m_node = nullptr;
};

} // namespace Orb
