#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace velorin::awards {

// What the WAS and WAZ windows share of their frame: the host they live in
// (their MDI sub-window or themselves), its place in twips, the first
// showing and every activation.
class AwardWindowFrame : public QObject
{
    Q_OBJECT

public:
    explicit AwardWindowFrame(QWidget *window);

    QWidget *host() const;
    QRect twipsGeometry() const; // left, top, width, height of the host
    void setTwipsGeometry(const QRect &twips);
    bool minimised() const;

signals:
    void firstShown();
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void becameActive();

    QWidget *m_window;
    bool m_shown = false;
    bool m_active = false; // an activation ran and the window has not lost it since
};

// An award window's name and caption; it deletes itself when closed.
void NameAwardWindow(QWidget *window, const QString &name, const QString &caption);

// A tool `name` in `band`, kept in `tools`; a click runs `click` with the
// name (a check tool has toggled its own mark by then).
QAction *AddBandTool(QMenu *band, const char *name, const char *caption, bool check,
                     QHash<QString, QAction *> &tools,
                     const std::function<void(const QString &tool)> &click);

} // namespace velorin::awards
