#pragma once
// 报表设置: the template designer. It edits one template in a
// TReportControl, offers the caller's print fields and the template
// functions, tries the design out through its own run-time, and keeps the
// template in the template store (a SYS_PRINT_NAME_TABLE row and its body
// in the database) or in a file. The caller sets the context members and calls Prepare() before
// showing it.

#include "report/ReportRunTime.h"

#include <QDialog>
#include <QList>
#include <QPair>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QScrollArea;
class QToolBar;

namespace Orb {

class TReportControl;
class TReportDataSet;

class TCreportForm : public QDialog {
    Q_OBJECT
public:
    explicit TCreportForm(QWidget *parent = nullptr);
    ~TCreportForm() override;

    // --- the caller's context ----------------------------------------------
    TPrintFieldsArray PrintFields;
    QString GroupKey;                 // PRINT_INDEX
    QString Kind = QStringLiteral("M");   // PRINT_TYPE: "M" or "MD"
    QString TemplateKey;              // PRINT_ID of the template to edit; empty: new
    QStringList DataSetPaths;         // "M,EmployeeForm.Query", ...
    QList<QPair<QString, TReportDataSet *>> DataSets;   // stay the caller's
    TReportDataSet *DefaultDataSet = nullptr;
    QString CompanyName;

    // Fills the field lists and opens the stored template TemplateKey names.
    void Prepare();

    TReportControl *ReportControl1;
    TReportRunTime *ReportRunTime1;
    QListWidget *MasterListBox;
    QListWidget *DetailListBox;
    QComboBox *CellDispFormt;
    QComboBox *Lsum;
    QComboBox *FontNameBox;
    QComboBox *FontSizeBox;

    bool isSaved() const { return m_saved; }
    QString templateTitle() const { return m_title; }
    QString currentFile() const { return m_file; }
    bool fromStore() const { return m_source == Source::Store; }
    QAction *command(const QString &name) const;

public slots:
    // Menu commands, named after their menu items.
    void FileOpen();
    void FileClose();
    void N29();        // save
    void FileSave();   // save as
    void MarginSetting();
    void NewTable();
    void VSplitCell();
    void CellBorderLine();
    void CellDiagonalLine();
    void CellFont();
    void CellColor();
    void LoadPicture();
    void ClearPicture();
    void AddMasterField();
    void AddDetailField();
    void Preview();
    void Print();

    void reject() override;

private:
    enum class Source { None, Store, File };

    void buildCommands();
    void buildMenus();
    void buildToolBars(QToolBar *fileBar, QToolBar *formatBar);
    QWidget *buildFieldPanel();
    QAction *addCommand(const char *name, const QString &caption, const QString &tip,
                        void (TCreportForm::*slot)(), const QKeySequence &keys = {});
    QAction *addTableCommand(const char *name, const QString &caption,
                             void (TReportControl::*operation)(), bool needsCell = true);

    // The cell the tools act on: the last selected one; warns when none.
    TReportCell *focusedCell();
    void changed();
    void showPopup(const QPoint &point);
    void showCellTools();
    void applyFontTools();
    void setHorizontal(int align);
    void setVertical(int align);
    void applyFormat(const QString &format);
    void insertFunction(const QString &item);
    void addField(QListWidget *list, QChar open, QChar close);

    bool confirmClose();
    bool openFromStore();
    bool openFromFile();
    bool loadStored(const QString &key);
    bool saveToStore();
    bool saveToFile(bool ask);
    bool writeStoredBody();
    bool prepareTryOut();
    void shownFile(const QString &fileName);
    void noReport();

    QMenu *m_popup;
    QList<QAction *> m_commands;
    Source m_source = Source::None;
    QString m_file;
    QString m_title;
    bool m_saved = true;
    bool m_updatingTools = false;
    QAction *m_bold;
    QAction *m_italic;
    QAction *m_underline;
};

} // namespace Orb
