#pragma once

#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace velorin {

// The frame every side panel of the log window shares: its caption bar
// (`ShortcutCaption1`) across the full width, the close button at its right
// end (all panels but QSO History) and the panel's own controls below.
class SidePanel : public QWidget
{
    Q_OBJECT

public:
    SidePanel(const QString &objectName, const QString &caption, bool closeButton,
              QWidget *parent = nullptr);

    QLabel *captionBar() const { return m_caption; }
    void setCaption(const QString &text);
    QVBoxLayout *body() const { return m_body; }

signals:
    // The close button: the host closes the side pane.
    void closeRequested();

private:
    QLabel *m_caption = nullptr;
    QToolButton *m_close = nullptr;
    QVBoxLayout *m_body = nullptr;
};

} // namespace velorin
