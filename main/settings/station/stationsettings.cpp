/*
 * Fills the Station Settings dialog from the shared settings, checks what the operator typed and
 * stores it on OK. The constructor builds the pages, whose controls are registered by name in
 * m_controls, and load then shows the stored values. Most values stay in their boxes until Apply,
 * which checks first and then copies them to Globals, the mode table, the logbook and the settings
 * store in a fixed order. Some choices act at once, such as the licence class, picked engine paths
 * and the test e-mail. bLoading, m_fillingModes and m_checking keep the dialog's own changes from
 * counting as the operator's.
 */
#include "main/settings/station/stationsettings.h"

#include "main/core/globals.h"
#include "main/core/mailclient.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/refusedleavepress.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/typedlist.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/stationrules.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/popuphelp.h"
#include "platform/golist.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace velorin::station {

namespace {
// Apply compares the zone boxes with this text and stores an empty zone for it, so it has to match
// the answer the zone look-up puts in the box.
const QString NotFound = QStringLiteral("not found");

// The ten CW message boxes, F1 to F10.
const char *const MacroBoxes[10] = {"Text21", "Text22", "Text64", "Text23", "Text24",
                                    "Text25", "Text26", "Text27", "Text63", "Text65"};

// Gives a pointer into g, so load reads and Apply writes through the same table. The order has to
// match MacroBoxes: row 0 is F1 and CWMessageHK1, row 1 is F2 and CWMessageHK2, row 2 is F3 and
// CWMessage1, up to row 9 for F10 and CWMessage8. The row is not checked; callers pass 0 to 9.
QString *macroSetting(Globals &g, int row)
{
    QString *const settings[10] = {&g.CWMessageHK1, &g.CWMessageHK2, &g.CWMessage1, &g.CWMessage2,
                                   &g.CWMessage3,   &g.CWMessage4,   &g.CWMessage5, &g.CWMessage6,
                                   &g.CWMessage7,   &g.CWMessage8};
    return settings[row];
}

// The whole number a box begins with, halves to even; none when it is
// beyond a 32-bit number, so the step is skipped and the setting stays.
std::optional<qint32> leadingWholeNumber(const QString &text)
{
    const std::optional<double> number = LeadingNumberUnlessOverflow(text);
    // An overflow becomes INFINITY, so it fails the one range test below, and the negated form of
    // that test turns away a NaN as well. Rounding comes before the test: 2147483647.4 becomes
    // 2147483647 and is kept, while 2147483647.5 becomes 2147483648 and is refused.
    const double v = number ? std::nearbyint(*number) : INFINITY;
    if (!(v >= -2147483648.0 && v <= 2147483647.0))
        return std::nullopt;
    return qint32(RoundHalfEven(v));
}

// Fifteen significant digits keep the decimal form short and free of binary noise: 5.5 gives
// "5.5", -5 gives "-5", and 0.1 + 0.2 gives "0.3".
QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

QMessageBox::StandardButton StationSettingsLinks::message(QWidget *parent, QMessageBox::Icon icon,
                                                          const QString &title, const QString &text,
                                                          QMessageBox::StandardButtons buttons)
{
    return ShowTitledMessage(parent, icon, title, text, buttons);
}

// An empty text confirmed with OK and a cancelled prompt are different answers: the first gives an
// empty string, the second gives no value at all.
std::optional<QString> StationSettingsLinks::askText(QWidget *parent, const QString &prompt,
                                                     const QString &preset)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, QStringLiteral("Velorin"), prompt,
                                                QLineEdit::Normal, preset, &ok);
    return ok ? std::optional<QString>(typed) : std::nullopt;
}

// A cancelled pick gives an empty string, which the pick methods test for. The ReadOnly option
// keeps the file dialog from creating, renaming or deleting files.
QString StationSettingsLinks::openFile(QWidget *parent, const QString &title, const QString &folder,
                                       const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::ReadOnly);
}

frmOptions::frmOptions(Globals &g, std::unique_ptr<StationSettingsLinks> links,
                       const QString &showThisPanel, QWidget *parent)
    : QDialog(parent), m_g(g), m_links(std::move(links))
{
    // The links must exist before anything else runs: load already asks them for the grid square
    // and the zones, and say and ask go through them.
    Q_ASSERT(m_links);
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Station Settings"));
    setModal(true);
    setMouseTracking(true);
    // Made before buildPages installs the event filters, because eventFilter calls hold() on it
    // when a check refuses a value. The size below counts 15 twips to a pixel: 10115 / 15 is 674
    // and 5160 / 15 is 344.
    m_refusedPress = new RefusedLeavePress(*this);
    // 10115 by 5160 twips.
    resize(674, 344);
    buildPages();
    // Has to follow buildPages, as load reaches its controls by the names registered there.
    load(showThisPanel);
    // No button is Enter's by itself; a button the focus is on takes it.
    LetReturnPressButtons(this);
    PopupHelp::attach(this);
}

// Clears the flag that load set, however the dialog goes away. closeEvent clears it earlier when a
// close is accepted.
frmOptions::~frmOptions()
{
    m_g.SettingsDialogOpen = false;
}

QMessageBox::StandardButton frmOptions::say(QMessageBox::Icon icon, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons)
{
    return m_links->message(this, icon, title, text, buttons);
}

std::optional<QString> frmOptions::ask(const QString &prompt, const QString &preset)
{
    return m_links->askText(this, prompt, preset);
}

// Without a settings store the default comes back in its text form, so the callers need no case of
// their own for a missing store. A default that has no text form gives an empty string.
QString frmOptions::stored(const QString &key, const QVariant &def) const
{
    return m_g.Settings ? StoredSetting(*m_g.Settings, key, def)
                        : SettingsStore::textForm(def).value_or(QString());
}

// A missing store and a failed write are treated alike: both are traced and the caller goes on, so
// one unwritable key does not stop the steps after it.
void frmOptions::setStored(const QString &key, const QVariant &value)
{
    if (!m_g.Settings || !StoreSetting(*m_g.Settings, key, value))
        DebugTrace(QStringLiteral("Station settings: the setting ") + key +
                   QStringLiteral(" could not be written"));
}

// ---------------------------------------------------------------- pages

void frmOptions::buildPages()
{
    // The lambdas below create a control, register it under its name and put it in a layout. load,
    // Apply and the other methods find the controls by these names, so a renamed control has to be
    // renamed in each place that looks it up.
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    TreeV = new QTreeWidget(this);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setHeaderHidden(true);
    TreeV->setFixedWidth(166);
    body->addWidget(TreeV);
    m_pages = new QStackedWidget(this);
    body->addWidget(m_pages, 1);
    // This page stands in for a key without a frame; see ShowSettingsPage.
    m_emptyPage = new QWidget(m_pages);
    m_pages->addWidget(m_emptyPage);
    // With no page shown the page area is the dialog's own background, where
    // a move of the mouse clears Cancel's flag.
    m_emptyPage->setMouseTracking(true);
    m_emptyPage->installEventFilter(this);

    // The number goes up with each page made, so a page added in the middle changes the object
    // names of the frames after it.
    int frameNumber = 3;
    // The key is both the box's title and its key in m_frames. The tree items carry keys from
    // SettingsTree, and a page is reached only if the two texts are the same.
    auto page = [&](const QString &key) {
        auto *frame = new QGroupBox(key, m_pages);
        frame->setObjectName(QStringLiteral("Frame%1").arg(frameNumber++));
        m_pages->addWidget(frame);
        m_frames.insert(key, frame);
        return frame;
    };
    // Names must be unique: a second insert under the same name replaces the first control in
    // m_controls, and later look-ups by that name reach the new one. The lambda returns a plain
    // QWidget, which the callers cast back to the type they have just created.
    auto keep = [this](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        m_controls.insert(QLatin1String(name), w);
        return w;
    };
    auto edit = [&](QFormLayout *f, const char *name, const QString &label) {
        auto *e = static_cast<QLineEdit *>(keep(new QLineEdit, name));
        f->addRow(label, e);
        return e;
    };
    auto check = [&](QLayout *l, const char *name, const QString &text) {
        auto *b = static_cast<QCheckBox *>(keep(new QCheckBox(text), name));
        l->addWidget(b);
        return b;
    };
    // Ids count from 0 in the order of the list. Each set gets its own group because a page may
    // hold several, as the time and date page does with three; sharing a parent, the buttons would
    // otherwise exclude one another across the sets.
    auto radios = [&](QLayout *l, std::initializer_list<std::pair<const char *, const char *>> bs) {
        auto *group = new QButtonGroup(this);
        int id = 0;
        for (const auto &[name, text] : bs) {
            auto *r = static_cast<QRadioButton *>(
                keep(new QRadioButton(QString::fromLatin1(text)), name));
            group->addButton(r, id++);
            l->addWidget(r);
        }
        return group;
    };
    auto button = [&](QLayout *l, const char *name, const QString &text) {
        auto *b = static_cast<QPushButton *>(keep(new QPushButton(text), name));
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };
    auto label = [&](const char *name, const QString &text) {
        return static_cast<QLabel *>(keep(new QLabel(text), name));
    };

    // Station Call.
    {
        auto *f = new QFormLayout(page(QStringLiteral("Station Call")));
        edit(f, "Text1", QStringLiteral("Call"));
        auto *classes = new QVBoxLayout;
        static const char *const names[] = {"RadioButton1_0", "RadioButton1_1", "RadioButton1_2",
                                            "RadioButton1_3", "RadioButton1_4"};
        static const char *const captions[] = {"US Novice/Technician", "US General", "US Advanced",
                                               "US Extra", "Other"};
        auto *group = new QButtonGroup(this);
        // The id is the stored class number, 0 to 4, and also the number at the end of the
        // button's name, from which load finds the button again. idClicked comes from a click and
        // not from setChecked, so showing the stored class in load does not write it back.
        for (int i = 0; i < 5; ++i) {
            auto *r = static_cast<QRadioButton *>(
                keep(new QRadioButton(QString::fromLatin1(captions[i])), names[i]));
            group->addButton(r, i);
            classes->addWidget(r);
        }
        // The licence class changes at once, as the page says.
        connect(group, &QButtonGroup::idClicked, this, [this](int i) { m_g.LicenseClass = i; });
        f->addRow(QStringLiteral("License Class"), classes);
    }
    // Station Address.
    {
        auto *f = new QFormLayout(page(QStringLiteral("Station Address")));
        edit(f, "Text2", QStringLiteral("Name"));
        edit(f, "Text3", QStringLiteral("Address 1"));
        edit(f, "Text4", QStringLiteral("Address 2"));
        edit(f, "Text5", QStringLiteral("City"));
        edit(f, "Text29", QStringLiteral("ST"));
        edit(f, "Text30", QStringLiteral("ZIP"));
        edit(f, "Text31", QStringLiteral("Country"));
        edit(f, "Text47", QStringLiteral("County"));
        auto *continent = static_cast<QComboBox *>(keep(new QComboBox, "Combo1"));
        continent->setEditable(true);
        KeepTypedText(continent);
        continent->addItems({QStringLiteral("NA"), QStringLiteral("EU"), QStringLiteral("AS"),
                             QStringLiteral("AF")});
        f->addRow(QStringLiteral("Continent"), continent);
    }
    // Station Location.
    {
        auto *f = new QFormLayout(page(QStringLiteral("Station Location")));
        edit(f, "Text6", QStringLiteral("Longitude (If West enter as minus)"));
        edit(f, "Text7", QStringLiteral("Latitude (If South enter as minus)"));
        for (const auto &[box, caption, text] : {std::tuple{"Text38", "Label45", "Grid Square"},
                                                 std::tuple{"Text39", "Label50", "My CQ Zone"},
                                                 std::tuple{"Text41", "Label51", "My ITU Zone"}}) {
            auto *row = new QHBoxLayout;
            auto *e = static_cast<QLineEdit *>(keep(new QLineEdit, box));
            row->addWidget(e);
            row->addWidget(label(caption, QString()));
            auto *name = new QLabel(QString::fromLatin1(text));
            // This caption is registered because load gives it a tool tip by name. The captions of
            // the two zone rows have none and stay unregistered.
            if (QLatin1String(box) == QLatin1String("Text38"))
                keep(name, "Label15");
            f->addRow(name, row);
        }
        auto *buttons = new QHBoxLayout;
        connect(button(buttons, "cmdComputeFromZip", QStringLiteral("Compute from ZIP")),
                &QPushButton::clicked, this, &frmOptions::ComputeFromZip);
        connect(button(buttons, "cmdUpdateComputed", QStringLiteral("Update Computed")),
                &QPushButton::clicked, this, &frmOptions::UpdateComputed);
        f->addRow(buttons);
    }
    // Station E-mail.
    {
        auto *f = new QFormLayout(page(QStringLiteral("Station E-mail")));
        edit(f, "Text13", QStringLiteral("My E-mail Name"));
        edit(f, "Text14", QStringLiteral("Outgoing Mail Host"));
        edit(f, "Text15", QStringLiteral("My e-mail address"));
        auto *to = static_cast<QPlainTextEdit *>(keep(new QPlainTextEdit, "Text43"));
        to->setMaximumHeight(48);
        // Tab goes on to the next box, as from the one-line boxes.
        to->setTabChangesFocus(true);
        f->addRow(QStringLiteral("To"), to);
        edit(f, "Text200", QStringLiteral("Account user name"));
        edit(f, "Text201", QStringLiteral("Password"))->setEchoMode(QLineEdit::Password);
        // A first text only: load puts the stored port here, with 465 as its default.
        edit(f, "Text202", QStringLiteral("Port"))->setText(QStringLiteral("465"));
        auto *row = new QHBoxLayout;
        check(row, "Check200", QStringLiteral("SSL"));
        connect(button(row, "cmdTestEmail", QStringLiteral("Send Test E-mail")),
                &QPushButton::clicked, this, &frmOptions::SendTestEmail);
        f->addRow(row);
        f->addRow(label("LabelMailService", QString()));
    }
    // CW Macros.
    {
        auto *f = new QFormLayout(page(QStringLiteral("CW Macros")));
        for (int i = 0; i < 10; ++i) {
            auto *e = static_cast<QLineEdit *>(keep(new QLineEdit, MacroBoxes[i]));
            QLabel *caption = new QLabel(QStringLiteral("F%1").arg(i + 1));
            if (i == 0)
                keep(caption, "LabelF1");
            f->addRow(caption, e);
            // This fires while load fills the boxes as well, so load clears the flag again as one
            // of its last steps. Apply uses it to decide whether the Morse keyboard has to be
            // told.
            connect(e, &QLineEdit::textChanged, this, [this] { bMacrosChanged = true; });
        }
        for (const auto &[box, spin, text, top] :
             {std::tuple{"Text28", "UpDown2", "Fast Speed", 40},
              std::tuple{"Text42", "UpDown3", "Slow Speed", 30}}) {
            auto *row = new QHBoxLayout;
            auto *e = static_cast<QLineEdit *>(keep(new QLineEdit, box));
            auto *s = static_cast<QSpinBox *>(keep(new QSpinBox, spin));
            s->setRange(10, top);
            s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
            s->setMaximumWidth(40);
            row->addWidget(e);
            row->addWidget(s);
            f->addRow(QString::fromLatin1(text), row);
            // The value 40 tells the fast row from the slow one, so a new upper limit for the fast
            // spinner has to be changed here too. The reference is bound to a member of the
            // dialog, not to a loop variable, and so it is still good when the lambdas run later.
            qint16 &interval = top == 40 ? m_fastInterval : m_slowInterval;
            connect(e, &QLineEdit::textChanged, this,
                    [this, e, s, &interval] { speedBoxChanged(e, s, interval); });
            // Box and spinner drive each other. The loop ends because speedBoxChanged sets the
            // spinner only to a different speed and spinnerChanged sets the box only to a
            // different text.
            connect(s, &QSpinBox::valueChanged, this,
                    [this, e, &interval](int v) { spinnerChanged(e, v, interval); });
        }
    }
    // CW Sidetone, Spacing, Hang, Contest Serial.
    {
        auto *l = new QVBoxLayout(page(QStringLiteral("CW Sidetone")));
        radios(l, {{"Option16", "Off"}, {"Option15", "Sound Card"}});
        l->addStretch();
        auto *s = new QVBoxLayout(page(QStringLiteral("CW Spacing")));
        check(s, "Check1", QStringLiteral("Farnsworth Spacing"));
        s->addStretch();
        auto *h = new QFormLayout(page(QStringLiteral("CW Hang")));
        edit(h, "Text20", QStringLiteral("CW Hold \"Hang\" (sec)"));
        auto *c = new QFormLayout(page(QStringLiteral("CW Contest Serial")));
        edit(c, "Text32", QStringLiteral("Start"));
        edit(c, "Text62", QStringLiteral("Length"));
        auto *row = new QHBoxLayout;
        check(row, "Check6", QStringLiteral("Send 0 as T"));
        c->addRow(row);
    }
    // Modes Names.
    {
        auto *frame = page(QStringLiteral("Modes Names"));
        auto *l = new QHBoxLayout(frame);
        auto *list = static_cast<QListWidget *>(keep(new QListWidget, "List1"));
        list->setMaximumWidth(110);
        l->addWidget(list);
        auto *f = new QFormLayout;
        l->addLayout(f, 1);
        const std::pair<const char *, ModeCopy::Field> boxes[] = {{"Text9", ModeCopy::LongName},
                                                                  {"Text16", ModeCopy::AdifMode},
                                                                  {"Text18", ModeCopy::AwardName}};
        const char *const captions[] = {"Mode Long Name", "ADIF Export Name", "Award Name"};
        // boxes and captions are read with the same index, so their orders have to agree.
        for (int i = 0; i < 3; ++i) {
            QLineEdit *e = edit(f, boxes[i].first, QString::fromLatin1(captions[i]));
            const ModeCopy::Field field = boxes[i].second;
            connect(e, &QLineEdit::textChanged, this,
                    [this, field](const QString &t) { modeBoxEdited(field, t); });
        }
        auto *notes = static_cast<QPlainTextEdit *>(keep(new QPlainTextEdit, "Text17"));
        notes->setMaximumHeight(60);
        notes->setTabChangesFocus(true);
        f->addRow(QStringLiteral("Notes"), notes);
        // This signal carries no text, unlike the line boxes' one, so the handler reads the box
        // itself.
        connect(notes, &QPlainTextEdit::textChanged, this,
                [this, notes] { modeBoxEdited(ModeCopy::Notes, notes->toPlainText()); });
        auto *row = new QHBoxLayout;
        connect(button(row, "cmdAddMode", QStringLiteral("Add...")), &QPushButton::clicked, this,
                &frmOptions::AddMode);
        connect(button(row, "cmdDeleteMode", QStringLiteral("Delete...")), &QPushButton::clicked,
                this, &frmOptions::DeleteMode);
        f->addRow(row);
        auto *checks = new QVBoxLayout;
        check(checks, "Check5", QStringLiteral("Mode Tracking in Split"));
        check(checks, "Check13", QStringLiteral("Use Spot Notes for Mode Hints"));
        f->addRow(checks);
        LeftButtonSelectsOnly(list);
        // The signal also comes from setCurrentRow, and loadModes, AddMode and DeleteMode rely on
        // that to bring the boxes into line with the list.
        connect(list, &QListWidget::currentRowChanged, this, &frmOptions::modeSelected);
    }
    // Modes RTTY Options.
    {
        auto *f = new QFormLayout(page(QStringLiteral("Modes RTTY Options")));
        auto *rig = static_cast<QComboBox *>(keep(new QComboBox, "Combo11"));
        rig->setEditable(true);
        KeepTypedText(rig);
        rig->addItems({QStringLiteral("RTTY"), QStringLiteral("USB"), QStringLiteral("LSB"),
                       QStringLiteral("PKT"), QStringLiteral("LSB-D1"), QStringLiteral("PACKET")});
        f->addRow(QStringLiteral("For RTTY rig uses"), rig);
        auto *logMode = static_cast<QComboBox *>(keep(new QComboBox, "Combo12"));
        logMode->setEditable(true);
        KeepTypedText(logMode);
        logMode->addItems({QStringLiteral("Same as rig"), QStringLiteral("MMVARI mode")});
        f->addRow(QStringLiteral("For MMTTY/MMVARI log mode"), logMode);
        edit(f, "Text40", QStringLiteral("RTTY Offset (Hz)"));
        auto *engines = new QVBoxLayout;
        // The ids 0 to 3 are the engine numbers used by engineChoice, engineClicked,
        // tellDigitalWindows and load, so the order of these four buttons is fixed.
        QButtonGroup *engineGroup =
            radios(engines, {{"RadioButton10", "Use external RTTY"},
                             {"RadioButton11", "RTTY window (runs on fldigi)"},
                             {"RadioButton12", "PSK window (runs on fldigi)"},
                             {"RadioButton13", "fldigi on its own"}});
        // A click calls this and setChecked does not. That is why load calls
        // ShowEnginePathControls itself when the stored engine is 3.
        connect(engineGroup, &QButtonGroup::idClicked, this, &frmOptions::engineClicked);
        f->addRow(engines);
        // The second caption is called Label45b because Label45 already names the computed grid
        // square on the location page, and a second control under that name would take its place
        // in m_controls.
        for (const auto &[box, caption, pick, text] :
             {std::tuple{"Text44", "Label44", "cmdEnginePath", "MMTTY.exe Path"},
              std::tuple{"Text45", "Label45b", "cmdMMVARIPath", "MMVARI.exe Path"}}) {
            auto *row = new QHBoxLayout;
            row->addWidget(keep(new QLineEdit, box));
            QPushButton *b = button(row, pick, QStringLiteral("..."));
            b->setMaximumWidth(30);
            f->addRow(label(caption, QString::fromLatin1(text)), row);
        }
        edit(f, "TextFldigiPort", QStringLiteral("fldigi XML-RPC port"));
        connect(c<QPushButton>("cmdEnginePath"), &QPushButton::clicked, this,
                &frmOptions::pickEnginePath);
        connect(c<QPushButton>("cmdMMVARIPath"), &QPushButton::clicked, this,
                &frmOptions::pickMmvariPath);
        auto *send = new QHBoxLayout;
        radios(send,
               {{"RadioButton2", "Character"}, {"RadioButton3", "Word"}, {"RadioButton4", "Line"}});
        f->addRow(QStringLiteral("MMTTY Send Mode"), send);
    }
    // Log pages.
    {
        auto *l = new QVBoxLayout(page(QStringLiteral("Log Focus Call to Log")));
        radios(l, {{"Option11", "Always use focus call"},
                   {"Option12", "DX Spot Manager only"},
                   {"Option13", "Don't use focus call"}});
        l->addStretch();
    }
    {
        auto *l = new QVBoxLayout(page(QStringLiteral("Log Lookup Options")));
        l->addWidget(new QLabel(QStringLiteral("Lookup when:")));
        radios(l, {{"RB1", "Space at end of call"},
                   {"RB2", "Call loses focus"},
                   {"RB3", "Enter key"},
                   {"RB4", "When call logged"},
                   {"RB5", "Lookup Button Only"}});
        check(l, "Check100", QStringLiteral("Lookup when Focus Call changes"));
        check(l, "Check10", QStringLiteral("Lookup Full Name"));
        check(l, "Check4", QStringLiteral("Sound dupe alert"));
        check(l, "Check1111", QStringLiteral("Attached Sidebar"));
    }
    {
        auto *l = new QVBoxLayout(page(QStringLiteral("Log All Logs")));
        l->addWidget(new QLabel(QStringLiteral(
            "Select the logs you want to be included when All Logs is chosen in Velorin.")));
        auto *list = static_cast<QListWidget *>(keep(new QListWidget, "List2"));
        // In this mode a click turns one row on or off and leaves the others as they are, so
        // several logs can be chosen without a modifier key.
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        l->addWidget(list);
    }
    {
        auto *l = new QVBoxLayout(page(QStringLiteral("Log When QSO Logged")));
        radios(l, {{"Option17", "Leave Data"}, {"Option18", "Clear Data"}});
        check(l, "Check9", QStringLiteral("Convert text to upper case"));
        l->addStretch();
    }
    {
        auto *l = new QVBoxLayout(page(QStringLiteral("Log Time/Date Entry")));
        l->addWidget(new QLabel(QStringLiteral("Time Entry")));
        radios(l, {{"Option9", "Automatic"}, {"Option10", "Manual"}});
        l->addWidget(new QLabel(QStringLiteral("Date Format")));
        radios(l, {{"Option19", "dd Mmm yyyy"},
                   {"Option20", "Mmm dd, yyyy"},
                   {"Option21", "mm/dd/yyyy"},
                   {"Option22", "Use Windows Setting"}});
        l->addWidget(new QLabel(QStringLiteral("QSO Start Time when")));
        radios(l, {{"Option23", "Call loses focus"}, {"Option24", "QSO logged"}});
    }
    {
        auto *l = new QVBoxLayout(page(QStringLiteral("Log Preferred Style")));
        radios(l, {{"Option6", "Advanced Log"}, {"Option7", "Quick Log"}});
        l->addStretch();
    }
    // eQSL/Club Log.
    {
        auto *f = new QFormLayout(page(QStringLiteral("eQSL/Club Log")));
        edit(f, "Text33", QStringLiteral("eQSL User"));
        edit(f, "Text37", QStringLiteral("eQSL Password"))->setEchoMode(QLineEdit::Password);
        edit(f, "FlatEdit100", QStringLiteral("Default eQSL Comment"));
        auto *row = new QHBoxLayout;
        check(row, "CheckBox100", QStringLiteral("Submit eQSL when contact logged"));
        f->addRow(row);
        edit(f, "Text1000", QStringLiteral("Club Log User"));
        edit(f, "Text1001", QStringLiteral("Club Log Password"))->setEchoMode(QLineEdit::Password);
        auto *row2 = new QHBoxLayout;
        check(row2, "cb1000", QStringLiteral("Submit Club Log when QSO logged"));
        f->addRow(row2);
        // The LoTW signing program, beside the other online QSL services.
        auto *tqsl = new QHBoxLayout;
        tqsl->addWidget(keep(new QLineEdit, "TextTqslPath"));
        QPushButton *pick = button(tqsl, "cmdTqslPath", QStringLiteral("..."));
        pick->setMaximumWidth(30);
        connect(pick, &QPushButton::clicked, this, &frmOptions::pickTqslPath);
        f->addRow(
            label("LabelTqslPath", QStringLiteral("TrustedQSL program (else tqsl on the PATH)")),
            tqsl);
    }
    // Time Offset.
    {
        auto *f = new QFormLayout(page(QStringLiteral("Time Offset")));
        // The operator cannot type here, but the box still takes part in OK: Apply reads the text
        // back as a number and hands it to the time zone.
        edit(f, "Text8", QStringLiteral("Time Offset"))->setEnabled(false);
        f->addRow(label("Label68", QString()));
        auto *row = new QHBoxLayout;
        check(row, "Check2", QStringLiteral("Use Local Time"));
        f->addRow(row);
        // The time server the Tuner names to the web server, and when it does.
        auto *server = new QGroupBox(QStringLiteral("Time Server"));
        server->setObjectName(QStringLiteral("FrameTimeServer"));
        auto *sf = new QFormLayout(server);
        edit(sf, "TextTimeServer", QStringLiteral("Server"))
            ->setPlaceholderText(QStringLiteral("pool.ntp.org"));
        auto *when = new QHBoxLayout;
        check(when, "CheckTimeSync", QStringLiteral("Enabled"));
        check(when, "CheckTimeAtStartup", QStringLiteral("Program Start"));
        check(when, "CheckTimeAtBeacon", QStringLiteral("Beacon On"));
        sf->addRow(when);
        f->addRow(server);
    }
    // GoList.
    {
        auto *f = new QFormLayout(page(QStringLiteral("GoList")));
        auto *checks = new QVBoxLayout;
        check(checks, "Check7", QStringLiteral("Enable GoList"));
        check(checks, "Check8", QStringLiteral("Ask before modifying log"));
        f->addRow(checks);
        auto *row = new QHBoxLayout;
        row->addWidget(keep(new QLineEdit, "Text19"));
        connect(button(row, "cmdGoListPath", QStringLiteral("...")), &QPushButton::clicked, this,
                &frmOptions::pickGoListPath);
        f->addRow(QStringLiteral("Path to GoList Database"), row);
    }
    // Callbook US and International.
    for (const bool us : {true, false}) {
        // One pass builds the US page and the next the international one. The names go in pairs,
        // US first: Combo6 and Combo4 for the source, Combo5 and Combo3 for the drive, Pwd1 and
        // Pwd2 for the password. applyCallbookControls chooses by the same flag.
        auto *f = new QFormLayout(
            page(us ? QStringLiteral("Callbook US") : QStringLiteral("Callbook International")));
        auto *source = static_cast<QComboBox *>(keep(new QComboBox, us ? "Combo6" : "Combo4"));
        source->setEditable(true);
        KeepTypedText(source);
        // A source typed in sets none of the boxes below; only a pick does.
        ChoiceOnlyFromList(source);
        f->addRow(QStringLiteral("Data Source"), source);
        auto *drive = static_cast<QComboBox *>(keep(new QComboBox, us ? "Combo5" : "Combo3"));
        drive->setEditable(true);
        KeepTypedText(drive);
        f->addRow(label(us ? "Label56" : "Label57", QStringLiteral("Drive")), drive);
        auto *pwd = static_cast<QLineEdit *>(keep(new QLineEdit, us ? "Pwd1" : "Pwd2"));
        pwd->setEchoMode(QLineEdit::Password);
        auto *pwdRow = new QHBoxLayout;
        pwdRow->setContentsMargins(0, 0, 0, 0);
        pwdRow->addWidget(pwd, 1);
        connect(button(pwdRow, us ? "cmdQRZPassword1" : "cmdQRZPassword2",
                       QStringLiteral("QRZ Password...")),
                &QPushButton::clicked, this, &frmOptions::askQrzPassword);
        f->addRow(label(us ? "LabelPwd1" : "LabelPwd2", QStringLiteral("Password")), pwdRow);
        connect(source, &QComboBox::currentIndexChanged, this,
                [this, us] { applyCallbookControls(us); });
    }

    // The buttons: the checks of the boxes do not stop Cancel.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *help = button(buttons, "cmdHelp", QStringLiteral("Help"));
    QPushButton *ok = button(buttons, "Button2", QStringLiteral("OK"));
    QPushButton *cancel = button(buttons, "cmdCancel", QStringLiteral("Cancel"));
    // A button that takes no focus leaves it in the box when pressed with the mouse. No FocusOut
    // then reaches eventFilter, and so no check runs before Cancel or Help does its work.
    cancel->setFocusPolicy(Qt::NoFocus);
    help->setFocusPolicy(Qt::NoFocus);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmOptions::Apply);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Set before reject, since closing the dialog can take the focus from a box; with the flag
        // set, the validators pass without a message. A move of the mouse over the dialog or a
        // press of OK clears it again.
        bCancelMe = true;
        reject();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        const std::optional<QString> topic = HelpTopicFor(objectName(), currentPageKey());
        if (topic)
            m_links->showHelp(*topic);
    });

    // The tree.
    for (const SettingsGroup &g : SettingsTree()) {
        // A group item carries its own name as the key. If a page has that key, choosing the group
        // shows it; otherwise the empty page comes up.
        auto *group = new QTreeWidgetItem(TreeV, {g.name});
        group->setData(0, Qt::UserRole, g.name);
        for (const QString &p : g.pages) {
            auto *item = new QTreeWidgetItem(group, {p});
            item->setData(0, Qt::UserRole, PageKey(g, p));
        }
        group->setExpanded(g.expanded);
    }
    LeftButtonSelectsOnly(TreeV);
    // A click on the item that is already current changes no current item, so it needs this
    // signal. Apply can bring up another page without moving the tree's selection, and this click
    // then brings the item's own page back.
    connect(TreeV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            ShowSettingsPage(item->data(0, Qt::UserRole).toString());
    });
    // Covers the moves made with the keyboard. selectTreeNode blocks this signal when the dialog
    // moves the selection itself.
    connect(TreeV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            ShowSettingsPage(item->data(0, Qt::UserRole).toString());
    });

    // eventFilter sees these three boxes lose the focus and runs their checks. A further box with
    // a check needs its name here and a branch there.
    for (const char *name : {"Text1", "Text6", "Text7"})
        m_controls.value(QLatin1String(name))->installEventFilter(this);
}

void frmOptions::ShowSettingsPage(const QString &key)
{
    // A key without a frame, the empty key included, shows the empty page instead of failing.
    m_pages->setCurrentWidget(m_frames.value(key, m_emptyPage));
}

QString frmOptions::pageKeyOf(const QWidget *control) const
{
    // Works because the layouts make the page's frame an ancestor of each control on it. A control
    // outside the frames gives an empty key, which ShowSettingsPage answers with the empty page.
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it)
        if (it.value()->isAncestorOf(control))
            return it.key();
    return {};
}

void frmOptions::selectTreeNode(const QString &key)
{
    // With the signals blocked the page does not follow the selection, so callers show the page
    // themselves. A key that no item carries leaves the selection as it was.
    const QSignalBlocker block(TreeV);
    for (QTreeWidgetItemIterator it(TreeV); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) {
            TreeV->setCurrentItem(*it);
            return;
        }
}

QString frmOptions::currentPageKey() const
{
    return ChosenTreeKey(*TreeV);
}

// ---------------------------------------------------------------- load

void frmOptions::load(const QString &showThisPanel)
{
    Globals &g = m_g;
    // Keeps modeBoxEdited from marking the mode table as changed while the boxes are filled. It is
    // cleared as the last step of this method.
    bLoading = true;
    bMacrosChanged = false;
    g.SettingsDialogOpen = true;

    // Modes RTTY Options.
    c<QComboBox>("Combo11")->setEditText(g.RTTYMode);
    c<QComboBox>("Combo12")->setEditText(g.RTTYLogMode);
    c<QLineEdit>("Text40")->setText(QString::number(g.RTTYOffset));
    c<QLineEdit>("Text44")->setText(g.MMTTYPath);
    c<QLineEdit>("Text45")->setText(g.MMVARIPath);
    c<QLineEdit>("TextFldigiPort")->setText(QString::number(g.FldigiPort));
    // The test guards the array index. With a stored value outside 0 to 2 no button is ticked, and
    // Apply then stores 2, its last case.
    if (g.MMTTYSendMode >= 0 && g.MMTTYSendMode <= 2)
        c<QRadioButton>(std::array{"RadioButton2", "RadioButton3", "RadioButton4"}[g.MMTTYSendMode])
            ->setChecked(true);
    // With a number outside 0 to 3 no engine is ticked; engineChoice then gives -1 and Apply
    // leaves the stored engine alone.
    if (g.UseMMTTY.engine() >= 0 && g.UseMMTTY.engine() <= 3)
        c<QRadioButton>(std::array{"RadioButton10", "RadioButton11", "RadioButton12",
                                   "RadioButton13"}[g.UseMMTTY.engine()])
            ->setChecked(true);
    // Only fldigi needs this. The caption was built for MMTTY and the MMTTY path is already in the
    // box, which suits the other engines.
    if (g.UseMMTTY.engine() == 3)
        ShowEnginePathControls();

    c<QCheckBox>("Check2")->setChecked(g.UseLocalTime);
    c<QComboBox>("Combo1")->setEditText(g.MyContinent);

    if (g.DisplayToolTips) {
        static const std::pair<const char *, const char *> hints[] = {
            {"Text1", "My callsign"},
            {"Text2", "My full name"},
            {"Text3", "My address line 1"},
            {"Text4", "My address line 2"},
            {"Text5", "My city"},
            {"Text47", "My county"},
            {"Text29", "My state (abbreviation)"},
            {"Text30", "My ZIP code"},
            {"Text31", "My country"},
            {"Text6", "Longitude for my station"},
            {"Text7", "Latitude for my station"},
            {"Text8", "Computed offset from UTC"},
            {"Label15", "Computed Grid Square"},
            {"Label45", "Computed Grid Square"},
            {"Label50", "Computed CQ Zone"},
            {"Label51", "Computed ITU Zone"},
            {"Text13", "Name to be used on my Email"},
            {"Text14", "My Email host (outgoing)"},
            {"Text15", "My Email address"},
            {"Text43", "Recipient address list (use ';')"},
            {"Check1", "Enable Fahrnsworth mode"},
            {"Check6", "Use 'dash' for 0"},
            {"Text32", "Contest sequence number"},
            {"Text28", "Fast speed for CW Messages"},
            {"Text42", "Slow speed for CW Messages"},
            {"Combo5", "CDROM Drive"},
            {"Combo6", "CDROM Type"}};
        // value() gives null for a name that was not registered, so a hint added to the list needs
        // its control registered in buildPages.
        for (const auto &[name, hint] : hints)
            m_controls.value(QLatin1String(name))->setToolTip(QString::fromLatin1(hint));
        // arg() replaces both places marked %1, so row 2 reads "Message 3 (F3)".
        for (int i = 0; i < 10; ++i)
            m_controls.value(QLatin1String(MacroBoxes[i]))
                ->setToolTip(QStringLiteral("Message %1 (F%1)").arg(i + 1));
    }

    // Callbook pages: the drive boxes, the source lists and the stored sources.
    c<QComboBox>("Combo5")->setEditText(g.CDDrive);
    c<QComboBox>("Combo3")->setEditText(g.CDDXDrive);
    for (const auto &[name, sources, storedSource] :
         {std::tuple{"Combo6", UsCallbookSources(), g.CDSource},
          std::tuple{"Combo4", InternationalCallbookSources(), g.CDDXSource}}) {
        auto *list = c<QComboBox>(name);
        list->addItems(sources);
        // A stored source that is not in the list shows as the first entry. load records what the
        // box shows, and Apply keeps the stored text for as long as the box still shows that.
        int at = 0;
        for (int i = 0; i < sources.size(); ++i)
            if (sources[i].compare(storedSource, Qt::CaseInsensitive) == 0) {
                at = i;
                break;
            }
        list->setCurrentIndex(at);
        // Called directly because setCurrentIndex sends no signal when the index does not change,
        // and the drive and password controls would then not be set for the source shown.
        applyCallbookControls(list == c<QComboBox>("Combo6"));
    }
    c<QComboBox>("Combo5")->setEditText(g.CDDrive);
    c<QComboBox>("Combo3")->setEditText(g.CDDXDrive);

    // CW pages.
    m_cwStep = g.CWStep;
    // The two intervals, not the texts of the speed boxes, are what Apply hands on. From here they
    // change only through speedBoxChanged and spinnerChanged, so a speed nobody edits goes back
    // exactly as it came.
    m_fastInterval = g.Keying.fKeyCodeFastInterval();
    m_slowInterval = g.Keying.fKeyCodeSlowInterval();
    for (int i = 0; i < 10; ++i)
        c<QLineEdit>(MacroBoxes[i])->setText(*macroSetting(g, i));
    c<QLineEdit>("Text32")->setText(QString::number(g.contestSerial().value()));
    // 1 and 2 both show as Sound Card.
    if (g.Sidetone == 0)
        c<QRadioButton>("Option16")->setChecked(true);
    else if (g.Sidetone == 1 || g.Sidetone == 2)
        c<QRadioButton>("Option15")->setChecked(true);
    c<QCheckBox>("Check6")->setChecked(g.Send0AsT);

    // Station Call, Address, Location and the time offset.
    c<QLineEdit>("Text1")->setText(g.MyCall);
    c<QLineEdit>("Text2")->setText(g.MyName);
    c<QLineEdit>("Text3")->setText(g.MyAddress1);
    c<QLineEdit>("Text4")->setText(g.MyAddress2);
    c<QLineEdit>("Text5")->setText(g.MyCity);
    c<QLineEdit>("Text29")->setText(g.MyState);
    c<QLineEdit>("Text30")->setText(g.MyZip);
    c<QLineEdit>("Text31")->setText(g.MyCountry);
    c<QLineEdit>("Text47")->setText(g.MyCounty);
    c<QLineEdit>("Text6")->setText(g.MyLongitude.toString());
    c<QLineEdit>("Text7")->setText(g.MyLatitude.toString());
    c<QLineEdit>("Text8")->setText(numberText(g.TimeZone.utcOffsetHours()));
    c<QLineEdit>("Text38")->setText(g.MyGridSquare);
    c<QLineEdit>("Text39")->setText(g.MyCQZone);
    c<QLineEdit>("Text41")->setText(g.MyITUZone);
    // Has to follow the call, grid square and zone boxes: it reads the call from its box and fills
    // the grid square box only if that is empty.
    fillComputed();

    // Station E-mail.
    c<QLineEdit>("Text13")->setText(g.MailMyName);
    c<QLineEdit>("Text14")->setText(g.MailHost);
    c<QLineEdit>("Text15")->setText(g.MailMyAddress);
    c<QPlainTextEdit>("Text43")->setPlainText(g.MailTo);
    // The host the mailer hands alerts to the service for.
    c<QLabel>("LabelMailService")
        ->setText(QStringLiteral("VelorinLive users may enter the Sendora service's host,\n") +
                  g.StationSiteHost + QStringLiteral(", as the Outgoing Mail Host."));

    c<QCheckBox>("Check1")->setChecked(g.FahrnsworthOn);
    // Speeds: the spinners drive their boxes.
    for (const auto &[spin, box, interval] : {std::tuple{"UpDown2", "Text28", m_fastInterval},
                                              std::tuple{"UpDown3", "Text42", m_slowInterval}}) {
        auto *s = c<QSpinBox>(spin);
        const qint32 speed = SpeedForInterval(interval);
        // Unblocked, speedBoxChanged and spinnerChanged would work the interval out again from the
        // rounded speed and could alter a stored interval that nobody edited.
        const QSignalBlocker block(s);
        if (speed >= s->minimum() && speed <= s->maximum())
            s->setValue(speed);
        // A speed typed beyond the spinner's range shows as it was kept.
        const QSignalBlocker blockBox(c<QLineEdit>(box));
        // A speed of 0 or less cannot be shown, so the box takes the spinner's value instead.
        c<QLineEdit>(box)->setText(QString::number(speed > 0 ? speed : s->value()));
    }

    c<QLabel>("Label68")->setText(QStringLiteral("The Time Offset assumes ") + g.TimeZone.name() +
                                  QStringLiteral(" which is derived from your computer's clock."));
    // This text is read from the settings store itself and not from Globals, so Apply also
    // compares and writes it there.
    c<QLineEdit>("TextTimeServer")->setText(stored(QStringLiteral("TimeServer"), QString()));
    c<QCheckBox>("CheckTimeSync")->setChecked(g.TimeAutoUpdate);
    c<QCheckBox>("CheckTimeAtStartup")->setChecked(g.TimeAtStartup);
    c<QCheckBox>("CheckTimeAtBeacon")->setChecked(g.TimeAtBeacon);

    // Comes after Combo12 got its text: loadModes adds the mode names to that box and sets the
    // text once more.
    loadModes();

    c<QLineEdit>("Text62")->setText(QString::number(g.SerialLength));
    c<QLabel>("LabelF1")->setText(g.HelpIsF1 ? QStringLiteral("(F1)") : QStringLiteral("F1"));

    // The first page.
    QString request = showThisPanel;
    // The choice also depends on whether the digital mode asks for its RTTY options page. The page
    // and the tree are then set one after the other, since selectTreeNode does not show a page.
    const QString first = ChooseFirstPage(request, g.DigitalMode->rttyOptionsPage());
    ShowSettingsPage(first);
    selectTreeNode(first);

    // Log pages.
    c<QRadioButton>(g.LogFromRadio ? "Option9" : "Option10")->setChecked(true);
    // A stored format outside 0 to 3 ticks nothing, and Apply then stores 3, the Windows setting,
    // as its last case.
    if (g.DateFormat >= 0 && g.DateFormat <= 3)
        c<QRadioButton>(std::array{"Option19", "Option20", "Option21", "Option22"}[g.DateFormat])
            ->setChecked(true);
    if (g.LogPreferred == 1)
        c<QRadioButton>("Option6")->setChecked(true);
    else if (g.LogPreferred == 0)
        c<QRadioButton>("Option7")->setChecked(true);
    if (g.LogUseFocusCall >= 0 && g.LogUseFocusCall <= 2)
        c<QRadioButton>(std::array{"Option11", "Option12", "Option13"}[g.LogUseFocusCall])
            ->setChecked(true);
    c<QCheckBox>("Check4")->setChecked(g.LogDupeAlert);
    c<QCheckBox>("Check5")->setChecked(g.ModeTracking);
    c<QCheckBox>("Check9")->setChecked(g.LogAllCaps);
    c<QCheckBox>("Check7")->setChecked(g.GoListUse);
    c<QCheckBox>("Check8")->setChecked(g.GoListQuiet);
    c<QLineEdit>("Text19")->setText(g.GoListPath);
    c<QCheckBox>("Check10")->setChecked(g.LogLookupFullName);
    c<QCheckBox>("Check100")->setChecked(g.LogLookupAuto);
    c<QCheckBox>("Check1111")->setChecked(g.LogSidebarAttached);
    // The stored type counts from 1 and the array from 0: type 3 takes index 2 and ticks RB3.
    // Apply adds the 1 back.
    if (g.LogLookupType >= 1 && g.LogLookupType <= 5)
        c<QRadioButton>(std::array{"RB1", "RB2", "RB3", "RB4", "RB5"}[g.LogLookupType - 1])
            ->setChecked(true);
    c<QRadioButton>(g.LogStartTimeType == 1 ? "Option23" : "Option24")->setChecked(true);
    c<QLineEdit>("Text20")->setText(QString::number(g.CWTimeoutDelay));
    loadAllLogs();
    // User and password are kept together in one sealed text. It is opened once here and taken
    // apart by two calls; Apply builds and seals it again under the same key name.
    const QString eqsl = OpenSecret(g, QStringLiteral("EQSLParms"), g.EQSLParms);
    c<QLineEdit>("Text33")->setText(EqslUser(eqsl));
    c<QLineEdit>("Text37")->setText(EqslPassword(eqsl));
    c<QRadioButton>(g.LeaveQSOData == 1 ? "Option17" : "Option18")->setChecked(true);
    c<QCheckBox>("Check13")->setChecked(g.ModeUseSpotHint);
    // The button's name is built from the class number. The temporary byte array behind
    // constData() lives until the end of the whole statement, which is long enough for the
    // look-up.
    if (g.LicenseClass >= 0 && g.LicenseClass <= 4)
        c<QRadioButton>(
            QStringLiteral("RadioButton1_%1").arg(g.LicenseClass).toLatin1().constData())
            ->setChecked(true);
    c<QLineEdit>("FlatEdit100")->setText(stored(QStringLiteral("eQSLDefaultComment"), QString()));
    c<QLineEdit>("TextTqslPath")->setText(g.TQSLPath);
    c<QCheckBox>("CheckBox100")
        ->setChecked(m_g.Settings &&
                     StoredFlag(*m_g.Settings, QStringLiteral("eQSLSendWhenLogged"), false));

    // Station E-mail: the keys the dialog keeps itself.
    const QString ssl = stored(QStringLiteral("eMailSSL"), true);
    // Ticked exactly when the mail goes out encrypted.
    c<QCheckBox>("Check200")->setChecked(MailSslSwitch(ssl));
    DebugTrace(QStringLiteral("SSL in load from registry: ") +
               QString::number(c<QCheckBox>("Check200")->isChecked() ? 1 : 0));
    c<QLineEdit>("Text200")->setText(stored(QStringLiteral("eMailUserName"), QString()));
    c<QLineEdit>("Text201")->setText(stored(QStringLiteral("eMailPassword"), QString()));
    c<QLineEdit>("Text202")->setText(stored(QStringLiteral("eMailPort"), QStringLiteral("465")));

    // One password serves both callbook pages, so both boxes show it. Apply takes a password only
    // from a box that has text; with both boxes emptied, the stored one stays.
    const QString qrz = OpenSecret(g, QStringLiteral("QRZPassword"), g.QRZPassword);
    c<QLineEdit>("Pwd1")->setText(qrz);
    c<QLineEdit>("Pwd2")->setText(qrz);

    // What the boxes show of a value they cannot show as stored (a zone or
    // grid square worked out for an empty one, a source or folder spelled
    // otherwise, a side tone the options read from another key) is no edit:
    // OK keeps the stored value while the box shows what it showed here.
    for (const char *name : {"Text1", "Text6", "Text7", "Text38", "Text39", "Text41", "Text19",
                             "Combo6", "Combo4", "Option16"})
        m_loadedTexts.insert(QLatin1String(name), shownText(name));
    // Taken from the list and not from the stored setting, so that Apply compares two lists made
    // in the same way, in row order. If they are equal, Apply leaves the stored choice untouched.
    m_loadedLogs.clear();
    const auto *logs = c<QListWidget>("List2");
    for (int i = 0; i < logs->count(); ++i)
        if (logs->item(i)->isSelected())
            m_loadedLogs << logs->item(i)->text();
    // Filling the boxes was no edit.
    bMacrosChanged = false;
    bLoading = false;
}

// Handles line boxes, combo boxes and buttons; a button gives "1" when ticked and "0" when not.
// Another kind of control, or an unknown name, gives an empty text, so asLoaded could see no edit
// in it.
QString frmOptions::shownText(const char *name) const
{
    const QWidget *w = m_controls.value(QLatin1String(name));
    if (const auto *box = qobject_cast<const QLineEdit *>(w))
        return box->text();
    if (const auto *list = qobject_cast<const QComboBox *>(w))
        return list->currentText();
    if (const auto *option = qobject_cast<const QAbstractButton *>(w))
        return option->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// A name that load did not record compares as an empty text and so counts as edited once its box
// shows something. Each name that Apply tests with this method must therefore be in load's list.
bool frmOptions::asLoaded(const char *name) const
{
    return m_loadedTexts.value(QLatin1String(name)) == shownText(name);
}

// The zones are worked out from the call now in its box, but the grid square from the position in
// Globals. UpdateComputed therefore stores the position before it calls this.
void frmOptions::fillComputed()
{
    const QString call = c<QLineEdit>("Text1")->text();
    c<QLabel>("Label45")->setText(m_links->gridLocator(m_g.MyLongitude, m_g.MyLatitude));
    c<QLabel>("Label50")->setText(m_links->cqZone(call));
    c<QLabel>("Label51")->setText(m_links->ituZone(call));
    // A zone the control could not find shows as its answer; OK stores no
    // zone for it.
    if (c<QLineEdit>("Text38")->text().isEmpty())
        c<QLineEdit>("Text38")->setText(c<QLabel>("Label45")->text());
    // Unlike the grid square box, which is filled only when empty, the zone boxes are set on each
    // call: to the stored zone if there is one, otherwise to the computed answer.
    c<QLineEdit>("Text39")->setText(m_g.MyCQZone.isEmpty() ? c<QLabel>("Label50")->text()
                                                           : m_g.MyCQZone);
    c<QLineEdit>("Text41")->setText(m_g.MyITUZone.isEmpty() ? c<QLabel>("Label51")->text()
                                                            : m_g.MyITUZone);
}

void frmOptions::loadModes()
{
    QString error;
    // A failed read is only traced, and the dialog opens with an empty mode list. The stored modes
    // are not at risk from it, since writeBack refuses a copy that was not loaded.
    if (!m_modes.load(m_g.BandPlanDb, &error))
        DebugTrace(QStringLiteral("Station settings: the mode table could not be read: ") + error);
    m_fillingModes = true;
    auto *list = c<QListWidget>("List1");
    list->clear();
    const QStringList names = m_modes.listedNames();
    list->addItems(names);
    c<QComboBox>("Combo12")->addItems(names);
    // Adding the names may change what an editable box shows, so the stored text goes in again
    // after them.
    c<QComboBox>("Combo12")->setEditText(m_g.RTTYLogMode);
    m_fillingModes = false;
    // This is an index into the copy, not into the list. The two can differ, as the list leaves
    // out rows with an empty short name; setCurrentRow below then runs modeSelected, which finds
    // the right row by name.
    m_modeRow = m_modes.size() > 0 ? 0 : -1;
    fillModeBoxes(m_modeRow);
    if (list->count() > 0)
        list->setCurrentRow(0);
}

void frmOptions::loadAllLogs()
{
    auto *list = c<QListWidget>("List2");
    ForEachRow(m_g.Log.path(), QStringLiteral("SELECT log_name FROM LogList ORDER BY rowid"), {},
               [&](const QSqlQuery &q) {
                   const QString name = q.value(0).toString();
                   // The list as parent makes the item part of it at once. This has to come before
                   // setSelected, because the selection is kept by the list and not by a loose
                   // item.
                   auto *item = new QListWidgetItem(name, list);
                   item->setSelected(LogIsSelected(m_g.Log.allLogSelected(), name));
               });
}

// ---------------------------------------------------------------- checks

bool frmOptions::refuse(const std::optional<Refusal> &r)
{
    // Nothing to refuse gives false. A refusal shows its message and gives true, which the
    // validators pass on to mean that the focus should stay in the box.
    if (!r)
        return false;
    say(r->icon == Refusal::Icon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        r->title, r->text);
    return true;
}

bool frmOptions::Text1_Validate()
{
    auto *box = c<QLineEdit>("Text1");
    // The order of the two tests matters: refuse shows a message, so the Cancel flag has to be
    // looked at first.
    if (!bCancelMe && refuse(CheckCallText(box->text())))
        return true;
    // Reached when the check passes and also when it is skipped for Cancel. A refused text stays
    // as it was typed, so the operator can correct it.
    box->setText(box->text().toUpper());
    return false;
}

bool frmOptions::Text7_Validate()
{
    return !bCancelMe && refuse(CheckLatitudeText(c<QLineEdit>("Text7")->text()));
}

bool frmOptions::Text6_Validate()
{
    return !bCancelMe && refuse(CheckLongitudeText(c<QLineEdit>("Text6")->text()));
}

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // The mouse moving over the empty page shows that the dialog is still in use, so a Cancel flag
    // left standing no longer switches the checks off. mouseMoveEvent does the same for the
    // dialog's own area.
    if (watched == m_emptyPage && event->type() == QEvent::MouseMove)
        bCancelMe = false;
    // A refusal opens a message, which moves the focus again. m_checking keeps that move from
    // starting a second check, and with it a second message, inside the first.
    if (event->type() == QEvent::FocusOut && !m_checking) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window taking the focus is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_checking = true;
            bool stay = false;
            if (watched == c<QLineEdit>("Text1"))
                stay = Text1_Validate();
            else if (watched == c<QLineEdit>("Text7"))
                stay = Text7_Validate();
            else if (watched == c<QLineEdit>("Text6"))
                stay = Text6_Validate();
            m_checking = false;
            if (stay) {
                // The press that took the focus away does nothing.
                m_refusedPress->hold();
                // The box's own page comes back with the focus.
                QPointer<QWidget> box = static_cast<QWidget *>(watched);
                // The focus cannot be put back reliably while its loss is still being handled, so
                // this waits for the next turn of the event loop. The guarded pointer turns null
                // if the box is deleted before then, and the timer's context drops the call if the
                // dialog itself is gone.
                QTimer::singleShot(0, this, [this, box] {
                    if (!box)
                        return;
                    // The focus coming back leaves the box it had reached:
                    // that is no leaving by the operator, and goes unchecked.
                    const QScopedValueRollback<bool> moving(m_checking, true);
                    // The page has to be shown before setFocus, as a box on a hidden page cannot
                    // take the focus at once. The operator may have left the box by choosing
                    // another page in the tree, so the tree is moved back too.
                    const QString page = pageKeyOf(box);
                    ShowSettingsPage(page);
                    selectTreeNode(page);
                    box->setFocus();
                });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a pressed button arrive here because the constructor turned mouse tracking on.
    bCancelMe = false;
    QDialog::mouseMoveEvent(event);
}

void frmOptions::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button's key, with all that Cancel does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button sets bCancelMe, which QDialog's own handling of Escape would
        // not do. click() does nothing on a disabled button, so Escape is also without effect once
        // done() has put off a close.
        c<QPushButton>("cmdCancel")->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmOptions::closeEvent(QCloseEvent *event)
{
    // QDialog answers a close by calling reject, which ends in done(). While a test e-mail runs,
    // done() only remembers the result, the dialog stays visible and QDialog marks the event as
    // ignored.
    QDialog::closeEvent(event);
    // A close that waits for the test e-mail's answer keeps the dialog open.
    if (event->isAccepted())
        m_g.SettingsDialogOpen = false;
}

// ---------------------------------------------------------------- location

void frmOptions::ComputeFromZip()
{
    // The ZIP code comes from the box on the address page, typed or loaded, and need not be stored
    // yet. The result only fills the two position boxes; a table longitude of 93.6 becomes
    // "-93.6". UpdateComputed or Apply stores it.
    const QString zip = c<QLineEdit>("Text30")->text();
    if (zip.isEmpty()) {
        say(QMessageBox::Information, QStringLiteral("Velorin"),
            QStringLiteral("ZIP Code not found."));
        return;
    }
    const std::optional<ZipPlace> place = LookUpZipCode(m_g.BandPlanDb, zip);
    if (!place) {
        say(QMessageBox::Information, QStringLiteral("Velorin"),
            QStringLiteral("Longitude and Latitude not found."));
        return;
    }
    // The table keeps western longitudes as positive degrees.
    c<QLineEdit>("Text6")->setText(QLatin1Char('-') + place->longitude);
    c<QLineEdit>("Text7")->setText(place->latitude);
}

void frmOptions::UpdateComputed()
{
    // Both texts are brought into the stored form before the comparison below, so a different
    // spelling of the same position need not count as a move.
    const QString longitude = StoredDegrees(c<QLineEdit>("Text6")->text());
    const QString latitude = StoredDegrees(c<QLineEdit>("Text7")->text());
    // The map's picture is drawn round the station; OK compares the boxes
    // with the position stored here and would see no move.
    if (longitude != m_g.MyLongitude.toString() || latitude != m_g.MyLatitude.toString())
        m_g.Map.askRedraw();
    // The position takes effect here, without waiting for OK, because fillComputed works the grid
    // square out from Globals.
    m_g.MyLongitude = longitude;
    m_g.MyLatitude = latitude;
    fillComputed();
}

// ---------------------------------------------------------------- e-mail

void frmOptions::takeMailPage()
{
    // Shared by the test e-mail and OK, so a test uses what the boxes show now. The recipients are
    // taken as typed, without trimming; the other three texts are trimmed.
    m_g.MailHost = c<QLineEdit>("Text14")->text().trimmed();
    m_g.MailMyAddress = c<QLineEdit>("Text15")->text().trimmed();
    m_g.MailMyName = c<QLineEdit>("Text13")->text().trimmed();
    m_g.MailTo = c<QPlainTextEdit>("Text43")->toPlainText();
}

// The user name, password, SSL switch and port live in the settings store and not in Globals, so
// they are written here key by key. SendTestEmail and Apply both call this and differ only in the
// trace text.
void frmOptions::storeMailAccount(const QString &sslTrace)
{
    setStored(QStringLiteral("eMailUserName"), c<QLineEdit>("Text200")->text());
    setStored(QStringLiteral("eMailPassword"), c<QLineEdit>("Text201")->text());
    const bool ssl = c<QCheckBox>("Check200")->isChecked();
    setStored(QStringLiteral("eMailSSL"), ssl ? -1 : 0);
    DebugTrace(sslTrace + QString::number(ssl ? 1 : 0));
    // A number beyond any whole number the store keeps is no port: the
    // step is skipped and the stored port stays.
    const double port =
        LeadingNumberUnlessOverflow(c<QLineEdit>("Text202")->text()).value_or(INFINITY);
    // An overflowing number arrives as INFINITY and fails this test. A fraction is cut off and not
    // rounded: 465.9 is stored as 465.
    if (port >= -2147483648.0 && port <= 2147483647.0)
        setStored(QStringLiteral("eMailPort"), qint32(port));
    else
        DebugTrace(QStringLiteral("Station settings: the port ") + numberText(port) +
                   QStringLiteral(" is not stored"));
}

void frmOptions::SendTestEmail()
{
    // One test at a time: the flag stays up until finish has run, and a second call before that
    // does nothing.
    if (m_mailRunning)
        return;
    Globals &g = m_g;
    // The account has to be stored before the mail is sent, as MailSettingsFromStore reads it from
    // the store and gets only the host and the sender's address from here. The values stay stored
    // whatever comes of the test.
    takeMailPage();
    storeMailAccount(QStringLiteral("After check200 button click: "));

    const QString text = QStringLiteral("Test e-mail message from Velorin.");
    // Each way out of a started test ends here, with 0 for sent and another number for not sent.
    // The running flag goes down before the message opens, so a close asked for while it is
    // showing is no longer put off.
    auto finish = [this](int result) {
        m_mailRunning = false;
        c<QPushButton>("cmdTestEmail")->setEnabled(true);
        say(QMessageBox::NoIcon, QStringLiteral("Velorin"),
            result == 0 ? QStringLiteral("Email sent, please check your inbox.")
                        : QStringLiteral("Email not sent, please check your settings."));
        emit emailTestFinished(result);
        // A close that done() put off happens now, after the signal has gone out. The exchange
        // empties the stored result first, so it is used once, and QDialog::done is called
        // directly.
        if (const std::optional<int> close = std::exchange(m_closeAfterMail, std::nullopt))
            QDialog::done(*close);
    };
    // Mail host the service's host: the service mails the text; a recipient
    // without "@" gets nothing, and nobody is asked for one.
    if (station::MailGoesToService(g.MailHost, g.StationSiteHost)) {
        // Asked once and kept, so that the trace below names the same reason that led to the
        // refusal.
        const bool running = m_links->canPostToService();
        if (!g.MailTo.contains(QLatin1Char('@')) || !running) {
            DebugTrace(QStringLiteral("Mail error:") +
                       (running ? QStringLiteral("no recipient address in MailTo")
                                : QStringLiteral("the web server is not running")));
            finish(1);
            return;
        }
        // The whole message, recipient and text included, travels in the address handed over.
        // finish(0) follows without looking at any result of the posting.
        m_links->postToService(station::AlertMailAddress(g.StationSiteHost, g.MailTo, text));
        finish(0);
        return;
    }
    QString recipient = station::AlertMailRecipient(g.MailTo);
    if (!recipient.contains(QLatin1Char('@'))) {
        // The stored recipient is offered as the preset. A cancelled prompt counts as an empty
        // text, lacks the "@" like any other unusable entry and ends the test with result 1. An
        // address typed here serves this test only and is not put in MailTo.
        const std::optional<QString> typed =
            ask(QStringLiteral("Please enter the recipient's email address below:"), recipient);
        recipient = typed.value_or(QString()).trimmed();
        if (!recipient.contains(QLatin1Char('@'))) {
            say(QMessageBox::NoIcon, QStringLiteral("Velorin"),
                QStringLiteral("Email address not found."));
            say(QMessageBox::NoIcon, QStringLiteral("Velorin"),
                QStringLiteral("Email not sent, please check your email settings."));
            finish(1);
            return;
        }
    }

    // The mail goes out beside the window; the answer comes back as a signal.
    m_mailRunning = true;
    c<QPushButton>("cmdTestEmail")->setEnabled(false);
    // Settings and message are built here and copied into the worker's function, so the worker
    // reads neither the controls nor Globals while the operator goes on using the dialog.
    const MailSettings settings = MailSettingsFromStore(g.MailHost, g.MailMyAddress);
    const MailMessage message{recipient, AlertMailSubject(text), text, QString()};
    // Shared by the worker and the handler below, so it lives until both are done with it. The
    // worker writes it before its thread finishes and the handler reads it afterwards, so no lock
    // is needed.
    auto result = std::make_shared<QString>();
    QThread *worker = QThread::create(
        [result, settings, message] { *result = MailClient(settings).send(message); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // With the dialog as context the handler runs in the dialog's thread, where message boxes are
    // allowed, and it is dropped if the dialog is destroyed first.
    connect(worker, &QThread::finished, this, [this, result, finish] {
        // "ok" in any case means sent; another text is the reason for the failure and is shown to
        // the operator.
        const bool sent = result->compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
        TraceMailFailure(*result);
        if (!sent) {
            // The reason too: a server without TLS gets no password, and says so here.
            say(QMessageBox::NoIcon, QStringLiteral("Velorin"),
                QStringLiteral("Email not sent, please check your email settings.\n\n") + *result);
        }
        finish(sent ? 0 : 1);
    });
    // Started after the connections are made, so that even a very quick answer is not missed.
    worker->start();
}

void frmOptions::done(int result)
{
    // accept and reject both end here, so this one test covers OK, Cancel and the window's close
    // button.
    if (!m_mailRunning) {
        QDialog::done(result);
        return;
    }
    // Kept until finish closes the dialog with it. OK and Cancel are switched off so that no later
    // press replaces the result while the mail is under way.
    m_closeAfterMail = result;
    for (const char *name : {"Button2", "cmdCancel"})
        c<QPushButton>(name)->setEnabled(false);
}

// ---------------------------------------------------------------- modes

void frmOptions::fillModeBoxes(int row)
{
    // Row -1 empties the boxes, since ModeCopy gives an empty text for a row it does not have. The
    // flag tells modeBoxEdited that these changes are not the operator's.
    m_fillingModes = true;
    c<QLineEdit>("Text9")->setText(m_modes.text(row, ModeCopy::LongName));
    c<QLineEdit>("Text16")->setText(m_modes.text(row, ModeCopy::AdifMode));
    c<QLineEdit>("Text18")->setText(m_modes.text(row, ModeCopy::AwardName));
    c<QPlainTextEdit>("Text17")->setPlainText(m_modes.text(row, ModeCopy::Notes));
    m_fillingModes = false;
}

void frmOptions::modeSelected()
{
    const QListWidgetItem *item = c<QListWidget>("List1")->currentItem();
    if (!item)
        return;
    // Found by name, because a list position is not a row of the copy when rows with an empty
    // short name are left out of the list. If a name occurs twice, the first row is taken.
    const int row = m_modes.find(item->text());
    if (row < 0)
        return;
    m_modeRow = row;
    fillModeBoxes(row);
}

void frmOptions::modeBoxEdited(ModeCopy::Field field, const QString &text)
{
    if (bLoading || m_fillingModes)
        return;
    // setText does not raise the changed flag itself, so it is raised here. With no mode selected
    // the typed text goes into no row.
    m_modes.markChanged();
    if (c<QListWidget>("List1")->currentItem())
        m_modes.setText(m_modeRow, field, text);
}

void frmOptions::AddMode()
{
    const std::optional<QString> name = ask(QStringLiteral("New Mode"), QString());
    // The name is normalised here as well as in add, because the list item must carry exactly the
    // short name the copy holds: modeSelected looks it up with case counting. " ft4 " becomes FT4
    // in both. A cancelled prompt becomes an empty name and ends quietly as Empty.
    const QString upper = name.value_or(QString()).trimmed().toUpper();
    switch (m_modes.add(upper)) {
    case ModeCopy::AddResult::Empty:
        return;
    case ModeCopy::AddResult::Exists:
        say(QMessageBox::Warning, QStringLiteral("Velorin"),
            upper + QStringLiteral(" is already a recognized mode."));
        return;
    case ModeCopy::AddResult::Added:
        break;
    }
    auto *list = c<QListWidget>("List1");
    list->addItem(upper);
    // Selecting the new item runs modeSelected, which moves m_modeRow to the new row, so that what
    // is typed next goes there.
    list->setCurrentRow(list->count() - 1);
}

void frmOptions::DeleteMode()
{
    auto *list = c<QListWidget>("List1");
    const QListWidgetItem *item = list->currentItem();
    if (!item || m_modeRow < 0)
        return;
    if (say(QMessageBox::Question, QStringLiteral("Velorin"),
            QStringLiteral("Are you sure you want to delete the ") + item->text() +
                QStringLiteral(" mode?"),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Read before the list is cleared, as clearing loses it. This is the list position, for the
    // next selection; the copy's row to remove is m_modeRow.
    const int deletedAt = list->currentRow();
    m_modes.remove(m_modeRow);
    m_fillingModes = true;
    {
        // While the list is rebuilt no selection may reach modeSelected, or it would work on a
        // half-filled list.
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(m_modes.listedNames());
    }
    m_fillingModes = false;
    // No row is current until the selection below sets one. If the last mode was deleted, it stays
    // at -1 and the boxes stay empty.
    m_modeRow = -1;
    fillModeBoxes(-1);
    // The mode above the deleted one is chosen: position 3 goes to 2, and position 0 stays at 0,
    // now held by the next mode.
    if (list->count() > 0)
        list->setCurrentRow(qMax(0, deletedAt - 1));
}

// ---------------------------------------------------------------- CW speeds

void frmOptions::speedBoxChanged(QLineEdit *box, QSpinBox *spin, qint16 &interval)
{
    // Values up to 9 are passed over, so the "3" typed on the way to "35" changes nothing. "22.5"
    // gives the interval 1000 / 22.5, cut to 44, and the speed 22, as halves go to even; if the
    // spinner already stands at 22, the box keeps its 22.5.
    double n = LeadingNumber(box->text());
    if (n <= 9)
        return;
    if (n > 40) {
        // Setting the text runs this method once more, for 40, before the next line. The outer
        // call then goes on with the same 40 and comes to the interval 25 again.
        box->setText(QStringLiteral("40"));
        n = LeadingNumber(box->text());
    }
    interval = qint16(1000.0 / n);
    const qint64 speed = RoundHalfEven(n);
    // A speed beyond the spinner's range leaves the spinner where it is.
    if (speed >= spin->minimum() && speed <= spin->maximum() && spin->value() != speed)
        spin->setValue(int(speed));
}

// Writing the box runs speedBoxChanged, which finds the spinner already at this speed and goes no
// further. The interval is set last, so the value from IntervalForSpeed replaces the one worked
// out there.
void frmOptions::spinnerChanged(QLineEdit *box, int value, qint16 &interval)
{
    if (box->text() != QString::number(value))
        box->setText(QString::number(value));
    interval = IntervalForSpeed(value);
}

// ---------------------------------------------------------------- choices

void frmOptions::askQrzPassword()
{
    // The international box is offered first and the US box only when that one is empty, the same
    // preference that Apply has. Cancel leaves both boxes alone; a typed password goes into both
    // and is stored by Apply.
    const QString current = c<QLineEdit>("Pwd2")->text().isEmpty() ? c<QLineEdit>("Pwd1")->text()
                                                                   : c<QLineEdit>("Pwd2")->text();
    const std::optional<QString> typed = m_links->askQrzPassword(current, this);
    if (!typed)
        return;
    sPassword = *typed;
    for (const char *name : {"Pwd1", "Pwd2"})
        c<QLineEdit>(name)->setText(sPassword);
}

void frmOptions::applyCallbookControls(bool us)
{
    // Goes by the text shown in the source box. The drive has separate answers for enabled, shown
    // and caption shown, while the password box, its button and its caption share one.
    const QString source = c<QComboBox>(us ? "Combo6" : "Combo4")->currentText();
    const CallbookControls ctl = CallbookControlsFor(source, us);
    auto *drive = c<QComboBox>(us ? "Combo5" : "Combo3");
    drive->setEnabled(ctl.driveEnabled);
    drive->setVisible(ctl.driveShown);
    c<QLabel>(us ? "Label56" : "Label57")->setVisible(ctl.driveCaptionShown);
    c<QLineEdit>(us ? "Pwd1" : "Pwd2")->setVisible(ctl.passwordShown);
    c<QPushButton>(us ? "cmdQRZPassword1" : "cmdQRZPassword2")->setVisible(ctl.passwordShown);
    c<QLabel>(us ? "LabelPwd1" : "LabelPwd2")->setVisible(ctl.passwordShown);
}

// The index is the engine number. -1 means that no engine is ticked, and Apply then leaves the
// stored engine as it is.
int frmOptions::engineChoice() const
{
    const char *const names[] = {"RadioButton10", "RadioButton11", "RadioButton12",
                                 "RadioButton13"};
    for (int i = 0; i < 4; ++i)
        if (c<QRadioButton>(names[i])->isChecked())
            return i;
    return -1;
}

void frmOptions::ShowEnginePathControls()
{
    const bool fldigi = c<QRadioButton>("RadioButton13")->isChecked();
    for (const char *name : {"Text45", "cmdMMVARIPath", "Label45b"})
        m_controls.value(QLatin1String(name))->setVisible(!fldigi);
    // One box serves two programs, fldigi for engine 3 and MMTTY for the others. It is filled from
    // Globals on each switch, so it shows the path stored for the program now chosen, and Apply
    // writes it back by the same rule.
    c<QLineEdit>("Text44")->setText(fldigi ? m_g.FldigiPath : m_g.MMTTYPath);
    c<QLabel>("Label44")->setText(fldigi
                                      ? QStringLiteral("fldigi program (else fldigi on the PATH)")
                                      : QStringLiteral("MMTTY.exe path"));
    if (fldigi)
        c<QPushButton>("cmdEnginePath")->setEnabled(true);
}

void frmOptions::engineClicked(int engine)
{
    const bool mmtty = engine == 1;
    // Allowed for engine 1 only at this point. ShowEnginePathControls, called last, allows the
    // button again for fldigi, so the order of the two steps matters.
    c<QPushButton>("cmdEnginePath")->setEnabled(mmtty);
    for (const char *name : {"RadioButton2", "RadioButton3", "RadioButton4"})
        m_controls.value(QLatin1String(name))->setEnabled(mmtty);
    if (mmtty)
        c<QLineEdit>("Text44")->setEnabled(true);
    ShowEnginePathControls();
}

void frmOptions::pickEnginePath()
{
    // Decides both the window's title and, further down, which of the two stored paths the pick
    // replaces. The pick goes into Globals at once, where ShowEnginePathControls reads it when the
    // engine is switched.
    const bool fldigi = c<QRadioButton>("RadioButton13")->isChecked();
    const QString path = m_links->openFile(
        this, fldigi ? QStringLiteral("Locate fldigi") : QStringLiteral("Locate MMTTY"),
        QStringLiteral("/usr/bin"), QStringLiteral("Programs (*)"));
    if (path.isEmpty())
        return;
    (fldigi ? m_g.FldigiPath : m_g.MMTTYPath) = path;
    c<QLineEdit>("Text44")->setText(path);
}

void frmOptions::pickMmvariPath()
{
    const QString path =
        m_links->openFile(this, QStringLiteral("Locate MMVARI"), QStringLiteral("/usr/bin"),
                          QStringLiteral("Programs (*)"));
    if (!path.isEmpty())
        m_g.MMVARIPath = path;
    // The box is set from the stored path after a cancelled pick as well, so it then shows the
    // stored path again.
    c<QLineEdit>("Text45")->setText(m_g.MMVARIPath);
}

void frmOptions::pickTqslPath()
{
    const QString path =
        m_links->openFile(this, QStringLiteral("Locate tqsl"), QStringLiteral("/usr/bin"),
                          QStringLiteral("Programs (*)"));
    // Only the box changes here; the path is stored by Apply.
    if (!path.isEmpty())
        c<QLineEdit>("TextTqslPath")->setText(path);
}

void frmOptions::pickGoListPath()
{
    const QString path = m_links->openFile(this, QStringLiteral("Import File"),
                                           m_g.DataPath + QStringLiteral("/golist"),
                                           QStringLiteral("GoList (*.rec)"));
    // The box takes the picked file's full path. Apply passes it through GoListFolder before
    // storing it.
    if (!path.isEmpty())
        c<QLineEdit>("Text19")->setText(path);
}

// ---------------------------------------------------------------- OK

void frmOptions::tellDigitalWindows(int engine)
{
    for (QObject *w : m_links->digitalWindows()) {
        // The windows are told apart by the properties they have: bUnloadMe marks the RTTY window
        // and bMMVARIExit the PSK one. Setting that property to true asks the window to close.
        const bool rtty = w->property("bUnloadMe").isValid();
        const bool psk = w->property("bMMVARIExit").isValid();
        bool close = false;
        switch (engine) {
        case 0:
            // With external RTTY, a window is told to close only if it is the one recorded as
            // open, 1 for RTTY and 2 for PSK. The other engines go by the kind of window alone: 1
            // closes PSK, 2 closes RTTY and 3 closes either.
            close = (rtty && m_g.DigitalMode->openWindow() == 1) ||
                    (psk && m_g.DigitalMode->openWindow() == 2);
            break;
        case 1:
            close = psk;
            break;
        case 2:
            close = rtty;
            break;
        case 3:
            close = rtty || psk;
            break;
        default:
            break;
        }
        if (!close)
            continue;
        w->setProperty(rtty ? "bUnloadMe" : "bMMVARIExit", true);
        return; // only the first one found is told
    }
}

bool frmOptions::writeLogList(const QStringList &selected, bool *tableFound)
{
    *tableFound = false;
    // A logbook that does not open, or that has no LogList, returns false with tableFound still
    // false. Apply shows its message only when the table was found and the write then failed.
    DbConnection db(m_g.Log.path());
    if (!db.isOpen())
        return false;
    QSqlDatabase d = db.db();
    if (!TableExists(d, QStringLiteral("LogList")))
        return false;
    *tableFound = true;
    if (!d.transaction())
        return false;
    QSqlQuery q(d);
    // The inner query picks the first row with the name, so if a log name occurs twice, only the
    // first is changed. Rows are visited in list order, and the unselected ones are written too,
    // to clear their mark.
    bool ok = q.prepare(
        QStringLiteral("UPDATE LogList SET AllLogs = ? WHERE rowid = "
                       "(SELECT rowid FROM LogList WHERE log_name = ? ORDER BY rowid LIMIT 1)"));
    auto *list = c<QListWidget>("List2");
    for (int i = 0; ok && i < list->count(); ++i) {
        q.bindValue(0, selected.contains(list->item(i)->text()));
        q.bindValue(1, list->item(i)->text());
        ok = q.exec();
    }
    if (ok) {
        // The operator's call and name go into the first row only. They are read from Globals, so
        // Apply has to store the identity before it calls this method.
        ok = q.prepare(QStringLiteral("UPDATE LogList SET Operator = ?, Logname = ? WHERE rowid = "
                                      "(SELECT rowid FROM LogList ORDER BY rowid LIMIT 1)"));
        q.bindValue(0, m_g.MyCall);
        q.bindValue(1, m_g.MyName);
        ok = ok && q.exec();
    }
    // The statement is ended before the commit, since one that is still active can hold it up.
    q.finish();
    if (!ok || !d.commit()) {
        DebugTrace(QStringLiteral("Station settings: LogList not written: ") +
                   q.lastError().text());
        d.rollback();
        return false;
    }
    return true;
}

bool frmOptions::Apply()
{
    // The order has two parts. First come the checks, which may show a page and return false with
    // Globals untouched; after them each step stores its values. Later steps read what earlier
    // ones stored, such as the new call, so the steps cannot be moved freely.
    Globals &g = m_g;
    // What cannot be taken stops OK before anything changes: the three
    // checked boxes and an empty All Logs choice.
    bCancelMe = false;
    for (const auto &[check, box] : {std::pair{&frmOptions::Text1_Validate, "Text1"},
                                     std::pair{&frmOptions::Text7_Validate, "Text7"},
                                     std::pair{&frmOptions::Text6_Validate, "Text6"}}) {
        // Only what was typed in this opening; a stored value is left alone.
        const QString name = QLatin1String(box);
        if (c<QLineEdit>(box)->text() == m_loadedTexts.value(name))
            continue;
        // The validator shows its own message. Here the page is brought up before the focus is
        // set, since the box may be on a page that is hidden.
        if ((this->*check)()) {
            ShowSettingsPage(pageKeyOf(m_controls.value(name)));
            m_controls.value(name)->setFocus();
            return false;
        }
    }
    // Checked whichever engine is chosen, because the port is stored in each case. A text that is
    // no whole number, 0 and 65536 are refused; 1 and 65535 pass.
    const std::optional<qint32> fldigiPort =
        WholeNumberText(c<QLineEdit>("TextFldigiPort")->text());
    if (!fldigiPort || *fldigiPort < 1 || *fldigiPort > 65535) {
        say(QMessageBox::Information, QStringLiteral("Velorin"),
            QStringLiteral("The fldigi XML-RPC port is a number from 1 to 65535."));
        ShowSettingsPage(QStringLiteral("Modes RTTY Options"));
        m_controls.value(QStringLiteral("TextFldigiPort"))->setFocus();
        return false;
    }
    auto *logs = c<QListWidget>("List2");
    QStringList selected;
    for (int i = 0; i < logs->count(); ++i)
        if (logs->item(i)->isSelected())
            selected << logs->item(i)->text();
    // An empty list passes: a logbook without listed logs leaves nothing to choose, and OK must
    // still work.
    if (logs->count() > 0 && selected.isEmpty()) {
        say(QMessageBox::Information, QStringLiteral("Velorin"),
            QStringLiteral("No logs selected for All Logs option."));
        ShowSettingsPage(QStringLiteral("Log All Logs"));
        return false;
    }

    // 1. Callbook password: the international box wins.
    for (const char *name : {"Pwd1", "Pwd2"})
        if (!c<QLineEdit>(name)->text().isEmpty())
            g.QRZPassword =
                SealSecret(g, QStringLiteral("QRZPassword"), c<QLineEdit>(name)->text());
    // 2. RTTY.
    g.RTTYMode = c<QComboBox>("Combo11")->currentText();
    g.RTTYLogMode = c<QComboBox>("Combo12")->currentText();
    // A text that is no whole number leaves the stored offset as it is, and OK goes on without a
    // message.
    if (const std::optional<qint32> offset = WholeNumberText(c<QLineEdit>("Text40")->text()))
        g.RTTYOffset = *offset;
    g.FldigiPort = *fldigiPort;
    // 3, 4. Call box and engine.
    c<QLineEdit>("Text1")->setText(c<QLineEdit>("Text1")->text().toUpper());
    // Kept for later too: it decides near the end whether the path box holds fldigi's path or
    // MMTTY's.
    const int engine = engineChoice();
    if (engine >= 0) {
        // The choice is stored first, and only then are open digital windows told to close.
        g.UseMMTTY.choose(engine);
        tellDigitalWindows(engine);
    }
    // 5 - 8.
    if (c<QRadioButton>("Option19")->isChecked())
        g.DateFormat = 0;
    else if (c<QRadioButton>("Option20")->isChecked())
        g.DateFormat = 1;
    else if (c<QRadioButton>("Option21")->isChecked())
        g.DateFormat = 2;
    else
        g.DateFormat = 3;
    g.MyContinent = c<QComboBox>("Combo1")->currentText();
    // The intervals come from the members that the speed boxes and spinners keep up to date, not
    // from the texts of the boxes.
    g.Keying.setMessageIntervals(m_fastInterval, m_slowInterval);
    // 9. Identity.
    auto trimmed = [this](const char *name) { return c<QLineEdit>(name)->text().trimmed(); };
    // Stored early because the macros, the message to the radio server and the logbook's first row
    // all use the new call.
    g.MyCall = trimmed("Text1").toUpper();
    g.MyName = trimmed("Text2");
    g.MyAddress1 = trimmed("Text3");
    g.MyAddress2 = trimmed("Text4");
    g.MyCity = trimmed("Text5");
    g.MyState = trimmed("Text29");
    g.MyZip = trimmed("Text30");
    g.MyCountry = trimmed("Text31");
    g.MyCounty = trimmed("Text47");
    bool offsetOk = false;
    const double offset = trimmed("Text8").toDouble(&offsetOk);
    // Applied only when the whole text is a number; otherwise the time zone keeps its offset.
    if (offsetOk)
        g.TimeZone.useOffset(offset);
    if (!asLoaded("Text38"))
        g.MyGridSquare = trimmed("Text38");
    // The look-up's "not found" answer is stored as an empty zone, and for an empty zone
    // fillComputed shows the computed answer again.
    if (!asLoaded("Text39"))
        g.MyCQZone = trimmed("Text39") == NotFound ? QString() : trimmed("Text39");
    if (!asLoaded("Text41"))
        g.MyITUZone = trimmed("Text41") == NotFound ? QString() : trimmed("Text41");
    // 10. Location.
    if (c<QLineEdit>("Text6")->text() != g.MyLongitude.toString() ||
        c<QLineEdit>("Text7")->text() != g.MyLatitude.toString())
        g.Map.askRedraw();
    // A grid square alone gives the position: headings and distances
    // would otherwise count from 0/0.
    if (!asLoaded("Text6") || !asLoaded("Text7") || !asLoaded("Text38")) {
        // Latitude goes in first, then longitude. The grid square is the one stored a few lines
        // above, so that step has to come first.
        const StationPosition at = PositionOrGridCentre(
            c<QLineEdit>("Text7")->text(), c<QLineEdit>("Text6")->text(), g.MyGridSquare);
        // The comparison above looks at the boxes only. When the position came from the grid
        // square instead, the map needs its own request to redraw.
        if (at.fromGridSquare)
            g.Map.askRedraw();
        g.MyLongitude = at.longitude;
        g.MyLatitude = at.latitude;
    }
    // 11. E-mail.
    takeMailPage();
    // The time server: an empty box leaves the Tuner its default server.
    if (const QString server = trimmed("TextTimeServer");
        server != stored(QStringLiteral("TimeServer"), QString()))
        setStored(QStringLiteral("TimeServer"), server);
    g.TimeAutoUpdate = c<QCheckBox>("CheckTimeSync")->isChecked();
    g.TimeAtStartup = c<QCheckBox>("CheckTimeAtStartup")->isChecked();
    g.TimeAtBeacon = c<QCheckBox>("CheckTimeAtBeacon")->isChecked();
    // 12 - 15. CW.
    const bool toneOff = c<QRadioButton>("Option16")->isChecked();
    // Compared with the choice at loading, so that a stored 1, which also shows as Sound Card, is
    // not turned into 2 by an OK that changed nothing here.
    if (!asLoaded("Option16")) {
        g.ToneOn = !toneOff;
        g.Sidetone = toneOff ? 0 : 2;
    }
    g.CWStep = m_cwStep;
    // Uses the call stored above; moved before the identity step, it would work with the old one.
    for (int i = 0; i < 10; ++i)
        *macroSetting(g, i) = ExpandMacro(c<QLineEdit>(MacroBoxes[i])->text(), g.MyCall);
    g.FahrnsworthOn = c<QCheckBox>("Check1")->isChecked();
    // Leading digits are enough: "12 next" starts the serial at 12. A number beyond 32 bits leaves
    // the serial as it is.
    if (const std::optional<qint32> start = leadingWholeNumber(c<QLineEdit>("Text32")->text()))
        g.contestSerial().set(*start);
    g.Send0AsT = c<QCheckBox>("Check6")->isChecked();
    // 16. Callbook drives and sources.
    const QString usDrive = c<QComboBox>("Combo5")->currentText();
    // CallbookChanged is raised only for a real difference, here and in the three tests below. The
    // US drive goes through UsDriveText before it is stored; the international one is stored as it
    // stands.
    if (usDrive != g.CDDrive) {
        g.CDDrive = UsDriveText(usDrive);
        g.CallbookChanged = true;
    }
    const QString usSource = CallbookSourceKey(c<QComboBox>("Combo6")->currentText());
    // The first test keeps a stored source that is not in the list: the box shows the first entry
    // for it, and that must not be stored unless the operator picks another.
    if (!asLoaded("Combo6") && usSource != g.CDSource) {
        g.CDSource = usSource;
        g.CallbookChanged = true;
    }
    const QString dxDrive = c<QComboBox>("Combo3")->currentText();
    if (dxDrive != g.CDDXDrive) {
        g.CDDXDrive = dxDrive;
        g.CallbookChanged = true;
    }
    const QString dxSource = CallbookSourceKey(c<QComboBox>("Combo4")->currentText());
    if (!asLoaded("Combo4") && dxSource != g.CDDXSource) {
        g.CDDXSource = dxSource;
        g.CallbookChanged = true;
    }
    // 17. Modes, in one transaction.
    if (m_modes.changed()) {
        QString error;
        if (!m_modes.writeBack(g.BandPlanDb, &error))
            say(QMessageBox::Warning, QStringLiteral("Velorin Error"),
                QStringLiteral("The mode list could not be saved; it stays as it was.\n\n") +
                    error);
        else
            g.Tables->tellSaved(StoredTable::Modes);
    }
    // 18 - 20. Log style.
    g.LogFromRadio = c<QRadioButton>("Option9")->isChecked();
    g.LogPreferred = c<QRadioButton>("Option7")->isChecked() ? 0 : 1;
    // Uses the LogPreferred set on the line before, so the two cannot change places.
    g.outside().setText(MoveOutsideForLog(g.outside().text(), g.LogPreferred));
    g.LogUseFocusCall = c<QRadioButton>("Option11")->isChecked()   ? 0
                        : c<QRadioButton>("Option12")->isChecked() ? 1
                                                                   : 2;
    // 21. The radio server.
    m_links->tellRadio({g.MyCall, g.Sidetone, g.Keying.cwElementMs(),
                        g.Keying.fKeyCodeFastInterval(), g.FahrnsworthOn,
                        SerialText(g.contestSerial().value(), g.SerialLength), g.Send0AsT});
    // 22.
    m_links->markClockPane();
    // 23, 24. Dupe alert, mode tracking and GoList.
    g.LogDupeAlert = c<QCheckBox>("Check4")->isChecked();
    g.ModeTracking = c<QCheckBox>("Check5")->isChecked();
    if (!asLoaded("Text19"))
        g.GoListPath = GoListFolder(c<QLineEdit>("Text19")->text());
    g.GoListUse = c<QCheckBox>("Check7")->isChecked();
    g.GoListQuiet = c<QCheckBox>("Check8")->isChecked();
    // The path is handed over only when GoList is on, and after the new path has been stored. An
    // answer of 0 switches the feature off again, in time for the save below.
    if (g.GoListUse && platform::GoSetPath(g.GoListPath) == 0) {
        say(QMessageBox::Warning, QStringLiteral("Velorin"),
            QStringLiteral("GoList database not found, disabling feature."));
        g.GoListUse = false;
    }
    // 25, 26. Look-up options, start time and CW hang.
    g.LogLookupFullName = c<QCheckBox>("Check10")->isChecked();
    g.LogLookupAuto = c<QCheckBox>("Check100")->isChecked();
    g.LogSidebarAttached = c<QCheckBox>("Check1111")->isChecked();
    // 5 stands for the look-up button only and also covers the case that nothing is ticked. The
    // loop replaces it with 1 to 4 for the other buttons.
    g.LogLookupType = 5;
    for (int i = 0; i < 4; ++i)
        if (c<QRadioButton>(std::array{"RB1", "RB2", "RB3", "RB4"}[i])->isChecked())
            g.LogLookupType = i + 1;
    g.LogStartTimeType = c<QRadioButton>("Option23")->isChecked() ? 1 : 2;
    if (const std::optional<qint32> hang = leadingWholeNumber(c<QLineEdit>("Text20")->text()))
        g.CWTimeoutDelay = *hang;
    // 27. eQSL.
    const QString eqslUser = c<QLineEdit>("Text33")->text();
    const QString eqslPassword = c<QLineEdit>("Text37")->text();
    // Globals gets the sealed text, while the next line passes the plain user name and password on
    // for use in this session.
    g.EQSLParms = SealSecret(g, QStringLiteral("EQSLParms"), EqslParms(eqslUser, eqslPassword));
    m_links->setEqslParms(eqslUser, eqslPassword);
    // 28, 29. All Logs and the station in the logbook.
    if (selected != m_loadedLogs)
        g.Log.setAllLogSelected(selected.join(QLatin1Char('|')));
    // Tells a logbook without the table, which is passed over quietly, from a write that failed,
    // which the operator is told about.
    bool logListFound = false;
    if (!writeLogList(selected, &logListFound) && logListFound)
        say(QMessageBox::Warning, QStringLiteral("Velorin Error"),
            QStringLiteral("The log list could not be updated; it stays as it was."));
    // 30 - 33.
    g.LeaveQSOData = c<QRadioButton>("Option17")->isChecked() ? 1 : 2;
    g.UseLocalTime = c<QCheckBox>("Check2")->isChecked();
    g.ModeUseSpotHint = c<QCheckBox>("Check13")->isChecked();
    // Line, stored as 2, is also the result when none of the three buttons is ticked.
    g.MMTTYSendMode = c<QRadioButton>("RadioButton2")->isChecked()   ? 0
                      : c<QRadioButton>("RadioButton3")->isChecked() ? 1
                                                                     : 2;
    (engine == 3 ? g.FldigiPath : g.MMTTYPath) = c<QLineEdit>("Text44")->text();
    g.MMVARIPath = c<QLineEdit>("Text45")->text();
    g.LogAllCaps = c<QCheckBox>("Check9")->isChecked();
    // 34, 35. The callsign control, then every global setting.
    m_links->initPellum();
    // Comes after the steps that change Globals, so that one save takes them in. What is set below
    // this line needs its own setStored call. A failure is shown, and the remaining keys are
    // written all the same.
    if (!m_links->saveGlobalSettings())
        say(QMessageBox::Warning, QStringLiteral("Velorin Error"),
            QStringLiteral("The settings could not be saved."));
    // 36. The keys the dialog keeps itself.
    setStored(QStringLiteral("eQSLDefaultComment"), c<QLineEdit>("FlatEdit100")->text());
    setStored(QStringLiteral("eQSLSendWhenLogged"),
              c<QCheckBox>("CheckBox100")->isChecked() ? 1 : 0);
    // Set after the full save, so the trimmed path is written under its own key right away.
    g.TQSLPath = c<QLineEdit>("TextTqslPath")->text().trimmed();
    setStored(QStringLiteral("TQSLPath"), g.TQSLPath);
    storeMailAccount(QStringLiteral("SSL after saved in button2 click: "));
    setStored(QStringLiteral("logAllCaps"), g.LogAllCaps);
    if (g.Settings)
        g.Settings->sync();
    // The Morse keyboard's captions show the call saved above.
    if (bMacrosChanged)
        g.MorseNotices->tellMessagesChanged();
    // 37.
    accept();
    // accept may only have put the close off, if a test e-mail is still running. The settings are
    // stored in either case, so the answer is true.
    return true;
}

} // namespace velorin::station
