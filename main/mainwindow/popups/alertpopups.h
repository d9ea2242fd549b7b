#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "main/mainwindow/popups/popuplayout.h"

class QTimer;

namespace velorin {

struct Globals;

// The alert pop-up: a small frameless window kept above the others that
// draws its items, fades in, hides after its display time and may be
// dragged. It reports a click on an item and every change of its state.
class PopupWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PopupWindow(const PopupLayout &layout);

    const PopupLayout &layout() const { return m_layout; }
    void present();
    // The item at a point of the pop-up (the last drawn there); -1 for none.
    int itemAt(const QPoint &point) const;

signals:
    void itemClicked(int index);
    void stateChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    PopupLayout m_layout;
    QTimer *m_hide;
    QPoint m_pressAt;
    QPoint m_pressWindow;
    bool m_dragging = false;
};

// The main window's pop-ups: one at a time, each call replacing the one
// showing. A click on the frequencies tunes the radio, one on the calls
// makes them the spot manager's watch list.
class AlertPopups : public QObject
{
    Q_OBJECT
public:
    explicit AlertPopups(Globals &g, QObject *parent = nullptr);
    ~AlertPopups() override;

    void PopMessage(const QString &what);
    void PopStateMessage(const QString &what);

    PopupWindow *current() const { return m_popup; }

signals:
    // For the direct frequency setter of the radio control.
    void tune(qint32 frequency);
    // The clicked calls ("CALL,CALL,"), for the spot list to show them.
    void callsClicked(const QString &calls);

private:
    void show(const PopupLayout &layout);
    // The steps of both pop-ups around the show, with their trace lines.
    void closeShowing();
    void showTraced(const PopupLayout &layout, const QString &showLine);
    void clicked(int index);
    void recordPosition();

    Globals &m_g;
    QPointer<PopupWindow> m_popup;
    // Opacity, animation, display time and size of the last pop-up shown.
    PopupLayout m_lastLook;
};

} // namespace velorin
