/*
 * Lists the directories from a root down to the opened one, then its sub-directories, and keeps
 * the path box and drive box in step with that list. setDirectory rebuilds everything when a
 * drive, an activated entry or the up button opens a directory. Selecting an entry copies its path
 * into the path box. TOpenDirDialog runs the form modally and keeps the path box's text when OK is
 * accepted.
 */
#include "forms/DirOpenForm.h"

#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orb {

namespace {

// Each entry is indented two spaces per level and carries its absolute path in Qt::UserRole, which
// every handler reads back instead of the shown text.
QListWidgetItem *DirItem(QListWidget *list, const QString &path, const QString &name,
                         int level, bool opened)
{
    auto *item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + name, list);
    item->setData(Qt::UserRole, path);
    item->setIcon(list->style()->standardIcon(opened ? QStyle::SP_DirOpenIcon
                                                     : QStyle::SP_DirClosedIcon));
    return item;
}

// Removable media and other mounts are listed where the desktop mounts them.
bool IsMediaMount(const QString &root)
{
    // Only volumes under these prefixes join the drive box, besides the root and the home
    // directory.
    for (const char *prefix : {"/media/", "/mnt/", "/run/media/"})
        if (root.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace

TDirOpenForm::TDirOpenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DirOpenForm"));
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DirectoryListBox1 = new QListWidget(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    button_up = new QToolButton(this);
    button_up->setObjectName(QStringLiteral("button_up"));
    button_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    button_ok = new QPushButton(QStringLiteral("确定"), this);
    button_ok->setObjectName(QStringLiteral("button_ok"));
    button_close = new QPushButton(QStringLiteral("取消"), this);
    button_close->setObjectName(QStringLiteral("button_close"));
    // Neither button is auto-default, so pressing Enter in the path box presses neither.
    for (QPushButton *b : {button_ok, button_close})
        b->setAutoDefault(false);

    auto *drives = new QHBoxLayout;
    drives->addWidget(DriveComboBox1, 1);
    drives->addWidget(button_up);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button_ok);
    buttons->addWidget(button_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(drives);
    layout->addWidget(DirectoryListBox1, 1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);
    resize(360, 380);

    fillDrives();
    connect(DriveComboBox1, &QComboBox::activated, this, [this](int i) {
        setDirectory(DriveComboBox1->itemData(i).toString());
    });
    connect(DirectoryListBox1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { itemSelected(item); });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setDirectory(item->data(Qt::UserRole).toString()); });
    connect(button_up, &QToolButton::clicked, this, [this] {
        QDir dir(m_directory);
        if (dir.cdUp())
            setDirectory(dir.absolutePath());
    });
    connect(button_ok, &QPushButton::clicked, this, [this] { Guarded([this] { okClick(); }); });
    connect(button_close, &QPushButton::clicked, this, &QDialog::reject);
}

void TDirOpenForm::fillDrives()
{
    QStringList roots{QDir::rootPath(), QDir::homePath()};
    // Invalid or unready volumes are left out. removeDuplicates drops the home directory when it
    // is the root itself.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && IsMediaMount(volume.rootPath()))
            roots << volume.rootPath();
    roots.removeDuplicates();
    for (const QString &root : roots)
        DriveComboBox1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), root, root);
}

void TDirOpenForm::setDirectory(const QString &path)
{
    const QFileInfo info(path);
    // A path that is not an existing directory leaves the list and both boxes unchanged.
    if (!info.isDir())
        return;
    m_directory = QDir::cleanPath(info.absoluteFilePath());
    // The list's signals are blocked during the rebuild, so clearing and refilling do not copy
    // each passing item into the path box. itemSelected is called once at the end instead.
    const QSignalBlocker block(DirectoryListBox1);
    DirectoryListBox1->clear();
    // The opened path from the root down, then what the directory holds.
    QStringList chain;
    // Walks up until cdUp fails, as it does at the root. For example, "/home/user/docs" gives "/",
    // "/home", "/home/user", "/home/user/docs".
    for (QDir d(m_directory);; ) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp())
            break;
    }
    QListWidgetItem *current = nullptr;
    for (int level = 0; level < chain.size(); ++level) {
        // The root has an empty file name, so level 0 shows the whole root path.
        const QString name = level == 0 ? chain[0] : QFileInfo(chain[level]).fileName();
        current = DirItem(DirectoryListBox1, chain[level], name, level, true);
    }
    const QFileInfoList subDirs = QDir(m_directory).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // Sub-directories sit one level deeper than the opened directory, sorted by name ignoring
    // case. current still points at the opened directory.
    for (const QFileInfo &sub : subDirs)
        DirItem(DirectoryListBox1, sub.absoluteFilePath(), sub.fileName(),
                int(chain.size()), false);
    DirectoryListBox1->setCurrentItem(current);
    itemSelected(current);
    // The drive box shows the innermost root holding the directory.
    int best = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString root = DriveComboBox1->itemData(i).toString();
        // The appended slash keeps "/home/user2" from counting as under a root "/home/user". Among
        // matching roots the longest wins, so "/media/usb/x" picks "/media/usb" over "/".
        const bool under = m_directory == root
                           || m_directory.startsWith(root.endsWith(QLatin1Char('/'))
                                                         ? root : root + QLatin1Char('/'));
        if (under && (best < 0 || root.size() > DriveComboBox1->itemData(best).toString().size()))
            best = i;
    }
    // When no root matches, -1 leaves the drive box without a selection.
    DriveComboBox1->setCurrentIndex(best);
}

void TDirOpenForm::itemSelected(QListWidgetItem *item)
{
    if (item)
        Edit1->setText(QDir::toNativeSeparators(item->data(Qt::UserRole).toString()));
}

void TDirOpenForm::okClick()
{
    // A blank path box is refused, and the window stays open with the focus in that box.
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        ShowWarningOn(this, QStringLiteral("必须选择一个目录"));
        return;
    }
    accept();
}

TOpenDirDialog::TOpenDirDialog(QObject *parent) : QObject(parent) {}

bool TOpenDirDialog::Execute(QWidget *parent)
{
    TDirOpenForm form(parent);
    form.setWindowTitle(DialogType == TDialogType::Open ? QStringLiteral("选择要保存的目录")
                                                        : QStringLiteral("选择要存放的目录"));
    form.setFont(LanguageFont(Language));
    // An InitialDir that is not a directory leaves the list empty, because setDirectory ignores
    // it.
    form.setDirectory(InitialDir.isEmpty() ? QDir::homePath() : InitialDir);
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    // The path box's text is kept as typed or selected; DirName later trims it and adds the
    // trailing slash.
    m_path = form.Edit1->text();
    return true;
}

QString TOpenDirDialog::DirName() const
{
    QString path = m_path.trimmed();
    if (path.isEmpty())
        return path;
    // For example, "/tmp" becomes "/tmp/", while "/" stays as it is.
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

} // namespace Orb
