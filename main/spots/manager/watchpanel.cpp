/*
 * Builds the Watch side panel and keeps it in step with two shared stores: the calls and the mode
 * live in the host's quick filter state, the ticked responses as bits in Globals. Edits in the
 * call box run through callTextChanged into the filter state, and mode clicks through modeChosen;
 * the state's changed signal comes back through syncMode, which sets the buttons without writing
 * to the state. Test Response turns the stored bits into a WatchAlerts value and queues it with
 * the host.
 */
#include "main/spots/manager/watchpanel.h"

#include "main/core/globals.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/spots/manager/sidepanel.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velorin::spots::manager {

// Example: response 3 (1 pop-up + 2 mail) with calls "AA,BB" fills popups, sets mailPending, makes
// the mail text "DX Watch Test for AA,BB." and leaves announce empty; found is 1.
WatchAlerts TestResponseAlerts(int response, const QString &calls)
{
    WatchAlerts a;
    if (response & watch::Popup)
        a.popups = QStringLiteral("|Watch:|Test|");
    if (response & watch::Mail) {
        a.mailPending = true;
        a.mail = QStringLiteral("DX Watch Test for ") +
                 (calls.isEmpty() ? QStringLiteral("unspecified call.") : calls + QLatin1Char('.'));
    }
    if (response & watch::Audio)
        a.announce = QStringLiteral("|");
    // A flag rather than a count: response 7 gives 1 just as response 1 does, and 0 means none of
    // the three bits was set.
    a.found = (response & (watch::Popup | watch::Mail | watch::Audio)) ? 1 : 0;
    return a;
}

WatchPanel::WatchPanel(Globals &g, PanelHost &host, PanelPrompts &prompts, QWidget *parent)
    : QWidget(parent), m_g(g), m_host(host), m_prompts(prompts)
{
    setObjectName(QStringLiteral("dxPanelHunt"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("&Call"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_text1 = new QTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAcceptRichText(false);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setMaximumHeight(80);
    // Tab goes on to the next control; it is no character of a call.
    m_text1->setTabChangesFocus(true);
    // Two filters are needed because a scroll area's key presses go to the widget itself while
    // drag and drop events go to its viewport.
    m_text1->installEventFilter(this);
    m_text1->viewport()->installEventFilter(this);
    m_text1->setAcceptDrops(true);
    label->setBuddy(m_text1);
    m_filter = new QRadioButton(QStringLiteral("&Filter"), this);
    m_filter->setObjectName(QStringLiteral("RadioButton1"));
    m_watch = new QRadioButton(QStringLiteral("&Watch"), this);
    m_watch->setObjectName(QStringLiteral("RadioButton2"));
    m_group = new QGroupBox(QStringLiteral("Watch Response"), this);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    auto *box = new QVBoxLayout(m_group);
    m_popup = new QCheckBox(QStringLiteral("Popup"), m_group);
    m_popup->setObjectName(QStringLiteral("CheckBox1"));
    m_mail = new QCheckBox(QStringLiteral("E-mail me"), m_group);
    m_mail->setObjectName(QStringLiteral("CheckBox2"));
    m_audio = new QCheckBox(QStringLiteral("Audio Alert"), m_group);
    m_audio->setObjectName(QStringLiteral("CheckBox3"));
    m_test = new QPushButton(QStringLiteral("Test Response"), m_group);
    m_test->setObjectName(QStringLiteral("PushButton1"));
    for (QWidget *w : {static_cast<QWidget *>(m_popup), static_cast<QWidget *>(m_mail),
                       static_cast<QWidget *>(m_audio), static_cast<QWidget *>(m_test)})
        box->addWidget(w);
    layout->addWidget(label);
    layout->addWidget(m_text1);
    layout->addWidget(m_filter);
    layout->addWidget(m_watch);
    layout->addWidget(m_group);
    layout->addStretch();

    // Load: the boxes show the responses kept from an earlier load.
    m_loading = true;
    // Each bit is tested on its own: a stored 5 ticks Popup and Audio Alert and leaves E-mail me
    // clear.
    m_popup->setChecked(m_g.SpotManager.WatchResponse() & watch::Popup);
    m_mail->setChecked(m_g.SpotManager.WatchResponse() & watch::Mail);
    m_audio->setChecked(m_g.SpotManager.WatchResponse() & watch::Audio);
    // The responses survive, the mode does not: a new panel starts on Filter. The state is touched
    // only if watch mode was on, and before its changed signal is connected, hence the explicit
    // syncMode below.
    if (m_host.quickFilter().filter().watchMode)
        m_host.quickFilter().update([](SpotQuickFilter &f) { f.watchMode = false; });
    m_loading = false;

    for (const auto &[check, bit] :
         {std::pair{m_popup, int(watch::Popup)}, std::pair{m_mail, int(watch::Mail)},
          std::pair{m_audio, int(watch::Audio)}})
        connect(check, &QCheckBox::toggled, this, [this, bit](bool on) {
            if (m_loading)
                return;
            m_g.SpotManager.setWatchResponse(bit, on);
        });
    connect(m_text1, &QTextEdit::textChanged, this, &WatchPanel::callTextChanged);
    // clicked, not toggled: syncMode and ClearWatch check these buttons from code, which does not
    // emit clicked, so they do not run modeChosen and write the mode back.
    connect(m_filter, &QRadioButton::clicked, this, [this] { modeChosen(false); });
    connect(m_watch, &QRadioButton::clicked, this, [this] { modeChosen(true); });
    connect(m_test, &QPushButton::clicked, this, &WatchPanel::testResponse);
    // Test Response reached by Tab takes Enter as it takes Space.
    LetReturnPressButtons(this);
    setMouseTracking(true);

    // A pop-up elsewhere may end watch mode.
    connect(&m_host.quickFilter(), &QuickFilterState::changed, this, &WatchPanel::syncMode);
    syncMode();
    AddPanelMenu(this, m_host, QStringLiteral("&Reset Watch filters"),
                 [this] {
                     ClearWatch();
                     m_text1->setFocus();
                 },
                 {});
}

// Any value other than the Popup or Mail bit yields the Audio box, a combination such as 3
// included.
QCheckBox *WatchPanel::responseBox(int bit) const
{
    return bit == watch::Popup ? m_popup : bit == watch::Mail ? m_mail : m_audio;
}

void WatchPanel::enableResponses(bool on)
{
    // The boxes are set along with the group because Qt keeps a child that was disabled on its own
    // disabled when its parent is enabled again.
    for (QWidget *w : {static_cast<QWidget *>(m_group), static_cast<QWidget *>(m_popup),
                       static_cast<QWidget *>(m_mail), static_cast<QWidget *>(m_audio),
                       static_cast<QWidget *>(m_test)})
        w->setEnabled(on);
}

void WatchPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    syncMode();
}

void WatchPanel::syncMode()
{
    const bool watching = m_host.quickFilter().filter().watchMode;
    (watching ? m_watch : m_filter)->setChecked(true);
    enableResponses(watching);
}

void WatchPanel::callTextChanged()
{
    // Typed keys keep coming: the notice must not take them.
    QuickFilterState &state = m_host.quickFilter();
    // Only the stored copy is upper-cased here; pasted lower-case text stays as it is in the box.
    const QString calls = m_text1->toPlainText().toUpper();
    const auto setCalls = [&calls](SpotQuickFilter &f) { f.watchCalls = calls; };
    if (!m_filter->isChecked()) {
        m_host.EngageQuickFilter(m_text1->hasFocus() ? m_text1 : nullptr);
        state.updateQuietly(setCalls); // watched calls count at the next rebuild
        return;
    }
    {
        // The braces matter: EngageQuickFilter and update both run while `change` exists, and it
        // is gone before the focus is taken back below.
        const QuickFilterState::Edit change(state);
        m_host.EngageQuickFilter(m_text1->hasFocus() ? m_text1 : nullptr);
        state.update(setCalls);
    }
    // The panel keeps the keyboard, in its call box, for the next letter.
    if (isVisible())
        m_text1->setFocus();
}

void WatchPanel::modeChosen(bool watchMode)
{
    enableResponses(watchMode);
    // Only the mode flag changes; watchCalls stays, so the calls already typed serve the newly
    // chosen mode.
    m_host.quickFilter().update([watchMode](SpotQuickFilter &f) { f.watchMode = watchMode; });
    m_text1->setFocus();
}

void WatchPanel::dropValue(const QString &value)
{
    const QString v = value.trimmed().toUpper();
    if (v.isEmpty())
        return;
    const QString text = m_text1->toPlainText();
    // Setting the text fires textChanged, which stores the calls. A box holding "AA" that gets "
    // bb " becomes "AA,BB".
    m_text1->setPlainText(text.isEmpty() ? v : text + QLatin1Char(',') + v);
}

void WatchPanel::dropMime(const QMimeData *mime)
{
    // A grid gives the cell the drag began on (a spotter's call, say).
    const std::optional<GridRowDrag> row = GridRowOf(mime);
    dropValue(row ? (row->value.isEmpty() ? row->call : row->value) : mime->text());
}

void WatchPanel::testResponse()
{
    const WatchAlerts a =
        TestResponseAlerts(m_g.SpotManager.WatchResponse(), m_text1->toPlainText().toUpper());
    if (a.found == 0) {
        m_prompts.notice(QStringLiteral("Watch Response not specified."));
        return;
    }
    // Appended: rule and watch alerts still waiting are kept.
    QueueWatchAlerts(m_host.alertQueues(), a);
}

void WatchPanel::ClearWatch()
{
    // Done before Filter is checked: clear() runs callTextChanged at once, and in watch mode that
    // still takes its quiet branch.
    if (!m_text1->toPlainText().isEmpty())
        m_text1->clear();
    m_filter->setChecked(true);
    {
        // Blocked so that the toggled handlers do not clear the bits one by one;
        // clearWatchResponse does it in one step.
        const QSignalBlocker b1(m_popup), b2(m_mail), b3(m_audio);
        m_popup->setChecked(false);
        m_mail->setChecked(false);
        m_audio->setChecked(false);
    }
    m_g.SpotManager.clearWatchResponse();
    enableResponses(false);
    m_host.quickFilter().update([](SpotQuickFilter &f) {
        f.watchCalls.clear();
        f.watchMode = false;
    });
}

void WatchPanel::mouseMoveEvent(QMouseEvent *event)
{
    // The panel's own pointer: the arrow, not a busy one of the host's.
    setCursor(Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

bool WatchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        // Typed letters enter the box in upper case; Ctrl and Alt keys are
        // the box's commands (Ctrl+V pastes).
        auto *key = static_cast<QKeyEvent *>(event);
        const QString upper = key->text().toUpper();
        const bool command =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Only text that upper-casing changes is replaced: k is swallowed and K inserted, while 7,
        // a comma or Enter reach the box unaltered.
        if (!command && !upper.isEmpty() && upper != key->text() && upper.at(0).isPrint()) {
            m_text1->insertPlainText(upper);
            return true;
        }
    }
    if (watched == m_text1->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // One cast serves both event types because QDragEnterEvent derives from
            // QDragMoveEvent. Without acceptance here no Drop would arrive.
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (drag->mimeData()->hasText()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            if (drop->mimeData()->hasText()) {
                // Returning true afterwards keeps QTextEdit from also inserting the raw text at
                // the drop position.
                dropMime(drop->mimeData());
                drop->acceptProposedAction();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velorin::spots::manager
