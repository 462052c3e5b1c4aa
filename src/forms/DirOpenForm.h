#pragma once
// Choosing a directory: the window (a drive box, the directory list with an
// up button, the path box) and the component that shows it and hands back
// the directory ending with the separator ("/" on this platform).

#include "forms/LanguageFont.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace Orb {

class TDirOpenForm : public QDialog {
    Q_OBJECT
public:
    explicit TDirOpenForm(QWidget *parent = nullptr);

    QComboBox *DriveComboBox1;         // the mount roots, "/" and the home directory
    QListWidget *DirectoryListBox1;    // the opened path, then its sub-directories
    QToolButton *button_up;
    QLineEdit *Edit1;                  // the selected directory, or one typed
    QPushButton *button_ok;
    QPushButton *button_close;

    // Opens the directory in the list and selects it.
    void setDirectory(const QString &path);
    QString directory() const { return m_directory; }

private:
    void fillDrives();
    void okClick();
    void itemSelected(QListWidgetItem *item);
    QString m_directory;
};

enum class TDialogType { Open, Save };

class TOpenDirDialog : public QObject {
    Q_OBJECT
public:
    explicit TOpenDirDialog(QObject *parent = nullptr);
    TDialogType DialogType = TDialogType::Open;
    TLanguage Language = GB;
    QString InitialDir;             // empty: the home directory

    // Shows the window; true when a directory was chosen with OK.
    bool Execute(QWidget *parent = nullptr);
    // The chosen path trimmed, ending with "/"; empty when none was chosen.
    QString DirName() const;

private:
    QString m_path;
};

} // namespace Orb
