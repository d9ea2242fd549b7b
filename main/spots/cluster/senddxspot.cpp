/*
 * Lets the operator prepare a DX spot in a modal dialog and hands it back as an entry, without
 * sending it. The dialog fills its boxes from the shared program state, then a timer compares the
 * radio with the last values taken over and rewrites the frequency and the note when they differ.
 * Send checks the boxes, settles the frequency and stores the entry before closing; any other way
 * out leaves the entry empty. The free functions hold the text rules and touch no widget.
 */
#include "main/spots/cluster/senddxspot.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/focuscall.h"
#include "main/core/widgets/escapeonrelease.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/separatorline.h"
#include "main/core/widgets/windowhelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace velorin::cluster {

namespace {

// Applied in leaveNote with a message and in send without one. The comment box's caption and that
// message spell the figure out, so they have to change with it.
constexpr int kNoteLimit = 26;

QString TenthsText(qint64 tenths)
{
    // Works on the digits, so no floating-point formatting is involved: 140250 becomes "14025.0".
    // A single digit gets no leading zero, 5 becomes ".5".
    const QString s = QString::number(tenths);
    return s.left(s.size() - 1) + QLatin1Char('.') + s.right(1);
}

// Calls a function when the focus leaves a box for another control of the
// dialog (a message box taking it is no leaving), and one when the box has
// taken it: after the box's own handling, which may select all of its text.
class FocusWatch : public QObject
{
public:
    FocusWatch(QObject *parent, std::function<void()> onLeave, std::function<void()> onEnter)
        : QObject(parent), m_leave(std::move(onLeave)), m_enter(std::move(onEnter))
    {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (IsFocusLeaving(e) && m_leave)
            m_leave();
        // A menu popping up over the box and giving the focus back is no entry.
        if (e->type() == QEvent::FocusIn && m_enter && !IsPopupFocusChange(e)) {
            // The box handles the event here, ahead of m_enter, so a selection made by m_enter is
            // not undone by the box's own. Returning true then keeps Qt from delivering the same
            // event a second time.
            o->event(e);
            m_enter();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_leave, m_enter;
};

} // namespace

std::optional<SpotEntryProblem> CheckSpotEntry(const QString &call, const QString &frequency)
{
    using Box = SpotEntryProblem::Box;
    // The first failing test decides the message and the box that gets the focus, so the order of
    // the tests is what the operator sees when several things are wrong.
    if (!frequency.contains(QLatin1Char('.')))
        return SpotEntryProblem{QStringLiteral("Please include decimal after kHz."),
                                Box::Frequency};
    if (call.trimmed().size() < 3)
        return SpotEntryProblem{QStringLiteral("Valid DX call not entered."), Box::Call};
    if (frequency.trimmed().size() < 4)
        return SpotEntryProblem{
            QStringLiteral("Frequency must have at least 4 digits and a decimal point."),
            Box::Frequency};
    bool number = false;
    const double khz = frequency.trimmed().toDouble(&number);
    if (!number || khz <= 0)
        return SpotEntryProblem{QStringLiteral("Frequency must be a number of kHz."),
                                Box::Frequency};
    // Decimals count towards the eight figures: "3525.1234" has eight and passes, "10368100.0" has
    // nine and is refused.
    if (QString(frequency).remove(QLatin1Char('.')).trimmed().size() > 8)
        return SpotEntryProblem{QStringLiteral("Frequency too high."), Box::Frequency};
    return std::nullopt;
}

QString SettleSpotFrequency(const QString &frequency)
{
    // Settled by the text after the last point, never by its value: two or
    // three decimals are cut to ".0", four or more are left as typed.
    // Blanks typed around the figures are neither decimals nor part of the line.
    const QString text = frequency.trimmed();
    const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
    // The tail includes the point itself: 2 means one decimal, 5 means four. "14025." has a tail
    // of 1 and "14025.25" one of 3, and both end as "14025.0".
    const qsizetype tail = text.size() - point;
    if (point < 0 || tail == 2 || tail >= 5)
        return text;
    return text.left(point + 1) + QLatin1Char('0');
}

QString SpotDestinationText(qint16 mask)
{
    QString to;
    // The order of this table is the order of the names in the text, whatever the bit values are.
    const std::pair<qint16, const char *> names[] = {
        {spots::ToWebCluster, "Web, "},        {spots::ToPacket, "Packet, "},
        {spots::ToEmail, "Email, "},           {spots::ToPhone, "Pager, "},
        {spots::ToLocalList, "My Spot List,"}, {spots::ToTelnet, "Telnet,"}};
    for (const auto &[bit, name] : names)
        if (mask & bit)
            to += QString::fromLatin1(name);
    if (to.isEmpty())
        return QStringLiteral("Spot will NOT be sent (no options chosen)");
    // Each name brings its own comma. Packet and Telnet build "Packet, Telnet,"; trimming removes
    // a blank that may follow the last comma, so that the cut below takes off the comma itself.
    to = to.trimmed();
    return QStringLiteral("Spot will be sent to ") + to.left(to.size() - 1);
}

namespace {
// Tenths of a kHz, a half going to the even tenth (the default rounding mode).
qint64 RadioTenths(qint64 tenHertz)
{
    // 1402525 is 140252.5 tenths and goes to 140252, shown as 14025.2; 1402535 goes to 140254,
    // shown as 14025.4.
    return std::llrint(tenHertz / 10.0);
}
} // namespace

QString SpotBoxFrequency(RadioFrequency f)
{
    return TenthsText(RadioTenths(f));
}

std::optional<QString> SplitNoteText(RadioFrequency receive, RadioFrequency transmit)
{
    // Positive when the transmit frequency is above the receive frequency. Receiving on 1402500
    // and transmitting on 1403000 gives 500, which is 50 tenths and the text "Up 5.0".
    const qint64 d = qint64(transmit) - receive;
    if (d == 0 || d >= 5000)
        return std::nullopt;
    const qint64 tenths = RadioTenths(std::abs(d));
    QString s = QString::number(tenths);
    return QString::fromLatin1(d > 0 ? "Up " : "Dn ") + s.left(s.size() - 1) + QLatin1Char('.') +
           s.right(1);
}

Form21::Form21(Globals &g, calldata::PellumControl *pellum, QWidget *parent)
    : QDialog(parent), m_g(g), m_pellum(pellum)
{
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral("Send DX Spot"));
    tell = [this](const QString &text, QMessageBox::Icon icon) {
        ShowProgramMessage(this, icon, text, QMessageBox::Ok);
    };
    auto *grid = new QGridLayout(this);
    auto box = [this, grid](const char *name, const char *labelName, const QString &caption,
                            int row) {
        auto *label = NamedChild<QLabel>(labelName, caption, this);
        auto *edit = NamedChild<QLineEdit>(name, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        return edit;
    };
    m_call = box("Text1", "DXCallLabel", QStringLiteral("&DX Callsign"), 0);
    m_frequency = box("Text2", "FreqLabel", QStringLiteral("&Frequency (MMKKK.H)"), 1);
    m_note = box("Text3", "CommentLabel", QStringLiteral("&Comment (26 Char Max)"), 2);
    m_mode = box("Text4", "Label2", QStringLiteral("&Mode"), 3);
    m_longComment = box("Text5", "Label3", QStringLiteral("Long Comment (Sendora)"), 4);
    m_destinations = NamedChild<QLabel>("Label1", this);
    grid->addWidget(m_destinations, 5, 0, 1, 3);
    auto *gridButton = NamedChild<QPushButton>("PushButton1", "Add DX Grid Square", this);
    m_send = NamedChild<QPushButton>("Command1", "Send", this);
    m_send->setDefault(true);
    auto *cancel = NamedChild<QPushButton>("Command2", "Cancel", this);
    grid->addWidget(SeparatorLine("Line1", this), 6, 0, 1, 3);
    grid->addWidget(gridButton, 7, 0);
    grid->addWidget(m_send, 7, 1);
    grid->addWidget(cancel, 7, 2);

    // Load.
    m_mode->setText(m_g.Rig().sMode);
    m_call->setText(GetFocusCallSign(m_g).trimmed());
    const bool service = m_g.SpotDestination & spots::ToStationService;
    m_longComment->setVisible(service);
    // The caption is found by the object name given to box() above, so a rename there must be
    // repeated here; the same holds for Label2 below.
    findChild<QLabel *>(QStringLiteral("Label3"))->setVisible(service);
    if (m_g.DigitalMode->windowActive() && m_g.DigitalMode->openWindow() == 1)
        m_note->setText(QStringLiteral("RTTY"));
    m_destinations->setText(SpotDestinationText(m_g.SpotDestination));
    // Zero never equals a valid receive frequency, so the first followRadio fills the frequency
    // box whenever the radio reports one.
    m_lastRx = 0;
    followRadio();
    ShowToolTips(m_g.DisplayToolTips, {{m_call, "DX call you wish to report"},
                                       {m_frequency, "DX frequency wish to report"},
                                       {m_note, "Note to be included"}});
    // Needed once by hand, because textChanged is not connected yet.
    updateSendFromFrequency();
    m_mode->setEnabled(service);
    findChild<QLabel *>(QStringLiteral("Label2"))->setEnabled(service);

    connect(m_call, &QLineEdit::textChanged, this, &Form21::updateSendFromFrequency);
    connect(m_frequency, &QLineEdit::textChanged, this, &Form21::updateSendFromFrequency);
    // Entering the box selects its text, so typing replaces the call taken from the program. The
    // watch is a child of the dialog and is deleted with it.
    m_call->installEventFilter(new FocusWatch(
        this, [this] { leaveCall(); }, [this] { m_call->setSelection(0, 20); }));
    m_frequency->installEventFilter(new FocusWatch(
        this, [this] { updateSendFromFrequency(); }, nullptr));
    // The selection length lies above the note limit, so a note within the limit is selected
    // whole.
    m_note->installEventFilter(new FocusWatch(
        this, [this] { leaveNote(); }, [this] { m_note->setSelection(0, 30); }));
    connect(m_send, &QPushButton::clicked, this, &Form21::send);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Opened over windows whose key releases reach the program-wide keys.
    CloseOnEscapeRelease(*this);
    connect(gridButton, &QPushButton::clicked, this, &Form21::addGridSquare);

    m_timer = NamedChild<QTimer>("Timer1", this);
    m_timer->setInterval(500);
    // Polls twice a second and calls followRadio only when the radio differs from what was last
    // taken over. Without this test an active split would overwrite the operator's note at every
    // tick.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_g.Rig().lFrequency != m_lastRx || m_g.Rig().lSplitFrequency != m_lastTx ||
            m_g.Rig().bSplitOn != m_lastSplit)
            followRadio();
    });
    m_timer->start();
}

void Form21::updateSendFromFrequency()
{
    // Send is there whenever both boxes hold something: what is wrong with
    // them is said when it is pressed, never shown as a greyed button alone.
    m_send->setEnabled(!m_frequency->text().trimmed().isEmpty() &&
                       !m_call->text().trimmed().isEmpty());
}

// Puts the call in capitals and, once both boxes hold text, makes it the program's focus call.
// That happens on leaving the box, not on Send, so a later Cancel does not take it back.
void Form21::leaveCall()
{
    m_call->setText(m_call->text().toUpper());
    updateSendFromFrequency();
    if (!m_call->text().isEmpty() && !m_frequency->text().isEmpty())
        SetFocusCallSign(m_g, m_call->text().trimmed());
}

void Form21::leaveNote()
{
    updateSendFromFrequency();
    if (m_note->text().size() > kNoteLimit) {
        m_note->setText(m_note->text().left(kNoteLimit));
        tell(QStringLiteral("Note is longer than 26 characters and has been shortened."),
             QMessageBox::Information);
    }
}

void Form21::followRadio()
{
    const RadioFrequency f = m_g.Rig().lFrequency;
    // Compared with the last radio value and not with the box: a frequency typed by hand stays
    // until the radio moves. A radio reporting zero leaves the box as it is.
    if (f > 0 && f != m_lastRx) {
        m_frequency->setText(SpotBoxFrequency(f));
        m_lastRx = f;
    }
    // Only a split taken over is remembered: split switched off and on again
    // at the same transmit frequency leaves the operator's note alone.
    const RadioFrequency t = m_g.Rig().lSplitFrequency;
    if (m_g.Rig().bSplitOn && t > 0) {
        m_lastSplit = true;
        // The hint replaces the whole note. With no hint for this offset the note stays, but the
        // transmit frequency is still remembered below, so the timer does not come back for it.
        if (const std::optional<QString> hint = SplitNoteText(f, t))
            m_note->setText(*hint);
        m_lastTx = t;
    }
}

void Form21::send()
{
    if (const std::optional<SpotEntryProblem> problem =
            CheckSpotEntry(m_call->text(), m_frequency->text())) {
        tell(problem->message, QMessageBox::Information);
        (problem->box == SpotEntryProblem::Box::Call ? m_call : m_frequency)->setFocus();
        // The dialog stays open and no entry is stored, so the operator can correct the box and
        // press Send again.
        return;
    }
    // Enter can press Send while the focus is still in the note, so leaveNote may not have run and
    // the limit is applied here as well.
    if (m_note->text().size() > kNoteLimit)
        m_note->setText(m_note->text().left(kNoteLimit));
    // Stored before accept() ends the dialog, since the caller tells Send from Cancel by whether
    // there is an entry. The frequency is settled only here, after the check on the typed text:
    // "14025.25" is checked as it stands and goes into the entry as "14025.0".
    m_entry = spots::OwnSpotEntry::fromDialog(
        m_call->text(), SettleSpotFrequency(m_frequency->text()), m_note->text(), m_mode->text(),
        m_longComment->text(), m_g.MyCall);
    accept();
}

void Form21::addGridSquare()
{
    if (m_call->text().isEmpty()) {
        tell(QStringLiteral("Please enter DX Call."), QMessageBox::NoIcon);
        return;
    }
    if (!m_pellum) {
        // Without a callbook the empty grid takes the path of a failed lookup, so the operator
        // gets the same message.
        addGrid(QString());
        return;
    }
    // One question out at a time: a second click meanwhile adds nothing.
    if (m_gridAsked)
        return;
    // Set before the lookup starts, so that an answer arriving during the call itself could still
    // clear it.
    m_gridAsked = true;
    const QString call = m_call->text();
    // The dialog can be closed, and the callbook deleted, before the answer comes. The callback
    // therefore holds guarded pointers and a copy of the call instead of using the members
    // directly.
    QPointer<Form21> alive(this);
    QPointer<calldata::PellumControl> pellum(m_pellum);
    m_pellum->LookupLater(call, true, [alive, pellum, call] {
        if (!alive)
            return;
        // Cleared before the call is compared, so an answer dropped for a changed call does not
        // block the next question.
        alive->m_gridAsked = false;
        // The call changed meanwhile: that grid belongs to another spot.
        if (alive->m_call->text().compare(call, Qt::CaseInsensitive) != 0)
            return;
        alive->addGrid(pellum ? pellum->GetGridSquare(call) : QString());
    });
}

void Form21::addGrid(const QString &theirs)
{
    if (theirs.isEmpty()) {
        tell(QStringLiteral("Grid square not found."), QMessageBox::NoIcon);
        return;
    }
    // Both squares are cut to four characters: "FN31pr" and "JO62qm" give "FN31<>JO62". The pair
    // goes behind an existing note, "Up 5.0 FN31<>JO62"; the note limit is not applied at this
    // point.
    const QString pair = m_g.MyGridSquare.left(4) + QStringLiteral("<>") + theirs.left(4);
    m_note->setText(m_note->text().isEmpty() ? pair : m_note->text() + QLatin1Char(' ') + pair);
}

std::optional<spots::OwnSpotEntry> ShowSendSpotDialog(Globals &g, calldata::PellumControl *pellum,
                                                      QWidget *parent)
{
    // The dialog lives on the stack for the length of exec(), whose event loop keeps the timer and
    // the lookup answers running. The result of exec() is not needed, because only send() stores
    // an entry, and that entry is returned as a copy before the dialog is destroyed.
    Form21 dialog(g, pellum, parent);
    dialog.exec();
    return dialog.entry();
}

} // namespace velorin::cluster
