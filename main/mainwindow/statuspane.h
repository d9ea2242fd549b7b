#pragma once

#include <QLabel>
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

} // namespace velorin
