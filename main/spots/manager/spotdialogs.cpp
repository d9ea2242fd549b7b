/*
 * Builds the spot manager's small dialogs and turns their buttons into a value or a signal.
 * Form56, Form67 and Form72 write their answer into a string of the opener's that they hold by
 * reference, so that string must outlive the dialog. Form99 edits its own copy of the duplicate
 * rule and hands it out through applied(), and Dialog16 sends a command line by one of two
 * signals. In the dialogs with options, the position of a button in its list decides the value it
 * stands for, so captions, tables and loops must keep the same order.
 */
#include "main/spots/manager/spotdialogs.h"

#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/typedlist.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/spots/manager/managerlogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

// The dialog is passed as parent because the row is often not yet part of a layout when the button
// is made; the row only sets the place.
QPushButton *Button(QWidget *parent, QBoxLayout *row, const char *name, const char *text)
{
    auto *b = new QPushButton(QLatin1String(text), parent);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    return b;
}

// A frame of option buttons named Option1.. with the captions given.
QList<QRadioButton *> OptionFrame(QDialog *dialog, QVBoxLayout *layout, const QString &title,
                                  const QStringList &captions)
{
    auto *frame = new QGroupBox(title, dialog);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *v = new QVBoxLayout(frame);
    QList<QRadioButton *> options;
    // Buttons with the same parent exclude each other, so at most one in the frame is ticked.
    // Index i in the returned list is the button named Option(i + 1), and callers work out their
    // value from that index.
    for (int i = 0; i < captions.size(); ++i) {
        auto *o = new QRadioButton(captions.at(i), frame);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        v->addWidget(o);
        options << o;
    }
    layout->addWidget(frame);
    return options;
}

} // namespace

// --- Spot Priority -------------------------------------------------------------------

Form56::Form56(QString &dialogReturnText, QWidget *parent)
    : QDialog(parent), m_text(dialogReturnText)
{
    setObjectName(QStringLiteral("Form56"));
    setWindowTitle(QStringLiteral("Spot Priority"));
    auto *layout = new QVBoxLayout(this);
    // Eleven captions from 10 down to 0, so index k stands for priority 10 - k: index 0 is 10,
    // index 3 is 7 and index 10 is 0. The constructor and ok() both count on this.
    QStringList captions = {QStringLiteral("10   Highest")};
    for (int p = 9; p >= 2; --p)
        captions << QString::number(p);
    captions << QStringLiteral("1   Lowest") << QStringLiteral("0   No Priroty");
    m_options = OptionFrame(this, layout, QStringLiteral("Priority"), captions);
    auto *row = new QHBoxLayout;
    QPushButton *okButton = Button(this, row, "Command2", "OK");
    QPushButton *cancelButton = Button(this, row, "Command1", "Cancel");
    layout->addLayout(row);
    connect(okButton, &QPushButton::clicked, this, &Form56::ok);
    connect(cancelButton, &QPushButton::clicked, this, &Form56::cancel);
    // The conversion to int drops a fraction: a value of 7.5 becomes 7 and ticks index 3, Option4.
    const int p = int(LeadingValue(m_text.trimmed()));
    // A value outside 0..10 selects none; OK then keeps what was stored.
    if (p >= 0 && p <= 10)
        m_options.at(10 - p)->setChecked(true);
}

void Form56::ok()
{
    // Starts from the cancel value, which stays when no option is ticked. With index 3 ticked the
    // loop replaces it by "7".
    m_text = QStringLiteral("100");
    for (int k = 0; k < m_options.size(); ++k)
        if (m_options.at(k)->isChecked()) {
            m_text = QString::number(10 - k);
            break;
        }
    accept();
}

// Goes through the overridden reject(), so the button leaves the same answer as Esc.
void Form56::cancel()
{
    reject();
}

void Form56::reject()
{
    // Set before the base call, which closes the dialog and emits its signals; whoever reacts to
    // them already finds the cancel value.
    m_text = QStringLiteral("100");
    QDialog::reject();
}

// --- DX Mode -------------------------------------------------------------------------------

Form67::Form67(QString &dialogReturnText, QWidget *parent)
    : QDialog(parent), m_text(dialogReturnText)
{
    setObjectName(QStringLiteral("Form67"));
    setWindowTitle(QStringLiteral("DX Mode"));
    auto *layout = new QVBoxLayout(this);
    m_options = OptionFrame(this, layout, QStringLiteral("Mode Options"),
                            {QStringLiteral("Phone (USB/LSB/AM/FM)"), QStringLiteral("CW"),
                             QStringLiteral("RTTY/PSK")});
    auto *row = new QHBoxLayout;
    QPushButton *okButton = Button(this, row, "Command1", "OK");
    QPushButton *cancelButton = Button(this, row, "Command2", "Cancel");
    layout->addLayout(row);
    connect(okButton, &QPushButton::clicked, this, &Form67::ok);
    connect(cancelButton, &QPushButton::clicked, this, &Form67::cancel);
    // The comparison is exact, letter case included. Any other text, an empty one too, ticks
    // Phone, so one option is ticked from the start and ok() needs no case for none.
    if (m_text == QLatin1String("CW"))
        m_options.at(1)->setChecked(true);
    else if (m_text == QLatin1String("RTTY/PSK"))
        m_options.at(2)->setChecked(true);
    else
        m_options.at(0)->setChecked(true);
}

void Form67::ok()
{
    // The answer for the first option is the short "Phone", not its caption; the other two answers
    // equal their captions and are what the constructor looks for.
    m_text = m_options.at(0)->isChecked()   ? QStringLiteral("Phone")
             : m_options.at(1)->isChecked() ? QStringLiteral("CW")
                                            : QStringLiteral("RTTY/PSK");
    accept();
}

void Form67::cancel()
{
    reject();
}

void Form67::reject()
{
    // Empty is none of the three answers of ok(), which is how the opener can tell a cancel from a
    // choice.
    m_text.clear();
    QDialog::reject();
}

// --- Band --------------------------------------------------------------------------------

const QStringList &BandListTokens()
{
    // Index i belongs to box Check(i + 1) of Form72. The captions there differ in two places:
    // index 11 is stored as "1" and shown as "1.25", index 13 is stored as "UNK" and shown as "Out
    // of Band".
    static const QStringList tokens = {
        QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("30"),
        QStringLiteral("20"),  QStringLiteral("17"), QStringLiteral("15"), QStringLiteral("12"),
        QStringLiteral("10"),  QStringLiteral("6"),  QStringLiteral("2"),  QStringLiteral("1"),
        QStringLiteral(".7"),  QStringLiteral("UNK")};
    return tokens;
}

// With indexes 4 and 11 ticked the text grows from "/" to "/20/" to "/20/1/". Flags beyond the
// token table are ignored, and a list shorter than the table counts as unticked for the rest.
QString BandListText(const QList<bool> &ticked)
{
    QString text;
    for (int i = 0; i < ticked.size() && i < BandListTokens().size(); ++i)
        if (ticked.at(i)) {
            // The opening slash is added once, before the first token. It puts a slash on both
            // sides of each token, which the search in Form72 needs.
            if (text.isEmpty())
                text = QStringLiteral("/");
            text += BandListTokens().at(i) + QLatin1Char('/');
        }
    return text.isEmpty() ? QStringLiteral("a specified band") : text;
}

Form72::Form72(QString &dialogReturnText, bool toolTips, QWidget *parent)
    : QDialog(parent), m_text(dialogReturnText)
{
    setObjectName(QStringLiteral("Form72"));
    setWindowTitle(QStringLiteral("Band"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Select one or more bands"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    auto *grid = new QGridLayout;
    const QStringList captions = {
        QStringLiteral("160"), QStringLiteral("80"),         QStringLiteral("40"),
        QStringLiteral("30"),  QStringLiteral("20"),         QStringLiteral("17"),
        QStringLiteral("15"),  QStringLiteral("12"),         QStringLiteral("10"),
        QStringLiteral("6"),   QStringLiteral("2"),          QStringLiteral("1.25"),
        QStringLiteral(".7"),  QStringLiteral("Out of Band")};
    for (int i = 0; i < captions.size(); ++i) {
        auto *box = new QCheckBox(captions.at(i), this);
        box->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // Fills downwards, seven boxes to a column: i = 9 lands in row 2 of the second column.
        grid->addWidget(box, i % 7, i / 7);
        m_boxes << box;
        // Searching with both slashes keeps short tokens apart from longer ones: "/1/" is not
        // found in "/160/10/", where a bare "1" would be.
        if (!m_text.isEmpty() &&
            m_text.contains(QLatin1Char('/') + BandListTokens().at(i) + QLatin1Char('/')))
            box->setChecked(true);
        if (toolTips)
            box->setToolTip(i == 13 ? QStringLiteral("Band is unresolved")
                                    : QStringLiteral("Use this band"));
    }
    // Must come after the loop, which still reads the old list. From here the string holds the
    // cancel answer, so closing by Cancel, Esc or the close box needs no code of its own; only
    // ok() fills it again.
    m_text.clear();
    layout->addLayout(grid);
    auto *row = new QHBoxLayout;
    QPushButton *okButton = Button(this, row, "Command1", "OK");
    QPushButton *cancelButton = Button(this, row, "Command2", "Cancel");
    layout->addLayout(row);
    connect(okButton, &QPushButton::clicked, this, &Form72::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void Form72::ok()
{
    // Collected in the order the boxes were made, which is the order of the tokens.
    QList<bool> ticked;
    for (const QCheckBox *b : std::as_const(m_boxes))
        ticked << b->isChecked();
    m_text = BandListText(ticked);
    accept();
}

// --- Spot Dupe Rules -------------------------------------------------------------------------

SpotDupeRule ValidSpotDupeRule(const QString &stored)
{
    // The whole text must be nine pairs of a flag and a bar: "1|0|0|1|0|1|0|1|1|" is accepted,
    // while "1|0" or an empty text gives the default rule. Compiled once and kept for later calls.
    static const QRegularExpression form(QStringLiteral("^([01]\\|){9}$"));
    return SpotDupeRule::fromSetting(form.match(stored).hasMatch() ? stored
                                                                   : QString(kDefaultSpotDupeRule));
}

QString DupeRuleText(const SpotDupeRule &r)
{
    // Flag 8 switches the whole check, so when it is off the other flags are not put into words.
    if (!r.on(8))
        return QStringLiteral("Dupe check is disabled.  All incoming spots will be added to the "
                              "spot list with no duplicate checking.");
    QString text = QStringLiteral("A spot is a dupe if the DX calls are the same ");
    if (r.on(0))
        text += QStringLiteral("and the spotter calls are the same ");
    if (r.on(1))
        text += QStringLiteral("and the notes are the same ");
    // Flag 2 only counts together with flag 1, and flags 4 to 6 only together with flag 3. With
    // flags 0, 3, 5 and 8 on, the text names the DX calls, the spotter calls and frequencies
    // within 1 kHz.
    if (r.on(1) && r.on(2))
        text += QStringLiteral("(or the notes are shorter than 4 characters) ");
    if (r.on(3) && r.on(4))
        text += QStringLiteral("and the frequencies are the same ");
    if (r.on(3) && r.on(5))
        text += QStringLiteral("and the frequencies are within 1 kHz ");
    if (r.on(3) && r.on(6))
        text += QStringLiteral("and the frequencies are within 10 kHz ");
    if (r.on(7))
        text += QStringLiteral("and the time is the same ");
    // Each piece ends in a space for the next one to follow; the last space is cut before the full
    // stop.
    return text.trimmed() + QLatin1Char('.');
}

namespace {
// Maps a control's index to its flag in the rule. The boxes skip flags 4 to 6, which belong to the
// options: Check5 (Time, index 4) is flag 7 and Check6 (index 5) is flag 8. The order must match
// the caption arrays in the constructor of Form99.
constexpr int kCheckFlags[] = {0, 1, 2, 3, 7, 8};
constexpr int kOptionFlags[] = {4, 5, 6};
} // namespace

Form99::Form99(const SpotDupeRule &current, QWidget *parent) : QDialog(parent), m_rule(current)
{
    setObjectName(QStringLiteral("Form99"));
    setWindowTitle(QStringLiteral("Spot Dupe Rules"));
    auto *layout = new QVBoxLayout(this);
    auto *label1 = new QLabel(QStringLiteral("Start with DX Call and add from below:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label1);
    const char *checks[] = {"Spotter call", "Note", "Ignore notes shorter than 4 characters",
                            "Frequency",    "Time", "Enable spot dupe checking"};
    const char *options[] = {"Exact", "If within 1 kHz ", "If within 10 kHz"};
    // The options get a parent of their own, which makes them one exclusive group and lets them
    // sit as a row below the Frequency box.
    auto *optionBox = new QWidget(this);
    auto *optionRow = new QHBoxLayout(optionBox);
    for (int i = 0; i < 6; ++i) {
        auto *box = new QCheckBox(QLatin1String(checks[i]), this);
        box->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // Connected to clicked, which setChecked() does not emit, so showFlags() can fill the
        // boxes without changing the rule.
        connect(box, &QCheckBox::clicked, this, [this, i] { clickCheck(i + 1); });
        m_checks << box;
        layout->addWidget(box);
        if (i == 3) {
            for (int o = 0; o < 3; ++o) {
                auto *option = new QRadioButton(QLatin1String(options[o]), optionBox);
                option->setObjectName(QStringLiteral("Option%1").arg(o + 1));
                connect(option, &QRadioButton::clicked, this, [this, o] { clickOption(o + 1); });
                m_options << option;
                optionRow->addWidget(option);
            }
            layout->addWidget(optionBox);
        }
    }
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("Label2"));
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    auto *row = new QHBoxLayout;
    QPushButton *reload = Button(this, row, "pBReload", "Reload Spot List");
    row->addStretch();
    QPushButton *okButton = Button(this, row, "Button2", "OK");
    QPushButton *cancelButton = Button(this, row, "Button1", "Cancel");
    layout->addLayout(row);
    // Enter is OK; Reload, which empties the spot list, takes it only when focused.
    okButton->setDefault(true);
    connect(reload, &QPushButton::clicked, this, &Form99::reloadSpotList);
    connect(okButton, &QPushButton::clicked, this, &Form99::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the boxes, the options and the text label, so it runs after all of them are made.
    showFlags();
}

void Form99::showFlags()
{
    for (int i = 0; i < 6; ++i)
        m_checks.at(i)->setChecked(m_rule.on(kCheckFlags[i]));
    // Several precisions on (never written here): the one the key uses.
    const int option = m_rule.on(5) ? 1 : m_rule.on(6) ? 2 : m_rule.on(4) ? 0 : -1;
    // A ticked button of an exclusive group refuses to be unticked, so exclusion is lifted while
    // the state is set. An option of -1, no precision flag on, thus leaves all three clear.
    for (int o = 0; o < 3; ++o) {
        m_options.at(o)->setAutoExclusive(false);
        m_options.at(o)->setChecked(o == option);
        m_options.at(o)->setAutoExclusive(true);
    }
    m_text->setText(DupeRuleText(m_rule));
    enableControls();
}

void Form99::enableControls()
{
    // Check6 itself is not greyed here, so the check can be switched on again. The short-note box
    // also needs Note, and the options also need Frequency. Greyed controls keep their ticks and
    // their flags, so the earlier choice is back when they are enabled again.
    const bool on = m_checks.at(5)->isChecked();
    for (int i : {0, 1, 3, 4})
        m_checks.at(i)->setEnabled(on);
    m_checks.at(2)->setEnabled(on && m_checks.at(1)->isChecked());
    for (QRadioButton *o : std::as_const(m_options))
        o->setEnabled(on && m_checks.at(3)->isChecked());
}

QString Form99::ruleText() const
{
    return m_text->text();
}

// Copies what the box shows into its flag instead of flipping the flag, so a direct caller has to
// set the box first. Box 5 writes flag 7 by way of kCheckFlags[4].
void Form99::clickCheck(int box)
{
    // value() gives null for a number outside 1..6, and the return below then keeps the table from
    // being read out of range.
    QCheckBox *b = m_checks.value(box - 1);
    if (!b)
        return;
    m_rule.flags[size_t(kCheckFlags[box - 1])] =
        b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    m_text->setText(DupeRuleText(m_rule));
    enableControls();
}

void Form99::clickOption(int option)
{
    if (option < 1 || option > 3)
        return;
    // Writes all three flags so that exactly one precision is on: option 2 sets flag 4 to "0",
    // flag 5 to "1" and flag 6 to "0".
    for (int o = 0; o < 3; ++o)
        m_rule.flags[size_t(kOptionFlags[o])] =
            o == option - 1 ? QStringLiteral("1") : QStringLiteral("0");
    // Matters for a direct call, as a real click has ticked the button already. It emits no
    // clicked signal, so this method is not entered again.
    m_options.at(option - 1)->setChecked(true);
    m_text->setText(DupeRuleText(m_rule));
}

// The rule goes out before the dialog closes, changed or not. Cancel emits nothing, and the edited
// copy is dropped with the dialog.
void Form99::ok()
{
    emit applied(m_rule);
    accept();
}

void Form99::reloadSpotList()
{
    // The rule goes first so that the fetched spots meet the new one. The dialog stays open, and a
    // later Cancel does not take this rule back.
    emit applied(m_rule);
    emit reloadAsked();
}

// --- Send (cluster command) --------------------------------------------------------------------

Dialog16::Dialog16(Links links, QWidget *parent) : QDialog(parent), m_links(std::move(links))
{
    setObjectName(QStringLiteral("Dialog16"));
    setWindowTitle(QStringLiteral("Send"));
    resize(349, 127);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Message"), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    m_combo->addItems({QStringLiteral("SH/DX"), QStringLiteral("SH/DX/10"),
                       QStringLiteral("SH/DX/20"), QStringLiteral("SH/U"), QStringLiteral("SH/W"),
                       QStringLiteral("SH/ANN"), QStringLiteral("SH/COM!")});
    KeepTypedText(m_combo);
    m_combo->setCurrentText(QStringLiteral("SH/DX"));
    // An editable combo box takes the focus for its line edit, so eventFilter() has to watch the
    // box to see the focus arrive.
    m_combo->installEventFilter(this);
    layout->addWidget(m_combo);
    auto *frame = new QGroupBox(QStringLiteral("Destination"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QHBoxLayout(frame);
    m_packet = new QRadioButton(QStringLiteral("Packet"), frame);
    m_packet->setObjectName(QStringLiteral("Option1"));
    m_telnet = new QRadioButton(QStringLiteral("Telnet"), frame);
    m_telnet->setObjectName(QStringLiteral("Option2"));
    options->addWidget(m_packet);
    options->addWidget(m_telnet);
    layout->addWidget(frame);
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_send = Button(this, row, "Command1", "Send");
    m_send->setDefault(true);
    QPushButton *cancel = Button(this, row, "Command2", "Cancel");
    layout->addLayout(row);
    connect(m_send, &QPushButton::clicked, this, &Dialog16::send);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Clicked also comes from the arrow keys, never from setChecked().
    for (QRadioButton *option : {m_packet, m_telnet})
        connect(option, &QRadioButton::clicked, this, [this] { m_destinationPicked = true; });
    // Needs both options and the Send button to exist, as it sets the state of all three.
    chooseDestination();
    m_combo->setFocus();
    // Back from another window the command is ready to be typed over.
    connect(new ActivationWatch(this), &ActivationWatch::activated, m_combo,
            [combo = m_combo] { combo->setFocus(Qt::ActiveWindowFocusReason); });
}

// Packet wins when both links are up; with telnet alone Telnet is ticked. Without either, Send
// stays off.
void Dialog16::chooseDestination()
{
    m_telnet->setEnabled(m_links.telnetConnected);
    m_packet->setEnabled(m_links.tncInitialized);
    m_send->setEnabled(false);
    if (m_packet->isEnabled()) {
        m_packet->setChecked(true);
        m_send->setEnabled(true);
    } else if (m_telnet->isEnabled()) {
        m_telnet->setChecked(true);
        m_send->setEnabled(true);
    }
}

void Dialog16::setTncInitialized(bool ready)
{
    // A repeated answer changes nothing, so it cannot move the tick.
    if (ready == m_links.tncInitialized)
        return;
    m_links.tncInitialized = ready;
    // A destination the operator picked meanwhile stays picked.
    if (!m_destinationPicked) {
        chooseDestination();
        return;
    }
    // Reached only after the operator has picked. If Telnet was picked, a packet node that becomes
    // ready is merely offered. If Packet is ticked and its link goes, the choice falls to Telnet,
    // or Send is switched off when telnet is not connected either.
    m_packet->setEnabled(ready);
    if (!ready && m_packet->isChecked())
        chooseDestination();
}

bool Dialog16::eventFilter(QObject *watched, QEvent *event)
{
    // A menu popping up over the box and giving the focus back is no entry.
    if (watched == m_combo && event->type() == QEvent::FocusIn && !IsPopupFocusChange(event) &&
        m_combo->lineEdit())
        m_combo->lineEdit()->setSelection(0, 20);
    // The event is passed on, not swallowed, so the box still handles its own focus.
    return QDialog::eventFilter(watched, event);
}

// An empty line sends nothing but still closes the dialog. Telnet gets the text as typed, and the
// packet node gets it with its line end added here.
void Dialog16::send()
{
    const QString text = m_combo->currentText();
    if (!text.isEmpty()) {
        if (m_telnet->isChecked())
            emit telnetSend(text);
        else if (m_packet->isChecked())
            emit sendTextToTnc(text + QStringLiteral("\n\r"));
    }
    accept();
}

} // namespace velorin::spots::manager
