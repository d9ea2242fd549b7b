#pragma once

#include "main/core/widgets/windowhelpers.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QMenu;

namespace velorin {

// The viewer's size for a picture, in twips: the window and the picture area.
struct PhotoViewerSize
{
    QSize window, pictureArea;
};
PhotoViewerSize PhotoViewerSizeFor(const QSize &picturePixels, double twipsPerPixelX,
                                   double twipsPerPixelY);

// Takes a picture to print (the QSL card designer).
class PicturePrinter
{
public:
    virtual ~PicturePrinter() = default;
    virtual void printPicture(const QImage &picture) = 0;
};

// The Photo Viewer: the log window's current contact's picture at its own
// size, with Copy (to the clipboard) and Print on its right-click menu.
class Form88 : public QWidget, public ToolDispatch
{
    Q_OBJECT

public:
    explicit Form88(QWidget *parent = nullptr);

    // Shows the picture handed over and sizes the window to it; false (the
    // viewer keeps what it showed) for no picture.
    bool DisplayPic(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    QMenu *puRightMouse() const { return m_menu; }
    // Print hands the picture to `printer`; without one Print is off.
    void setPrinter(PicturePrinter *printer);
    void toolClicked(const QString &tool);
    bool knowsTool(const QString &name) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_picture1 = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_print = nullptr;
    QImage m_picture;
    PicturePrinter *m_printer = nullptr;
};

} // namespace velorin
