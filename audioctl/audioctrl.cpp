/*
 * Shows captured audio on a widget and turns method calls and mouse input into settings and
 * signals. Start creates a CRecorder, whose capture thread hands each analysed block to ShowBlock;
 * that draws into the shared screen image and queues an update, and paintEvent puts the image on
 * the widget. One mutex guards the picture and the bound control, while settings cross threads as
 * atomics. Starting, restarting and stopping wait for the capture thread, so none of them may be
 * called with the drawing lock held: ShowBlock could be waiting for it.
 */
#include "audioctl/audioctrl.h"

#include "audioctl/audiosettings.h"
#include "audioctl/fft.h"
#include "audioctl/recorder.h"

#include <QApplication>
#include <QMediaDevices>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace velorin::audio {

namespace {

const char ExceptionTitle[] = "Exception";

// Shared by the user-interface thread (paint, members) and the capture
// thread (ShowBlock); everything here is guarded by lock.
struct SharedDrawing
{
    QMutex lock;
    CAudioCtrl *binding = nullptr; // the control that blocks are drawn on
    MemoryImage memory;
    QImage screen; // the bound control's current picture
};

// A local static is built once even if both threads make the first call together.
SharedDrawing &drawing()
{
    static SharedDrawing shared;
    return shared;
}

// Touched only on the user-interface thread.
struct ControlState
{
    // Null while capture is stopped.
    std::unique_ptr<CRecorder> recorder;
    CAudioCtrl::InputLister inputLister;
    // Entered by the constructor and removed by the destructor.
    std::vector<CAudioCtrl *> controls;
    QString lastMessage;
};

ControlState &state()
{
    static ControlState controlState;
    return controlState;
}

QList<QAudioDevice> audioInputs()
{
    const ControlState &s = state();
    return s.inputLister ? s.inputLister() : QMediaDevices::audioInputs();
}

// Boxes have no owner window and do not block: capture goes on behind them.
void showMessage(const QString &title, const QString &text)
{
    ControlState &s = state();
    s.lastMessage = text;
    const auto icon =
        title == QLatin1String(ExceptionTitle) ? QMessageBox::Warning : QMessageBox::NoIcon;
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("AudioMessageBox"));
    box->setModal(false);
    box->show();
    // A slot may create a control and so grow the list; looping over a copy keeps the iterators
    // valid.
    const std::vector<CAudioCtrl *> controls = s.controls;
    for (CAudioCtrl *control : controls)
        emit control->messageShown(title, text);
}

// From the capture thread: the box is shown on the user-interface thread.
void postMessage(const QString &title, const QString &text)
{
    // Queued, not blocking: during Start the user-interface thread is itself waiting for the
    // capture thread, and waiting here too would lock both. The strings are captured by value
    // because the call runs after this function has returned.
    QMetaObject::invokeMethod(
        qApp, [title, text] { showMessage(title, text); }, Qt::QueuedConnection);
}

// Other buttons give 0, on which the press, release and double-click handlers emit nothing.
short buttonBit(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Combines all held buttons, where buttonBit names the one that changed: left and middle give 1 |
// 4 = 5.
short buttonBits(Qt::MouseButtons buttons)
{
    return short((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                 (buttons & Qt::MiddleButton ? 4 : 0));
}

short shiftBits(Qt::KeyboardModifiers modifiers)
{
    return short((modifiers & Qt::ShiftModifier ? 1 : 0) |
                 (modifiers & Qt::ControlModifier ? 2 : 0) | (modifiers & Qt::AltModifier ? 4 : 0));
}

// Lowers cleared on the first block after Mode has reset viewEntered and leaves it alone on later
// blocks. The caller must hold the drawing lock, since memory is shared.
void enterView(MemoryImage &memory)
{
    AudioSettings &settings = audioSettings();
    if (!settings.viewEntered) {
        memory.cleared = false;
        settings.viewEntered = true;
    }
}

} // namespace

CAudioCtrl::CAudioCtrl(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Audio"));
    // Qt no longer erases the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events also arrive with no button held; MouseMove then carries Button 0.
    setMouseTracking(true);
    m_clientSize = size();
    state().controls.push_back(this);
}

CAudioCtrl::~CAudioCtrl()
{
    {
        // ShowBlock uses the binding only under this lock, so once it is null no block can reach
        // this control. The next control painted takes the binding over.
        SharedDrawing &shared = drawing();
        QMutexLocker lock(&shared.lock);
        if (shared.binding == this) {
            shared.binding = nullptr;
            shared.memory = MemoryImage{};
            shared.screen = QImage();
        }
    }
    // The drawing lock is released by now, and must be: resetting the recorder waits for the
    // capture thread, which may be waiting for that lock in ShowBlock.
    ControlState &s = state();
    s.controls.erase(std::remove(s.controls.begin(), s.controls.end(), this), s.controls.end());
    // Capture must not outlive every control that could show it.
    if (s.controls.empty())
        s.recorder.reset();
}

short CAudioCtrl::Device() const
{
    return short(audioSettings().device);
}

void CAudioCtrl::setLineR(short value)
{
    audioSettings().lineR = value;
    m_modified = true;
}

void CAudioCtrl::setLineG(short value)
{
    audioSettings().lineG = value;
    m_modified = true;
}

void CAudioCtrl::setLineB(short value)
{
    audioSettings().lineB = value;
    m_modified = true;
}

void CAudioCtrl::setMarkerR(short value)
{
    audioSettings().markerR = value;
    m_modified = true;
}

void CAudioCtrl::setMarkerG(short value)
{
    audioSettings().markerG = value;
    m_modified = true;
}

void CAudioCtrl::setMarkerB(short value)
{
    audioSettings().markerB = value;
    m_modified = true;
}

// Only stored here: an open device stays in use until Start, QuickReset or a restarting Clear
// reads the new value.
void CAudioCtrl::setDevice(short value)
{
    audioSettings().device = value;
}

// Returns after the capture thread has ended, so no further block arrives from it.
void CAudioCtrl::Stop()
{
    state().recorder.reset();
}

void CAudioCtrl::Start()
{
    ControlState &s = state();
    // Two recorders would fight over the device: the earlier one ends first.
    s.recorder.reset();
    // The constructor throws when there is no usable input list, and the recorder then stays null.
    // A device that fails to open does not throw: the recorder exists and the text arrives later
    // through postMessage.
    try {
        s.recorder = std::make_unique<CRecorder>(audioInputs(), audioSettings().device, &ShowBlock,
                                                 &postMessage);
    } catch (const AudioException &e) {
        showMessage(QLatin1String(ExceptionTitle), e.text());
    } catch (const std::exception &) {
        showMessage(QLatin1String(ExceptionTitle), QStringLiteral("Unknown"));
    }
}

// Any number is stored. For one outside 1 to 4 ShowBlock draws nothing and the last picture stays.
void CAudioCtrl::Mode(short Number)
{
    AudioSettings &settings = audioSettings();
    settings.viewEntered = false;
    settings.view = Number;
}

void CAudioCtrl::Clear()
{
    // A new recorder brings a new analyser whose history is all zeros. This runs before the lock
    // is taken, because Stop waits for the capture thread.
    if (state().recorder) {
        Stop();
        Start();
    }
    {
        SharedDrawing &shared = drawing();
        QMutexLocker lock(&shared.lock);
        if (shared.binding == this && !shared.screen.isNull())
            shared.screen.fill(Qt::black);
    }
    update();
}

void CAudioCtrl::DrawLine(short where)
{
    audioSettings().linePosition = where;
}

void CAudioCtrl::Freeze()
{
    audioSettings().frozen = true;
}

void CAudioCtrl::Thaw()
{
    audioSettings().frozen = false;
}

void CAudioCtrl::DrawMarker(short where)
{
    audioSettings().markerPosition = where;
}

// 0 and 3 select left, everything else right. The trace colour follows: left gives (0, 255, 0),
// right gives (255, 255, 0).
void CAudioCtrl::SetChannel(short LeftRight)
{
    AudioSettings &settings = audioSettings();
    const bool left = LeftRight == 0 || LeftRight == 3;
    settings.channel = left ? 0 : 1;
    settings.traceRed = left ? 0 : 255;
}

void CAudioCtrl::QuickReset()
{
    // Reopens the device inside the existing recorder, so the thread and the analyser's history
    // survive. Restart asks for no messages, so a failure is not shown.
    if (state().recorder)
        state().recorder->Restart(audioSettings().device);
}

void CAudioCtrl::SetScanDirection(short Right0Left1)
{
    audioSettings().scanDirection = Right0Left1;
    SharedDrawing &shared = drawing();
    QMutexLocker lock(&shared.lock);
    shared.memory.cleared = false;
}

// The result is 0 whether or not the setting was taken.
short CAudioCtrl::SetGain(short Setting)
{
    // A zero divisor would reach the oscilloscope's integer division.
    if (Setting != 0)
        audioSettings().gainDivisor = Setting;
    return 0;
}

bool CAudioCtrl::hasRecorder()
{
    return state().recorder != nullptr;
}

QString CAudioCtrl::lastMessage()
{
    return state().lastMessage;
}

QList<QAudioDevice> CAudioCtrl::inputDevices()
{
    return audioInputs();
}

void CAudioCtrl::setInputLister(InputLister lister)
{
    state().inputLister = std::move(lister);
}

void CAudioCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    SharedDrawing &shared = drawing();
    // Held until the image is drawn, so the capture thread cannot change it halfway.
    QMutexLocker lock(&shared.lock);
    // The first control painted is the one blocks are drawn on; its memory
    // image keeps the size of that first paint.
    if (!shared.binding && !size().isEmpty()) {
        shared.binding = this;
        shared.memory = MemoryImage{};
        shared.memory.image = QImage(size(), QImage::Format_RGB32);
        shared.memory.image.fill(Qt::black);
        shared.screen = QImage();
        m_clientSize = size();
    }
    // The screen is null from binding until the first block is handled; until then, and on unbound
    // controls, the widget is plain black.
    if (shared.binding == this && !shared.screen.isNull())
        painter.drawImage(0, 0, shared.screen);
}

void CAudioCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // ShowBlock reads m_clientSize on the capture thread and makes a new screen at the next block
    // if the size differs.
    QMutexLocker lock(&drawing().lock);
    m_clientSize = size();
}

void CAudioCtrl::mousePressEvent(QMouseEvent *event)
{
    const short button = buttonBit(event->button());
    if (!button)
        return;
    // Drops a mark left by a double-click whose release never arrived; otherwise this press would
    // lose its Click.
    m_doubleClicked &= short(~button);
    const QPoint pos = event->position().toPoint();
    emit MouseDown(button, shiftBits(event->modifiers()), pos.x(), pos.y());
}

void CAudioCtrl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit MouseMove(buttonBits(event->buttons()), shiftBits(event->modifiers()), pos.x(), pos.y());
}

// A left double-click emits MouseDown, MouseUp, Click, DblClick, MouseUp. Qt delivers the second
// press to mouseDoubleClickEvent alone, so there is no second MouseDown, and the bit set there
// suppresses the second Click. A release outside the widget gives MouseUp without Click.
void CAudioCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    const short button = buttonBit(event->button());
    if (!button)
        return;
    const QPoint pos = event->position().toPoint();
    emit MouseUp(button, shiftBits(event->modifiers()), pos.x(), pos.y());
    // Each button's release is a click of its own, unless it ended a double-click.
    if (m_doubleClicked & button)
        m_doubleClicked &= short(~button);
    else if (rect().contains(pos))
        emit Click();
}

void CAudioCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    const short button = buttonBit(event->button());
    if (!button)
        return;
    m_doubleClicked |= button;
    emit DblClick();
}

void ShowBlock(CFft &analyser)
{
    AudioSettings &settings = audioSettings();
    {
        SharedDrawing &shared = drawing();
        QMutexLocker lock(&shared.lock);
        // Stays valid while the lock is held, because the control's destructor needs the same lock
        // to unbind it.
        CAudioCtrl *control = shared.binding;
        if (control) {
            const ViewParams params = ViewParams::from(settings, control->m_clientSize);
            // Covers both a resize and the null screen left by a new binding.
            if (shared.screen.size() != control->m_clientSize) {
                shared.screen = QImage(control->m_clientSize, QImage::Format_RGB32);
                shared.screen.fill(Qt::black);
            }
            bool drawn = true;
            switch (settings.view) {
            case AudioSettings::Waterfall:
                // Waterfall and step views build on the lasting memory image and copy it to the
                // screen; the other two draw on the screen directly.
                enterView(shared.memory);
                drawWaterfallColumn(shared.memory, control->m_trace.filling, analyser, params);
                copyMemoryImage(shared.memory.image, shared.screen);
                break;
            case AudioSettings::Oscilloscope:
                drawOscilloscope(shared.screen, control->m_trace.polyline, analyser, params);
                break;
            case AudioSettings::Amplitude:
                drawAmplitude(shared.screen, control->m_trace.polyline, analyser, params);
                break;
            case AudioSettings::Step:
                enterView(shared.memory);
                drawStepTrace(shared.memory, control->m_trace.polyline, analyser, params);
                copyMemoryImage(shared.memory.image, shared.screen);
                break;
            default:
                drawn = false;
            }
            // Widgets may be updated only on their own thread. With the control as context object,
            // Qt drops the queued call if the control is destroyed first.
            if (drawn)
                QMetaObject::invokeMethod(
                    control, [control] { control->update(); }, Qt::QueuedConnection);
        }
    }
    // The channel chosen now applies from the next block.
    analyser.setChannelFlag(settings.channel == 1 ? 1 : 0);
}

} // namespace velorin::audio
