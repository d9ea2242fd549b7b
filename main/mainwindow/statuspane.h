#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

namespace velorin {

// The state pictures of the status panes.
enum class PanePicture { None = 0, Neutral = 402, Off = 403, On = 404 };

// One pane of the main window's status bar: a plain text after the round
// mark of its state, when it has one. Plain text is laid out by the font
// alone, not as a document: the panes change with every frequency the radio
// reports, and a changed pane lays the whole bar out again.
class StatusPane : public QLabel
{
public:
    explicit StatusPane(QWidget *parent);

    void showState(PanePicture picture, const QString &text);
    PanePicture picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int markSize() const;

    PanePicture m_picture = PanePicture::None;
};

// Holds the pane that takes the bar's spare width: the frequency pane, whose
// text changes at each step of the dial. A label asks its parent's layout
// again at each new text; here that costs a look at the pane's size hints,
// and the bar is laid out again only when they changed.
class StretchingPaneHolder : public QWidget
{
public:
    explicit StretchingPaneHolder(QWidget *parent);

    StatusPane *pane() const { return m_pane; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    StatusPane *m_pane;
    // The hints the bar's layout last took.
    mutable QSize m_hint, m_minimum;
};

} // namespace velorin
