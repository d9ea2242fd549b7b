#pragma once

#include <QFrame>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;

namespace velorin::settings {

// The "Actual size" marker, 40 by 30 pixels, with its corner at the stored
// position's percentages of the area ("<x>x<y>y"; without "x" both numbers
// are the leading one, a missing number is 0).
QRect ActualSizeMarker(const QString &position, const QSize &area);

// The stored position of a corner in the area: whole percentages, halves to
// the even neighbour, within the 16-bit range ("25x40y").
QString PicturePositionText(const QPoint &corner, const QSize &area);

// The main window's client area in small (`Picture1`) with the picture on it
// (`image1`): scaled over the area, or placed by dragging with the left button.
class BackgroundPreview : public QFrame
{
    Q_OBJECT

public:
    explicit BackgroundPreview(QWidget *parent = nullptr);

    // Shows the picture at `path`; an unreadable file leaves the preview as it was.
    void showPicture(const QString &path);
    void clearPicture();
    void scaleToFit();
    void actualSize(const QString &position);

    QRect imageGeometry() const;
    QString positionText() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveImageTo(const QPoint &corner);

    QLabel *m_image;
};

} // namespace velorin::settings
