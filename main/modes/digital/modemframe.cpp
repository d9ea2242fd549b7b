/*
 * Supplies the parts the modem windows have in common: settings access that copes with a missing
 * store, the split between the panes, their colours and font, the status bar, and the tests that
 * turn key and mouse events into macros or typed text. The split travels as a percentage:
 * RestoreSplit reads it and leaves a keeper object on the splitter, which reapplies it at each
 * resize until the handle is dragged, and StoreSplit writes the current share back.
 */
#include "main/modes/digital/modemframe.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/mainwindow/windowhost.h"
#include "main/modes/digital/modemdisplaysettings.h"
#include "main/modes/digital/receivepane.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <cmath>
#include <utility>

namespace velorin::modes {

namespace {

constexpr int Twips = 15; // per pixel
const QString SplitKey = QStringLiteral("vlMMTTYSplitter");
constexpr int DefaultSplit = 75;
// The keeper carries this object name so that RestoreSplit can find and remove an earlier one.
const QString KeeperName = QStringLiteral("splitShareKeeper");

// Holds the stored share while the splitter takes its size (it opens small
// and grows as the window is placed, which would skew the share to the
// panes' least sizes), until the operator moves the handle.
class SplitShareKeeper : public QObject
{
public:
    SplitShareKeeper(QSplitter &splitter, int share) : QObject(&splitter), m_share(share)
    {
        setObjectName(KeeperName);
        splitter.installEventFilter(this);
        // The splitter owns the keeper, so the captured reference stays valid as long as the
        // connection does. Calling setSizes does not emit splitterMoved, so the keeper's own work
        // never ends it. Deletion is deferred because the lambda belongs to the very object being
        // removed.
        connect(&splitter, &QSplitter::splitterMoved, this, [this, &splitter] {
            splitter.removeEventFilter(this);
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *splitter = static_cast<QSplitter *>(watched);
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            const int extent =
                splitter->orientation() == Qt::Vertical ? size.height() : size.width();
            // With an extent of 600 and a share of 75 the panes get 450 and 150. Taking the second
            // as the remainder keeps the sum equal to the extent, whatever the integer division
            // drops.
            const int first = extent * m_share / 100;
            splitter->setSizes({first, extent - first});
        }
        // Returning false passes the event on, as the splitter must still handle its own resize.
        return false;
    }

private:
    int m_share;
};

} // namespace

// Whole-number division by 15 makes this 892 by 533 pixels.
QSize ModemWindowSize()
{
    // The width the windows are laid out for: narrower, the RTTY window's
    // contact row and macro buttons run past its edge.
    return QSize(13380 / Twips, 8000 / Twips);
}

QString ModemSetting(const Globals &g, const QString &key, const QVariant &fallback)
{
    if (!g.Settings)
        return fallback.toString();
    return StoredSetting(*g.Settings, key, fallback);
}

// The fallback serves twice: ModemSetting returns it for a missing entry, and value_or supplies it
// when the stored text is no whole number in the 32-bit range.
int ModemSettingNumber(const Globals &g, const QString &key, int fallback)
{
    // A whole number written with a fraction ("5.0") is that number.
    return int(
        SettingToWhole(ModemSetting(g, key, fallback), INT32_MIN, INT32_MAX).value_or(fallback));
}

void SaveModemSetting(const Globals &g, const QString &key, const QVariant &value)
{
    if (g.Settings)
        StoreSetting(*g.Settings, key, value);
}

// Sizes 300 and 100 give 75. An absent list entry counts as 0, so an empty list ends in nullopt
// instead of a division by zero.
std::optional<int> SplitShare(const QList<int> &sizes)
{
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0)
        return std::nullopt;
    return int(std::nearbyint(sizes.value(0) * 100.0 / total));
}

void RestoreSplit(const Globals &g, QSplitter &splitter)
{
    // A pane dragged shut can be stored as 0 or 100; the bounds bring it back as 5 or 95, so both
    // panes get a share.
    const int share = qBound(5, ModemSettingNumber(g, SplitKey, DefaultSplit), 95);
    splitter.setSizes({share, 100 - share});
    // A keeper left from an earlier call would go on applying its old share beside the new one.
    // Deleting null is harmless on the first call.
    delete splitter.findChild<QObject *>(KeeperName, Qt::FindDirectChildrenOnly);
    new SplitShareKeeper(splitter, share);
}

void StoreSplit(const Globals &g, const QSplitter &splitter)
{
    if (const auto share = SplitShare(splitter.sizes()))
        SaveModemSetting(g, SplitKey, *share);
}

void PaintModemPanes(QTextEdit &receive, QTextEdit &transmit, ReceivePane &words,
                     const ModemDisplaySettings &settings)
{
    const auto paint = [](QTextEdit &box, const QColor &back, const QColor &text) {
        QPalette p = box.palette();
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Text, text);
        box.setPalette(p);
        // The palette colours text that has no colour of its own; this call sets the format for
        // what is typed next. Text already inserted with an explicit colour keeps it.
        box.setTextColor(text);
    };
    paint(receive, settings.rxBack, settings.rxText);
    paint(transmit, settings.txBack, settings.txText);
    words.textColour = settings.rxText;
    words.sentColour = settings.rxSent;
    words.callColour = settings.rxCall;
    words.workedColour = settings.rxWorked;
    const QFont font = settings.font();
    for (QTextEdit *box : {&receive, &transmit}) {
        box->setFont(font);
        box->document()->setDefaultFont(font);
    }
}

// Both labels take `bar` as their parent, so `bar` must stay declared before them in the struct:
// members are initialised in declaration order.
ModemStatusBar::ModemStatusBar(QWidget *window)
    : bar(new QStatusBar(window)), count(new QLabel(QStringLiteral("0"), bar)),
      link(new QLabel(bar))
{
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->addWidget(count);
    bar->addWidget(link, 1);
}

void TypeInPane(QTextEdit &pane, const QString &text, const QColor &colour, bool atEnd)
{
    // textCursor returns a copy, so the pane's caret moves only with setTextCursor at the end.
    // Both branches drop the copy's selection first, since insertText would otherwise replace the
    // selected text.
    QTextCursor c = pane.textCursor();
    if (atEnd)
        c.movePosition(QTextCursor::End);
    else
        c.setPosition(c.selectionStart()); // the selected text stays after it
    QTextCharFormat f;
    f.setForeground(colour);
    c.insertText(text, f);
    pane.setTextCursor(c);
}

QList<QAction *> CommandActionsOf(const QObject &window, int id)
{
    QList<QAction *> out;
    // An action without the property reads as 0, so a command id has to be non-zero to be told
    // apart.
    for (QAction *a : window.findChildren<QAction *>())
        if (a->property("commandId").toInt() == id)
            out << a;
    return out;
}

QString NotCarriedByFldigiTip(const QString &what)
{
    return what + QStringLiteral(": fldigi has no counterpart, so this control is off");
}

void MarkNotCarriedByFldigi(QWidget &control, const QString &what)
{
    control.setEnabled(false);
    control.setToolTip(NotCarriedByFldigiTip(what));
}

void MarkNotCarriedByFldigi(QAction &command, const QString &what)
{
    command.setEnabled(false);
    command.setToolTip(NotCarriedByFldigiTip(what));
    command.setStatusTip(command.toolTip());
}

MacroClick MacroButtonClick(const QEvent &event, const QWidget &button)
{
    if (event.type() != QEvent::MouseButtonPress && event.type() != QEvent::MouseButtonRelease)
        return MacroClick::None;
    // The cast is valid only because the type check above has let nothing but mouse events
    // through. The position is relative to the widget that received the event, so that has to be
    // `button` for the rectangle test to hold.
    const auto &e = static_cast<const QMouseEvent &>(event);
    if (event.type() == QEvent::MouseButtonPress && e.button() == Qt::RightButton)
        return MacroClick::Edit;
    if (event.type() == QEvent::MouseButtonRelease && e.button() == Qt::MiddleButton &&
        button.rect().contains(e.position().toPoint()))
        return MacroClick::Send;
    return MacroClick::None;
}

bool IsKeyAtFocus(const QObject *watched, const QWidget *transmitPane)
{
    const QWidget *focus = QApplication::focusWidget();
    return watched == focus || (focus == nullptr && watched == transmitPane);
}

int MacroOfFunctionKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Other modifiers, such as the keypad flag, are masked out so that they do not block a macro.
    // F5 gives 4, and Shift+F5 gives 4 + 8 = 12.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key < Qt::Key_F2 || key > Qt::Key_F9 ||
        (mods != Qt::NoModifier && mods != Qt::ShiftModifier))
        return 0;
    return key - Qt::Key_F2 + 1 + (mods == Qt::ShiftModifier ? 8 : 0);
}

bool IsTypedText(const QString &text)
{
    // Tab is a control character and not printable, hence its own test. Enter and Backspace also
    // arrive with text, but fail both tests.
    return !text.isEmpty() && (text.at(0).isPrint() || text == QLatin1String("\t"));
}

bool IsAltLetter(const QKeyEvent &event)
{
    const QString text = event.text();
    return (event.modifiers() & Qt::AltModifier) && !text.isEmpty() && text.at(0).isPrint();
}

QPushButton *ModemButton(QWidget *parent, const QString &name, const QString &caption,
                         bool checkable)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setCheckable(checkable);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void HandOverIfAsked(bool &asked, const std::function<void()> &handOver)
{
    // The flag is cleared before the call, so a handOver that leads back here does not run a
    // second time. It is cleared even when no function is set.
    if (!std::exchange(asked, false))
        return;
    if (handOver)
        handOver();
}

void CloseHost(QWidget *content)
{
    // Without a separate host the content is itself the window to close.
    QWidget *host = HostOf(content);
    if (host && host != content)
        host->close();
    else
        content->close();
}

} // namespace velorin::modes
