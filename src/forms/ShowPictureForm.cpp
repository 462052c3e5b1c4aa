/*
 * Modal picture viewer: a close button over a panel that holds a label showing a BMP or JPEG image
 * at its own size. The image is centred when the dialog is shown and can then be dragged with the
 * left mouse button through an event filter on the label. ShowPictureFile checks that the file
 * reads before running the viewer, so a bad file gives one warning on the parent and no empty
 * window.
 */
#include "forms/ShowPictureForm.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orb {

TShowPictureForm::TShowPictureForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShowPictureForm"));
    setWindowTitle(QStringLiteral("图片浏览"));
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("button_close"));
    close->setText(QStringLiteral("关闭"));
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Image1 = new QLabel(Panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::OpenHandCursor);
    // The filter sees the label's own mouse events. The label sits in Panel without a layout, so
    // move() and resize() on it hold.
    Image1->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(close, 0, Qt::AlignLeft);
    layout->addWidget(Panel, 1);
    resize(640, 480);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
}

namespace {

// The reader's format by the extension, compared in upper case; empty for
// the extensions the viewer does not load.
QByteArray PictureFormat(const QString &nameForExtension)
{
    const QString ext = QFileInfo(nameForExtension).suffix().toUpper();
    if (ext == QLatin1String("BMP"))
        return "BMP";
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG"))
        return "JPEG";
    return {};
}

QImage ReadPicture(const QString &fileName, const QByteArray &format)
{
    QImageReader reader(fileName, format);
    return reader.read();
}

} // namespace

bool TShowPictureForm::LoadPicture(const QString &fileName, const QString &nameForExtension)
{
    const QByteArray format = PictureFormat(nameForExtension);
    // An extension with no format loads nothing and still reports success, and the label keeps
    // what it showed before.
    if (format.isEmpty())
        return true;
    const QImage image = ReadPicture(fileName, format);
    if (image.isNull()) {
        ShowWarningOn(this, QStringLiteral("图形文件装载过程发生错误"));
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(image));
    // The label takes the image's size, which place() uses to centre it.
    Image1->resize(image.size());
    return true;
}

void TShowPictureForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
}

// Centred in the panel, or at its left or top edge when larger.
void TShowPictureForm::place()
{
    const QSize p = Panel->size(), i = Image1->size();
    // Integer halves of the spare room: a 200x100 image in a 600x400 panel goes to (200, 150), and
    // an 800-wide one goes to x 0.
    Image1->move(qMax(0, (p.width() - i.width()) / 2), qMax(0, (p.height() - i.height()) / 2));
}

bool TShowPictureForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != Image1 || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove))
        return QDialog::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // The press point is in label coordinates. Because the label moves with the drag, adding
        // the offset from that point keeps the grabbed spot under the cursor.
        m_dragFrom = mouse->position().toPoint();
        return true;
    }
    if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        Image1->move(Image1->pos() + mouse->position().toPoint() - m_dragFrom);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowPictureFile(const QString &title, const QString &fileName, QWidget *parent)
{
    TShowPictureForm form(parent);
    form.setWindowTitle(title);
    // Read the way the viewer reads it, so the viewer's own message never shows.
    const QByteArray format = PictureFormat(fileName);
    if (format.isEmpty() || ReadPicture(fileName, format).isNull()) {
        ShowWarningOn(parent, QStringLiteral("图片文件打开错误"));
        return false;
    }
    // The file has just been read the same way, so the result here goes unchecked.
    form.LoadPicture(fileName, fileName);
    RunModal(&form);
    return true;
}

} // namespace Orb
