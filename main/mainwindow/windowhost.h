#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace velorin {

// The window a content widget is shown in: its frame inside the main window
// or its own top-level window outside it (the widget itself when alone).
QWidget *HostOf(QWidget *content);

// Sets the caption of the content and of its host.
void SetHostCaption(QWidget *content, const QString &text);

// Reports when the host of `content` becomes the active window and when it
// stops being it, inside the main window's frame or outside it.
class ActivationWatch : public QObject
{
public:
    ActivationWatch(QWidget *content, std::function<void()> activated,
                    std::function<void()> deactivated);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchFrame();

    QWidget *m_content;
    std::function<void()> m_activated;
    std::function<void()> m_deactivated;
    QObject *m_frame = nullptr;
};

} // namespace velorin
