/*
 * Coordinates the main form with its child business windows. Each open child is kept as a record,
 * newest first, holding the id returned by TOrbChild::ShowChild. ChildMessages show, hide and
 * close signals carrying that id update the record. While any child is visible, the main form's
 * panels and tool bars can be hidden, and they return when none is visible; both depend on the
 * IsHidePanel and HideToolBar switches. The same object claims the single-instance name, refuses
 * to close the main form while a child window lives, and stores the background picture path under
 * the ImageFile settings key.
 */
#include "app/OrbMain.h"

#include "app/SingleInstance.h"
#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/Settings.h"
#include "rights/ChildMessages.h"
#include "rights/OrbChild.h"
#include "rights/RightsModel.h"
#include "rights/WindowRegistry.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>
#include <stdexcept>

namespace Orb {

// Only one controller is allowed per form, and a second one throws. The event filter on the form
// lets eventFilter veto its closing.
TOrbMain::TOrbMain(QWidget *mainForm) : QObject(mainForm), m_form(mainForm)
{
    setObjectName(QStringLiteral("OrbMain"));
    for (QObject *o : mainForm->children())
        if (o != this && qobject_cast<TOrbMain *>(o))
            throw std::logic_error("TOrbMain");
    mainForm->installEventFilter(this);
}

TOrbMain::~TOrbMain() = default;

QString TOrbMain::AccessKind() const
{
    return DataBaseName.isEmpty() ? QString() : QStringLiteral("Q");
}

bool TOrbMain::Initialize(const QString &applicationTitle)
{
    // ChildMessages must be wired before any child opens, because open, hide and close are only
    // known through these signals.
    ChildMessages &m = ChildMessages::instance();
    m.setMainWindow(m_form);
    connect(&m, &ChildMessages::TOrbShowFormMessage, this, &TOrbMain::onShowMessage);
    connect(&m, &ChildMessages::TOrbHideFormMessage, this, &TOrbMain::onHideMessage);
    connect(&m, &ChildMessages::TOrbCloseFormMessage, this, &TOrbMain::onCloseMessage);

    m_instance = new SingleInstance(QStringLiteral("Orb") + applicationTitle, this);
    // A second launch asks this instance to come forward. The form is restored if minimised, then
    // raised and activated.
    connect(m_instance, &SingleInstance::raiseRequested, this, [this] {
        if (!m_form)
            return;
        if (m_form->isMinimized())
            m_form->showNormal();
        m_form->raise();
        m_form->activateWindow();
    });
    if (m_instance->acquire())
        return true;
    ShowWarning(kAlreadyRunningText);
    return false;
}

bool TOrbMain::HasRight(const QString &composeName, const QString &programName,
                        const QString &userId)
{
    return HasBrowseRight(composeName, programName, userId);
}

// Looks only at the first record with this name. A record whose window is gone is dropped, and
// false is returned so the caller creates a new window.
bool TOrbMain::ActivateChild(const QString &name)
{
    for (int i = 0; i < m_children.size(); ++i) {
        if (m_children[i].name != name)
            continue;
        QWidget *w = m_children[i].window;
        if (w) {
            if (w->isMinimized())
                w->showNormal();
            w->raise();
            w->activateWindow();
            return true;
        }
        removeAt(i);   // destroyed without its close message
        return false;
    }
    return false;
}

// The record starts as visible and goes to the front of the list, so eventFilter and ActivateChild
// see the newest window first. The open-windows menu entry runs onClick, which may be empty.
void TOrbMain::RegisterChild(const QString &name, QWidget *window, int windowId,
                             std::function<void()> onClick, const QString &caption)
{
    HidePanels();
    HideToolBars();
    Record r{windowId, name, window, true, nullptr};
    if (QMenu *menu = OpenWindowsMenu()) {
        menu->setTitle(QStringLiteral("打开的窗口"));
        menu->menuAction()->setVisible(true);
        r.menuItem = menu->addAction(caption);
        connect(r.menuItem, &QAction::triggered, this, [onClick] {
            if (onClick)
                onClick();
        });
    }
    m_children.prepend(r);
}

QWidget *TOrbMain::OpenChild(const QString &name, const QString &caption,
                             std::function<void()> onClick, const RightCheck &allowed)
{
    // While an exclusive window is open, nothing else may open or be raised through here.
    if (Exclusive) {
        ShowWarning(kExclusiveText);
        return nullptr;
    }
    if (ActivateChild(name)) {
        QWidget *w = ChildWindow(name);
        if (auto *child = w->findChild<TOrbChild *>(QString(), Qt::FindDirectChildrenOnly))
            child->ShowChild(90);
        return w;
    }
    const WindowEntry *entry = FindWindowEntry(name);
    // A window name with no registered factory gives nullptr. An empty RightCheck skips the rights
    // test entirely.
    if (!entry || (allowed && !allowed()))
        return nullptr;
    // The window is parented to the main form and deleted when closed. A window without its own
    // TOrbChild gets one attached, so that it can show itself and send the id messages.
    QWidget *w = entry->create(m_form);
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto *child = w->findChild<TOrbChild *>(QString(), Qt::FindDirectChildrenOnly);
    if (!child) {
        child = new TOrbChild(w);
        child->Attach();
    }
    child->NotTopShow = true;
    const int id = child->ShowChild(90);
    // An id of 0 means showing failed. The new window is closed, which also deletes it, and
    // nothing is registered.
    if (id == 0) {
        w->close();
        return nullptr;
    }
    RegisterChild(name, w, id, std::move(onClick), caption);
    return w;
}

QStringList TOrbMain::ChildNames() const
{
    QStringList names;
    for (const Record &r : m_children)
        names << r.name;
    return names;
}

QWidget *TOrbMain::ChildWindow(const QString &name) const
{
    for (const Record &r : m_children)
        if (r.name == name)
            return r.window;
    return nullptr;
}

QMenu *TOrbMain::OpenWindowsMenu() const
{
    if (!MainMenu)
        return nullptr;
    const auto actions = MainMenu->actions();
    // Returns nullptr for a missing menu bar, an index out of range, or an action at that index
    // that has no menu.
    return MainMenuIndex >= 0 && MainMenuIndex < actions.size()
               ? actions.at(MainMenuIndex)->menu()
               : nullptr;
}

void TOrbMain::setPanelsVisible(bool visible)
{
    if (!IsHidePanel || !m_form)
        return;
    // Only direct children of Panel1, or of the form if there is no Panel1, whose names start with
    // "Panel" are switched. Nothing happens while IsHidePanel is false.
    QWidget *host = m_form->findChild<QWidget *>(QStringLiteral("Panel1"));
    for (QObject *o : (host ? host : m_form.data())->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && w->objectName().startsWith("Panel"))
            w->setVisible(visible);
}

void TOrbMain::ShowPanels()
{
    setPanelsVisible(true);
}

void TOrbMain::HidePanels()
{
    setPanelsVisible(false);
}

void TOrbMain::ShowToolBars()
{
    if (!HideToolBar || !m_form)
        return;
    for (QToolBar *bar : m_form->findChildren<QToolBar *>())
        bar->setVisible(true);
}

void TOrbMain::HideToolBars()
{
    if (!HideToolBar || !m_form)
        return;
    for (QToolBar *bar : m_form->findChildren<QToolBar *>())
        bar->setVisible(false);
    // Besides the tool bars, a child named MainPanel is hidden. ShowToolBars does not show it
    // again.
    if (QWidget *panel = m_form->findChild<QWidget *>(QStringLiteral("MainPanel")))
        panel->setVisible(false);
}

int TOrbMain::indexOf(int id) const
{
    for (int i = 0; i < m_children.size(); ++i)
        if (m_children[i].id == id)
            return i;
    return -1;
}

bool TOrbMain::anyVisible() const
{
    for (const Record &r : m_children)
        if (r.visible)
            return true;
    return false;
}

// Removes the record and its open-windows entry. Once the menu has no entries left, its title is
// cleared and it is hidden again.
void TOrbMain::removeAt(int index)
{
    Record r = m_children.takeAt(index);
    delete r.menuItem;
    QMenu *menu = OpenWindowsMenu();
    if (menu && menu->actions().isEmpty()) {
        menu->setTitle(QString());
        menu->menuAction()->setVisible(false);
    }
}

void TOrbMain::onShowMessage(int id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    // The state is checked before this record is marked visible, so panels and tool bars are
    // hidden only when the first child becomes visible.
    if (!anyVisible()) {
        HidePanels();
        HideToolBars();
    }
    m_children[i].visible = true;
}

void TOrbMain::onHideMessage(int id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    m_children[i].visible = false;
    // Panels and tool bars return only when the last visible child is hidden.
    if (!anyVisible()) {
        ShowPanels();
        ShowToolBars();
    }
}

void TOrbMain::onCloseMessage(int id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    // Any child's close clears Exclusive, not only the window that set it.
    Exclusive = false;
    m_children[i].visible = false;
    if (!anyVisible()) {
        ShowPanels();
        ShowToolBars();
    }
    removeAt(i);
}

bool TOrbMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form || event->type() != QEvent::Close)
        return false;
    // Only the newest record is checked. If its window still exists, closing is refused with a
    // warning and the event is ignored. A stale first record lets the form close.
    if (!m_children.isEmpty() && m_children.first().window) {
        ShowWarning(kExitGuardText);
        HidePanels();
        event->ignore();
        return true;
    }
    return false;
}

QString TOrbMain::ChooseImageFile()
{
    // An empty ImageFile key turns the whole picture feature off: choosing returns nothing, and
    // clearing and reading do nothing.
    if (ImageFile.isEmpty())
        return QString();
    QFileDialog dialog(m_form);
    dialog.setObjectName(QStringLiteral("OpenPictureDialog"));
    dialog.setNameFilter(QStringLiteral("BMP,JPG,JPEG (*.bmp *.jpg *.jpeg *.BMP *.JPG *.JPEG)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().first();
    if (!QFileInfo(file).isFile()) {
        ShowWarning(QStringLiteral("图像文件不存在"));
        return QString();
    }
    // The absolute path is stored, so the picture is found again whatever the working directory.
    WriteRegistryText(ImageFile, QFileInfo(file).absoluteFilePath());
    return QFileInfo(file).absoluteFilePath();
}

void TOrbMain::ClearImageFile()
{
    if (!ImageFile.isEmpty())
        WriteRegistryText(ImageFile, QString());
}

QString TOrbMain::ReadImageFile()
{
    if (ImageFile.isEmpty())
        return QString();
    const QString file = ReadRegistryText(ImageFile);
    // A stored path whose file has since disappeared reads as empty, so the picture stays hidden.
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

} // namespace Orb
