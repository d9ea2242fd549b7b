#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace velorin {
class WindowOpener;
}

namespace velorin {

// The window to take the wheel now, or nullptr for none.
class WheelTarget
{
public:
    virtual ~WheelTarget() = default;
    virtual QWidget *target() = 0;
    // Every loaded window that takes the wheel while it is the active one.
    virtual QList<QWidget *> takers() { return {}; }
};

// Hands a wheel turned over any window of the program to the window that
// takes the wheel while it is the active one (the band spotter, the Tuner),
// the way the wheel follows the keyboard focus. Installed on the
// application; a wheel over the taking window itself goes its own way, and
// over such a window while none is active it does nothing.
class WheelRoute : public QObject
{
public:
    explicit WheelRoute(std::unique_ptr<WheelTarget> target, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<WheelTarget> m_target;
};

// Whether the active form takes the wheel: the band spotter's forms while
// its active flag is set, else the Tuner's.
bool TakesTheWheel(const QString &activeForm, bool bandSpotterActive);

// The loaded window of the active form when it takes the wheel, else nullptr.
QWidget *WheelTakingForm(const WindowOpener &opener, const QString &activeForm,
                         bool bandSpotterActive);
// The loaded windows of the forms that take the wheel, active or not.
QList<QWidget *> WheelTakingForms(const WindowOpener &opener);

} // namespace velorin
