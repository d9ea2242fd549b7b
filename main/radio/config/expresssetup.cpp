/*
 * Walks the operator through twelve steps that collect name, call, position and the settings of
 * radio A, then tests the radio link. The step shown is kept in m_step; next(), back() and the
 * location answer choose the following one, leaving out pages that do not apply. Radio choices go
 * straight into the shared radio A record while the wizard runs, so the constructor first copies
 * that record and any close other than Done puts the copy back. The connection test does not
 * block: it ends when the radio's frequency is reported or when a timer runs out. Every close
 * passes through done(), which switches the server's rig communication on again.
 */
#include "main/radio/config/expresssetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "main/core/callsign.h"
#include "main/core/frequency.h"
#include "main/core/globalsettings.h"
#include "main/core/rigwrite.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/refusedleavepress.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/stationrules.h"
#include "main/radio/config/configserver.h"
#include "main/radio/config/radioconfigrules.h"

namespace velorin::radio::config {

namespace {

// Gives the widget its object name and hands the same pointer back, so that one expression can
// create, name and store a control.
template <typename W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// With no current entry the answer is an empty text, which differs from "none": that is a real
// first row the operator can pick.
QString listText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

// First row of the maker, model and port lists. Later steps recognise a missing choice by
// comparing against this text, so the rows and the comparisons must share it.
const QString kNone = QStringLiteral("none");
const QString kTryAgain = QStringLiteral("Do you want to try again?");

struct FrameText
{
    // Object name, group box title, bold heading and body text. The object names do not follow the
    // step numbers: step 7 is Frame9, step 8 is Frame7 and step 9 is Frame8, so look a page up by
    // its position in the table.
    const char *name, *caption, *heading, *text;
};

// The frame of each step, in step order.
const FrameText kFrames[12] = {
    {"Frame1", "Welcome", "Welcome to Velorin!",
     "By providing information in the following steps you will be able to start using Velorin "
     "right away.  Later you can return to the Settings windows to complete additional settings "
     "options.\n\nUse the Next and Back buttons below to navigate through Express Setup."},
    {"Frame2", "Name and Call", "Name and Call",
     "You have already provided your name and callsign to Velorin."},
    {"Frame3", "Location", "Longitude and Latitude",
     "Your Longitude and Latitude are used by Velorin to compute distances and bearings to DX "
     "stations.\n\nAre you located in the United States?"},
    {"Frame4", "US Location", "Longitude and Latitude",
     "If you know your Latitude and Longitude, enter them below--or Velorin can compute them for "
     "you from your 5-digit Zip Code. If computed, you may adjust the Longitude and Latitude if "
     "you wish."},
    {"Frame5", "Non-US Location", "Longitude and Latitude",
     "Please enter your Longitude and Latitude below using decimal values:"},
    {"Frame6", "Radio", "Radio Details", "Please specify your rig's manufacturer and model:"},
    {"Frame9", "Radio", "Communications Port",
     "Choose the serial port for your rig from the list of ports Velorin found on your computer, "
     "then specify the Baud rate:"},
    {"Frame7", "Radio", "Rig Address",
     "Your rig requires a hexadecimal address to enable data communications.  If you have changed "
     "the default address provided by Icom, please enter the new address below."},
    {"Frame8", "Radio", "Rig Port DTR/RTS Lines",
     "Some Icom interfaces require that the serial port DTR or RTS lines be held high.  Check the "
     "appropriate boxes below if this is true for your setup."},
    {"Frame10", "Radio", "Connection Test",
     "Click the Test button below to read the radio's frequency. Velorin will attempt to read the "
     "frequency for up to 10 seconds."},
    {"Frame11", "Congratulations", "Ready to Go",
     "Velorin is now ready to run.  As you become familiar with Velorin's features you can open "
     "the Settings windows to add and modify program options.\n\nHelp is always near by.  Press "
     "the F1 key from any window to learn more about how the program works."},
    {"Frame12", "Express Setup Complete", "Ready to Go",
     "Velorin is now ready to run except that a rig is not connected.  Try going to "
     "Tools>Radio and Antenna Settings...>Radio A for a comprehensive settings list.\n\nHelp is "
     "always near "
     "by.  Press the F1 key from any window to learn more about how the program works."},
};

} // namespace

// Default for hooks that do not override it: the program's own message box over the given parent.
QMessageBox::StandardButton Form63Hooks::message(QWidget *parent, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::Icon icon)
{
    return ShowProgramMessage(parent, icon, text, buttons);
}

// The order matters: the saved copies come before anything writes to the radio, the pages before
// the code that fills their boxes, and the buttons before showStep(1). The server is used without
// a null check as soon as the lists are filled, so it has to exist.
Form63::Form63(Globals &g, std::shared_ptr<ConfigServer> server, std::unique_ptr<Form63Hooks> hooks,
               QWidget *parent)
    : QDialog(parent), m_g(g), m_server(std::move(server)), m_hooks(std::move(hooks))
{
    // The hooks are called throughout without a check, so a wizard cannot work without them.
    Q_ASSERT(m_hooks);
    setObjectName(QStringLiteral("Form63"));
    setWindowTitle(QStringLiteral("Express Setup"));
    setModal(true);
    m_g.bExpressSetupOpen = true;
    // Stays until showEvent(), which covers the time spent asking the server and the hooks for
    // their lists.
    setCursor(Qt::WaitCursor);
    resize(TwipsToPixels(6400), TwipsToPixels(4920));
    // The whole record is copied, not just the fields edited here, because picking a model already
    // overwrites the serial settings. The letter is kept apart, since the current radio may be
    // another one than A.
    m_savedRadioA = m_g.Rigs[0];
    m_savedLetter = m_g.Rig().sRadioLetter;
    m_refusedPress = new RefusedLeavePress(*this);

    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body);
    auto *icon = named(new QLabel(this), QStringLiteral("picIcon"));
    icon->setPixmap(windowIcon().pixmap(48, 48));
    body->addWidget(icon, 0, Qt::AlignTop);
    m_frames = new QStackedWidget(this);
    body->addWidget(m_frames, 1);
    buildFrames();

    auto *buttons = new QHBoxLayout;
    m_dontShow =
        named(new QCheckBox(QStringLiteral("Don't Show Again"), this), QStringLiteral("Check1"));
    buttons->addWidget(m_dontShow);
    buttons->addStretch();
    m_back = named(new QPushButton(QStringLiteral("<  Back"), this), QStringLiteral("Command1"));
    m_next = named(new QPushButton(QStringLiteral("Next  >"), this), QStringLiteral("Command2"));
    m_finish =
        named(new QPushButton(QStringLiteral("Set Up Later"), this), QStringLiteral("Command3"));
    for (QPushButton *b : {m_back, m_next, m_finish})
        buttons->addWidget(b);
    // No button of the wizard is Enter's: the dialog would take the first
    // one (the location step's Yes) as its default, shown or not. A button
    // the focus is on takes Enter itself.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // Auto-default is off for the buttons above, so this is what lets Enter press the one that has
    // the focus.
    LetReturnPressButtons(this);
    outer->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &Form63::back);
    connect(m_next, &QPushButton::clicked, this, &Form63::next);
    // One button plays three parts, and its caption decides which: only "Done" keeps the radio
    // settings, while "Set Up Later" and "Cancel" undo them. Changing the caption anywhere means
    // changing this comparison too.
    connect(m_finish, &QPushButton::clicked, this, [this] {
        if (m_finish->text() == QLatin1String("Done"))
            finish();
        else
            cancel();
        m_g.ExpressSetupOff = m_dontShow->isChecked();
        // Has to be set before accept(), because accept() runs done(), and done() restores radio A
        // when the flag is still false. That would undo what finish() has just stored.
        m_closedByButton = true;
        // Cancel ends with accept() as well, so the dialog's result does not tell the two apart;
        // cancelled() does.
        accept();
    });

    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &Form63::testTimedOut);

    // The load.
    m_compute->setEnabled(false);
    // Zero counts as not set and leaves the boxes empty. Both the US and the non-US boxes are
    // filled, since the operator has not yet said which page applies.
    if (const QString lat = m_g.MyLatitude.toString().trimmed(); m_g.MyLatitude.toDouble() != 0) {
        m_usLatitude->setText(lat);
        m_latitude->setText(lat);
    }
    if (const QString lon = m_g.MyLongitude.toString().trimmed(); m_g.MyLongitude.toDouble() != 0) {
        m_usLongitude->setText(lon);
        m_longitude->setText(lon);
    }
    m_name->setText(m_g.MyName);
    m_call->setText(m_g.MyCall);
    // The page's standard text says that name and call are already known, which does not hold
    // while the call is empty.
    if (m_g.MyCall.trimmed().isEmpty())
        m_nameCallText->setText(QStringLiteral("Enter your name and callsign."));
    m_back->setEnabled(false);
    showStep(1);
    // Goes to the current radio's working state, not to the saved record of radio A.
    WritableRig(m_g).sRigModel = kNone;
    m_dontShow->setChecked(m_g.ExpressSetupOff);
    // m_loading is still true here and until the window is shown, so a model selected while the
    // lists are being filled cannot overwrite the stored serial settings in modelClicked().
    fillSetupLists();
}

Form63::~Form63()
{
    // Also covers a wizard that is destroyed without having been closed through done().
    m_g.bExpressSetupOpen = false;
}

// Messages shown directly by the steps pass through here, so overriding the hook's message() is
// enough to answer them without a real box. The timeout question of the test is the exception; it
// builds its own box.
QMessageBox::StandardButton Form63::say(const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon)
{
    return m_hooks->message(this, text, buttons, icon);
}

// Builds one page per entry of kFrames and adds the controls the step needs. Index i holds step i
// + 1, and the case labels below are step numbers. Steps without a case show text only.
void Form63::buildFrames()
{
    for (int i = 0; i < 12; ++i) {
        const FrameText &f = kFrames[i];
        auto *frame =
            named(new QGroupBox(QLatin1String(f.caption), m_frames), QLatin1String(f.name));
        auto *layout = new QVBoxLayout(frame);
        auto *heading = new QLabel(QLatin1String(f.heading), frame);
        QFont bold = heading->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.3);
        heading->setFont(bold);
        layout->addWidget(heading);
        auto *text = new QLabel(QLatin1String(f.text), frame);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto *grid = new QGridLayout;
        layout->addLayout(grid);
        layout->addStretch();
        // An empty grid layout already reports one row, so the first label must be placed at row 0
        // explicitly. On the radio page the maker goes to row 0, the row count is then 1, and the
        // model goes to row 1.
        auto row = [grid, frame](const char *label, QWidget *w) {
            const int r = grid->count() == 0 ? 0 : grid->rowCount();
            grid->addWidget(new QLabel(QLatin1String(label), frame), r, 0);
            grid->addWidget(w, r, 1);
        };
        auto box = [frame](const char *name) {
            return named(new QLineEdit(frame), QLatin1String(name));
        };
        // What a list shows selected is what the wizard stores: only the
        // left button moves it.
        auto list = [frame](const char *name) {
            auto *l = named(new QListWidget(frame), QLatin1String(name));
            LeftButtonSelectsOnly(l);
            return l;
        };
        switch (i + 1) {
        case 2:
            row("Name:", m_name = box("Text1"));
            row("Call:", m_call = box("Text2"));
            // The own call is the first thing the program needs: a new
            // operator enters it here.
            m_call->setMaxLength(20);
            m_nameCallText = text;
            // textEdited fires for typing but not for setText(), so rewriting the text here does
            // not call the handler again. setText() moves the cursor to the end; putting it back
            // lets the operator correct a letter in the middle.
            connect(m_call, &QLineEdit::textEdited, this, [this](const QString &t) {
                const int at = m_call->cursorPosition();
                m_call->setText(t.toUpper());
                m_call->setCursorPosition(at);
            });
            break;
        case 3: {
            auto *yes =
                named(new QPushButton(QStringLiteral("Yes"), frame), QStringLiteral("Command4"));
            auto *no =
                named(new QPushButton(QStringLiteral("No"), frame), QStringLiteral("Command5"));
            grid->addWidget(yes, 0, 0);
            grid->addWidget(no, 0, 1);
            // The answer itself moves the wizard on, which is why next() disables its button on
            // the way to this step.
            connect(yes, &QPushButton::clicked, this, [this] { answerLocation(true); });
            connect(no, &QPushButton::clicked, this, [this] { answerLocation(false); });
            break;
        }
        case 4:
            row("Zip Code:", m_zip = box("Text3"));
            m_compute = named(new QPushButton(QStringLiteral("Compute for me"), frame),
                              QStringLiteral("Command7"));
            grid->addWidget(m_compute, 0, 2);
            row("Latitude:", m_usLatitude = box("Text4"));
            row("Longitude:", m_usLongitude = box("Text5"));
            // Computing is off until the ZIP text first changes and stays available afterwards;
            // computeFromZip() deals with an empty box.
            connect(m_zip, &QLineEdit::textChanged, this, [this] { m_compute->setEnabled(true); });
            m_zip->installEventFilter(this);
            connect(m_compute, &QPushButton::clicked, this, &Form63::computeFromZip);
            break;
        case 5:
            row("Latitude:", m_latitude = box("Text6"));
            grid->addWidget(new QLabel(QStringLiteral("If South enter as minus"), frame), 0, 2);
            row("Longitude:", m_longitude = box("Text7"));
            grid->addWidget(new QLabel(QStringLiteral("If West enter as minus"), frame), 1, 2);
            break;
        case 6:
            row("Manufacturer:", m_makers = list("List1"));
            row("Model:", m_models = list("List2"));
            // The entry already chosen, clicked again, is chosen again.
            OnItemChosen(m_makers, this, [this](QListWidgetItem *) { manufacturerClicked(); });
            OnItemChosen(m_models, this, [this](QListWidgetItem *) { modelClicked(); });
            break;
        case 7:
            row("Serial Port:", m_ports = list("List3"));
            row("Baud Rate:", m_bauds = list("List4"));
            break;
        case 8:
            row("Icom Address", m_address = box("Text9"));
            m_address->installEventFilter(this);
            break;
        case 9:
            m_dtr = named(new QCheckBox(QStringLiteral("Set Port DTR Line High"), frame),
                          QStringLiteral("Check2"));
            m_rts = named(new QCheckBox(QStringLiteral("Set Port RTS Line High"), frame),
                          QStringLiteral("Check3"));
            // Both lines start high. A radio that is not an Icom skips this page, yet
            // storeRadioChoices() still reads the boxes, so it gets these starting values.
            m_dtr->setChecked(true);
            m_rts->setChecked(true);
            grid->addWidget(m_dtr, 0, 0);
            grid->addWidget(m_rts, 1, 0);
            break;
        case 10: {
            auto *test =
                named(new QPushButton(QStringLiteral("Test"), frame), QStringLiteral("Command6"));
            grid->addWidget(test, 0, 0);
            row("Frequency:", m_frequency = box("Text8"));
            m_frequency->setReadOnly(true);
            connect(test, &QPushButton::clicked, this, &Form63::test);
            break;
        }
        default:
            break;
        }
        // Kept by step so that showStep() need not rely on the order of the pages in the stack.
        m_frameOfStep[size_t(i)] = frame;
        m_frames->addWidget(frame);
    }
}

// Ends the loading phase: from here on a model choice counts as the operator's own.
void Form63::showEvent(QShowEvent *event)
{
    m_loading = false;
    unsetCursor();
    QDialog::showEvent(event);
}

bool Form63::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the ZIP box selects what is there, ready to be typed over.
    // A menu popping up over the box and giving the focus back is no entry.
    if (watched == m_zip && event->type() == QEvent::FocusIn && !IsPopupFocusChange(event))
        QTimer::singleShot(0, m_zip, [zip = m_zip] { zip->setSelection(0, 20); });
    // Each time the focus moves on to another control, not only after an
    // edit, and not on Enter or on a switch to another window.
    if (watched == m_address && event->type() == QEvent::FocusOut && m_step == 8 &&
        m_address->text().size() != 2) {
        // When FocusOut arrives the application already names the new focus widget. It is null or
        // outside this dialog when another window takes over, and then nothing is said. Enter
        // leaves the focus where it is, so next() checks the length for that case.
        if (QWidget *next = QApplication::focusWidget();
            next && next != m_address && isAncestorOf(next)) {
            say(QStringLiteral("Icom rigs require a 2 digit hexadecimal address."), QMessageBox::Ok,
                QMessageBox::Warning);
            // The press that took the focus away does nothing where it landed.
            m_refusedPress->hold();
            m_address->setFocus();
        }
    }
    // The filter watches without consuming, so the boxes still get their own focus events.
    return QDialog::eventFilter(watched, event);
}

// Steps count from 1 and the array from 0. Only the page changes here; callers set the state and
// captions of the buttons themselves.
void Form63::showStep(int step)
{
    m_step = step;
    m_frames->setCurrentWidget(m_frameOfStep[size_t(step - 1)]);
}

// Putting "none" in row 0 makes a maker's row equal to its catalogue number, which starts at 1.
// Other methods use the row directly as that number, so nothing else may be inserted or sorted in.
void Form63::fillSetupLists()
{
    m_makers->addItem(kNone);
    m_makers->addItems(m_server->manufacturers());
    const int maker = m_g.Rigs[0].CurrentRigManufacturer;
    // A stored number outside the list falls back to "none". With three makers the list has four
    // rows, so 3 selects the last one and 4 selects row 0.
    m_makers->setCurrentRow(maker >= 0 && maker < m_makers->count() ? maker : 0);
    m_ports->addItem(kNone);
    // The modem's port is left out, so that the radio cannot be given the same one.
    for (const QString &p : m_hooks->serialPorts())
        if (p != m_g.ModemPort)
            m_ports->addItem(p);
    // Nothing is chosen until the operator picks a port, also once the focus
    // has arrived.
    ClearCurrentEntry(m_ports);
    // modelClicked() looks these texts up by exact match, so they must be written just as the
    // server writes its baud defaults.
    m_bauds->addItems({QStringLiteral("1200"), QStringLiteral("4800"), QStringLiteral("9600"),
                       QStringLiteral("19200"), QStringLiteral("28800"), QStringLiteral("38400"),
                       QStringLiteral("57600")});
    // The radio is left alone while its settings are being edited; done() turns this back on.
    m_server->rigComm(false);
}

// Rebuilds the model list for the chosen maker. With "none" chosen the server is not asked and
// "none" is the only model.
void Form63::manufacturerClicked()
{
    m_models->clear();
    m_models->addItem(kNone);
    const int number = m_makers->currentRow();
    int remembered = 0;
    if (number > 0) {
        const QStringList models = m_server->models(number);
        m_models->addItems(models);
        // The added one steps over the "none" row: an answer of 2 selects row 3.
        remembered = SavedModelRow(models, m_g.Rigs[0].CurrentRig) + 1;
    }
    m_models->setCurrentRow(remembered);
}

// Takes the server's serial defaults for the chosen model into radio A at once, not at Done;
// closing without Done brings the old values back. With "none" chosen the stored values stay and
// only the baud list is brought into line.
void Form63::modelClicked()
{
    if (m_loading || m_models->currentRow() < 0)
        return;
    const int number = manufacturerNumber();
    const QString model = modelText();
    RigSetup &a = m_g.Rigs[0];
    if (number > 0 && model != kNone) {
        const ConfigServer::SerialDefaults d =
            m_server->defaults(m_server->arrayPos(number, model));
        a.RigBaud = d.baud;
        a.RigParity = d.parity;
        a.RigData = d.bits;
        a.RigStop = d.stop;
        // Only Icom radios use the address, and choosing a model replaces whatever the box held
        // with that model's default.
        if (isIcom())
            m_address->setText(m_server->defaultAddress(model));
    }
    // A rate missing from the list leaves no row selected: "4800" selects row 1, "2400" selects
    // none.
    const auto found = m_bauds->findItems(a.RigBaud, Qt::MatchExactly);
    m_bauds->setCurrentRow(found.isEmpty() ? -1 : m_bauds->row(found.first()));
    m_bauds->setEnabled(true);
}

// Looks the name up in the server's catalogue and counts from 1. The first maker gives 1, and a
// name the catalogue lacks, such as "none", gives 0, which modelClicked() treats as no maker.
int Form63::manufacturerNumber() const
{
    const int at = m_server->manufacturers().indexOf(manufacturerText());
    return at < 0 ? 0 : at + 1;
}

QString Form63::manufacturerText() const
{
    return listText(m_makers);
}

QString Form63::modelText() const
{
    return listText(m_models);
}

// Decides whether the address and DTR/RTS pages are part of the route, forwards and backwards.
bool Form63::isIcom() const
{
    return manufacturerText() == QLatin1String("Icom");
}

// Called when the radio page is left in either direction, so that going back does not lose the
// choice.
void Form63::storeModelChoice()
{
    m_g.Rigs[0].CurrentRig = modelText();
    WritableRig(m_g).iRigManufacturer = qint16(m_makers->currentRow());
}

// Returns false, with the focus back on the call, when the step must not be left. An empty call
// gets its own message; other texts are judged by CallProblem(), whose empty answer means the call
// is accepted.
bool Form63::takeNameAndCall()
{
    const QString call = m_call->text().trimmed().toUpper();
    const QString problem =
        call.isEmpty() ? QStringLiteral("Please enter your callsign.") : CallProblem(call);
    if (!problem.isEmpty()) {
        say(problem, QMessageBox::Ok, QMessageBox::Warning);
        m_call->setFocus();
        return false;
    }
    m_call->setText(call);
    // Compared before the new values are stored, so an unchanged page does not write the settings.
    // A change is saved right away and stays even if the wizard is cancelled later, because only
    // the radio is restored.
    const bool changed = call != m_g.MyCall || m_name->text().trimmed() != m_g.MyName;
    m_g.MyCall = call;
    m_g.MyName = m_name->text().trimmed();
    if (changed)
        m_hooks->saveSettings();
    return true;
}

// Checks latitude, then longitude, and stops at the first one that holds the operator back. An
// empty box is a warning that OK passes over; a text that fails its check cannot be passed over.
// Nothing is stored here, as finish() reads the boxes again.
bool Form63::locationBoxesPass(QLineEdit *latitude, QLineEdit *longitude)
{
    const struct
    {
        QLineEdit *box;
        const char *missing;
        std::optional<station::Refusal> (*check)(const QString &);
    } boxes[] = {
        {latitude, "Latitude not found.  Distance and bearing information will be incorrect.",
         &station::CheckLatitudeText},
        {longitude, "Longitude not found.  Distance and bearing information will be incorrect.",
         &station::CheckLongitudeText},
    };
    for (const auto &b : boxes) {
        if (b.box->text().trimmed().isEmpty()) {
            if (say(QLatin1String(b.missing), QMessageBox::Ok | QMessageBox::Cancel,
                    QMessageBox::Warning) == QMessageBox::Cancel) {
                b.box->setFocus();
                return false;
            }
        } else if (const auto refusal = b.check(b.box->text())) {
            // A position that is no number, or off the globe, is not taken.
            say(refusal->text, QMessageBox::Ok, QMessageBox::Warning);
            b.box->setFocus();
            return false;
        }
    }
    return true;
}

void Form63::next()
{
    if (m_step == 1)
        m_back->setEnabled(true);
    // m_previous starts at 1, so the first press of Next already turns "Set Up Later" into
    // "Cancel".
    if (m_previous == 1)
        m_finish->setText(QStringLiteral("Cancel"));
    if (m_step == ExpressLastStep)
        return;
    m_previous = m_step;
    // True means the operator wants to correct the entry, and the caller then stays on the step.
    // Answering No goes on with the value missing.
    auto askAgain = [this](const QString &text, QWidget *focus) {
        if (say(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) ==
            QMessageBox::Yes) {
            focus->setFocus();
            return true;
        }
        return false;
    };
    switch (m_step) {
    case 2:
        if (!takeNameAndCall())
            return;
        // Step 3 is left by its Yes or No, and answerLocation() enables Next again.
        m_next->setEnabled(false);
        showStep(3);
        break;
    case 4:
    case 5:
        // Only the boxes of the page being shown are checked; both location pages lead on to the
        // radio page.
        if (m_step == 4 ? !locationBoxesPass(m_usLatitude, m_usLongitude)
                        : !locationBoxesPass(m_latitude, m_longitude))
            return;
        showStep(6);
        break;
    case 6:
        if (manufacturerText() == kNone &&
            askAgain(QStringLiteral("Rig manufacturer not specified.  Velorin can't initialize "
                                    "rig.\n\n") +
                         kTryAgain,
                     m_makers))
            return;
        // Asked only when a maker is named, so leaving the maker at "none" brings one question and
        // not two.
        if (manufacturerText() != kNone && modelText() == kNone &&
            askAgain(QStringLiteral("Rig model not specified.  Velorin can't initialize rig.\n\n") +
                         kTryAgain,
                     m_models))
            return;
        storeModelChoice();
        showStep(7);
        break;
    case 7:
        // Only a list without any current entry asks. Picking "none" is an answer and passes.
        if (!m_ports->currentItem() &&
            askAgain(QStringLiteral("Serial port not specified.  Velorin can't initialize rig.") +
                         kTryAgain,
                     m_ports))
            return;
        showStep(isIcom() ? 8 : 10);
        break;
    case 8:
        if (m_address->text().size() != 2 &&
            askAgain(QStringLiteral("Icom rigs require a 2 digit hexadecimal CI-V address.\n\n") +
                         kTryAgain,
                     m_address))
            return;
        m_address->setText(m_address->text().toUpper());
        showStep(9);
        break;
    case 9:
        showStep(10);
        break;
    case 10:
        // This exact caption makes the finish button store the settings instead of undoing them.
        m_finish->setText(QStringLiteral("Done"));
        m_next->setEnabled(false);
        // Step 11 says that all is ready and step 12 that the radio is not connected. The test is
        // optional, so skipping it also leads to step 12.
        showStep(m_frequencyReceived ? 11 : 12);
        break;
    default:
        showStep(m_step + 1);
        break;
    }
}

void Form63::back()
{
    // Next may have been turned off by the location question, a running test or a closing page.
    m_next->setEnabled(true);
    if (m_step == 1)
        return;
    if (m_step == 2)
        m_back->setEnabled(false);
    // Subtracting one is not enough: from the radio page the way back depends on the US answer,
    // and from the test page on whether the Icom pages were shown.
    const int target = ExpressBackTarget(m_step, m_inUs, isIcom());
    if (m_step == 6)
        storeModelChoice();
    if (m_step == 10 || m_step == 11)
        m_finish->setText(QStringLiteral("Cancel"));
    m_previous = target;
    showStep(target);
}

void Form63::answerLocation(bool inUs)
{
    // Remembered beyond this step: back() uses it to find the location page, and finish() to
    // choose which pair of boxes to store.
    m_inUs = inUs;
    m_previous = m_step;
    m_next->setEnabled(true);
    showStep(inUs ? 4 : 5);
}

// Unusable input and a code that is not in the table get different messages. Either way the
// coordinate boxes keep what they hold, and a result can still be edited before Next.
void Form63::computeFromZip()
{
    const std::optional<qint32> zip = station::ZipCodeKey(m_zip->text());
    if (m_zip->text().trimmed().isEmpty() || !zip || *zip == 0) {
        say(QStringLiteral("ZipCode not found."), QMessageBox::Ok, QMessageBox::Information);
        m_zip->setFocus();
        return;
    }
    const std::optional<station::ZipPlace> place =
        station::LookUpZipCode(m_hooks->bandPlanPath(), m_zip->text());
    if (!place) {
        say(QStringLiteral("Longitude and Latitude not found."), QMessageBox::Ok,
            QMessageBox::Information);
        return;
    }
    m_usLatitude->setText(place->latitude);
    // The table's longitude is used without a sign, while the box wants west as minus: "86.25"
    // becomes "-86.25".
    m_usLongitude->setText(QLatin1Char('-') + place->longitude);
}

bool Form63::testRunning() const
{
    return m_deadline->isActive();
}

// Starts the test and returns. NewFrequency() ends it with success and testTimedOut() without;
// Next stays off until one of them has run.
void Form63::test()
{
    m_frequencyReceived = false;
    setCursor(Qt::WaitCursor);
    m_frequency->clear();
    m_next->setEnabled(false);
    // The DTR and RTS boxes hold for the test too, not only after Done.
    storeRadioChoices();
    const RigSetup &a = m_g.Rigs[0];
    // Lines, port and address are handed over before rigInit(), so the radio is started with the
    // values being tested. The port text has the form "Baud=9600 Parity=n Data=8 Stop=1".
    m_server->setRigHandshaking(a.RigHandshaking);
    m_server->setPort(a.RigPort, QStringLiteral("Baud=") + a.RigBaud + QStringLiteral(" Parity=") +
                                     a.RigParity + QStringLiteral(" Data=") + a.RigData +
                                     QStringLiteral(" Stop=") + a.RigStop);
    if (!m_address->text().isEmpty())
        m_server->setRigAddress(HexAddressValue(m_address->text()));
    m_server->rigInit(a.CurrentRigManufacturer, a.CurrentRig);
    m_hooks->assignCurrentRig(QStringLiteral("A"));
    // Starting a timer that is already running restarts it, so a second press of Test gets the
    // full wait.
    m_deadline->start(testDeadlineMs);
}

// Shared by the test and Done, so both use the same values. With no port picked an empty port is
// stored; an empty address box leaves the stored address alone.
void Form63::storeRadioChoices()
{
    RigSetup &a = m_g.Rigs[0];
    a.RigHandshaking = HandshakingText(m_dtr->isChecked(), m_rts->isChecked());
    a.RigPort = listText(m_ports);
    a.CurrentRig = modelText();
    a.RigName = a.CurrentRig;
    // currentRow() is -1 when nothing is selected; the floor turns that into 0, the number of
    // "none".
    a.CurrentRigManufacturer = qint16(qMax(0, m_makers->currentRow()));
    if (!m_address->text().isEmpty())
        a.RigAddress = m_address->text();
    // finish() passes this letter to assignCurrentRig(), so radio A becomes the current one.
    WritableRig(m_g).sRadioLetter = QStringLiteral("A");
}

// Every report refreshes the frequency box and the toolbar. Only the first one after a test starts
// frees the cursor and Next, and next() later reads the flag to choose the closing page.
void Form63::NewFrequency(qint32 frequency)
{
    const qint32 shown = m_hooks->shownFrequency(frequency);
    m_frequency->setText(FormatFrequency(shown, m_g.FrequencyFormat));
    if (!m_frequencyReceived) {
        unsetCursor();
        m_next->setEnabled(true);
        m_frequencyReceived = true;
    }
    // Without this the timeout question would still appear after a successful test.
    m_deadline->stop();
    m_hooks->updateRigToolbar(QStringLiteral("A"));
}

void Form63::testTimedOut()
{
    unsetCursor();
    // Asked from the timer: the box waits without a loop of its own.
    auto *box = NewProgramBox(this, QMessageBox::Question, QStringLiteral("Velorin"),
                              QStringLiteral("Rig Serial Port is not connecting.\n\nDo you want "
                                             "to check the port settings?"),
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box->setObjectName(QStringLiteral("TestTimeOut"));
    // open() returns at once, so the answer is handled here. Yes goes back a page to the settings.
    // No moves on, to step 12 unless a frequency has come in meanwhile. Cancel stays on the test
    // page with Next available.
    connect(box, &QMessageBox::finished, this, [this, box] {
        const auto answer = box->standardButton(box->clickedButton());
        if (answer == QMessageBox::Yes) {
            back();
            return;
        }
        m_next->setEnabled(true);
        if (answer == QMessageBox::No)
            next();
    });
    box->open();
}

// Stores position and radio, then makes radio A current. Position values that are empty or refused
// are skipped without a message, since the location step has already shown one.
void Form63::finish()
{
    RigSetup &a = m_g.Rigs[0];
    QLineEdit *latitude = m_inUs ? m_usLatitude : m_latitude;
    QLineEdit *longitude = m_inUs ? m_usLongitude : m_longitude;
    // Only a position that passes its check replaces the stored one, as the
    // number the box holds: the settings keep that number's own text.
    const auto degrees = [](const QLineEdit *box, auto check) -> std::optional<double> {
        if (box->text().trimmed().isEmpty() || check(box->text()))
            return std::nullopt;
        return station::DegreesFromText(box->text());
    };
    if (const auto at = degrees(latitude, station::CheckLatitudeText))
        m_g.MyLatitude = *at;
    if (const auto at = degrees(longitude, station::CheckLongitudeText))
        m_g.MyLongitude = *at;
    // The ZIP is kept only when it yields a key above zero, so an empty or unusable box does not
    // erase the stored one.
    if (const auto zip = station::ZipCodeKey(m_zip->text()); zip && *zip > 0)
        m_g.MyZip = m_zip->text().trimmed();
    // Done takes the radio chosen on the earlier pages, tested or not.
    storeRadioChoices();
    // Pitch and S-meter before the radio becomes current, so the set-up and
    // the server get radio A's new values.
    a.CWPassivePitch = 600;
    a.SignalLevelMeterOn = true;
    m_hooks->assignCurrentRig(m_g.Rig().sRadioLetter);
    // The frequency is moved to the pending field before it is cleared; the other way round it
    // would be lost. Both happen before setUpRig(), which therefore starts with no current
    // frequency.
    WritableRig(m_g).lPendingFrequency = m_g.Rig().lFrequency;
    WritableRig(m_g).lFrequency = 0;
    m_hooks->setRigFault(false);
    m_hooks->setUpRig();
    // Read through Rig(), so it must come after assignCurrentRig() and setUpRig() for the value to
    // be radio A's.
    m_server->setPassiveCWPitch(m_g.Rig().iCWPassivePitch);
    m_server->setSignalMeterOn(a.SignalLevelMeterOn);
}

// The record is put back before the radio is assigned and set up, so that both work on the old
// values. Unlike finish(), it raises the rig fault before setUpRig(). Name and call are not
// touched.
void Form63::restoreRadioA()
{
    m_g.Rigs[0] = m_savedRadioA;
    m_hooks->assignCurrentRig(m_savedLetter);
    m_hooks->setRigFault(true);
    m_hooks->setUpRig();
}

void Form63::cancel()
{
    // Radio A and the current radio go back to what they were, so a working
    // station keeps its radio.
    restoreRadioA();
    // Set only here, so closing the window by other means does not count as cancelled.
    m_cancelled = true;
}

// Escape and the window's close box arrive here without the finish button having run, and then
// radio A is restored. The flag is set afterwards so that a second call does not restore it again.
void Form63::done(int result)
{
    // A test still running must not open its timeout question over a closed wizard.
    m_deadline->stop();
    if (!m_closedByButton)
        restoreRadioA();
    m_closedByButton = true;
    // Comes after the restore, so communication resumes with the radio settings that are meant to
    // stay.
    m_server->rigComm(true);
    m_g.bExpressSetupOpen = false;
    QDialog::done(result);
}

} // namespace velorin::radio::config
