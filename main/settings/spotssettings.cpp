/*
 * Builds, fills and saves the spots settings dialog. The constructor makes the page tree and
 * buttons, buildPages creates the controls, and load copies the settings into them with bLoading
 * set, so that change handlers stay quiet. Plain settings travel through m_bound; controls held in
 * members are mostly read by hand in load and written by hand in accept, so a new one needs a line
 * in both. The TNC values are edited in working copies first. accept checks everything, writes the
 * globals, sets up the TNC port and saves; closing then passes through done, which Cancel reaches
 * as well.
 */
#include "main/settings/spotssettings.h"

#include "main/canvas/canvasattributes.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/selectonentry.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/settings/entitychecks.h"
#include "main/settings/globalsetting.h"
#include "main/settings/popupinfo.h"
#include "main/settings/settingspagetree.h"
#include "main/settings/telnetnodelist.h"
#include "main/settings/tncportsettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace velorin::settings {

namespace {

// The key made from group and text has to equal a caption given in buildPages letter for letter,
// or the node finds no page: "List" under "DX Spot Manager" shows "DX Spot Manager List". The
// group also tells the three "Preferences" nodes apart. Order counts too, because load selects a
// node by its position.
const PageNode SpotNodes[] = {
    {"DX Spot Manager"},
    {"List", "DX Spot Manager"},
    {"Selector", "DX Spot Manager"},
    {"Grid Options", "DX Spot Manager"},
    {"Info Panel Options", "DX Spot Manager"},
    {"Call Lookup", "DX Spot Manager"},
    {"Circle Map"},
    {"My Spots"},
    {"Destination", "My Spots"},
    {"Logged Contacts", "My Spots"},
    {"Sendora"},
    {"Preferences", "Sendora"},
    {"Filter", "Sendora"},
    {"DX Summit"},
    {"Preferences", "DX Summit"},
    {"URLs", "DX Summit"},
    {"Telnet"},
    {"Preferences", "Telnet"},
    {"URLs", "Telnet"},
    {"Packet Cluster"},
    {"Model", "Packet Cluster"},
    {"Port", "Packet Cluster"},
    {"Commands", "Packet Cluster"},
    {"Command Mode", "Packet Cluster"},
    {"Notes", "Packet Cluster"},
    {"DX Notify Popup"},
};

// The node boxes in field order: name, URL, port, prompts, login, password.
const char *const NodeBoxNames[4][7] = {
    {"Text6", "Text4", "Text5", "Text22", "Text26", "Text303", "Text404"},
    {"Text7", "Text8", "Text10", "Text23", "Text27", "Text302", "Text403"},
    {"Text11", "Text12", "Text13", "Text24", "Text28", "Text301", "Text402"},
    {"Text14", "Text15", "Text21", "Text25", "Text29", "Text30", "Text300"},
};
using NodeField = QString cluster::TelnetNodeEntry::*;
// Runs parallel to the columns of NodeBoxNames: index c names the same field in both tables, in
// m_nodeBoxes and in the cells and headings of the Telnet page. Moving one entry alone would load
// and save a value under another field.
const NodeField NodeFields[7] = {
    &cluster::TelnetNodeEntry::name,     &cluster::TelnetNodeEntry::host,
    &cluster::TelnetNodeEntry::port,     &cluster::TelnetNodeEntry::loginPrompt,
    &cluster::TelnetNodeEntry::login,    &cluster::TelnetNodeEntry::passwordPrompt,
    &cluster::TelnetNodeEntry::password,
};

// The position is the bit number in SpotDestination: "Telnet" at index 5 stands for 32. Reordering
// the captions would change the meaning of values already stored.
const char *const DestinationCaptions[7] = {"DX Summit", "Packet", "E-mail*", "Spot Manager",
                                            "Pager*",    "Telnet", "Sendora"};

} // namespace

// Reduces the spellings of a port to one form, so that "COM3: used", "COM3:" and " COM3 " all give
// "COM3".
QString BarePortName(const QString &port)
{
    QString p = port.trimmed();
    // The five characters of " used" have to go first; until then the colon is not the last
    // character and the next test would miss it.
    if (p.endsWith(QLatin1String(" used")))
        p.chop(5);
    if (p.endsWith(QLatin1Char(':')))
        p.chop(1);
    return p;
}

// Gives the index, 0 to 3, of the first radio set to this port, or -1. Both sides are reduced by
// BarePortName and compared without regard to case, so "com3" matches a radio's "COM3:".
// fillPortList uses it to mark ports and accept to refuse them.
int RadioHoldingPort(const Globals &g, const QString &port)
{
    const QString bare = BarePortName(port);
    // Without this exit a radio with no port would match an empty or "none" choice, and a dialog
    // without a TNC port would be refused as a conflict.
    if (bare.isEmpty() || bare.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        return -1;
    for (int i = 0; i < 4; ++i)
        if (BarePortName(g.Rigs[size_t(i)].RigPort).compare(bare, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

SpotsSettingsDialog::SpotsSettingsDialog(Globals &g,
                                         std::unique_ptr<SpotsSettingsServices> services,
                                         QWidget *parent)
    : QDialog(parent), m_g(g), m_s(std::move(services))
{
    // The dialog owns the services and uses them from here on without testing for null, so the
    // caller has to pass an object.
    Q_ASSERT(m_s);
    // 31 is the highest page number buildPages uses; it makes pages 1 to 20 and 31, with none
    // between.
    m_pages = StartSettingsDialog(this, QStringLiteral("Form44"), QStringLiteral("Spots Settings"),
                                  SpotNodes, 31);
    QDialogButtonBox *buttons = SettingsDialogButtons(this, *m_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buttons);
    // The order is fixed: setToolTips looks controls up by object name and load writes through the
    // member pointers, so both need the controls to exist already.
    buildPages();
    setToolTips();
    // The load asks the radio and packet servers.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    load();
    // Override cursors form a stack in Qt, so each set needs its own restore; a return added
    // between the two would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    // Integer division: 666 by 366 pixels.
    resize(10000 / 15, 5500 / 15);
    PopupHelp::attach(this);
}

void SpotsSettingsDialog::showAdvanced()
{
    TncPortSettingsDialog advanced(*this, this);
    advanced.exec();
}

void SpotsSettingsDialog::setToolTips()
{
    // Pairs of object name and tip. A name that no control carries is passed over silently, so
    // renaming a control in buildPages loses its tip without any error.
    static const char *const tips[][2] = {
        {"Text16", "URL for Web Cluster"},
        {"Text17", "URL for WWV data"},
        {"Text18", "URL for incoming announcements"},
        {"Text9", "Destination URL for spots"},
        {"Text19", "My URL"},
        {"Text20", "My Internet Service Provider"},
        {"Text33", "URL for Velorin"},
        {"Combo4", "Time between Web lookups"},
        {"Combo3", "Selected TNC"},
        {"Combo9", "TNC communications port"},
        {"Text37", "Packet node callsign"},
        {"Text38", "Code for connect"},
        {"Text39", "Code for disconnect"},
        {"Text40", "Code to retrieve DX"},
        {"Text41", "Code to show users"},
        {"Check23", "Enable message forwarding"},
        {"Text48", "Limit number of spots"},
        {"Check16", "Show areas of light and dark"},
        {"Text49", "Hours to retain spots"},
        {"Text50", "Minumim number of spots retained"},
    };
    for (const auto &[name, tip] : tips)
        if (auto *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->setToolTip(QString::fromLatin1(tip));
}

void SpotsSettingsDialog::buildPages()
{
    using T = BoundControls::Text;
    auto page = [this](int n, const char *caption) {
        return m_pages->addPage(n, QString::fromLatin1(caption));
    };
    QWidget *p = page(1, "DX Spot Manager List");
    // After the parent come caption, object name and setting key. Controls made through m_bound
    // are filled by m_bound.load and written by m_bound.store, so they need no lines of their own
    // in load and accept.
    m_bound.check(p, QStringLiteral("AutoTune"), QStringLiteral("Check4"),
                  QStringLiteral("AutoTune"));
    m_bound.check(p, QStringLiteral("Use Update Interval for Telnet"), QStringLiteral("Check12"),
                  QStringLiteral("UseInterval"));
    m_interval = new QComboBox(p);
    m_interval->setObjectName(QStringLiteral("Combo4"));
    // Editable, so a stored interval outside the list, such as 7, can still be shown by
    // setEditText in load; NoInsert keeps typed values from being added to the choices.
    m_interval->setEditable(true);
    m_interval->setInsertPolicy(QComboBox::NoInsert);
    m_interval->addItems({"1", "2", "3", "5", "10", "15", "20", "25", "30"});
    AddPageRow(p, QStringLiteral("Update Interval"), m_interval);
    m_maxHours = new QLineEdit(p);
    m_maxHours->setObjectName(QStringLiteral("Text49"));
    AddPageRow(p, QStringLiteral("Max Hours to Retain Spots"), m_maxHours);
    m_bound.text(p, QStringLiteral("Minimum Spots Retained"), QStringLiteral("Text50"),
                 QStringLiteral("MinSpotsRetain"), T::Number);
    m_releaseTime = new QLineEdit(p);
    m_releaseTime->setObjectName(QStringLiteral("Text333"));
    AddPageRow(p, QStringLiteral("Selection Release Time"), m_releaseTime);

    p = page(2, "DX Spot Manager Selector");
    m_arrow = new QCheckBox(QStringLiteral("Show Arrow Record Selector"), p);
    AddPageRow(p, QString(), m_arrow);
    m_solid = new QRadioButton(QStringLiteral("Solid Bar"), p);
    m_outline = new QRadioButton(QStringLiteral("Outline Bar"), p);
    AddPageRow(p, QString(), m_solid);
    AddPageRow(p, QString(), m_outline);
    m_bound.check(p, QStringLiteral("Select Latest Incoming Spot"), QStringLiteral("Check13"),
                  QStringLiteral("SelectLatest"));

    p = page(3, "DX Spot Manager Grid Options");
    m_hLines = new QComboBox(p);
    m_hLines->setObjectName(QStringLiteral("Combo1"));
    m_hLines->addItems({"None", "Dark gray line", "Black line", "Raised", "Inset", "Forecolor",
                        "Light gray line"});
    AddPageRow(p, QStringLiteral("Horizontal Lines"), m_hLines);
    m_hideUnderlines = new QCheckBox(QStringLiteral("Hide Underlines"), p);
    AddPageRow(p, QString(), m_hideUnderlines);
    static const char *const colours[][3] = {{"Foreground Color", "Picture3", "DXSMFore"},
                                             {"Background Color", "Picture4", "DXSMBack"}};
    for (const auto &[caption, swatchName, key] : colours) {
        auto *row = new QWidget(p);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *button = new QPushButton(QString::fromLatin1(caption), row);
        // The swatch shows the stored colour; the grid reads the setting.
        auto *swatch = new QFrame(row);
        swatch->setObjectName(QLatin1String(swatchName));
        swatch->setFrameShape(QFrame::Box);
        swatch->setFixedSize(40, 20);
        swatch->setAutoFillBackground(true);
        rowLayout->addWidget(button);
        rowLayout->addWidget(swatch);
        rowLayout->addStretch();
        AddPageRow(p, QString(), row);
        const QString k = QString::fromLatin1(key);
        // Stored as the grid reads it: red + 256 green + 65536 blue.
        const auto stored = [this, k] {
            // Reads the setting afresh at every call, so a second click opens the picker on the
            // colour chosen by the first. Text that is no number gives 0.
            return canvas::ColourFromNumber(GlobalSettingText(m_g, k).toInt());
        };
        const auto show = [swatch, stored] {
            QPalette palette = swatch->palette();
            palette.setColor(QPalette::Window, stored());
            swatch->setPalette(palette);
        };
        // Paints the swatch for the first time; load does not touch the swatches.
        show();
        // The colour acts at the click; Cancel keeps it.
        connect(button, &QPushButton::clicked, this, [this, k, show, stored] {
            // The lambdas are captured by copy because the click comes long after this loop pass
            // has ended, when references to its locals would dangle. The swatch pointer stays
            // good, as the swatch belongs to the page.
            const QColor c = QColorDialog::getColor(stored(), this);
            // Cancelling the picker returns an invalid colour, and then neither setting nor swatch
            // changes. Red 255, green 128, blue 0 is stored as 255 + 256 * 128 = 33023.
            if (c.isValid()) {
                SetGlobalSetting(m_g, k, QString::number(canvas::ColourNumber(c)));
                show();
            }
        });
    }

    p = page(4, "DX Spot Manager Info Panel Options");
    m_bound.check(p, QStringLiteral("Show Sunrise/Sunset"), QStringLiteral("Check14"),
                  QStringLiteral("ShowSunriseSunset"));

    p = page(5, "DX Spot Manager Call Lookup");
    m_bound.check(p, QStringLiteral("Look up Bearings in Callbook"), QStringLiteral("Check15"),
                  QStringLiteral("LookUpBearingsInCallbook"));
    m_county = new QCheckBox(QStringLiteral("Look up spot State and County"), p);
    AddPageRow(p, QString(), m_county);
    m_singleClick = new QCheckBox(QStringLiteral("Single-click Call Lookup"), p);
    AddPageRow(p, QString(), m_singleClick);

    p = page(6, "Circle Map");
    m_bound.check(p, QStringLiteral("Show Grayline"), QStringLiteral("Check16"),
                  QStringLiteral("ShowGrayline"));
    m_bound.text(p, QStringLiteral("Maximum Spots Shown"), QStringLiteral("Text48"),
                 QStringLiteral("NumberMapPins"), T::Number);

    p = page(7, "My Spots Destination");
    for (int i = 0; i < 7; ++i) {
        m_destination[size_t(i)] = new QCheckBox(QString::fromLatin1(DestinationCaptions[i]), p);
        AddPageRow(p, QString(), m_destination[size_t(i)]);
    }
    AddPageRow(p, QString(), new QLabel(QStringLiteral("*Overrides E-mail/Page Spot rules"), p));

    p = page(8, "My Spots Logged Contacts");
    m_addLocalSpot = new QCheckBox(QStringLiteral("Add to DX Spot Manager Spot List"), p);
    AddPageRow(p, QString(), m_addLocalSpot);
    m_note = new QLineEdit(p);
    m_note->setObjectName(QStringLiteral("Text3"));
    AddPageRow(p, QStringLiteral("Note"), m_note);

    // A page without controls, so that the "Sendora" group node has a frame to show when it is
    // selected itself.
    page(9, "Sendora");
    p = page(10, "Sendora Preferences");
    m_bound.check(p, QStringLiteral("Enable Sendora Spots"), QStringLiteral("Check17"),
                  QStringLiteral("SendoraSpotEnable"));
    m_bound.check(p, QStringLiteral("Sendora Auto Update"), QStringLiteral("Check18"),
                  QStringLiteral("AutoSendoraUpdate"));
    auto *sendoraNote = new QLabel(QStringLiteral("Note: Sendora spots duplicate those from DX "
                                                  "Summit.  Do not use both at the same time."),
                                   p);
    sendoraNote->setWordWrap(true);
    AddPageRow(p, QString(), sendoraNote);
    p = page(11, "Sendora Filter");
    // The continent options stand in a box of their own, apart from the
    // All/VelorinLive pair.
    auto *from = new QGroupBox(QStringLiteral("Spotter must be from"), p);
    auto *fromLayout = new QVBoxLayout(from);
    m_continent = new QButtonGroup(from);
    const char *const continents[] = {"Any continent", "North America", "South America", "Europe",
                                      "Asia",          "Africa",        "Oceania"};
    for (int i = 0; i < 7; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(continents[i]), from);
        fromLayout->addWidget(option);
        // The explicit id is the number that goes into the low three bits of SendoraSpotFilter, 0
        // for any continent and 3 for Europe. Left out, Qt would hand out negative ids, and load
        // could not find the button by the stored value.
        m_continent->addButton(option, i);
    }
    AddPageRow(p, QString(), from);
    m_allSpots = new QRadioButton(QStringLiteral("All Spots"), p);
    m_liveSpots = new QRadioButton(QStringLiteral("VelorinLive Spots"), p);
    AddPageRow(p, QString(), m_allSpots);
    AddPageRow(p, QString(), m_liveSpots);

    p = page(12, "DX Summit Preferences");
    m_bound.check(p, QStringLiteral("Enable DX Summit Spots"), QStringLiteral("Check19"),
                  QStringLiteral("WebClusterEnable"));
    m_bound.check(p, QStringLiteral("DX Summit Auto Update"), QStringLiteral("Check20"),
                  QStringLiteral("AutoWebUpdate"));
    p = page(13, "DX Summit URLs");
    m_bound.text(p, QStringLiteral("Custom Spots"), QStringLiteral("Text16"),
                 QStringLiteral("WebClusterURLCustom"));
    m_bound.text(p, QStringLiteral("WWV "), QStringLiteral("Text17"),
                 QStringLiteral("WebClusterURLWWV"));
    m_bound.text(p, QStringLiteral("Announcements"), QStringLiteral("Text18"),
                 QStringLiteral("WebClusterURLAnn"));
    m_bound.text(p, QStringLiteral("Send Spots to"), QStringLiteral("Text9"),
                 QStringLiteral("WebClusterSendSpot"));
    m_bound.text(p, QStringLiteral("My URL"), QStringLiteral("Text19"), QStringLiteral("MyURL"));
    m_myIsp = m_bound.text(p, QStringLiteral("My ISP"), QStringLiteral("Text20"),
                           QStringLiteral("PingHost"));
    connect(m_myIsp, &QLineEdit::editingFinished, this, [this] {
        // Lower-casing comes first so that a prefix typed in capitals is found and removed too.
        m_myIsp->setText(m_myIsp->text().toLower().remove(QStringLiteral("http://")));
    });
    m_bound.text(p, QStringLiteral("Velorin URL"), QStringLiteral("Text33"),
                 QStringLiteral("VelorinURL"));
    m_bound.check(p, QStringLiteral("Monitor Net Connection"), QStringLiteral("Check21"),
                  QStringLiteral("AllowPings"));

    p = page(14, "Telnet Preferences");
    m_classic = new QRadioButton(QStringLiteral("Classic Style"), p);
    m_echoStyle = new QRadioButton(QStringLiteral("Echo Style"), p);
    AddPageRow(p, QString(), m_classic);
    AddPageRow(p, QString(), m_echoStyle);
    // These three act at the click; Cancel keeps them.
    for (const auto &[caption, key] : {std::pair{"AutoConnect", "TelnetAutoStart"},
                                       std::pair{"Never Disconnect", "TelnetNeverDisconnect"},
                                       std::pair{"Send SH/MYDX/50 at start", "TelnetAutoSend"}}) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), p);
        const QString k = QString::fromLatin1(key);
        // These boxes get their state here and not in load. clicked is emitted for the user's
        // action but not for setChecked, so showing a stored state writes nothing back.
        box->setChecked(GlobalSettingFlag(m_g, k));
        AddPageRow(p, QString(), box);
        connect(box, &QCheckBox::clicked, this, [this, k](bool on) { SetGlobalFlag(m_g, k, on); });
    }
    m_bound.check(p, QStringLiteral("KeepAlive"), QStringLiteral("Check22"),
                  QStringLiteral("TelnetKeepAlive"));

    p = page(15, "Telnet URLs");
    auto *grid = new QGridLayout(p);
    // Two lines a node: name, URL, Echo, port and login above, the two
    // prompts and the password below. Cells by field: line, column, span.
    const int cells[7][3] = {{0, 0, 1}, {0, 1, 1}, {0, 3, 1}, {1, 0, 1},
                             {0, 4, 1}, {1, 1, 1}, {1, 2, 3}};
    const char *const headings[] = {"Name", "URL",        "Port", "Call Prompt",
                                    "SSID", "PWD Prompt", "PWD"};
    for (int c = 0; c < 7; ++c)
        grid->addWidget(new QLabel(QString::fromLatin1(headings[c]), p), cells[c][0], cells[c][1],
                        1, cells[c][2]);
    // Column 2 of the upper line is the one place the cells table leaves free there; the password
    // uses that column on the lower line.
    grid->addWidget(new QLabel(QStringLiteral("Echo"), p), 0, 2);
    for (int k = 0; k < 4; ++k) {
        const int line = 2 + 2 * k;
        for (int c = 0; c < 7; ++c) {
            auto *box = new QLineEdit(p);
            box->setObjectName(QString::fromLatin1(NodeBoxNames[k][c]));
            if (c == 6)
                box->setEchoMode(QLineEdit::Password);
            grid->addWidget(box, line + cells[c][0], cells[c][1], 1, cells[c][2]);
            m_nodeBoxes[size_t(k)][size_t(c)] = box;
            // Name, URL and port; node 2's port box keeps the usual selection.
            if (c <= 2 && !(k == 1 && c == 2))
                SelectLeadingOnEntry(box, 30);
        }
        m_echo[size_t(k)] = new QCheckBox(p);
        // Gives "Check200" to "Check203", which stay distinct from the "Check20" of the DX Summit
        // page in a search by name.
        m_echo[size_t(k)]->setObjectName(QStringLiteral("Check20") + QString::number(k));
        grid->addWidget(m_echo[size_t(k)], line, 2);
    }
    // The address takes the room a host name needs; the names, prompts and
    // login keep less, the port and Echo only their own.
    grid->setColumnStretch(1, 3);
    for (int c : {0, 4})
        grid->setColumnStretch(c, 1);
    // Measured in each box's own font, so the width follows the user's font size rather than a
    // fixed number of pixels.
    for (int k = 0; k < 4; ++k)
        m_nodeBoxes[size_t(k)][1]->setMinimumWidth(
            m_nodeBoxes[size_t(k)][1]->fontMetrics().horizontalAdvance(
                QStringLiteral("dxc.example.org")));

    p = page(16, "Packet Cluster Model");
    m_model = new QComboBox(p);
    m_model->setObjectName(QStringLiteral("Combo3"));
    AddPageRow(p, QStringLiteral("Model"), m_model);
    // activated comes from the user's choice, even when the same model is picked again. Picking
    // the current model therefore puts its default line parameters back.
    connect(m_model, &QComboBox::activated, this, [this] {
        if (!bLoading)
            setModelDefaults(m_model->currentText());
    });
    m_bound.check(p, QStringLiteral("Send Personal Message to Pager"), QStringLiteral("Check23"),
                  QStringLiteral("PagerSendPacketMessage"));

    p = page(17, "Packet Cluster Port");
    m_port = new QComboBox(p);
    m_port->setObjectName(QStringLiteral("Combo9"));
    AddPageRow(p, QStringLiteral("Port"), m_port);
    // Unlike activated, currentTextChanged also fires when code fills or clears the box. The
    // bLoading test keeps load from overwriting the working port with whatever entry happens to be
    // current.
    connect(m_port, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!bLoading)
            sTNCPort = text;
    });
    auto *advanced = NamedChild<QPushButton>("Button1", "Advanced...", p);
    advanced->setToolTip(QStringLiteral("Set advanced communications parameters"));
    AddPageRow(p, QString(), advanced);
    connect(advanced, &QPushButton::clicked, this, [this] { showAdvanced(); });

    p = page(18, "Packet Cluster Commands");
    m_packetNode = m_bound.text(p, QStringLiteral("Packet Node"), QStringLiteral("Text37"),
                                QStringLiteral("PacketNode"), T::AsTyped);
    connect(m_packetNode, &QLineEdit::editingFinished, this,
            [this] { m_packetNode->setText(m_packetNode->text().toUpper()); });
    static const char *const commands[][3] = {{"Connect", "Text38", "PacketConnect"},
                                              {"Disconnect", "Text39", "PacketDisconnect"},
                                              {"Get DX", "Text40", "PacketGetDX"},
                                              {"Get WWV", "Text1", "PacketGetWWV"},
                                              {"Show Users", "Text41", "PacketShowUsers"}};
    for (const auto &[label, name, key] : commands)
        m_bound.text(p, QString::fromLatin1(label), QString::fromLatin1(name),
                     QString::fromLatin1(key), T::AsTyped);

    p = page(19, "Packet Cluster Command Mode");
    m_ctlc = new QRadioButton(QStringLiteral("Use Control-C"), p);
    m_esc = new QRadioButton(QStringLiteral("Use Escape"), p);
    AddPageRow(p, QString(), m_ctlc);
    AddPageRow(p, QString(), m_esc);
    m_bound.check(p, QStringLiteral("Force Cmd when disconnect"), QStringLiteral("Check24"),
                  QStringLiteral("TNCForceCmd"));

    p = page(20, "Packet Cluster Notes");
    m_bound.text(p, QString(), QStringLiteral("Text2"), QStringLiteral("PacketNotes"), T::AsTyped);

    p = page(31, "DX Notify Popup");
    auto *note = new QLabel(
        QStringLiteral("The DX Notify Popup is triggered by Voice Announcement Actions in the DX "
                       "Spot Manager Rule system. Drag the popup to your preferred location on "
                       "the desktop."),
        p);
    note->setObjectName(QStringLiteral("Label22"));
    note->setWordWrap(true);
    AddPageRow(p, QString(), note);
    m_style = new QComboBox(p);
    m_style->setObjectName(QStringLiteral("ComboBox1"));
    m_style->addItems(PopupStyleCaptions());
    AddPageRow(p, QStringLiteral("Style"), m_style);
    m_transparency = new QSlider(Qt::Horizontal, p);
    m_transparency->setObjectName(QStringLiteral("Slider1"));
    // The slider counts in percent, while the stored look counts to 255; load converts between the
    // two.
    m_transparency->setRange(0, 100);
    // As designed: the default look, opaque.
    m_transparency->setValue(100);
    AddPageRow(p, QStringLiteral("Transparency"), m_transparency);
    m_timeout = new QSlider(Qt::Horizontal, p);
    m_timeout->setObjectName(QStringLiteral("Slider2"));
    m_timeout->setRange(0, 50);
    m_timeout->setValue(5);
    AddPageRow(p, QStringLiteral("Timeout"), m_timeout);
    m_fade = NamedChild<QCheckBox>("CheckBox1", "Fade In/Out", p);
    m_fade->setChecked(true);
    AddPageRow(p, QString(), m_fade);
    auto *test = new QPushButton(QStringLiteral("Test DX Popup"), p);
    AddPageRow(p, QString(), test);
    connect(test, &QPushButton::clicked, this, &SpotsSettingsDialog::testPopup);
}

void SpotsSettingsDialog::load()
{
    // Stays set until every control is filled. If it were cleared earlier, filling the port box
    // would change sTNCPort as though the user had chosen a port.
    bLoading = true;
    const auto nodes =
        cluster::ParseTelnetNodeList(OpenSecret(m_g, QStringLiteral("TelnetURL"), m_g.TelnetURL),
                                     m_g.MyCall, cluster::OpenLastRecord::Repeats);
    // A setting without any field is set back to the default look.
    m_g.Popup.restyle(RepairedPopupInfo(m_g.Popup.info()));
    // Taken after the repair, so Cancel goes back to a usable look and not to a setting without
    // fields.
    sSavedPopupInfo = m_g.Popup.info();
    m_pages->RefreshSettingsList();
    // Nodes count from 1 in building order, so 2 is "List" under the first group. The tree has to
    // be rebuilt before this, as the call selects from the nodes it finds there.
    m_pages->selectNode(2);

    m_bound.load(m_g);
    // Clamped to the seven entries: a stored 9 shows the last one and a negative number the first.
    m_hLines->setCurrentIndex(qBound(0, int(m_g.DXSMHLines), m_hLines->count() - 1));
    m_hideUnderlines->setChecked(m_g.DXSMHideUnderlines != 0);
    // One number holds two choices: 3 for a solid or 7 for an outline bar, plus 10 with the arrow.
    // So 13 is a solid bar with arrow and 7 an outline bar without; any value other than 3 and 13
    // shows as outline.
    m_arrow->setChecked(m_g.DXSMSelector >= 11);
    (m_g.DXSMSelector == 3 || m_g.DXSMSelector == 13 ? m_solid : m_outline)->setChecked(true);
    // 7 names no continent: none is selected.
    if (QAbstractButton *continent = m_continent->button(int(m_g.SendoraSpotFilter & 7)))
        continent->setChecked(true);
    ((m_g.SendoraSpotFilter & 8) ? m_liveSpots : m_allSpots)->setChecked(true);
    m_interval->setEditText(QString::number(m_g.WebClusterUpdateIntervalMins));
    // The setting counts minutes although the box shows hours: 90 appears as 1.5, and accept turns
    // 1.5 back into 90. An entry of 547 hours makes 32820 minutes, too many for 16 bits, and
    // leaves the setting as it was.
    m_maxHours->setText(QString::number(m_g.MaxDaysRetain / 60.0));
    // Each option follows its own setting; with both set Escape holds.
    m_ctlc->setChecked(GlobalSettingFlag(m_g, QStringLiteral("CommandCtlc"), true));
    if (GlobalSettingFlag(m_g, QStringLiteral("CommandEsc")))
        m_esc->setChecked(true);

    // Working copies: the model and port boxes change these, and the settings follow only in
    // accept, so Cancel drops the edits. They have to be filled before the two lists below, which
    // look up their current entry by sTNCPort and sTNCModel.
    sTNCModel = m_g.TNCModel;
    sTNCPort = m_g.TNCPort.port();
    sTNCBaud = m_g.TNCBaud;
    sTNCStop = GlobalSettingText(m_g, QStringLiteral("TNCStop"));
    sTNCData = GlobalSettingText(m_g, QStringLiteral("TNCData"));
    sTNCParity = GlobalSettingText(m_g, QStringLiteral("TNCParity"));
    fillPortList();
    fillModelList();

    for (int i = 0; i < 7; ++i)
        m_destination[size_t(i)]->setChecked(m_g.SpotDestination & (1 << i));
    // The first character is the tick and the rest the note: "YTNX" ticks the box and shows "TNX".
    // An empty setting gives no tick and no note.
    const QString local = m_g.LogAddLocalSpot;
    m_addLocalSpot->setChecked(local.startsWith(QLatin1Char('Y')));
    m_note->setText(local.mid(1));
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 7; ++c) {
            QLineEdit *box = m_nodeBoxes[size_t(k)][size_t(c)];
            box->setText(nodes[size_t(k)].*NodeFields[c]);
            // A host longer than its box shows from its start, not its end.
            box->setCursorPosition(0);
        }
    m_releaseTime->setText(
        GlobalSettingText(m_g, QStringLiteral("DXSMReleaseTime"), QStringLiteral("0")));
    // The keys count from 1 and the boxes from 0, so box 0 belongs to "Echo1"; accept uses the
    // same shift.
    for (int k = 0; k < 4; ++k)
        m_echo[size_t(k)]->setChecked(
            GlobalSettingFlag(m_g, QStringLiteral("Echo") + QString::number(k + 1)));

    // A field the setting lacks leaves its control as designed.
    const QStringList fields = PopupInfoFields(m_g.Popup.info());
    // Fields are read by position: 2 style, 3 transparency, 4 fade, 5 timeout. Each has its own
    // size test because a stored look may end early.
    if (fields.size() > 2)
        if (const QString caption = PopupStyleCaption(fields[2]); !caption.isEmpty())
            m_style->setCurrentText(caption);
    // A value without a slider position gives no result, and the slider then stays where
    // buildPages put it.
    const auto showOn = [](QSlider *slider, double value) {
        if (const auto at = SliderPositionOf(value, slider->minimum(), slider->maximum()))
            slider->setValue(*at);
    };
    // From the 0 to 255 scale to percent: a stored 51 puts the slider at 20.
    if (fields.size() > 3)
        showOn(m_transparency, LeadingNumber(fields[3]) * 100 / 255);
    // Exactly five fields means that the timeout alone is lacking. The slider and the pop-up's
    // present look both get 5, so the look has its sixth field from here on.
    if (fields.size() == 5) {
        m_timeout->setValue(5);
        m_g.Popup.restyle(JoinPopupInfo(fields) + QStringLiteral("5|"));
    } else if (fields.size() > 5) {
        showOn(m_timeout, LeadingNumber(fields[5]));
    }
    if (fields.size() > 4)
        m_fade->setChecked(fields[4] == QLatin1String("Y"));
    m_county->setChecked(m_g.LookupSwitches.SpotWASCountyLookup());
    m_singleClick->setChecked(m_g.DXSMSingleClick != 0);
    // Read as the Telnet window reads it: a stored " 1" or "1.0" is Classic too.
    const bool classic =
        !m_g.Settings || StoredWhole(*m_g.Settings, QStringLiteral("TelnetStyle"), 1) == 1;
    (classic ? m_classic : m_echoStyle)->setChecked(true);
    // Taken from the boxes rather than from the parsed list, so that accept compares box text with
    // box text and any difference is a real edit. It has to follow the filling of the boxes.
    m_loadedNodes = nodesOnPage();
    bLoading = false;
}

// Offers "none" and the serial ports, leaving out the modem's port and marking those a radio
// holds. Entries end in a colon, as in "COM3:", and a port in use reads "COM3: used".
void SpotsSettingsDialog::fillPortList()
{
    m_port->clear();
    m_port->addItem(QStringLiteral("none"));
    const QString modem = m_g.ModemPort;
    for (const QString &name : m_s->serialPorts()) {
        const QString entry = name + QLatin1Char(':');
        // Two tests because the modem's port may be stored with or without the colon; without the
        // second, a stored "COM3" would let "COM3:" through.
        if (entry == modem || (!modem.isEmpty() && BarePortName(modem) == name))
            continue;
        // Radio D's port is marked like the others.
        m_port->addItem(RadioHoldingPort(m_g, entry) >= 0 ? entry + QStringLiteral(" used")
                                                          : entry);
    }
    const int at = m_port->findText(sTNCPort);
    const QString saved = sTNCPort;
    // A stored port that is not in the list makes the box show its last entry. Moving the index
    // can run the change handler, so the saved text is put back afterwards; a port the user did
    // not pick then never replaces the stored one in accept.
    m_port->setCurrentIndex(at >= 0 ? at : m_port->count() - 1);
    sTNCPort = saved;
}

void SpotsSettingsDialog::fillModelList()
{
    m_model->clear();
    m_model->addItem(QStringLiteral("none"));
    TncServerAccess &tnc = m_s->tnc();
    const int rows = tnc.size();
    // The table's rows count from 1 and "none" takes index 0, so row n of the table is also entry
    // n of the box. Column 1 holds the model's name.
    for (int row = 1; row <= rows; ++row)
        m_model->addItem(tnc.data(row, 1));
    // A model the table lacks still shows as the stored one, not as "none".
    m_model->setPlaceholderText(sTNCModel);
    // findText gives -1 for an unknown model. That clears the selection, which is the state in
    // which Qt shows the placeholder.
    m_model->setCurrentIndex(m_model->findText(sTNCModel));
}

// Takes over a model with the line parameters from its table row, replacing any set before. It
// changes the working copies alone; the port stays, and nothing reaches the settings until accept.
void SpotsSettingsDialog::setModelDefaults(const QString &model)
{
    sTNCModel = model;
    TncServerAccess &tnc = m_s->tnc();
    const int row = tnc.number(model);
    sTNCBaud = tnc.data(row, 3);
    sTNCParity = tnc.data(row, 4);
    // Mind the columns: data is 6 and stop is 5, after baud in 3 and parity in 4.
    sTNCData = tnc.data(row, 6);
    sTNCStop = tnc.data(row, 5);
}

// Reads the boxes as they stand, without trimming. load uses the result as its reference copy, and
// accept for its checks, for the comparison with that copy and for building a changed list.
cluster::TelnetNodeTable SpotsSettingsDialog::nodesOnPage() const
{
    cluster::TelnetNodeTable nodes;
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 7; ++c)
            nodes[size_t(k)].*NodeFields[c] = m_nodeBoxes[size_t(k)][size_t(c)]->text();
    return nodes;
}

// Starts from the pop-up's present look and hands over the four choices of the page. It changes
// nothing itself; testPopup and accept apply the result.
QString SpotsSettingsDialog::popupInfoFromPage() const
{
    return PopupInfoWithLook(m_g.Popup.info(), m_style->currentText(), m_transparency->value(),
                             m_fade->isChecked(), m_timeout->value());
}

void SpotsSettingsDialog::testPopup()
{
    // Restyled first, so the sample appears in the look being tried. This changes the shared
    // pop-up at once, which is why done puts sSavedPopupInfo back on Cancel.
    m_g.Popup.restyle(popupInfoFromPage());
    m_s->popMessage(QStringLiteral("|K1ABC|14.245|DL2XYZ|21.003|JA3QRP|14.079|"));
}

void SpotsSettingsDialog::message(const QString &text, bool exclamation) const
{
    // The host wants a dialog it may change as the parent of its message, while this method is
    // const; hence the cast.
    m_s->message(const_cast<SpotsSettingsDialog *>(this), text, exclamation);
}

void SpotsSettingsDialog::accept()
{
    // Every refusal comes before any setting is touched.
    if (sTNCPort.contains(QLatin1String("used")) || RadioHoldingPort(m_g, sTNCPort) >= 0) {
        // The text test catches an entry picked with its "used" mark, and the radio lookup a port
        // without the mark, such as a stored "COM3:" that a radio holds. Returning here leaves the
        // dialog open, and done does not run.
        message(QStringLiteral("TNC port confict, please check."), false);
        return;
    }
    const cluster::TelnetNodeTable nodes = nodesOnPage();
    int row = 0;
    // The check names the offending node through row, which starts at 0 and picks the line of
    // boxes to focus below.
    if (const QString problem = TelnetNodeRowProblem(nodes, &row); !problem.isEmpty()) {
        message(problem, true);
        m_pages->ShowPage(QStringLiteral("Telnet URLs"));
        // The message's first word decides the box: text beginning with "Name" leads to the name,
        // any other to the URL. Rewording the message in the check can therefore move the focus.
        m_nodeBoxes[size_t(row)][problem.startsWith(QLatin1String("Name")) ? 0 : 1]->setFocus();
        return;
    }
    if (const QString field = TelnetNodeValueProblem(nodes); !field.isEmpty()) {
        message(QStringLiteral("Telnet node ") + field +
                    QStringLiteral(" holds a character the node list uses to separate its "
                                   "values (^ | @ # ! ~ % ` { ? +). Please remove it."),
                true);
        m_pages->ShowPage(QStringLiteral("Telnet URLs"));
        return;
    }
    // Held sealed either way; a list the page shows as it read it keeps its
    // stored text.
    const QString nodeList = nodes == m_loadedNodes
                                 ? OpenSecret(m_g, QStringLiteral("TelnetURL"), m_g.TelnetURL)
                                 : BuildTelnetNodeList(nodes);
    m_g.TelnetURL = SealSecret(m_g, QStringLiteral("TelnetURL"), nodeList);
    m_bound.store(m_g);
    for (int k = 0; k < 4; ++k)
        SetGlobalFlag(m_g, QStringLiteral("Echo") + QString::number(k + 1),
                      m_echo[size_t(k)]->isChecked());
    // Written the way load reads it, with the tick as one letter in front. The note is trimmed
    // before it is cut to 26 characters, so leading blanks do not use up its room.
    m_g.LogAddLocalSpot =
        (m_addLocalSpot->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")) +
        m_note->text().trimmed().left(26);
    m_g.DXSMSelector = qint16((m_arrow->isChecked() ? 10 : 0) + (m_solid->isChecked() ? 3 : 7));
    qint16 destination = 0;
    // Bit i belongs to box i: "DX Summit" and "Telnet" together give 1 + 32 = 33. Seven boxes
    // reach 127 at most, well within 16 bits.
    for (int i = 0; i < 7; ++i)
        if (m_destination[size_t(i)]->isChecked())
            destination |= qint16(1 << i);
    m_g.SpotDestination = destination;
    // checkedId is -1 when no continent is selected; qMax turns that into 0, since a negative
    // number would spoil the sum. Europe with live spots is 3 + 8 = 11.
    m_g.SendoraSpotFilter = qMax(0, m_continent->checkedId()) + (m_liveSpots->isChecked() ? 8 : 0);
    m_g.DXSMHLines = m_hLines->currentIndex();
    m_g.DXSMHideUnderlines = m_hideUnderlines->isChecked() ? 1 : 0;
    m_g.DXSMSingleClick = m_singleClick->isChecked() ? 1 : 0;
    SetGlobalSetting(m_g, QStringLiteral("WebClusterUpdateIntervalMins"),
                     m_interval->currentText().trimmed());
    // The rounded minutes decide whether they fit, as for every number box.
    if (const double minutes =
            std::nearbyint(LeadingNumberUnlessOverflow(m_maxHours->text()).value_or(INFINITY) * 60);
        minutes >= -32768 && minutes <= 32767)
        m_g.MaxDaysRetain = qint16(minutes);
    SetGlobalFlag(m_g, QStringLiteral("CommandCtlc"), m_ctlc->isChecked());
    SetGlobalFlag(m_g, QStringLiteral("CommandEsc"), m_esc->isChecked());
    m_g.TNCModel = sTNCModel;
    // A port left as shown keeps a release to a radio, so the stored port
    // comes back at the next start.
    if (sTNCPort != m_g.TNCPort.port())
        m_g.TNCPort.choose(sTNCPort);
    m_g.TNCBaud = sTNCBaud;
    SetGlobalSetting(m_g, QStringLiteral("TNCParity"), sTNCParity);
    SetGlobalSetting(m_g, QStringLiteral("TNCData"), sTNCData);
    SetGlobalSetting(m_g, QStringLiteral("TNCStop"), sTNCStop);
    TncServerAccess &tnc = m_s->tnc();
    tnc.number(sTNCModel);
    // The list's ":" is not part of a device path.
    tnc.initializePort(BarePortName(sTNCPort), sTNCBaud, sTNCParity, sTNCData, sTNCStop);
    tnc.setType(sTNCModel);
    // The pop-up's look goes into the full save, not only the next one.
    m_g.Popup.restyle(popupInfoFromPage());
    // Comes after the last change to the globals in this method; a setting written below this line
    // would miss the full save. The QDialog::accept that follows ends in done, which saves three
    // more settings on its own.
    m_s->saveAll();
    QDialog::accept();
}

// The common end of OK, Cancel and closing the window. The county lookup, the Telnet style and the
// release time are saved here and not in accept, so they are kept after Cancel as well.
void SpotsSettingsDialog::done(int result)
{
    // Lets the restoring and saving happen once, even if done is called again for the same dialog.
    if (!m_closed) {
        m_closed = true;
        // Undoes what testPopup or the filling in of a timeout changed. After OK the look from the
        // page has been applied and has to stay.
        if (result == QDialog::Rejected)
            m_g.Popup.restyle(sSavedPopupInfo);
        SaveSettingNow(m_g, QStringLiteral("SpotWASCountyLookup"),
                       m_county->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        // "1" is what load takes for Classic; "2" leads it to Echo.
        SaveSettingNow(m_g, QStringLiteral("TelnetStyle"),
                       m_classic->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
        SaveSettingNow(m_g, QStringLiteral("DXSMReleaseTime"), m_releaseTime->text());
    }
    // Comes last because QDialog::done hides the dialog and emits finished, so whoever waits for
    // that signal finds the settings above already written.
    QDialog::done(result);
}

} // namespace velorin::settings
