/*
 * Shows one picture in a window sized around it and lets the operator copy or print it. DisplayPic
 * keeps the image beside the label's pixmap, and toolClicked works on that kept image, so the two
 * are set together. Sizes are worked out in twips and brought back to pixels with the same two
 * screen factors. A right press on the label comes through eventFilter and opens the menu, whose
 * chosen action reaches toolClicked by its object name.
 */
#include "main/logbookwindows/editor/photoviewer.h"

#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/screentwips.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace velorin {

PhotoViewerSize PhotoViewerSizeFor(const QSize &picturePixels, double twipsPerPixelX,
                                   double twipsPerPixelY)
{
    // At 15 twips a pixel, a picture of 200 x 100 pixels is 3000 x 1500 twips, which gives a
    // window of 3150 x 1750 and a picture area of 3030 x 1630: the area stays a little larger than
    // the picture.
    const QSize window(qRound(picturePixels.width() * twipsPerPixelX) + 150,
                       qRound(picturePixels.height() * twipsPerPixelY) + 250);
    return {window, QSize(window.width() - 120, window.height() - 120)};
}

Form88::Form88(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form88"));
    setWindowTitle(QStringLiteral("Photo Viewer"));
    m_picture1 = NamedChild<QLabel>("Picture1", this);
    m_picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture1->installEventFilter(this);
    m_menu = NamedChild<QMenu>("puRightMouse", this);
    m_copy = m_menu->addAction(QStringLiteral("&Copy"));
    // The object name is what the menu sends on, so a changed name must change in knowsTool and
    // toolClicked too.
    m_copy->setObjectName(QStringLiteral("puCopy"));
    m_print = m_menu->addAction(QStringLiteral("&Print"));
    m_print->setObjectName(QStringLiteral("puPrint"));
    m_print->setEnabled(false); // until a designer takes the picture
    connect(m_menu, &QMenu::triggered, this, [this](QAction *a) { toolClicked(a->objectName()); });
}

bool Form88::DisplayPic(const QImage &picture)
{
    if (picture.isNull())
        return false;
    m_picture = picture;
    m_picture1->setPixmap(QPixmap::fromImage(picture));
    const double tx = ScreenTwipsPerPixel(*this, false), ty = ScreenTwipsPerPixel(*this, true);
    const PhotoViewerSize size = PhotoViewerSizeFor(picture.size(), tx, ty);
    const QSize window(qRound(size.window.width() / tx), qRound(size.window.height() / ty));
    const QSize area(qRound(size.pictureArea.width() / tx), qRound(size.pictureArea.height() / ty));
    // The picture sits one pixel in, as the window draws it.
    m_picture1->setGeometry(1, 1, area.width(), area.height());
    // The size is the inside of the window: a frame's title bar and borders
    // come on top, or they would cover the picture's lower rows.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->resize(frame->size() - QWidget::size() + window);
    else
        resize(window);
    return true;
}

void Form88::setPrinter(PicturePrinter *printer)
{
    // The printer is borrowed, not owned: it must outlive its use here or be taken back with null,
    // which also greys Print.
    m_printer = printer;
    m_print->setEnabled(m_printer != nullptr);
}

bool Form88::knowsTool(const QString &name) const
{
    return name == QLatin1String("puCopy") || name == QLatin1String("puPrint");
}

void Form88::toolClicked(const QString &tool)
{
    if (!KnowsOrReportsTool(*this, *this, tool))
        return;
    if (m_picture.isNull())
        return;
    // Print fills the clipboard as well, before the picture goes to the printer.
    if (tool == QLatin1String("puCopy") || tool == QLatin1String("puPrint"))
        QApplication::clipboard()->setImage(m_picture);
    if (tool == QLatin1String("puPrint") && m_printer)
        m_printer->printPicture(m_picture);
}

bool Form88::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture1 && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            m_menu->popup(mouse->globalPosition().toPoint());
            // The press is used up here, so the label itself does not see it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velorin
