#pragma once

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QList>

namespace velorin::designers::testing {

// Whether the busy pointer was up at each change of a window title, for
// work that ends by naming the window after what it wrote.
class BusyAtTitleChange : public QObject
{
public:
    BusyAtTitleChange() { qApp->installEventFilter(this); }
    ~BusyAtTitleChange() override { qApp->removeEventFilter(this); }

    bool allBusy() const { return !m_seen.isEmpty() && !m_seen.contains(false); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::WindowTitleChange)
            m_seen << (QApplication::overrideCursor() &&
                       QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        return false;
    }

private:
    QList<bool> m_seen;
};

} // namespace velorin::designers::testing
