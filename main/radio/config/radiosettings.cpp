/*
 * Builds the radio and antenna settings window, fills it from the global records and writes them
 * back on OK. The constructor makes the pages and the tree, then load() shows the stored values
 * while m_loading keeps the handlers from acting as if the operator had chosen. Port choices run
 * through currentPort and fillPortLists(), which lists the ports of all four radios again, since
 * each list marks what the others hold. okClicked() checks the ports, stores the records and only
 * then sets up the current radio again. Every close ends in done(), which has the keying applied
 * again.
 */
#include "main/radio/config/radiosettings.h"

#include "main/core/settingkeys.h"
#include "main/core/shownsetting.h"
#include "main/core/widgets/programmessage.h"
#include "main/radio/config/heldkeying.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTime>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/refusedleavepress.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/core/widgets/typedlist.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/radio/config/advanceddialogs.h"
#include "main/radio/config/antennagrids.h"
#include "main/radio/config/radioconfigrules.h"
#include "main/radio/config/tentecadvanced.h"
#include "main/radio/config/winkeyeroptions.h"
#include "main/radio/radiorules.h"

namespace velorin::radio::config {

namespace {

const QString kLetters = QStringLiteral("ABCD");
// The words build the page keys, such as "Radio A Amplifier", and must match the titles that
// buildRadioPages() gives its pages. The texts are only what the tree shows. Both arrays run in
// the same order and differ in the last entry alone.
const char *const kPageWords[] = {"Radio", "Port", "Name", "CW", "S-meter", "PTT", "Amplifier"};
const char *const kPageTexts[] = {"Radio", "Port", "Name", "CW", "S-meter", "PTT", "Amplifier/Pwr"};

// Radio numbers run from 0 to 3, so letter(2) is "C"; a number past the end gives an empty text.
QString letter(int r)
{
    return kLetters.mid(r, 1);
}

QString listText(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

// The saved model's row in a model list, "none" (row 0) when it lacks it.
int savedModelRow(const QListWidget *list, const QString &saved)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    // SavedModelRow() answers -1 for a model the list lacks; the maximum turns that into row 0,
    // which the model lists fill with "none".
    return std::max(0, SavedModelRow(texts, saved));
}

template <typename W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// The text lives in the function and not in a window, so a page can be requested before any window
// exists. load() reads the request and clears it, which makes it good for one opening.
QString &Form61::sShowThisPanel()
{
    static QString panel;
    return panel;
}

QMessageBox::StandardButton Form61Hooks::message(QWidget *parent, const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::Icon icon)
{
    // Two icons are told apart: a warning stays a warning, and whatever else is passed shows as
    // information.
    return ShowProgramMessage(
        parent, icon == QMessageBox::Warning ? QMessageBox::Warning : QMessageBox::Information,
        text, buttons);
}

// The server is kept by reference and has to outlive the window, while the hooks are owned by it
// and must not be null. The order in the body matters: pages first, then the tree, the stored
// values and the antenna grids.
Form61::Form61(Globals &g, ConfigServer &server, QStringList parallelPorts,
               std::unique_ptr<Form61Hooks> hooks, QWidget *parent)
    : QDialog(parent), m_g(g), m_server(server), m_parallelPorts(std::move(parallelPorts)),
      m_hooks(std::move(hooks))
{
    Q_ASSERT(m_hooks);
    setObjectName(QStringLiteral("Form61"));
    setWindowTitle(QStringLiteral("Radio and Antenna Settings"));
    setModal(true);
    // The catalogue and port lists take a moment to fill.
    const BusyPointer busy;
    resize(TwipsToPixels(9100), TwipsToPixels(5160));
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    outer->addLayout(body);
    m_tree = named(new QTreeWidget(this), QStringLiteral("TreeV"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(170);
    body->addWidget(m_tree);
    m_pageArea = new QVBoxLayout;
    body->addLayout(m_pageArea, 1);

    for (int r = 0; r < 4; ++r)
        buildRadioPages(r);
    buildAllRadiosPages();
    // Left empty here. buildAntennaGrids() finds this page by its name and fills it once the
    // serial ports are known.
    addPage(QStringLiteral("Ant/Rotor"));
    buildPstRotatorPage();
    buildWinKeyerPages();
    buildLptPage();
    m_pageArea->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *help = named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("Button3"));
    buttons->addWidget(help);
    connect(help, &QPushButton::clicked, this, &Form61::helpClicked);
    auto *ok = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Button2"));
    auto *cancel =
        named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("Button1"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &Form61::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The page follows the node clicked or reached with the keys, so the
    // page on show is the one Help names; the other buttons move no node.
    LeftButtonSelectsOnly(m_tree);
    OnItemChosen(m_tree, this, [this](QTreeWidgetItem *item) {
        ShowPanel(item->data(0, Qt::UserRole).toString());
    });

    // The main tick rests while a settings window is open.
    m_g.SettingsDialogOpen = true;
    // load() picks a node by its key, so the tree must exist before it. The grids come after,
    // because the ports they offer are the ones load() lists; until then the port handlers find no
    // grids and pass them over.
    buildTree();
    load();
    buildAntennaGrids();
    // Enter in a box presses no button; a button the focus is on takes it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    LetReturnPressButtons(this);
    // Cleared last. While it is set modelClicked() returns at once, so showing a saved model does
    // not put the catalogue's serial values in place of the stored ones, and the keying handlers
    // send nothing to the server.
    m_loading = false;
    // Back from an advanced dialog or another window: the antenna tables may
    // have changed meanwhile.
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, [this] {
        if (m_antennaGrids)
            m_antennaGrids->reread();
    });
    PopupHelp::attach(this);
}

Form61::~Form61()
{
    // done() clears the flag as well; this covers a window that is destroyed without having been
    // closed through it.
    m_g.SettingsDialogOpen = false;
}

QString Form61::selectedKey() const
{
    return ChosenTreeKey(*m_tree);
}

void Form61::helpClicked()
{
    // The page F1 opens for the node chosen; some nodes have none.
    const std::optional<QString> topic = HelpTopicFor(objectName(), selectedKey());
    if (topic)
        m_hooks->showHelp(*topic);
}

QMessageBox::StandardButton Form61::say(const QString &text, QMessageBox::StandardButtons buttons)
{
    // A message asked while the window loads shows the normal pointer.
    const NormalPointer normal;
    return m_hooks->message(this, text, buttons, QMessageBox::Information);
}

// The key serves as the title, which ShowPanel() compares, and as the object name, by which other
// methods find the page. Every page gets a form layout, and the builders rely on that when they
// cast layout() to QFormLayout. Pages start hidden and stack in one area.
QGroupBox *Form61::addPage(const QString &key)
{
    auto *page = named(new QGroupBox(key, this), key);
    page->setLayout(new QFormLayout);
    page->hide();
    m_pageArea->addWidget(page);
    m_pages << page;
    return page;
}

void Form61::buildTree()
{
    m_tree->clear();
    const QString now = m_g.Rig().sRadioLetter;
    QTreeWidgetItem *selected = nullptr;
    auto add = [this](QTreeWidgetItem *parent, const QString &key, const QString &text) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, key);
        return item;
    };
    for (int r = 0; r < 4; ++r) {
        const QString name = QStringLiteral("Radio ") + letter(r);
        QTreeWidgetItem *root = add(nullptr, name, name);
        // With the letter "B" only the root of Radio B opens and its Radio page is selected. An
        // empty letter is contained in every name: all four roots open, and the last one, Radio D,
        // supplies the selection.
        const bool current = name.contains(now);
        root->setExpanded(current);
        for (int p = 0; p < 7; ++p) {
            QTreeWidgetItem *child =
                add(root, name + QLatin1Char(' ') + QLatin1String(kPageWords[p]),
                    QLatin1String(kPageTexts[p]));
            if (p == 0 && current)
                selected = child;
        }
    }
    QTreeWidgetItem *all = add(nullptr, QStringLiteral("All Radios"), QStringLiteral("All Radios"));
    add(all, QStringLiteral("All Radios Tuning"), QStringLiteral("Tuning"));
    add(all, QStringLiteral("All Radios Polling"), QStringLiteral("Polling"));
    add(all, QStringLiteral("All Radios Modes"), QStringLiteral("Modes"));
    QTreeWidgetItem *ant = add(nullptr, QStringLiteral("Antennas"), QStringLiteral("Antennas"));
    add(ant, QStringLiteral("Ant/Rotor"), QStringLiteral("Ant/Rotor"));
    add(ant, QStringLiteral("PstRotator"), QStringLiteral("PstRotator"));
    QTreeWidgetItem *wk = add(nullptr, QStringLiteral("WinKeyer"), QStringLiteral("WinKeyer"));
    add(wk, QStringLiteral("WinKeyer Settings"), QStringLiteral("Settings"));
    add(wk, QStringLiteral("WinKeyer Outputs"), QStringLiteral("Keyer Outputs"));
    add(nullptr, QStringLiteral("LPT"), QStringLiteral("LPT"))->setExpanded(true);
    if (selected)
        m_tree->setCurrentItem(selected);
}

// Shows the page whose title equals the key and hides the others. Nodes that only group others,
// such as "All Radios", have no page, so choosing one leaves the area blank. A page that
// arrangeRadioPanels() marked "outside" stays hidden even when its key is chosen; a page without
// that property counts as not marked.
void Form61::ShowPanel(const QString &key)
{
    for (QGroupBox *page : m_pages)
        page->setVisible(page->title() == key && page->property("outside").toBool() == false);
}

// Picks the first entry that matches without regard to case. Setting the index from code raises no
// activated signal, so it is emitted by hand to run the handlers a pick by the operator would run,
// such as keyPortChosen(). If nothing matches, the box keeps its row and no signal goes out, so a
// caller that needs to know must compare the text itself.
void Form61::SelectComboText(QComboBox *combo, const QString &value)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(value, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            return;
        }
}

// Creates the seven pages of one radio and keeps their widgets in m_radio[r], from which the other
// methods read them. Object names are built from the radio's letter or taken from small tables
// indexed by r. Values are not set here but in load().
void Form61::buildRadioPages(int r)
{
    Radio &x = m_radio[r];
    const QString L = letter(r);
    const QString base = QStringLiteral("Radio ") + L + QLatin1Char(' ');
    // Radio: manufacturer and model.
    QGroupBox *radio = addPage(base + QStringLiteral("Radio"));
    auto *rl = static_cast<QFormLayout *>(radio->layout());
    x.manufacturer = named(new QListWidget(radio), QStringLiteral("List4") + L);
    x.model = named(new QListWidget(radio), QStringLiteral("List3") + L);
    rl->addRow(QStringLiteral("Manufacturer"), x.manufacturer);
    rl->addRow(QStringLiteral("Model"), x.model);
    // OK stores the entries shown selected: only the left button moves them.
    LeftButtonSelectsOnly(x.manufacturer);
    LeftButtonSelectsOnly(x.model);
    // A click on the entry already chosen chooses it again, as a model
    // choice the operator makes anew takes the catalogue's serial values.
    OnItemChosen(x.manufacturer, this, [this, r](QListWidgetItem *) { manufacturerClicked(r); });
    OnItemChosen(x.model, this, [this, r](QListWidgetItem *) { modelClicked(r); });

    // Port.
    QGroupBox *port = addPage(base + QStringLiteral("Port"));
    auto *pl = static_cast<QFormLayout *>(port->layout());
    x.port = named(new QComboBox(port), QStringLiteral("Combo2") + L);
    x.portLabel = new QLabel(QStringLiteral("Port"), port);
    pl->addRow(x.portLabel, x.port);
    static const char *const ipNames[] = {"Text1", "Text1B", "Text1C", "Text1D"};
    static const char *const ipPortNames[] = {"Text2", "Text2B", "Text2C", "Text2D"};
    static const char *const advNames[] = {"Button6", "Command3B", "Command3C", "Command3D"};
    x.ip = named(new QLineEdit(port), QLatin1String(ipNames[r]));
    x.ipPort = named(new QLineEdit(port), QLatin1String(ipPortNames[r]));
    x.ipLabel = new QLabel(QStringLiteral("Radio IP"), port);
    x.ipPortLabel = new QLabel(r == 3 ? QString() : QStringLiteral("Port"), port);
    pl->addRow(x.ipLabel, x.ip);
    pl->addRow(x.ipPortLabel, x.ipPort);
    x.advanced =
        named(new QPushButton(QStringLiteral("Advanced..."), port), QLatin1String(advNames[r]));
    pl->addRow(x.advanced);
    // Two signals are used on purpose. A pick raises activated, which also marks the new port in
    // the rotor lists; currentIndexChanged comes for changes made in code too and only shows or
    // hides the address boxes.
    connect(x.port, &QComboBox::activated, this, [this, r] {
        portVisibility(r);
        if (m_antennaGrids)
            m_antennaGrids->setRotorPorts(rotorPortChoices());
    });
    connect(x.port, &QComboBox::currentIndexChanged, this, [this, r] { portVisibility(r); });
    // The filter catches the moment the list loses the focus; the choice is taken over then and
    // not at the pick.
    x.port->installEventFilter(this);
    connect(x.advanced, &QPushButton::clicked, this, [this, r] { advancedClicked(r); });

    // Name.
    static const char *const nameBoxes[] = {"Text5", "Text6", "Text11", "Text9"};
    QGroupBox *namePage = addPage(base + QStringLiteral("Name"));
    x.name = named(new QLineEdit(namePage), QLatin1String(nameBoxes[r]));
    static_cast<QFormLayout *>(namePage->layout())->addRow(QStringLiteral("Name"), x.name);

    // CW.
    static const char *const keyerNames[] = {"Keyer1", "Keyer2", "Keyer3", "Keyer4"};
    static const char *const testNames[] = {"Command2A", "Command2B", "Command2C", "Command4"};
    QGroupBox *cw = addPage(base + QStringLiteral("CW"));
    auto *cl = static_cast<QFormLayout *>(cw->layout());
    x.keyer = named(new QComboBox(cw), QLatin1String(keyerNames[r]));
    x.keyer->setEditable(true);
    KeepTypedText(x.keyer);
    // A keyer's name typed in is taken at OK; only a pick sets the controls.
    ChoiceOnlyFromList(x.keyer);
    // load() selects these entries by position: 1 and 2 for radio A, 1 for the others. A new entry
    // has to go at the end, or the numbers there must change with it.
    x.keyer->addItems(
        r == 0 ? QStringList{QStringLiteral("Velorin"), QStringLiteral("WinKeyer"),
                             QStringLiteral("K2/K3 via CAT")}
               : QStringList{QStringLiteral("Velorin"), QStringLiteral("K3/KX3 via CAT")});
    x.keyPort = named(new QComboBox(cw), QStringLiteral("Combo10") + L);
    x.dtr = named(new QRadioButton(QStringLiteral("DTR"), cw), QStringLiteral("Option6") + L);
    x.rts = named(new QRadioButton(QStringLiteral("RTS"), cw), QStringLiteral("Option7") + L);
    x.dtr->setChecked(true);
    x.test = named(new QPushButton(r == 0 ? QStringLiteral("Test") : QStringLiteral("Test CW"), cw),
                   QLatin1String(testNames[r]));
    x.pitch = named(new QLineEdit(cw), QStringLiteral("Text53") + L);
    x.pitchSpin = named(new QSpinBox(cw), QStringLiteral("UpDown4") + L);
    x.pitchSpin->setRange(300, 1000);
    x.pitchSpin->setSingleStep(10);
    x.cwOff = named(new QCheckBox(r == 0 ? QStringLiteral("CW Mode Off When Exit")
                                         : QStringLiteral("CW Mode Off When Quit Program"),
                                  cw),
                    QStringLiteral("Check22") + L);
    auto *lines = new QHBoxLayout;
    lines->addWidget(x.dtr);
    lines->addWidget(x.rts);
    lines->addWidget(x.test);
    auto *pitchRow = new QHBoxLayout;
    pitchRow->addWidget(x.pitch);
    pitchRow->addWidget(x.pitchSpin);
    cl->addRow(QStringLiteral("Keyer"), x.keyer);
    cl->addRow(QStringLiteral("Port"), x.keyPort);
    cl->addRow(lines);
    cl->addRow(QStringLiteral("CW Pitch"), pitchRow);
    cl->addRow(x.cwOff);
    connect(x.keyer, &QComboBox::activated, this, [this, r] { keyerChosen(r); });
    connect(x.keyPort, &QComboBox::activated, this, [this, r] { keyPortChosen(r); });
    auto line = [this, r] {
        if (!m_loading)
            m_server.setCWLine(m_radio[r].dtr->isChecked() ? QStringLiteral("dtr")
                                                           : QStringLiteral("rts"));
    };
    // Uses clicked and not toggled: one pick toggles both buttons of the pair but clicks only one,
    // so the server hears of the line once.
    connect(x.dtr, &QRadioButton::clicked, this, line);
    connect(x.rts, &QRadioButton::clicked, this, line);
    // One way only: the spin box writes into the text box, which is the one OK reads. A typed
    // number never reaches the spin box, so it is not held to the range of 300 to 1000.
    connect(x.pitchSpin, &QSpinBox::valueChanged, this,
            [this, r](int v) { m_radio[r].pitch->setText(QString::number(v)); });
    auto *held = new HeldKeying(x.test);
    // The keying is set up at every press from what the page shows at that moment, so a port or
    // line can be tried before OK stores it. It has to come before keyDown(), which would
    // otherwise key with the earlier set-up.
    connect(held, &HeldKeying::keyDown, this, [this, r] {
        setUpCWKeying(letter(r));
        m_server.keyDown();
    });
    connect(held, &HeldKeying::keyUp, this, [this] { m_server.keyUp(); });

    // S-meter and amplifier.
    QGroupBox *meter = addPage(base + QStringLiteral("S-meter"));
    x.sMeter =
        named(new QCheckBox(QStringLiteral("S Meter"), meter), QStringLiteral("Check13") + L);
    static_cast<QFormLayout *>(meter->layout())->addRow(x.sMeter);
    QGroupBox *amp = addPage(base + QStringLiteral("Amplifier"));
    x.amplifier = named(new QLineEdit(amp), QStringLiteral("Text60") + L);
    x.power = named(new QLineEdit(amp), QStringLiteral("Text61") + L);
    // The power box is the narrower one.
    x.amplifier->setFixedWidth(TwipsToPixels(1335));
    x.power->setFixedWidth(TwipsToPixels(735));
    static_cast<QFormLayout *>(amp->layout())
        ->addRow(named(new QLabel(QStringLiteral("Model"), amp), QStringLiteral("Label78") + L),
                 x.amplifier);
    static_cast<QFormLayout *>(amp->layout())
        ->addRow(named(new QLabel(QStringLiteral("Power"), amp), QStringLiteral("Label79") + L),
                 x.power);

    // PTT.
    QGroupBox *ptt = addPage(base + QStringLiteral("PTT"));
    auto *tl = static_cast<QFormLayout *>(ptt->layout());
    static const char *const pttCaptions[] = {"None (VOX/QSK)", "Via Rig CAT",
                                              "LPTx Pin 16",    "Via RTS",
                                              "Via DTR",        "Via Rig CAT Custom Command"};
    static const char *const pttNames[] = {"Option11", "Option12", "Option13",
                                           "Option15", "Option16", "Option17"};
    // The index is the number stored as PTTControl, so the order of the captions must not change.
    // Only radio A has the sixth method; for the others ptt[5] has no button, which is why the
    // loops over six test the pointer first.
    for (int m = 0; m < (r == 0 ? 6 : 5); ++m) {
        x.ptt[m] = named(new QRadioButton(QLatin1String(pttCaptions[m]), ptt),
                         QLatin1String(pttNames[m]) + L);
        tl->addRow(x.ptt[m]);
        // A change of method toggles two buttons, one off and one on; only the one switched on is
        // acted upon.
        connect(x.ptt[m], &QRadioButton::toggled, this, [this, r](bool on) {
            if (on)
                pttChosen(r);
        });
    }
    x.pttPort = named(new QComboBox(ptt), QStringLiteral("Combo14") + L);
    x.pttSerial = named(new QComboBox(ptt), QStringLiteral("Combo15") + L);
    x.pttSerial->setEditable(true);
    KeepTypedText(x.pttSerial);
    x.pttDelay = named(new QLineEdit(ptt), QStringLiteral("Text66") + L);
    x.pttSpin = named(new QSpinBox(ptt), QStringLiteral("UpDown6") + L);
    x.pttSpin->setRange(0, 100);
    x.pttSpin->setSingleStep(10);
    connect(x.pttSpin, &QSpinBox::valueChanged, this,
            [this, r](int v) { m_radio[r].pttDelay->setText(QString::number(v)); });
    x.pttPortLabel = named(new QLabel(QStringLiteral("Port"), ptt), QStringLiteral("Label85") + L);
    tl->addRow(x.pttPortLabel, x.pttPort);
    tl->addRow(QStringLiteral("RTS/DTR Port"), x.pttSerial);
    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(x.pttDelay);
    delayRow->addWidget(x.pttSpin);
    x.pttDelayLabel =
        named(new QLabel(QStringLiteral("Delay"), ptt), QStringLiteral("Label86") + L);
    tl->addRow(x.pttDelayLabel, delayRow);
    // Only radio A has a custom command box, so other methods test customPtt before they use it.
    if (r == 0) {
        x.customPtt = named(new QLineEdit(ptt), QStringLiteral("Text100"));
        tl->addRow(QStringLiteral("Command"), x.customPtt);
    }
    // The pages that arrangeRadioPanels() takes away for a radio without a local serial port. The
    // Radio page is not among them, or the manufacturer could not be changed back, and neither is
    // the Port page, which holds the network address.
    x.dependentPages = {namePage, cw, meter, amp, ptt};
}

void Form61::buildAllRadiosPages()
{
    QGroupBox *tuning = addPage(QStringLiteral("All Radios Tuning"));
    m_dualRx = named(new QCheckBox(QStringLiteral("Enable Dual Receiver when Split (only rigs with "
                                                  "dual watch or dual receivers)"),
                                   tuning),
                     QStringLiteral("Check4"));
    static_cast<QFormLayout *>(tuning->layout())->addRow(m_dualRx);
    QGroupBox *polling = addPage(QStringLiteral("All Radios Polling"));
    m_refresh = named(new QLineEdit(polling), QStringLiteral("Text8"));
    static_cast<QFormLayout *>(polling->layout())
        ->addRow(named(new QLabel(QStringLiteral("Rig Refresh Factor (.5 to 100)"), polling),
                       QStringLiteral("Label11")),
                 m_refresh);
    QGroupBox *modes = addPage(QStringLiteral("All Radios Modes"));
    m_cwr = named(new QCheckBox(QStringLiteral("Use CW Reverse (CW-R) for CW mode"), modes),
                  QStringLiteral("CheckBox"));
    static_cast<QFormLayout *>(modes->layout())->addRow(m_cwr);
}

void Form61::buildLptPage()
{
    QGroupBox *lpt = addPage(QStringLiteral("LPT"));
    m_relayNone = named(new QRadioButton(QStringLiteral("None"), lpt), QStringLiteral("Option1"));
    m_relayTopTen =
        named(new QRadioButton(QStringLiteral("Top Ten"), lpt), QStringLiteral("Option2"));
    m_relayPort = named(new QComboBox(lpt), QStringLiteral("Combo1"));
    m_relayPort->setEditable(true);
    KeepTypedText(m_relayPort);
    m_relayPort->addItem(QStringLiteral("none"));
    m_relayPort->addItems(m_parallelPorts);
    m_relayBands = named(new QListWidget(lpt), QStringLiteral("List1"));
    m_relayBands->addItems({QStringLiteral("160M"), QStringLiteral("80M"), QStringLiteral("40M"),
                            QStringLiteral("30M"), QStringLiteral("20M"), QStringLiteral("17M"),
                            QStringLiteral("15M"), QStringLiteral("12M"), QStringLiteral("10M"),
                            QStringLiteral("6M"), QStringLiteral("2M"), QStringLiteral(".7M")});
    m_relayBands->setCurrentRow(0);
    auto *setRelay =
        named(new QPushButton(QStringLiteral("Set Relay"), lpt), QStringLiteral("Button4"));
    // The relay switches as the button goes down.
    connect(setRelay, &QPushButton::pressed, this, &Form61::testBandRelay);
    auto *l = static_cast<QFormLayout *>(lpt->layout());
    l->addRow(m_relayNone);
    l->addRow(m_relayTopTen);
    l->addRow(named(new QLabel(QStringLiteral("Port"), lpt), QStringLiteral("Label7")),
              m_relayPort);
    l->addRow(m_relayBands);
    l->addRow(named(new QLabel(QStringLiteral("Select Band, click Set Relay to test"), lpt),
                    QStringLiteral("Label10")));
    l->addRow(setRelay);
}

// Refuses a missing port first and a missing protocol second, each with its own message, and sends
// nothing to the server in either case.
void Form61::testBandRelay()
{
    const QString port = m_relayPort->currentText();
    if (port == QLatin1String("none")) {
        say(QStringLiteral("Please select a parallel port to control."), QMessageBox::Ok);
        return;
    }
    if (m_relayNone->isChecked()) {
        say(QStringLiteral("Please select a control protocol."), QMessageBox::Ok);
        return;
    }
    // A test only: nothing is stored until OK.
    m_server.controlParallelInit(port);
    // Sends the band selected in the list, while okClicked() passes an empty band text once it has
    // opened the port.
    m_server.setBandRelay(listText(m_relayBands), 1);
}

namespace {

// One stored setting: the key it is kept under, the text used when nothing is stored, and the
// object name of its box. Indexes 0 to 2 are addresses and 3 to 5 ports, and both the page and
// storePstRotator() count on that split.
struct PstKey
{
    const char *key, *defaultText, *box;
};
// Addresses 1-3, then ports 1-3: the order OK writes them in.
const PstKey kPstKeys[] = {
    {"RotorPstRotatorIP", "", "FlatEdit1"},         {"RotorPstRotatorIP1", "", "FlatEdit3"},
    {"RotorPstRotatorIP2", "", "FlatEdit5"},        {"RotorPstRotatorPort", "12040", "FlatEdit"},
    {"RotorPstRotatorPort1", "12041", "FlatEdit2"}, {"RotorPstRotatorPort2", "12042", "FlatEdit4"}};

} // namespace

void Form61::buildPstRotatorPage()
{
    QGroupBox *page = addPage(QStringLiteral("PstRotator"));
    auto *grid = new QGridLayout;
    static_cast<QFormLayout *>(page->layout())->addRow(grid);
    grid->addWidget(named(new QLabel(QStringLiteral(" Instance   1   2   3"), page),
                          QStringLiteral("Label222")),
                    0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("PSTRotator IP"), page), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("UDP Port"), page), 2, 0);
    // Each instance shows its own stored address and port; an address never
    // stored defaults to this computer's address as the phone link found it.
    // Without one the local machine, so an instance is never stored without
    // an address.
    const QString ownAddress = PstRotatorDefaultAddress(
        m_g.Settings ? StoredSetting(*m_g.Settings, QStringLiteral("MobileIP")) : QString());
    for (int i = 0; i < 6; ++i) {
        const PstKey &k = kPstKeys[i];
        // Matters only without a settings store: then the first instance shows the values held in
        // the globals and the other two their defaults. With a store the value is replaced just
        // below.
        QString value = i == 0   ? m_g.RotorPstRotatorIP
                        : i == 3 ? QString::number(m_g.RotorPstRotatorPort)
                                 : QLatin1String(k.defaultText);
        if (m_g.Settings) {
            value = StoredSetting(*m_g.Settings, QLatin1String(k.key),
                                  i < 3 ? ownAddress : QLatin1String(k.defaultText));
            m_pstStored[size_t(i)] = HasStoredSetting(*m_g.Settings, QLatin1String(k.key));
        }
        // The text as first shown is the yardstick for storePstRotator(): a key that was never
        // stored is written only if its box differs from this.
        m_pstShown[size_t(i)] = value;
        auto *box = named(new QLineEdit(value, page), QLatin1String(k.box));
        // Three columns, addresses above ports: index 4, the second port, lands in row 2, column
        // 2. Row 0 holds the heading and column 0 the captions.
        grid->addWidget(box, 1 + i / 3, 1 + i % 3);
        m_pstBoxes[size_t(i)] = box;
    }
}

// Brings the first instance's address and port into the globals, where the running program has
// them, then writes the keys to the store. The port is read as 32 bits, because 65000 would not
// fit a signed 16-bit number; a number too large even for that leaves the running port alone.
// Without a settings store only the globals change.
void Form61::storePstRotator()
{
    m_g.RotorPstRotatorIP = m_pstBoxes[0]->text();
    if (const auto port = TypedInt32(m_pstBoxes[3]->text()))
        m_g.RotorPstRotatorPort = *port;
    // A key never stored stays so while its box shows the default it read:
    // the address default follows this computer's address.
    for (size_t i = 0; m_g.Settings && i < 6; ++i)
        if (m_pstStored[i] || m_pstBoxes[i]->text() != m_pstShown[i])
            StoreSetting(*m_g.Settings, QLatin1String(kPstKeys[i].key), m_pstBoxes[i]->text());
}

void Form61::buildAntennaGrids()
{
    // Without a path the page stays empty and m_antennaGrids stays unset, which the port handlers
    // check before each use.
    const QString antennas = m_hooks->antennasPath();
    if (antennas.isEmpty())
        return;
    QString error;
    // A failed seeding is only traced; the grids are built all the same and report their own
    // errors below.
    if (!SeedAntennas(antennas, &error))
        DebugTrace(QStringLiteral("Antennas not seeded: ") + error);
    // The server's rotor table; its known types when the server gives none.
    QStringList models = m_server.rotorModels();
    if (models.isEmpty()) {
        static const char *const rotors[] = {
            "Rotor-EZ", "M2",        "Yaesu 'A'",   "Yaesu 'B'",  "HyGain DCU-1", "Heath",
            "ARSWIN",   "Prosistel", "Green Heron", "PstRotator", "PstRotator2",  "PstRotator3"};
        for (const char *r : rotors)
            models << QLatin1String(r);
    }
    // Added after the fallback list, so "none" comes first whether the names came from the server
    // or from here.
    models.prepend(QStringLiteral("none"));
    QGroupBox *page = findChild<QGroupBox *>(QStringLiteral("Ant/Rotor"));
    auto *grids = new AntennaGrids(antennas, models, rotorPortChoices(), page);
    m_refusedPress = new RefusedLeavePress(*this);
    connect(grids, &AntennaGrids::message, this, [this](const QString &text) {
        say(text);
        // A press that left the refused cell does nothing where it landed.
        m_refusedPress->hold();
    });
    // Remembered for done(): after edits to the rotor grid the ports must be reset even when the
    // window is cancelled.
    connect(grids, &AntennaGrids::rotorsEdited, this, [this] { m_rotorsEdited = true; });
    page->layout()->addWidget(grids);
    // An error met while the grids were being built came before the message signal was connected,
    // so it has to be fetched here.
    if (!grids->error().isEmpty())
        say(grids->error());
    m_antennaGrids = grids;
}

QStringList Form61::rotorPortChoices() const
{
    // Every radio's port as chosen now, radio D's included, and the TNC's
    // are marked.
    QStringList held;
    // A list that has entries speaks for its radio; before it is filled, currentPort stands in.
    // The mark is cut off first, so a radio showing "COM3 used" still counts as holding COM3.
    for (const Radio &x : m_radio)
        held << PortWithoutMark(x.port && x.port->count() > 0 ? x.port->currentText()
                                                              : x.currentPort);
    held << m_g.TNCPort.port();
    // The modem's port is never a rotor's.
    QStringList ports{QStringLiteral("none")};
    // Whole names are compared, so a held COM1 does not mark COM10. A held port stays in the list
    // with its mark, while the modem's port is left out altogether.
    for (const QString &p : m_serialPorts)
        if (p != m_g.ModemPort)
            ports << (held.contains(p) ? p + QStringLiteral(" used") : p);
    return ports;
}

// Builds the two keyer pages with starting values that hold until load() calls
// fillWinKeyerPages(). Those values still matter then, because three texts and two sliders are
// passed in as the starting point for reading the stored text. keyerChosen() enables or disables
// both pages as a whole.
void Form61::buildWinKeyerPages()
{
    QGroupBox *settings = addPage(QStringLiteral("WinKeyer Settings"));
    auto *sl = static_cast<QFormLayout *>(settings->layout());
    m_wk.minWpm = named(new QLineEdit(QStringLiteral("10"), settings), QStringLiteral("Text7"));
    m_wk.weight = named(new QSlider(Qt::Horizontal, settings), QStringLiteral("Slider1"));
    m_wk.weight->setRange(10, 90);
    m_wk.weight->setPageStep(10);
    m_wk.weight->setTickPosition(QSlider::TicksBelow);
    m_wk.weight->setTickInterval(10);
    m_wk.ratio = named(new QSlider(Qt::Horizontal, settings), QStringLiteral("Slider2"));
    m_wk.ratio->setRange(33, 66);
    m_wk.ratio->setPageStep(5);
    m_wk.ratio->setTickPosition(QSlider::TicksBelow);
    m_wk.ratio->setTickInterval(5);
    m_wk.mode = named(new QComboBox(settings), QStringLiteral("Combo3"));
    m_wk.mode->setEditable(true);
    KeepTypedText(m_wk.mode);
    m_wk.mode->addItems({QStringLiteral("Iambic A"), QStringLiteral("Iambic B"),
                         QStringLiteral("Ultimatic"), QStringLiteral("Bug")});
    m_wk.hang = named(new QComboBox(settings), QStringLiteral("Combo4"));
    m_wk.hang->setEditable(true);
    KeepTypedText(m_wk.hang);
    m_wk.hang->addItems({QStringLiteral("1.0"), QStringLiteral("1.3"), QStringLiteral("1.6"),
                         QStringLiteral("2.0")});
    m_wk.swap =
        named(new QCheckBox(QStringLiteral("Swap Paddle"), settings), QStringLiteral("Check2"));
    const auto label = [](const char *text, const char *name, QWidget *page) {
        return named(new QLabel(QLatin1String(text), page), QLatin1String(name));
    };
    sl->addRow(label("Speed Pot Minimum WPM", "Label8", settings), m_wk.minWpm);
    sl->addRow(label("Weight", "Label20", settings), m_wk.weight);
    sl->addRow(label("Ratio", "Label21", settings), m_wk.ratio);
    sl->addRow(label("Paddle Mode", "Label9", settings), m_wk.mode);
    sl->addRow(label("Paddle Hang (Words)", "Label23", settings), m_wk.hang);
    sl->addRow(m_wk.swap);

    QGroupBox *outputs = addPage(QStringLiteral("WinKeyer Outputs"));
    auto *ol = static_cast<QFormLayout *>(outputs->layout());
    static const char *const names[] = {"Option8", "Option4", "Option5",
                                        "Option3", "Option9", "Option10"};
    static const char *const captions[] = {"Pin 3 Key, Pin 5 Off",  "Pin 3 Key, Pin 5 PTT",
                                           "Pin 3 Key, Pin 5 Tone", "Pin 3 Off, Pin 5 Key",
                                           "Pin 3 PTT, Pin 5 Key",  "Pin 3 Tone, Pin 5 Key"};
    // The index is the output number: winKeyerText() stores it and fillWinKeyerPages() selects by
    // it. The captions must therefore keep this order; the object names beside them follow no
    // order of their own.
    for (int i = 0; i < 6; ++i) {
        m_wk.output[i] =
            named(new QRadioButton(QLatin1String(captions[i]), outputs), QLatin1String(names[i]));
        ol->addRow(m_wk.output[i]);
    }
    m_wk.tone = named(new QComboBox(outputs), QStringLiteral("Combo2"));
    m_wk.tone->setEditable(true);
    KeepTypedText(m_wk.tone);
    // Whole-number division gives 4000, 2000, 1333, 1000, 800 and so on down to 400. The 800 set
    // below is the fifth of these.
    for (int n = 1; n <= 10; ++n)
        m_wk.tone->addItem(QString::number(4000 / n));
    m_wk.tone->setCurrentText(QStringLiteral("800"));
    ol->addRow(label("Sidetone (Hz)", "Label22", outputs), m_wk.tone);
    auto *test = named(new QPushButton(QStringLiteral("Test"), outputs), QStringLiteral("Button5"));
    ol->addRow(test);
    connect(test, &QPushButton::clicked, this, &Form61::testWinKeyer);
}

// Starts from what most boxes show now, so a value that the stored text does not set keeps the
// page's value. The minimum speed, the paddle swap and the output are not taken from the page and
// start from the initial values of WinKeyerOptions. The sliders hold what they are given to their
// range: a weight of 95 would show as 90.
void Form61::fillWinKeyerPages(const QString &text)
{
    WinKeyerOptions o;
    o.weight = m_wk.weight->value();
    o.ratio = m_wk.ratio->value();
    o.mode = m_wk.mode->currentText();
    o.hang = m_wk.hang->currentText();
    o.tone = m_wk.tone->currentText();
    ReadWinKeyerText(text, o);
    m_wk.minWpm->setText(o.minWpm);
    m_wk.weight->setValue(o.weight);
    m_wk.ratio->setValue(o.ratio);
    m_wk.mode->setCurrentText(o.mode);
    m_wk.hang->setCurrentText(o.hang);
    m_wk.tone->setCurrentText(o.tone);
    m_wk.swap->setChecked(o.swap);
    // The number indexes the six buttons, so it has to lie between 0 and 5.
    m_wk.output[o.output]->setChecked(true);
}

QString Form61::winKeyerText() const
{
    WinKeyerOptions o;
    o.minWpm = m_wk.minWpm->text();
    o.weight = m_wk.weight->value();
    o.ratio = m_wk.ratio->value();
    o.mode = m_wk.mode->currentText();
    o.hang = m_wk.hang->currentText();
    o.swap = m_wk.swap->isChecked();
    // Output 0 stands when no button is checked.
    o.output = 0;
    for (int i = 0; i < 6; ++i)
        if (m_wk.output[i]->isChecked()) {
            o.output = i;
            break;
        }
    o.tone = m_wk.tone->currentText();
    return WinKeyerText(o);
}

// Sends the values shown on the pages, so they can be heard before OK stores them. The keying goes
// first, since it selects the keyer and opens its port before the options and the text are sent.
// With no call sign a single "V" is sent, so the test is never silent for want of one.
void Form61::testWinKeyer()
{
    setUpCWKeying(QStringLiteral("AW"));
    const QString text = winKeyerText();
    DebugTrace(QStringLiteral("Winkey on exit from settings: ") + text);
    m_server.setCWWinKeyer(text);
    const QString call = m_hooks->myCall();
    m_server.sendCW(call.isEmpty() ? QStringLiteral("V") : call);
}

// Rebuilds the port lists of all four radios from a fresh look at the system's ports. All four are
// done together because a change of one radio's port alters the marks in the other lists. It reads
// currentPort and not the boxes, so a caller must update that field first or the new choice is
// lost.
void Form61::fillPortLists()
{
    QStringList current;
    for (const Radio &x : m_radio)
        current << x.currentPort;
    // Seconds since midnight with two decimals; the two traces together show how long the listing
    // took.
    const auto seconds = [] {
        return QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000.0, 'f', 2);
    };
    DebugTrace(QStringLiteral("Getting serial ports: ") + seconds());
    m_serialPorts = m_hooks->serialPorts();
    for (int r = 0; r < 4; ++r) {
        Radio &x = m_radio[r];
        // Clearing and refilling moves the current row several times. Without the blocker
        // portVisibility() would run on these passing states; arrangeRadioPanels() at the end does
        // that work once.
        const QSignalBlocker block(x.port);
        x.port->clear();
        x.port->addItems(PortListItems(m_serialPorts, current, r));
        // Radio D's port is found within an entry, so one saved without its
        // colon still shows.
        const Qt::MatchFlags match = r == 3 ? Qt::MatchContains | Qt::MatchCaseSensitive
                                            : Qt::MatchExactly | Qt::MatchCaseSensitive;
        const int at =
            x.currentPort == QLatin1String("HRD") ? 0 : x.port->findText(x.currentPort, match);
        // A port that is not listed shows as row 0, "none". currentPort keeps the name all the
        // same, so the port still counts as held by this radio and shows again if a later listing
        // has it.
        x.port->setCurrentIndex(at < 0 ? 0 : at);
    }
    DebugTrace(QStringLiteral("Finished getting serial ports: ") + seconds());
    if (m_antennaGrids)
        m_antennaGrids->setRotorPorts(rotorPortChoices());
    arrangeRadioPanels();
}

// buildRadioPages() installs this on the four port lists. The event is always passed on, so the
// list still handles its own loss of focus.
bool Form61::eventFilter(QObject *watched, QEvent *event)
{
    // A port list that loses the focus to another control (not to its own
    // drop-down) takes its choice.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        for (int r = 0; r < 4; ++r)
            if (watched == m_radio[r].port)
                takePortChoice(r);
    return QDialog::eventFilter(watched, event);
}

// The text goes into currentPort as shown, mark included. While the other radio keeps that port,
// the new list has an entry with the same text and the choice stays visible, and at OK
// CheckPorts() reads the mark as a conflict. An empty list is left alone, or it would wipe the
// stored port before the first fill.
void Form61::takePortChoice(int r)
{
    Radio &x = m_radio[r];
    if (x.port->count() == 0)
        return;
    // Left with its choice unchanged too: the ports are listed again, so an
    // adapter plugged in meanwhile shows.
    x.currentPort = x.port->currentText();
    fillPortLists();
}

// The address boxes and the Advanced button exclude each other: a radio reached over the network
// shows the first, a radio on a local port the second.
void Form61::portVisibility(int r)
{
    Radio &x = m_radio[r];
    const bool remote = x.port->currentText() == QLatin1String("Remote IP");
    for (QWidget *w : {static_cast<QWidget *>(x.ip), static_cast<QWidget *>(x.ipPort),
                       static_cast<QWidget *>(x.ipLabel), static_cast<QWidget *>(x.ipPortLabel)})
        w->setVisible(remote);
    x.advanced->setVisible(!remote);
}

// Must run after every change of manufacturer and every rebuild of the port lists, as both can
// change which controls apply. Hiding takes effect at once, but a page that is allowed again only
// loses its mark here and appears when ShowPanel() is next called for it.
void Form61::arrangeRadioPanels()
{
    for (int r = 0; r < 4; ++r) {
        Radio &x = m_radio[r];
        const bool quorvane = listText(x.manufacturer) == QLatin1String("Quorvane");
        for (QGroupBox *page : x.dependentPages) {
            page->setProperty("outside", quorvane);
            if (quorvane)
                page->hide();
        }
        if (quorvane) {
            // This maker's radios have no port to choose, so the address boxes show whatever the
            // port list says. The other branch hands that decision back to portVisibility().
            x.port->hide();
            x.portLabel->hide();
            x.advanced->hide();
            for (QWidget *w :
                 {static_cast<QWidget *>(x.ip), static_cast<QWidget *>(x.ipPort),
                  static_cast<QWidget *>(x.ipLabel), static_cast<QWidget *>(x.ipPortLabel)})
                w->show();
        } else {
            x.port->show();
            x.portLabel->show();
            portVisibility(r);
        }
    }
}

// Fills the model list for the chosen maker and selects the saved model if that maker has it.
// Returning to the saved maker thus brings the saved model back, while another maker usually ends
// at "none", which makes modelClicked() reset the port.
void Form61::manufacturerClicked(int r)
{
    Radio &x = m_radio[r];
    const int k = x.manufacturer->currentRow();
    {
        // Clearing the list would otherwise raise selection changes, and modelClicked() would run
        // on a list that is half filled.
        const QSignalBlocker block(x.model);
        x.model->clear();
        x.model->addItem(QStringLiteral("none"));
        if (k > 0)
            x.model->addItems(m_server.models(k));
    }
    arrangeRadioPanels();
    // load() selects the saved model itself right after this, so nothing is chosen here during the
    // load.
    if (m_loading)
        return;
    const int row = savedModelRow(x.model, m_g.Rigs[r].CurrentRig);
    const bool changes = x.model->currentRow() != row;
    x.model->setCurrentRow(row);
    if (!changes)
        modelClicked(r); // the same row raises no change of its own
}

// Takes over what the catalogue says about the model: whether a port can be chosen, whether
// Advanced applies, and the serial values. The record in the globals is not touched, so the choice
// can still be cancelled.
void Form61::modelClicked(int r)
{
    if (m_loading)
        return;
    Radio &x = m_radio[r];
    const QString model = listText(x.model);
    const int k = x.manufacturer->currentRow();
    auto resetPort = [&](bool disableAdvanced) {
        // Giving up the port takes two steps: currentPort becomes "none", then all lists are
        // rebuilt, so the other radios no longer see the port as held by this one.
        x.currentPort = QStringLiteral("none");
        fillPortLists();
        x.port->setCurrentIndex(0);
        x.port->setEnabled(false);
        if (disableAdvanced)
            x.advanced->setEnabled(false);
    };
    if (model != QLatin1String("none") && k > 0 && k <= m_server.manufacturers().size()) {
        const int pos = m_server.arrayPos(k, model);
        x.port->setEnabled(true);
        // Advanced needs a real catalogue position, above 0, and a "Y" in at least one of the two
        // columns read here.
        x.advanced->setEnabled(pos > 0 && (m_server.rigData(pos, 11) == QLatin1String("Y") ||
                                           m_server.rigData(pos, 12) == QLatin1String("Y")));
        // Kept here until OK, so browsing and Cancel leave the record alone.
        const ConfigServer::SerialDefaults d = m_server.defaults(pos);
        // The last value marks the set as pending. advancedClicked() shows pending values in place
        // of the record's, and okClicked() writes them unless an accepted dialog has cleared the
        // mark.
        x.serial = {d.baud, d.parity, d.bits, d.stop, true};
    } else {
        resetPort(true);
    }
    // Comes after the general branch and overrides it. Both models lose the port choice; the first
    // also loses Advanced, while the second keeps the state the catalogue gave it.
    if (model == QLatin1String("KWM380"))
        resetPort(true);
    else if (model == QLatin1String("Pegasus"))
        resetPort(false);
}

void Form61::keyerChosen(int r)
{
    Radio &x = m_radio[r];
    const KeyerControls c = KeyerEnabling(x.keyer->currentText(), r == 0);
    x.dtr->setEnabled(c.lines);
    x.rts->setEnabled(c.lines);
    x.test->setEnabled(c.test);
    x.keyPort->setEnabled(c.portList);
    // The keyer pages belong to radio A alone, so a choice made for another radio must not enable
    // or disable them.
    if (r == 0)
        for (const char *key : {"WinKeyer Settings", "WinKeyer Outputs"})
            if (QGroupBox *page = findChild<QGroupBox *>(QLatin1String(key)))
                page->setEnabled(c.winKeyerPages);
}

// Sends a changed keying port to the server at once and sets the line buttons to match: a serial
// port has DTR and RTS lines to choose between, a parallel port has not. A text of neither kind
// leaves the buttons as they were. load() reaches this too, through the signal that
// SelectComboText() emits.
void Form61::keyPortChosen(int r)
{
    Radio &x = m_radio[r];
    // Radio A's port choice counts only while the program keys it itself.
    if (r == 0 && x.keyer->currentText() != QLatin1String("Velorin"))
        return;
    const QString t = x.keyPort->currentText();
    // The load only shows the stored choice; the server hears of it at close.
    if (NamesSerialPort(t)) {
        if (!m_loading)
            m_server.cwSerialInit(t, r == 0 ? QStringLiteral("1200") : QStringLiteral("4800"),
                                  QStringLiteral("N"), 2);
        x.dtr->setEnabled(true);
        x.rts->setEnabled(true);
    } else if (t.contains(QLatin1String("LPT"))) {
        if (!m_loading)
            m_server.cwParallelInit(t);
        x.dtr->setEnabled(false);
        x.rts->setEnabled(false);
    }
}

// Reads the checked method from the buttons and enables the controls it uses. Method 2 works
// through the parallel port, and methods 3 and 4 through a serial line.
void Form61::pttChosen(int r)
{
    Radio &x = m_radio[r];
    int method = 0;
    for (int m = 0; m < 6; ++m)
        if (x.ptt[m] && x.ptt[m]->isChecked())
            method = m;
    const bool lpt = method == 2;
    const bool serial = method == 3 || method == 4;
    // Returns before either group is touched, so the port controls stay as the previous method
    // left them.
    if (method == 5)
        return;
    // For radio A a change to a serial method leaves the parallel controls as they stand. In the
    // other cases they are enabled for method 2 and disabled for the rest.
    if (!(serial && r == 0))
        for (QWidget *w : pttParallelControls(x))
            w->setEnabled(lpt);
    x.pttSerial->setEnabled(serial);
}

// One list for load() and pttChosen(), so both switch the same controls. The delay box belongs to
// it and is therefore open for editing only together with the parallel port.
QList<QWidget *> Form61::pttParallelControls(const Radio &x)
{
    return {x.pttPort, x.pttPortLabel, x.pttDelay, x.pttSpin, x.pttDelayLabel};
}

// Prepares the server's keying from what the CW page shows. The argument is a radio's letter, "AW"
// for the keyer on radio A's keying port, or "K3" for keying by command. Keyer 0 is set first, so
// an unknown name or, for "AW", a port that is not serial ends with it.
void Form61::setUpCWKeying(const QString &which)
{
    m_server.setCWKeyer(0);
    const int r = kLetters.indexOf(which);
    // The length test is needed because indexOf() finds an empty text at position 0 and would take
    // it for radio A.
    if (which.size() == 1 && r >= 0) {
        const QString t = m_radio[r].keyPort->currentText();
        if (NamesSerialPort(t)) {
            m_server.setCWKeyer(0);
            m_server.cwSame(false);
            m_server.cwSerialInit(t, QStringLiteral("4800"), QStringLiteral("N"), 2);
            m_server.setCWLine(m_radio[r].dtr->isChecked() ? QStringLiteral("dtr")
                                                           : QStringLiteral("rts"));
        } else if (t.toLower().contains(QLatin1String("radio port"))) {
            m_server.setCWKeyer(0);
            // The keying shares the radio's own port, so no port is opened here. The other
            // branches switch the sharing off before they open theirs.
            m_server.cwSame(true);
        } else if (t.contains(QLatin1String("LPT"))) {
            m_server.cwSame(false);
            m_server.cwParallelInit(t);
        }
    } else if (which == QLatin1String("AW")) {
        const QString t = m_radio[0].keyPort->currentText();
        if (NamesSerialPort(t)) {
            // Here the port is opened at 1200, unlike the 4800 used for a port keyed directly by a
            // radio's letter.
            m_server.setCWKeyer(1);
            m_server.cwSame(false);
            m_server.cwSerialInit(t, QStringLiteral("1200"), QStringLiteral("N"), 2);
        }
    } else if (which == QLatin1String("K3")) {
        m_server.setCWKeyer(2);
    }
}

void Form61::advancedClicked(int r)
{
    Radio &x = m_radio[r];
    sRigBeingSet = letter(r);
    const int pos = m_server.arrayPos(x.manufacturer->currentRow(), listText(x.model));
    // AdvancedDialogFor() compares lower-case names, hence the conversion. A model without a
    // catalogue position gives an empty name, which leads to the general dialog.
    sRigNameBeingSet = pos > 0 ? m_server.rigData(pos, 1).toLower() : QString();
    // The dialog shows what a model choice proposed; its OK writes the record.
    RigSetup working = m_g.Rigs[r];
    // Goes into the working copy only, so closing the dialog without OK leaves both the record and
    // the pending values as they were.
    if (x.serial.pending) {
        working.RigBaud = x.serial.baud;
        working.RigParity = x.serial.parity;
        working.RigData = x.serial.bits;
        working.RigStop = x.serial.stop;
    }
    if (AdvancedDialogFor(sRigNameBeingSet) == AdvancedDialog::TenTec) {
        // The warning stands over the dialog that is showing.
        const auto warn = [this](const QString &text) {
            m_hooks->message(QApplication::activeModalWidget(), text, QMessageBox::Ok,
                             QMessageBox::Warning);
        };
        // This dialog works on a file of its own, not on the working copy, so nothing is written
        // back to the record and pending values stay pending.
        Dialog23 tenTec(m_g.TenTecPath, warn, this);
        tenTec.exec();
        return;
    }
    if (AdvancedDialogFor(sRigNameBeingSet) == AdvancedDialog::Elecraft) {
        // The server takes the new values at once whichever radio is set;
        // the next radio set-up puts the current radio's back.
        const auto apply = [this](const QString &filters, const QString &sideband) {
            WritableRig(m_g).sBWFilterChoices = filters;
            m_server.setBWChoices(filters);
            WritableRig(m_g).sCWSideband = sideband;
            m_server.setCWSideband(sideband);
        };
        Dialog12 elecraft(working, sRigNameBeingSet.contains(QLatin1String("k3")), apply, this);
        if (elecraft.exec() == QDialog::Accepted) {
            m_g.Rigs[r] = working;
            // The record now holds the operator's values. Were the mark left on, okClicked() would
            // write the catalogue's baud rate over a rate just chosen in the dialog.
            x.serial.pending = false;
        }
        return;
    }
    if (AdvancedDialogFor(sRigNameBeingSet) == AdvancedDialog::Yaesu) {
        const auto apply = [this](const QString &sideband) {
            WritableRig(m_g).sCWSideband = sideband;
            m_server.setCWSideband(sideband);
        };
        Dialog13 yaesu(working, apply, this);
        if (yaesu.exec() == QDialog::Accepted) {
            m_g.Rigs[r] = working;
            x.serial.pending = false;
        }
        return;
    }
    const QString model = listText(x.model);
    // The address default is looked up only for radios of this style; the others pass an empty
    // text.
    const bool icomStyle =
        listText(x.manufacturer) == QLatin1String("Icom") || model == QLatin1String("Omni VI+");
    Dialog3 dialog(working, icomStyle, icomStyle ? m_server.defaultAddress(model) : QString(),
                   model != QLatin1String("IC7800"), this);
    if (dialog.exec() == QDialog::Accepted) {
        m_g.Rigs[r] = working;
        x.serial.pending = false;
    }
}

// Copies the global records into the widgets, in an order that several steps depend on: ports
// before keying ports, makers before models, and the page request last. It runs with m_loading
// set, so the handlers it triggers adjust the controls but do not act on the server or the
// records.
void Form61::load()
{
    const QStringList makers = m_server.manufacturers();
    const QStringList parallel = m_parallelPorts;
    // All four ports must be known before the lists are filled, because each list is marked
    // against the ports of the other radios.
    for (int r = 0; r < 4; ++r)
        m_radio[r].currentPort = m_g.Rigs[r].RigPort;
    fillPortLists();
    const int rigNumber = m_server.currentRigNumber();
    // Taken from the radio in use now and applied to the pitch boxes of all four radios.
    const bool pitchFixed = rigNumber > 0 && m_server.rigData(rigNumber, 7) == QLatin1String("Y");
    for (int r = 0; r < 4; ++r) {
        Radio &x = m_radio[r];
        const RigSetup &s = m_g.Rigs[r];
        // Manufacturer and model.
        x.manufacturer->addItem(QStringLiteral("none"));
        x.manufacturer->addItems(makers);
        if (s.CurrentRigManufacturer >= 0 && s.CurrentRigManufacturer < x.manufacturer->count()) {
            // Selecting the maker runs manufacturerClicked(), which fills the model list; only
            // then can the next line find the saved model in it. A stored number outside the list
            // selects nothing.
            x.manufacturer->setCurrentRow(s.CurrentRigManufacturer);
            x.model->setCurrentRow(savedModelRow(x.model, s.CurrentRig));
        }
        // Keyer, keying port and line.
        const QString keyer = m_g.cwWinKeyer(r);
        if (r == 0 && keyer.contains(QLatin1String("ON=1;")))
            x.keyer->setCurrentIndex(1);
        else if (keyer.contains(QLatin1String("K3")))
            x.keyer->setCurrentIndex(r == 0 ? 2 : 1);
        // Setting the index in code does not raise activated, so the handler is called by hand to
        // bring the controls in line with the keyer shown.
        keyerChosen(r);
        x.keyPort->addItem(QStringLiteral("Radio port"));
        for (int i = 0; i < x.port->count(); ++i) {
            const QString item = x.port->itemText(i);
            // The radio's own port is left out because "Radio port" already stands for it, and the
            // TNC's port because it is taken. The texts are copied with their marks.
            if (item != s.RigPort && item != m_g.TNCPort.port())
                x.keyPort->addItem(item);
        }
        x.keyPort->addItems(parallel);
        (s.CWLine == QLatin1String("dtr") ? x.dtr : x.rts)->setChecked(true);
        // A stored 0 means that no pitch was set and shows as 600.
        const qint16 pitch = s.CWPassivePitch == 0 ? 600 : s.CWPassivePitch;
        // The spin box comes first because a change in it overwrites the text box. A stored pitch
        // of 1200 is held to 1000 there, and the next line puts "1200" back into the box that OK
        // reads.
        x.pitchSpin->setValue(pitch);
        x.pitch->setText(QString::number(pitch));
        x.pitch->setEnabled(!pitchFixed);
        x.pitchSpin->setEnabled(!pitchFixed);
        x.cwOff->setChecked(s.NoCWOnExit);
        if (s.CWSame)
            x.keyPort->setCurrentIndex(0);
        else
            SelectComboText(x.keyPort, s.CWPort);
        // SelectComboText() keeps the old row when it finds no match, which would show a port that
        // is not the stored one. An empty box is shown instead, and shownKeyPort lets okClicked()
        // see that nobody changed it.
        if (!s.CWSame && x.keyPort->currentText().compare(s.CWPort, Qt::CaseInsensitive) != 0)
            x.keyPort->setCurrentIndex(-1);
        // Name, S-meter, amplifier.
        x.name->setText(s.RigName);
        x.sMeter->setChecked(s.SignalLevelMeterOn);
        x.amplifier->setText(s.CurrentAmplifier);
        x.power->setText(s.RigPower);
        // PTT.
        x.pttPort->addItems(r == 1 ? QStringList{QStringLiteral("LPT1:"), QStringLiteral("LPT2:")}
                                   : QStringList{QStringLiteral("none")});
        // Radio B's list starts with two fixed ports, so a port of the same name must not be added
        // twice.
        for (const QString &p : parallel)
            if (x.pttPort->findText(p) < 0)
                x.pttPort->addItem(p);
        // A port the modem, the TNC, the rotor or the current keying holds
        // cannot switch the transmitter.
        const QStringList held{m_g.ModemPort, PortWithoutMark(m_g.Rig().sCWPort),
                               m_g.TNCPort.port(), m_g.Antennas.rotorPort()};
        x.pttSerial->addItem(QStringLiteral("none"));
        for (const QString &p : m_serialPorts)
            if (!held.contains(PortWithoutMark(p)))
                x.pttSerial->addItem(p);
        // A stored port the lists no longer hold is not shown.
        x.pttPort->setCurrentIndex(-1);
        SelectComboText(x.pttPort, s.PTTPort);
        // "none" is the fallback: a stored port that is no longer offered leaves this row
        // selected.
        x.pttSerial->setCurrentIndex(0);
        SelectComboText(x.pttSerial, s.PTTDTRPort);
        x.shownKeyPort = x.keyPort->currentText();
        x.shownPttPort = x.pttPort->currentText();
        // The parallel-port controls count only for the LPT method.
        for (QWidget *w : pttParallelControls(x))
            w->setEnabled(false);
        // A stored number outside 0 to 5 becomes method 0. A stored 5 passes this test, but radios
        // B to D have no sixth button, so the check below sends them to method 0 as well.
        const int method = s.PTTControl >= 0 && s.PTTControl <= 5 ? s.PTTControl : 0;
        if (x.ptt[method])
            x.ptt[method]->setChecked(true);
        else
            x.ptt[0]->setChecked(true);
        pttChosen(r);
        x.pttDelay->setText(QString::number(s.PTTDelay));
        {
            // Blocked because a change in the spin box writes into the delay box: a stored delay
            // of 250 would be replaced there by 100, the top of the range.
            const QSignalBlocker block(x.pttSpin);
            x.pttSpin->setValue(s.PTTDelay);
        }
        if (x.customPtt)
            x.customPtt->setText(m_g.CustomPTTCATA);
        x.ip->setText(m_g.radioIp(r));
        x.ipPort->setText(m_g.radioPort(r));
        if (m_g.DisplayToolTips) {
            x.model->setToolTip(QStringLiteral("Selected rig"));
            x.port->setToolTip(QStringLiteral("Rig communications port"));
            x.advanced->setToolTip(QStringLiteral("Set advanced communications parameters"));
            x.keyPort->setToolTip(QStringLiteral("Port for CW keying"));
            x.dtr->setToolTip(QStringLiteral("Use DTR line for CW keying"));
            x.rts->setToolTip(QStringLiteral("Use RTS line for CW keying"));
        }
    }
    arrangeRadioPanels();
    // Only a radio with a second receiver can use it; the box shows the
    // stored choice either way.
    m_dualRx->setEnabled(m_server.rigHasDualRx());
    m_dualRx->setChecked(m_g.EnableDualReceiver);
    m_refresh->setText(m_g.RigRefreshFactor);
    // Read as a number: a stored " 1" or "1.0" is on as well.
    m_cwr->setChecked(m_g.Settings &&
                      LeadingValue(StoredSetting(*m_g.Settings, QStringLiteral("CWisCWR"),
                                                 QStringLiteral("0"))) == 1);
    // Radio A's own text is used when it has the keyer switched on; otherwise the pages show the
    // text held by the link.
    fillWinKeyerPages(m_g.CWWinKeyerA.contains(QLatin1String("ON=1")) ? m_g.CWWinKeyerA
                                                                      : m_g.Link.cwWinKeyer());
    const QString &relay = m_g.LPTControlParms;
    // The port is whatever follows the last bar, as BandRelayText() wrote it: "OFF|1|LPT1:" gives
    // "LPT1:". A text without a bar leaves the box empty.
    const qsizetype bar = relay.lastIndexOf(QLatin1Char('|'));
    m_relayPort->setCurrentText(bar < 0 ? QString() : relay.mid(bar + 1));
    (relay.contains(QLatin1String("OFF")) ? m_relayNone : m_relayTopTen)->setChecked(true);

    if (QTreeWidgetItem *item = m_tree->currentItem())
        ShowPanel(item->data(0, Qt::UserRole).toString());
    // A reference, so that clear() at the end empties the request itself. The requested page
    // replaces the one shown just above, and the tree is moved to the matching node so that Help
    // refers to the page on show. With no request this is the Radio page of radio A.
    QString &request = sShowThisPanel();
    const QString page = RequestedPage(request);
    ShowPanel(page);
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == page) {
            m_tree->setCurrentItem(*it);
            break;
        }
    request.clear();
}

void Form61::okClicked()
{
    // 1: nothing is stored unless every radio's port passes.
    QStringList ports, makers;
    for (const Radio &x : m_radio) {
        ports << x.port->currentText();
        makers << listText(x.manufacturer);
    }
    bool icomAnswered = false;
    // Runs twice at most: once the sharing question is answered with OK, CheckPorts() no longer
    // asks it. Cancel or a conflict returns to the open window with no record changed.
    for (;;) {
        const PortCheck check = CheckPorts(ports, makers, icomAnswered);
        if (check.askIcomSharing) {
            if (say(QStringLiteral("Velorin has detected two or more Icom rigs sharing one port."),
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
                return;
            icomAnswered = true;
            continue;
        }
        if (!check.ok) {
            say(check.message);
            return;
        }
        break;
    }

    for (int r = 0; r < 4; ++r) {
        Radio &x = m_radio[r];
        RigSetup &s = m_g.Rigs[r];
        // 2-4: model and port.
        s.CurrentRig = x.model->currentItem() ? x.model->currentItem()->text() : QString();
        s.CurrentRigManufacturer = qint16(x.manufacturer->currentRow());
        // A "Deluxe" model stores "HRD" in place of a port name, and fillPortLists() shows that
        // value as row 0. This line and the next test the new model, so CurrentRig has to be set
        // before them.
        x.currentPort = s.CurrentRig.contains(QLatin1String("Deluxe")) ? QStringLiteral("HRD")
                                                                       : x.port->currentText();
        s.RigPort = s.CurrentRig == QLatin1String("Velorin VP") ? QStringLiteral("Remote IP")
                                                                : x.currentPort;
        // Set only when a model was chosen in this window, so reopening it and pressing OK does
        // not reset serial values set earlier.
        if (x.serial.pending) {
            s.RigBaud = x.serial.baud;
            s.RigParity = x.serial.parity;
            s.RigData = x.serial.bits;
            s.RigStop = x.serial.stop;
            x.serial.pending = false;
        }
        // 5: name.
        if (listText(x.manufacturer) == QLatin1String("Quorvane")) {
            // The Name page is hidden for this maker, so the name is made from the letter, for
            // example "Remote B".
            s.RigName = QStringLiteral("Remote ") + letter(r);
        } else {
            bool cut = false;
            s.RigName = RigNameCut(x.name->text(), &cut);
            if (cut)
                say(QStringLiteral("Rig %1 name shortened to 20 characters.").arg(letter(r)));
        }
        // 6: CW keying.
        s.CWLine = x.dtr->isChecked() ? QStringLiteral("dtr") : QStringLiteral("rts");
        // A port the lists cannot show stays as stored while its list shows
        // what the load showed.
        if (x.keyPort->currentText() != x.shownKeyPort) {
            // Both fields change together: the text is stored even when it is "Radio port", and
            // CWSame tells load() to pick the first row without looking at it.
            s.CWSame = x.keyPort->currentText().toLower() == QLatin1String("radio port");
            s.CWPort = x.keyPort->currentText();
        }
        // A box without a number reads as 0; a stored 0 shows as 600.
        if (const auto pitch = TypedInt16(x.pitch->text()))
            s.CWPassivePitch = *pitch;
        // 7-9: S-meter, PTT, amplifier, CW-off.
        s.SignalLevelMeterOn = x.sMeter->isChecked();
        // A box without a number stores 0, while a number beyond 16 bits, such as 40000, keeps the
        // old delay.
        if (const auto delay = TypedInt16(x.pttDelay->text()))
            s.PTTDelay = *delay;
        s.PTTPort = StoredUnlessChanged(s.PTTPort, x.shownPttPort, x.pttPort->currentText());
        s.PTTDTRPort = x.pttSerial->currentText();
        s.RigPower = x.power->text();
        s.CurrentAmplifier = x.amplifier->text();
        // The button's index is the stored number. If no button were checked the old method would
        // stay.
        for (int m = 0; m < 6; ++m)
            if (x.ptt[m] && x.ptt[m]->isChecked())
                s.PTTControl = qint16(m);
        if (x.customPtt)
            m_g.CustomPTTCATA = x.customPtt->text();
        s.NoCWOnExit = x.cwOff->isChecked();
        m_g.radioIp(r) = x.ip->text();
        m_g.radioPort(r) = x.ipPort->text();
    }

    // Band relay, keyers, options: stored before the radio is set up again,
    // so the set-up opens it with the new values.
    m_g.LPTControlParms = BandRelayText(m_relayTopTen->isChecked(), m_relayNone->isChecked(),
                                        m_relayPort->currentText());
    // Only a relay that is on reaches the server, and its port is opened before the band is set.
    if (m_g.LPTControlParms.startsWith(QLatin1String("ON|"))) {
        m_server.controlParallelInit(m_relayPort->currentText());
        m_server.setBandRelay(QString(), 1);
    }
    // Each match sets up the server's keying again, so after the loop the server is left with the
    // last radio that matched. The stored text is what load() looks for when it selects the keyer;
    // an empty one stands for the first entry.
    for (int r = 0; r < 4; ++r) {
        const QString keyer = m_radio[r].keyer->currentText().toLower();
        QString &text = m_g.cwWinKeyer(r);
        if (r == 0 && keyer == QLatin1String("winkeyer")) {
            setUpCWKeying(QStringLiteral("AW"));
            text = winKeyerText();
            DebugTrace(QStringLiteral("Winkey on exit from settings: ") + text);
            m_server.setCWWinKeyer(text);
        } else if (keyer.contains(QLatin1String("k3"))) {
            setUpCWKeying(QStringLiteral("K3"));
            text = QStringLiteral("K3");
        } else {
            text.clear();
        }
    }
    m_g.EnableDualReceiver = m_dualRx->isChecked();
    m_g.RigRefreshFactor = RefreshFactorText(m_refresh->text());
    if (m_g.Settings)
        StoreSetting(*m_g.Settings, QStringLiteral("CWisCWR"),
                     m_cwr->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));

    // 10-16: the current radio again, with its new record.
    const QString now = m_g.Rig().sRadioLetter;
    m_hooks->assignCurrentRig(now);
    const int current = kLetters.indexOf(now);
    // A letter outside A to D gives the link an empty text. The length test also keeps an empty
    // letter from counting as radio A.
    m_g.Link.setCwWinKeyer(current >= 0 && now.size() == 1 ? m_g.cwWinKeyer(current) : QString());
    // The frequency is put aside before it is zeroed; the other way round, 0 would be kept as the
    // pending one.
    WritableRig(m_g).lPendingFrequency = m_g.Rig().lFrequency;
    WritableRig(m_g).lFrequency = 0;
    // Cleared before the set-up, so a fault raised by the set-up itself is not wiped out.
    m_hooks->clearRigFault();
    m_hooks->setUpRig();
    m_server.setPassiveCWPitch(m_g.Rig().iCWPassivePitch);
    WritableRig(m_g).bSignalMeterOn =
        current >= 0 && now.size() == 1 && m_g.Rigs[current].SignalLevelMeterOn;
    m_server.setSignalMeterOn(m_g.Rig().bSignalMeterOn);
    m_g.Tuner.setTunerSignalLevel(0);
    m_hooks->resetRotorPorts();
    // A failed save is reported, but the window still closes as accepted: the globals already hold
    // the new values and the radio has been set up with them.
    if (!m_hooks->saveSettings())
        say(QStringLiteral("The settings could not be saved."));
    storePstRotator();
    accept();
}

// OK, Cancel and the title bar all end here. The work is done before the base class is called, as
// that hides the window and lets exec() return, so the caller finds the keying and the rotor ports
// already put in order. After OK the rotor ports were reset in okClicked(), hence the test for the
// other results only.
void Form61::done(int result)
{
    m_g.SettingsDialogOpen = false;
    // The rotor grid keeps its edits whichever button closes the window.
    if (result != QDialog::Accepted && m_rotorsEdited)
        m_hooks->resetRotorPorts();
    // Keying tests and port choices may have re-set the server's keying.
    m_hooks->reapplyKeying();
    QDialog::done(result);
}

} // namespace velorin::radio::config
