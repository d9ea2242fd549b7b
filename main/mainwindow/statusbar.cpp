#include "main/mainwindow/statusbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <utility>

#include "main/core/widgets/windowhelpers.h"

namespace velorin {

namespace {

struct PaneStart
{
    int id;
    const char *text;
    int width;
};
const PaneStart PaneStarts[] = {{MainStatusBar::Frequency, "Frequency Waiting...", 0},
                                {MainStatusBar::Net, "Net Waiting...", 100},
                                {MainStatusBar::Live, "Live Waiting...", 120},
                                {MainStatusBar::Telnet, "Telnet Waiting...", 120},
                                {MainStatusBar::Tnc, "TNC Waiting...", 120},
                                {MainStatusBar::Radio, "Radio Waiting...", 220},
                                {MainStatusBar::Date, "Date Waiting...", 50},
                                {MainStatusBar::Time, "Time Waiting...", 60},
                                {MainStatusBar::CapsLock, "", 0},
                                {MainStatusBar::NumLock, "", 0}};

PanePicture StartPicture(int id)
{
    return id <= MainStatusBar::Radio ? PanePicture::Neutral : PanePicture::None;
}

} // namespace

// Sees each key once, at the window it is sent to, whichever control (or
// none) has the focus.
class MainStatusBar::LockKeyWatch : public QObject
{
public:
    explicit LockKeyWatch(MainStatusBar &bar) : QObject(&bar), m_bar(bar)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            watched->isWindowType())
            m_bar.showLocksAfter(*static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    MainStatusBar &m_bar;
};

std::optional<LockKeys> LockKeysOf(const QKeyEvent &event)
{
    // A key event made by the program carries no state of the keyboard.
    if (event.nativeScanCode() == 0)
        return std::nullopt;
    // X11 and Wayland (xkb) give the modifier state as it was before the
    // key: Lock is bit 1, and Num Lock is Mod2, bit 4, in the usual keymaps.
    const quint32 state = event.nativeModifiers();
    LockKeys keys{(state & 0x02) != 0, (state & 0x10) != 0};
    const bool lockKey = event.key() == Qt::Key_CapsLock || event.key() == Qt::Key_NumLock;
    // A lock switched off goes off as its key comes up, and that release
    // still reports it on: the press has told what the key did.
    if (lockKey && event.type() == QEvent::KeyRelease)
        return std::nullopt;
    // A lock key's own press switches its lock.
    if (event.type() == QEvent::KeyPress && !event.isAutoRepeat()) {
        if (event.key() == Qt::Key_CapsLock)
            keys.caps = !keys.caps;
        if (event.key() == Qt::Key_NumLock)
            keys.num = !keys.num;
    }
    return keys;
}

MainStatusBar::MainStatusBar(QStatusBar *bar)
    : QObject(bar), m_bar(bar), m_locks(WindowSystemKeyboardLocks())
{}

MainStatusBar::~MainStatusBar() = default;

void MainStatusBar::readLocksFrom(std::unique_ptr<KeyboardLocks> locks)
{
    m_locks = std::move(locks);
    showLocksNow();
}

void MainStatusBar::showLocksNow()
{
    if (m_locks)
        if (const auto keys = m_locks->now())
            showLockKeys(*keys);
}

void MainStatusBar::showLocksAfter(const QKeyEvent &key)
{
    // The window system's own state, read as the key arrives, is the state
    // after it whichever key switched a lock; the key's report stands in
    // where there is none to read.
    std::optional<LockKeys> keys = m_locks ? m_locks->now() : std::nullopt;
    if (!keys)
        keys = LockKeysOf(key);
    if (keys)
        showLockKeys(*keys);
}

void MainStatusBar::CreateStatusPanes()
{
    if (!m_panes.isEmpty())
        return;
    m_bar->setVisible(true);
    for (const PaneStart &s : PaneStarts) {
        StretchingPaneHolder *holder =
            s.id == Frequency ? new StretchingPaneHolder(m_bar) : nullptr;
        StatusPane *label = holder ? holder->pane() : new StatusPane(m_bar);
        label->setObjectName(QStringLiteral("StatusPane%1").arg(s.id));
        label->setProperty("paneId", s.id);
        label->installEventFilter(this);
        m_panes.insert(s.id, label);
        m_pictures.insert(s.id, StartPicture(s.id));
        if (s.width > 0)
            label->setMinimumWidth(s.width);
        setPaneText(s.id, QString::fromLatin1(s.text));
        if (holder)
            m_bar->addWidget(holder, 1);
        else
            m_bar->addPermanentWidget(label);
    }
    // The lock indicators show the keyboard's state from the start and
    // follow it at each key.
    showLocksNow();
    new LockKeyWatch(*this);
}

void MainStatusBar::showLockKeys(const LockKeys &keys)
{
    setPaneText(CapsLock, keys.caps ? QStringLiteral("CAP") : QString());
    setPaneText(NumLock, keys.num ? QStringLiteral("NUM") : QString());
}

void MainStatusBar::restartPane(int id)
{
    for (const PaneStart &s : PaneStarts)
        if (s.id == id && m_panes.contains(id)) {
            m_pictures.insert(id, StartPicture(id));
            setPaneText(id, QString::fromLatin1(s.text));
        }
}

QString MainStatusBar::paneText(int id) const
{
    return m_shown.value(id).text;
}

void MainStatusBar::setPaneText(int id, const QString &text)
{
    StatusPane *pane = m_panes.value(id);
    if (!pane)
        return;
    // The tick sets most panes to what they already show: only a change
    // goes in.
    const Shown shown{text, m_pictures.value(id)};
    auto it = m_shown.find(id);
    if (it != m_shown.end() && *it == shown)
        return;
    m_shown.insert(id, shown);
    pane->showState(shown.picture, text);
}

PanePicture MainStatusBar::panePicture(int id) const
{
    return m_pictures.value(id, PanePicture::None);
}

void MainStatusBar::setPanePicture(int id, PanePicture picture)
{
    if (!m_panes.contains(id))
        return;
    m_pictures.insert(id, picture);
    if (m_shown.value(id).picture != picture)
        setPaneText(id, paneText(id));
}

void MainStatusBar::showOnPane(int id, PanePicture picture, const QString &text)
{
    if (!text.isNull())
        setPaneText(id, text);
    if (picture != PanePicture::None)
        setPanePicture(id, picture);
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    // A click: the left button goes down and comes up on the same pane (the
    // pane that took the press gets the release wherever it is let go).
    // Other buttons are no click of a pane.
    const QVariant id = watched->property("paneId");
    const bool left = (event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::MouseButtonRelease) &&
                      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (id.isValid() && left && event->type() == QEvent::MouseButtonPress) {
        m_pressedPane = id.toInt();
    } else if (id.isValid() && left && event->type() == QEvent::MouseButtonRelease) {
        const auto *pane = qobject_cast<QWidget *>(watched);
        if (std::exchange(m_pressedPane, -1) == id.toInt() && pane &&
            IsLeftReleaseIn(event, pane->rect()))
            emit paneClicked(id.toInt());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velorin
