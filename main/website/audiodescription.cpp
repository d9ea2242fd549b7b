/*
 * Prepares two sets of call and description, one from the logbook's newest contact and one from
 * the present moment, and lets the operator pick one, edit it and join it with a credit line. The
 * sets live in m_call and m_description, and the radio buttons copy one of them into the boxes.
 * Leaving the call box writes its text back to both sets, while an edited description stays in its
 * box until a button or the check box replaces it. The outcome is kept in m_result.
 */
#include "main/website/audiodescription.h"

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/selectonentry.h"
#include "main/logbook/latestcontacts.h"
#include "main/website/dialogcontrols.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin::website {

namespace {

// Same order as the radio buttons, since choose() picks the credit by the button's index. The
// trailing space parts the words from the account call.
const char *const kCredits[] = {"Logged by ", "Heard by ", "Recorded by "};

// An empty field still brings its space: an empty start with 20M and USB gives " 20M USB", and
// ok() trims the front.
QString Joined(const QStringList &fields)
{
    return fields.join(QLatin1Char(' '));
}

} // namespace

// Reads one contact only. With none returned, the last-contact fields stay as they were, so the
// description is built from empty parts. A failed read is only marked here; showEvent() reports
// it.
void FillLastContact(AudioDescrFacts &facts, const QString &logbookPath)
{
    bool ok = false;
    const QList<LatestContact> last = ReadLatestContacts(logbookPath, 1, &ok);
    if (!ok)
        facts.failedStep = 0;
    if (last.isEmpty())
        return;
    facts.lastCall = last.first().call;
    facts.lastBand = last.first().band;
    facts.lastMode = last.first().mode;
    facts.lastStart = last.first().timeStart;
}

QString LastContactDescription(const AudioDescrFacts &f, bool withTime)
{
    if (!withTime)
        return Joined({f.lastBand, f.lastMode});
    // The C locale keeps the month names English whatever the system's language.
    const QString start =
        f.lastStart.isValid()
            ? QLocale::c().toString(f.lastStart, QStringLiteral("dd MMM yyyy hhmm"))
            : QString();
    return Joined({start, f.lastBand, f.lastMode});
}

// Date and time arrive as finished text, so nothing is formatted here.
QString NowDescription(const AudioDescrFacts &f, bool withTime)
{
    return withTime ? Joined({f.utcDate, f.utcTime, f.band, f.mode}) : Joined({f.band, f.mode});
}

vlAudioDescr::vlAudioDescr(const AudioDescrFacts &facts, QWidget *parent,
                           std::unique_ptr<const AudioDescrClock> clock)
    : QDialog(parent), m_facts(facts), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("vlAudioDescr"));
    setWindowTitle(QStringLiteral("Audio Description"));
    // Back from another window or a message of its own, the call is ready to edit.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &vlAudioDescr::focusCall);
    m_text1 = Named<QLineEdit>(this, "Text1");
    m_text2 = Named<QLineEdit>(this, "Text2");
    m_text3 = Named<QLineEdit>(this, "Text3");
    auto *label1 = NamedChild<QLabel>("Label1", "DX Call", this);
    auto *label2 = NamedChild<QLabel>("Label2", "Description", this);
    auto *credit = new QGroupBox(QStringLiteral("Credit"), this);
    auto *creditLayout = new QVBoxLayout(credit);
    const char *const captions[] = {"Logged by", "Heard by", "Recorded by"};
    for (int i = 0; i < 3; ++i) {
        // Sharing the group box as parent makes the three buttons exclude one another.
        m_option[i] = new QRadioButton(QLatin1String(captions[i]), credit);
        m_option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        creditLayout->addWidget(m_option[i]);
        // clicked() comes from the operator and not from setChecked(), so the preselection further
        // down does not run choose().
        connect(m_option[i], &QRadioButton::clicked, this, [this, i] { choose(i); });
    }
    creditLayout->addWidget(m_text3);
    m_check = NamedChild<QCheckBox>("Check1", "Include Time/Date in Description", this);
    const DialogButtons buttons = AddOkCancel(this, "Button2", "Button1");
    auto *form = new QFormLayout;
    form->addRow(label1, m_text1);
    form->addRow(label2, m_text2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(credit);
    layout->addWidget(m_check);
    layout->addLayout(buttons.row);
    const auto tell = [this](QMessageBox::Icon icon, const QString &text) {
        auto *box = NewProgramBox(this, icon, QStringLiteral("Velorin"), text);
        box->open();
    };
    connect(this, &vlAudioDescr::refused, this,
            [tell](const QString &text) { tell(QMessageBox::Warning, text); });
    // The loading's own box is a plain one.
    connect(this, &vlAudioDescr::loadFailed, this,
            [tell](const QString &text) { tell(QMessageBox::NoIcon, text); });

    // The two prepared sets; the box starts from the setting.
    m_call[Last] = facts.lastCall;
    m_call[Now] = facts.focusCall;
    m_check->setChecked(facts.includeTimeDate);
    m_description[Last] = LastContactDescription(facts, facts.includeTimeDate);
    m_description[Now] = NowDescription(facts, true);
    // The first button stands for the Last set, and the boxes are filled by hand because no click
    // happened.
    m_option[0]->setChecked(true);
    m_text1->setText(m_call[Last]);
    m_text2->setText(m_description[Last]);
    m_text3->setText(QLatin1String(kCredits[0]) + facts.accountCall);

    // A menu popping up over a box and giving the focus back is no entry.
    SelectLeadingOnEntry(m_text1, 30);
    SelectLeadingOnEntry(m_text2, 30);
    // The filter catches the focus leaving the call box, which is when an edited call is taken
    // over.
    m_text1->installEventFilter(this);
    connect(m_check, &QCheckBox::clicked, this, &vlAudioDescr::timeDateClicked);
    connect(buttons.ok, &QPushButton::clicked, this, &vlAudioDescr::ok);
    connect(buttons.cancel, &QPushButton::clicked, this, [this] {
        m_result.clear();
        reject();
    });
}

// The second and third buttons share the Now set and differ only in their credit.
vlAudioDescr::Set vlAudioDescr::currentSet() const
{
    return m_option[0]->isChecked() ? Last : Now;
}

// A dialog gets this event each time it is shown, so m_shown limits the loading report to the
// first time. Step 0 is a real failure, which is why the test is for 0 and above.
void vlAudioDescr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusCall();
    // The window stays open with what was filled.
    if (!m_shown && m_facts.failedStep >= 0)
        emit loadFailed(QStringLiteral("An error occurred while opening this window. Err=") +
                        QString::number(m_facts.failedStep));
    m_shown = true;
}

// The selection waits for the next pass of the event loop, after the focus change has been
// handled. It starts at index 1 and is cut at the end of the text: for N0CALL it marks 0CALL and
// leaves the N.
void vlAudioDescr::focusCall()
{
    m_text1->setFocus();
    // From the second character on, as the window always did.
    QTimer::singleShot(0, this, [this] { m_text1->setSelection(1, 100); });
}

// Both sets take the edited call, so switching between them does not bring the old one back. When
// a click on a radio button takes the focus, this runs before choose(), which then reads the new
// text. The event is passed on, so the box still handles its own focus-out.
bool vlAudioDescr::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == m_text1) {
        m_call[Last] = m_call[Now] = m_text1->text();
    }
    return QDialog::eventFilter(watched, event);
}

// Overwrites all three boxes. A description or credit typed by hand is lost here, since only the
// call is written back to the sets.
void vlAudioDescr::choose(int option)
{
    // The call of each set follows the last edit of the call box (its focus-out).
    const Set set = option == 0 ? Last : Now;
    m_text1->setText(m_call[set]);
    m_text2->setText(m_description[set]);
    m_text3->setText(QLatin1String(kCredits[option]) + m_facts.accountCall);
    focusCall();
}

// Rebuilds the description of the set in view only; the other set keeps its text until the box is
// clicked while that one is chosen.
void vlAudioDescr::timeDateClicked()
{
    const Set set = currentSet();
    const bool withTime = m_check->isChecked();
    // The cast assigns just the AudioDescrMoment part, so date, time, band and mode are renewed
    // while the last contact, the account call and the setting stay. The Last set needs no clock,
    // as its time belongs to the contact.
    if (set == Now && m_clock)
        static_cast<AudioDescrMoment &>(m_facts) = m_clock->now();
    m_description[set] =
        set == Last ? LastContactDescription(m_facts, withTime) : NowDescription(m_facts, withTime);
    m_text2->setText(m_description[set]);
}

void vlAudioDescr::ok()
{
    // An empty call or description closes the dialog as accepted but without a result, and the
    // check box state is not stored.
    if (m_text1->text().isEmpty() || m_text2->text().isEmpty()) {
        m_result.clear();
        accept();
        return;
    }
    const QString bar = QStringLiteral("|");
    // The bar separates the fields of the result, so one inside a field would shift those after
    // it. The dialog stays open for a correction.
    if (m_text1->text().contains(bar) || m_text2->text().contains(bar) ||
        m_text3->text().contains(bar)) {
        emit refused(
            QStringLiteral("The DX call, the description and the credit cannot hold \"|\"."));
        return;
    }
    // " N0CALL ", "20M USB" and "Logged by N0CALL" give "N0CALL|20M USB|Logged by N0CALL".
    m_result = m_text1->text().trimmed() + bar + m_text2->text().trimmed() + bar +
               m_text3->text().trimmed();
    emit saveTimeDate(m_check->isChecked());
    accept();
}

} // namespace velorin::website
