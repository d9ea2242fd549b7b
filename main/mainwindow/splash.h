#pragma once

#include <QPixmap>
#include <QWidget>

namespace velorin {

// "Version " and the program's major, minor and revision numbers, each
// without leading zeros (an empty or short version reads as zeros).
QString ProgramVersionText(const QString &applicationVersion);

// The splash window shown while the main window loads: 600 × 300 pixels,
// centred, borderless, shaped by its picture, with the version text.
class frmSplash1 : public QWidget
{
    Q_OBJECT

public:
    // dataPath: the picture comes from Bmps/splash4.jpg under it, else from
    // the program's own Bmps folder; without either the shipped drawing.
    explicit frmSplash1(const QString &dataPath, QWidget *parent = nullptr);

    // Places a window at the centre of its screen.
    static void gsCenterWindow(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QString m_version;
};

} // namespace velorin
