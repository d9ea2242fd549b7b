#pragma once

#include <QPushButton>
#include <functional>

class QMenu;
class QTabWidget;
class QTimer;

namespace velorin {
class AlertQueues;
struct Globals;
class QuickFilterState;
} // namespace velorin

namespace velorin::spots::manager {

// What a filter side panel asks of the spot manager window that hosts it;
// the window implements it, so one panel class serves the window inside the
// frame and its outside twin alike.
class PanelHost
{
public:
    virtual void FolderView() = 0;      // hides or shows the side panels
    virtual void ResetAllFilters() = 0; // every panel's filter, then a rebuild
    // On, with its notice, when off. With `typingIn` the notice shows as a
    // tip beside that box, so no message box takes the keys.
    virtual void EngageQuickFilter(QWidget *typingIn) = 0;
    virtual void FocusSpotGrid() = 0; // the keyboard focus back to the spot grid
    // The program's quick filter, which the panels show and change.
    virtual QuickFilterState &quickFilter() = 0;
    // The program's alert queues, to which a watch test adds its alerts.
    virtual AlertQueues &alertQueues() = 0;

protected:
    ~PanelHost() = default;
};

// A panel button whose pressed state only the panel's code changes; a click
// reports the modifier keys held.
class PanelButton : public QPushButton
{
    Q_OBJECT

public:
    // Filter buttons take a release of either mouse button; a command button
    // (Sequence, a group or option button) only a left click, as any push button.
    enum class Clicks { LeftOrRight, LeftOnly };

    explicit PanelButton(const QString &caption, QWidget *parent = nullptr,
                         Clicks clicks = Clicks::LeftOrRight);

    bool isPressedOn() const { return isChecked(); }
    void setPressedOn(bool on) { setChecked(on); }
    void setBold(bool bold);
    bool isBold() const { return font().bold(); }
    // Pressed and bold together.
    void setOn(bool on)
    {
        setPressedOn(on);
        setBold(on);
    }

signals:
    void activated(Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool takes(Qt::MouseButton button) const;

    Clicks m_clicks;
    Qt::MouseButton m_pressedBy = Qt::NoButton;
};

// A quick-filter side panel of tabs that can show its choices in turn: the
// panel's name, a tab control "TabControl1" filling it, and the timer that
// steps a running Sequence every five seconds (and sleeps while none runs).
class SequencePanel : public QWidget
{
    Q_OBJECT

public:
    QTabWidget *tabs() const { return m_tabs; }
    // One step of a running Sequence.
    virtual void sequenceTick() = 0;

protected:
    SequencePanel(Globals &g, PanelHost &host, const QString &name, QWidget *parent);
    // Makes the Sequence's timer; once the panel is built.
    void startSequenceTimer();
    // The timer runs while the Sequence does.
    void followSequence();
    QuickFilterState &filter() const { return m_host.quickFilter(); }

    Globals &m_g;
    PanelHost &m_host;
    QTabWidget *m_tabs = nullptr;
    QTimer *m_timer = nullptr;
    bool m_sequence = false;
    int m_sequencePlace = 0;
};

// The "TreeContext" panel menu: "&Reset &all filters" through the host and,
// when `clearThis` is given, the panel's own reset (its clear procedure, then
// the list and the map rebuild). Opens on a right click on `area`.
QMenu *AddPanelMenu(QWidget *area, PanelHost &host, const QString &resetThisCaption,
                    std::function<void()> clearThis, std::function<void()> markChanged);

} // namespace velorin::spots::manager
