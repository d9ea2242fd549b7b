/*
 * Builds, fills and applies the dialog for the program-wide settings. The constructor creates the
 * page tree, buildPages puts the controls on it, load fills them from the shared global state and
 * the stored settings, and accept writes them back. Controls registered with m_bound travel as one
 * group through its load and store, while the others are read and written by hand, so a new
 * unbound control needs a line in both load and accept. Several controls act at the click, among
 * them the toolbar boxes, the skin's Apply button, the audio source and the S-meter calibration,
 * and Cancel does not undo those. File pickers, messages, web requests and the phone listener are
 * reached through the services object m_s.
 */
#include "main/settings/programsettings.h"

#include "main/settings/backgroundpreview.h"
#include "main/settings/entitychecks.h"

#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/phonelinkstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/fontsizetenths.h"
#include "main/core/widgets/namedchild.h"
#include "main/mainwindow/help/popuphelp.h"
#include "main/settings/globalsetting.h"
#include "main/settings/settingspagetree.h"
#include "main/settings/sitefield.h"
#include "platform/datafolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

namespace velorin::settings {

namespace {

// Rows are grouped so that a parent stands before its children: "Startup" comes before the
// "General" and "Internet" rows that name it. The text must match the parent's caption exactly.
const PageNode ProgramNodes[] = {
    {"Startup", nullptr, nullptr, true},
    {"General", "Startup"},
    {"Internet", "Startup"},
    {"Restore", "Startup"},
    {"Diagnostics", "Startup"},
    {"Frequency Format", "Startup"},
    {"Help"},
    {"Fonts"},
    {"Backup"},
    {"Periodic", "Backup"},
    {"Program Exit", "Backup"},
    {"Destination", "Backup"},
    {"External"},
    {"MixW", "External"},
    {"Program", "External"},
    {"DX Atlas", "External"},
    {"Outside Window"},
    {"Voice"},
    {"Windows", "Voice"},
    {"Time", "Voice"},
    {"Radio/Antenna", "Voice"},
    {"Program Greeting", "Voice"},
    {"Environment"},
    {"Instant Web Page", "Environment", "Instant Web Page"},
    {"Main Window Background", "Environment", "Main Window Background"},
    {"Skin", "Environment", "Skin"},
    {"Spectrum Analyzer"},
    {"Mobile"},
    {"Ports", "Mobile"},
    {"S-Meter", "Mobile"},
};

// Font rows top to bottom: label, description box, picker, key prefix,
// where the keys are written at once, the windows told of a change.
struct FontRow
{
    const char *label;
    const char *box;
    const char *picker;
    const char *prefix;
    // Name and size that load passes as the fallback for a font with no stored keys.
    const char *defName;
    int defSize;
    // Picks the writer accept uses for a changed font: SaveSettingNow when true, SetGlobalSetting
    // when false.
    bool writesKeys;
    FontUse use;
};
// The row number is shared by m_fonts, m_fontBoxes and the argument of pickFont, so the order here
// is part of the contract. Row 2 must stay the packet cluster, because pickFont tests for that
// number. The prefix is joined with "Name", "Size", "Bold" and "Italic", which gives keys such as
// "PacketFontSize".
const FontRow FontRows[6] = {
    {"Log", "Text56", "Command8", "LogFont", "Arial", 10, false, FontUse::Log},
    {"Morse Code", "Text58", "Command10", "CodeFont", "Arial", 10, true, FontUse::Code},
    {"Packet Cluster", "Text54", "Command6", "PacketFont", "Courier New", 8, true, FontUse::Packet},
    {"DX Spot Manager", "Text55", "Command7", "SpotFont", "Arial", 8, true, FontUse::Spot},
    {"Internet/Telnet Cluster", "Text57", "Command9", "WebClusterFont", "Arial", 8, false,
     FontUse::WebCluster},
    {"Telnet", "Text1", "Command2", "TelnetFont", "Courier New", 8, true, FontUse::Telnet},
};

// One row per box of the three voice pages. The token is what a ticked box adds to the
// SpeakControl text, and load looks for the same token to tick the box again. Changing a token
// therefore orphans the choice already stored under it.
const struct
{
    const char *caption;
    const char *objectName;
    const char *token;
    int page; // 0 windows, 1 time, 2 radio/antenna
} VoiceBoxes[] = {
    // In the order their tokens are written.
    {"DX Spot Manager", "Check38", "dxsm", 0},
    {"Advanced Log", "Check39", "al", 0},
    {"Hour", "Check40", "h", 1},
    {"1/2-Hour", "Check41", "ohh", 1},
    {"Active Window Caption", "Check42", "awc", 0},
    {"Rig Status", "Check43", "rs", 2},
    {"Instant Web Page", "Check44", "iwp", 0},
    {"Set Bearing", "Check45", "sb", 2},
    {"Get Bearing", "Check46", "gb", 2},
    {"DX Spot Manager Actions", "Check47", "dxsma", 0},
    {"Dialog Boxes", "Check48", "dialog", 0},
};

// Caption, object name and setting of each box of the Toolbars page.
const char *const ToolbarKeys[11][3] = {
    {"Large Buttons", "Check3", "ButtonText"},
    {"Navigation", "Check18", "ShowToolbar"},
    {"Bands", "Check11", "ShowBandbar"},
    {"VHF/UHF Bands", "Check17", "ShowBandPlusbar"},
    {"Modes", "Check12", "ShowModebar"},
    {"Edit", "Check13", "ShowEditbar"},
    {"Log", "Check14", "ShowLogbar"},
    {"Rig", "Check15", "ShowRigbar"},
    {"Split", "Check16", "ShowSplitbar"},
    {"Audio", "Check54", "ShowAudio"},
    {"Live Status", "Check55", "ShowLiveControl"},
};

// A stored point size as a 16-bit whole number ("10.0" and " 9" too); no
// number, or one beyond that range, is no size.
qint16 StoredFontSize(const QString &text)
{
    // The limits handed to the conversion are those of qint16, so the narrowing cast cannot change
    // the number. Text such as "40000" or "large" ends up as 0.
    return qint16(SettingToWhole(text, INT16_MIN, INT16_MAX).value_or(0));
}

// Cuts a stored value at its first bar: "/opt/a|x" gives "/opt/a". A value without a bar comes
// back whole, and one that starts with a bar gives an empty text.
QString PathBeforeBar(const QString &value)
{
    const qsizetype bar = value.indexOf(QLatin1Char('|'));
    return bar < 0 ? value : value.left(bar);
}

} // namespace

// Gives "Arial 10 Bold Italic" for a font with both styles. A plain font yields "Arial 10 " and a
// bold one "Arial 10 Bold ", each with a trailing blank, which matters to anyone comparing these
// texts.
QString FontDescription(const FontChoice &f)
{
    return f.name + QLatin1Char(' ') + QString::number(f.size) + QLatin1Char(' ') +
           (f.bold ? QStringLiteral("Bold ") : QString()) +
           (f.italic ? QStringLiteral("Italic") : QString());
}

// Puts a bar on both sides of each token, so "h" and "local" give "|h|local|" and an empty list
// gives a single "|". The closing bars let load search for "|h|" without matching the end of
// "|ohh|".
QString SpeakControlText(const QStringList &tokens)
{
    QString out = QStringLiteral("|");
    for (const QString &t : tokens)
        out += t + QLatin1Char('|');
    return out;
}

// Replaces one of the two points in a calibration of the form S9|S9+40 and leaves the other alone.
// From "128|212", a reading of 120 for S9 gives "120|212", and a reading of 200 for S9+40 then
// gives "120|200".
QString WithSMeterPoint(const QString &calibration, qint32 raw, bool s9)
{
    const qsizetype bar = calibration.indexOf(QLatin1Char('|'));
    // A value without "|" (edited outside) keeps its one point as S9.
    if (bar < 0)
        return s9 ? QString::number(raw) + QStringLiteral("|212")
                  : calibration + QLatin1Char('|') + QString::number(raw);
    // mid(bar) carries the bar along with the second point, and left(bar + 1) keeps it after the
    // first, so neither branch adds a bar of its own.
    return s9 ? QString::number(raw) + calibration.mid(bar)
              : calibration.left(bar + 1) + QString::number(raw);
}

// Qt takes the folder before the filter, the reverse of this method's parameters. A cancelled
// picker returns an empty text, which the dialog's callers test for.
QString ProgramSettingsServices::openFile(QWidget *parent, const QString &title,
                                          const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

// The unnamed number tells which backup the folder is for, 1 for periodic and 2 for program exit;
// this implementation shows the same picker for both. Cancel becomes nullopt, so the caller can
// keep its present path instead of storing an empty one.
std::optional<QString> ProgramSettingsServices::chooseBackupFolder(QWidget *parent, qint32,
                                                                   const QString &current)
{
    const QString dir =
        QFileDialog::getExistingDirectory(parent, QStringLiteral("Specify Backup Folder"), current);
    return dir.isEmpty() ? std::nullopt : std::optional<QString>(dir);
}

// Takes ownership of the services, while g is kept by reference and has to outlive the dialog. The
// steps depend on their order: the page tree must exist before buildPages adds to it, and load
// writes straight into the controls buildPages has made. Opening the dialog can already start the
// phone listener, because load does so when the phone link is enabled.
ProgramSettingsDialog::ProgramSettingsDialog(Globals &g,
                                             std::unique_ptr<ProgramSettingsServices> services,
                                             const QString &showThisPanel, QWidget *parent)
    : QDialog(parent), siteBase(QStringLiteral("https://") + g.StationSiteHost), m_g(g),
      m_s(std::move(services))
{
    // The services are dereferenced a few lines further on for the buttons, so a caller must pass
    // a real object. Q_ASSERT checks this in debug builds.
    Q_ASSERT(m_s);
    m_pages = StartSettingsDialog(this, QStringLiteral("Form43"),
                                  QStringLiteral("Program Settings"), ProgramNodes, 133);
    QDialogButtonBox *buttons = SettingsDialogButtons(this, *m_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    // "Event Mode" stands below the pages.
    auto *below = new QWidget(this);
    // Being registered with m_bound, this box is loaded and stored with the bound boxes of the
    // pages, although it stands outside them.
    m_bound.check(below, QStringLiteral("Event Mode"), QStringLiteral("Check21"),
                  QStringLiteral("LogEventModel"));
    layout->addWidget(below);
    layout->addWidget(buttons);
    // The load may wait on the phone link and the audio devices.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    buildPages();
    load(showThisPanel);
    QApplication::restoreOverrideCursor();
    // Whole-number division: 646 by 344 pixels.
    resize(9700 / 15, 5160 / 15);
    PopupHelp::attach(this);
}

// Creates the controls and their connections; apart from the toolbar boxes, their stored values
// arrive later in load. Because the connections are already in place by then, setting a control in
// load also runs the handlers tied to toggled or textChanged, while those tied to clicked or
// activated stay silent. The kind of signal chosen for each control below relies on that
// difference.
void ProgramSettingsDialog::buildPages()
{
    auto page = [this](int n, const char *caption) {
        return m_pages->addPage(n, QString::fromLatin1(caption));
    };
    // Makes a box tied to a setting key. The returned pointer lets a caller add a tooltip or keep
    // the box for later; loading and storing need nothing further.
    auto check = [this](QWidget *p, const char *caption, const char *name, const char *key) {
        return m_bound.check(p, QString::fromLatin1(caption), QString::fromLatin1(name),
                             QString::fromLatin1(key));
    };
    auto button = [](QWidget *p, const QString &caption) {
        auto *b = new QPushButton(caption, p);
        AddPageRow(p, QString(), b);
        return b;
    };
    // The browse buttons carry a folder picture and no caption.
    auto browseButton = [](QWidget *p, const QString &name) {
        auto *b = new QPushButton(p);
        b->setObjectName(name);
        b->setIcon(p->style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setToolTip(QStringLiteral("Browse"));
        AddPageRow(p, QString(), b);
        return b;
    };

    // The two modes of a backup; a pick sets the mode, a stored mode other
    // than 1 or 2 selects neither.
    auto backupModes = [this](QWidget *p, const char *interactiveName,
                              const QString &interactiveCaption, const char *silentName,
                              QRadioButton *&interactive, QRadioButton *&silent, qint16 &mode) {
        interactive = new QRadioButton(interactiveCaption, p);
        interactive->setObjectName(QLatin1String(interactiveName));
        silent = new QRadioButton(QStringLiteral("Silent (log only, no status or prompts)"), p);
        silent->setObjectName(QLatin1String(silentName));
        for (QRadioButton *option : {interactive, silent}) {
            AddPageRow(p, QString(), option);
            // The stored number follows the role of the button, not its object name. On the exit
            // page the interactive button is "Option6" and the silent one "Option5", yet they
            // still mean 1 and 2.
            const qint16 value = option == interactive ? 1 : 2;
            // The handler keeps a reference to the mode, so the variable passed in must live as
            // long as the buttons; both callers pass members of the dialog. A change of choice
            // toggles two buttons, and the test of "on" lets just the newly picked one write its
            // number.
            connect(option, &QRadioButton::toggled, this, [&mode, value](bool on) {
                if (on)
                    mode = value;
            });
        }
    };

    QWidget *p = page(1, "Startup General");
    check(p, "No Rig Timeout", "Check6", "NoRigTimeout");
    check(p, "Fast Computer System", "Check4", "FastSystem")
        ->setToolTip(QStringLiteral("Compter faster than 200 mHz"));
    check(p, "Don't Show Delete Warnings", "Check19", "SupressDeleteWarning");
    check(p, "Use Kilometers", "Check9", "KM");
    check(p, "Minimize to Tray (restart req'd)", "Check59", "RunInSystemTray");

    p = page(2, "Startup Internet");
    check(p, "Connect to Internet", "Check1", "ConnectOnStart");
    check(p, "Ignore Internet Errors", "Check51", "IgnoreInternetErrors");
    m_velorinLive = check(p, "Enable VelorinLive", "Check56", "VelorinLive");
    m_forceOrlimb = NamedChild<QCheckBox>("Check58", "Force Orlimb", p);
    AddPageRow(p, QString(), m_forceOrlimb);

    p = page(3, "Startup Restore");
    check(p, "Restore Previous Windows", "Check8", "OpenWindowsOnStart")
        ->setToolTip(QStringLiteral("Start with previous windows"));
    check(p, "Restore Last DX Call", "Check10", "RestoreDXCall");

    p = page(4, "Startup Diagnostics");
    check(p, "Log Tavrix", "CheckBox2", "LogTavrix");
    m_devel = NamedChild<QCheckBox>("Check5", "Test Mode", p);
    AddPageRow(p, QString(), m_devel);

    p = page(5, "Startup Frequency Format");
    const char *const formats[] = {"mmmkkk.hh (kilohertz)", "mmm.kkkhh (megahertz)",
                                   "mmm.kkk.hh (megahertz and kilohertz)"};
    for (int i = 0; i < 3; ++i) {
        // The position in m_frequency is the FrequencyFormat value itself, 0 to 2, while the
        // object names count from 1.
        m_frequency[size_t(i)] = new QRadioButton(QString::fromLatin1(formats[i]), p);
        m_frequency[size_t(i)]->setObjectName(QStringLiteral("RadioButton") +
                                              QString::number(i + 1));
        AddPageRow(p, QString(), m_frequency[size_t(i)]);
    }

    p = page(6, "Help");
    check(p, "Display Tooltips", "Check7", "DisplayToolTips")
        ->setToolTip(QStringLiteral("Enable tooltips"));
    check(p, "Use F1 for Help, not CW Message 1", "Check28", "HelpIsF1");

    p = page(7, "Fonts");
    for (int row = 0; row < 6; ++row) {
        auto *line = new QWidget(p);
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        m_fontBoxes[size_t(row)] = new QLineEdit(line);
        m_fontBoxes[size_t(row)]->setObjectName(QString::fromLatin1(FontRows[row].box));
        m_fontBoxes[size_t(row)]->setReadOnly(true);
        auto *pick = new QPushButton(QStringLiteral("..."), line);
        pick->setObjectName(QString::fromLatin1(FontRows[row].picker));
        h->addWidget(m_fontBoxes[size_t(row)], 1);
        h->addWidget(pick);
        AddPageRow(p, QString::fromLatin1(FontRows[row].label), line);
        // The row is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(pick, &QPushButton::clicked, this, [this, row] { pickFont(row); });
    }

    p = page(8, "Backup Periodic");
    // The order of the items carries meaning: the item at position i is stored as interval i + 1,
    // so "10 QSO's" is 3, and no tick at all is stored as 0.
    m_howOften = new QListWidget(p);
    m_howOften->setObjectName(QStringLiteral("List1"));
    for (const char *item : {"Every Hour", "Every QSO", "10 QSO's", "100 QSO's"}) {
        auto *it = new QListWidgetItem(QString::fromLatin1(item), m_howOften);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    // At most one interval is ticked.
    connect(m_howOften, &QListWidget::itemChanged, this, [this](QListWidgetItem *changed) {
        // Unticking an item raises itemChanged again. Without the block, ticking "10 QSO's" while
        // "Every Hour" is ticked would untick "Every Hour", and the nested call for that item
        // would then untick "10 QSO's" as well, leaving nothing chosen.
        const QSignalBlocker block(m_howOften);
        for (int i = 0; i < m_howOften->count(); ++i)
            if (m_howOften->item(i) != changed)
                m_howOften->item(i)->setCheckState(Qt::Unchecked);
    });
    AddPageRow(p, QStringLiteral("How often"), m_howOften);
    backupModes(p, "Option1",
                QStringLiteral("Interactive (full database backup with status and prompts)"),
                "Option2", m_periodicInteractive, m_periodicSilent, m_periodicMode);
    check(p, "Only after change", "Check2", "BackupWhenChanges");

    p = page(9, "Backup Program Exit");
    check(p, "Enabled", "Check49", "BackupOnShutdown");
    // The exit page keeps the caption its operators know.
    backupModes(p, "Option6",
                QStringLiteral("Interactive (full database backup wiith status and prompts)"),
                "Option5", m_exitInteractive, m_exitSilent, m_exitMode);

    p = page(10, "Backup Destination");
    for (const bool periodic : {true, false}) {
        auto *path = new QLineEdit(p);
        path->setObjectName(periodic ? QStringLiteral("PeriodicLabel")
                                     : QStringLiteral("ExitLabel"));
        AddPageRow(p, periodic ? QStringLiteral("Periodic") : QStringLiteral("Program Exit"), path);
        (periodic ? m_periodicPath : m_exitPath) = path;
        // accept stores the two path strings and does not read these boxes, so a typed path has to
        // reach its string here. editingFinished comes when Return is pressed or the box loses
        // focus, not at each key.
        connect(path, &QLineEdit::editingFinished, this, [this, path, periodic] {
            (periodic ? sBackupLogAutoPath : sBackupLogShutdownPath) = path->text();
        });
        connect(button(p, QStringLiteral("Browse")), &QPushButton::clicked, this,
                [this, path, periodic] {
                    // A reference, so the chosen folder goes directly into the string accept will
                    // store. After a cancelled picker the string is unchanged, and the box is set
                    // back to it.
                    QString &value = periodic ? sBackupLogAutoPath : sBackupLogShutdownPath;
                    const std::optional<QString> chosen =
                        m_s->chooseBackupFolder(this, periodic ? 1 : 2, value);
                    if (chosen)
                        value = *chosen;
                    path->setText(value);
                });
    }

    p = page(11, "External MixW");
    check(p, "Enabled", "Check20", "MixWEnabled");
    check(p, "CAT Auto", "Check30", "CATAutoSwitch");
    check(p, "Always on Top", "Check31", "MixWAlwaysOnTop");
    m_mixw = new QLineEdit(p);
    m_mixw->setObjectName(QStringLiteral("Text2"));
    AddPageRow(p, QStringLiteral("Path"), m_mixw);
    // The number is a row of the table in browseProgram: 0 to 2 are the external programs, 3 is
    // MixW and 4 is DX Atlas.
    connect(browseButton(p, QStringLiteral("Command4")), &QPushButton::clicked, this,
            [this] { browseProgram(3); });

    p = page(12, "External Program");
    // Columns: name of the enabling box, its key, name of the path box, name of the tooltip box,
    // its key. The path has no key here because load and accept handle the paths themselves.
    const char *const programNames[3][5] = {
        {"Check35", "ExtEnabled", "Text3", "Text9", "ExtParmsTip"},
        {"Check60", "Ext1Enabled", "Text6", "Text10", "Ext1ParmsTip"},
        {"Check61", "Ext2Enabled", "Text8", "Text11", "Ext2ParmsTip"}};
    const char *const stopCat[3][2] = {{"Check63", "CATAutoSwitch1"},
                                       {"Check64", "CATAutoSwitch2"},
                                       {"Check65", "CATAutoSwitch3"}};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        m_programEnabled[size_t(i)] = m_bound.check(
            p, QStringLiteral("Program ") + n + QStringLiteral(" Enabled"),
            QString::fromLatin1(programNames[i][0]), QString::fromLatin1(programNames[i][1]));
        m_programs[size_t(i)] = new QLineEdit(p);
        m_programs[size_t(i)]->setObjectName(QString::fromLatin1(programNames[i][2]));
        AddPageRow(p, QStringLiteral("Path"), m_programs[size_t(i)]);
        const char *const browseNames[3] = {"Command3", "Command1", "Command5"};
        connect(browseButton(p, QString::fromLatin1(browseNames[i])), &QPushButton::clicked, this,
                [this, i] { browseProgram(i); });
        m_programTips[size_t(i)] =
            m_bound.text(p, QStringLiteral("Tooltip"), QString::fromLatin1(programNames[i][3]),
                         QString::fromLatin1(programNames[i][4]), BoundControls::Text::AsTyped);
        check(p, "Stop CAT", stopCat[i][0], stopCat[i][1]);
        connect(button(p, QStringLiteral("Test ") + n), &QPushButton::clicked, this,
                [this, i] { testProgram(i); });
    }
    check(p, "Close Velorin VP on exit", "Check70", "VLVPCloseOnExit");

    p = page(13, "External DX Atlas");
    m_dxAtlasEnabled = NamedChild<QCheckBox>("Check36", "Enabled", p);
    AddPageRow(p, QString(), m_dxAtlasEnabled);
    auto *toolbarButton = NamedChild<QCheckBox>("Check37", "Toolbar Button", p);
    toolbarButton->setChecked(true);
    AddPageRow(p, QString(), toolbarButton);
    m_dxAtlas = new QLineEdit(p);
    m_dxAtlas->setObjectName(QStringLiteral("Text4"));
    AddPageRow(p, QStringLiteral("Path"), m_dxAtlas);
    connect(browseButton(p, QStringLiteral("Command11")), &QPushButton::clicked, this,
            [this] { browseProgram(4); });
    check(p, "HamCap Always On Top", "CheckBox1", "HamCapAlwaysOnTop");

    p = page(14, "Outside Window");
    const auto &choices = OutsideWindowChoices();
    for (size_t i = 0; i < choices.size(); ++i) {
        // m_outside runs parallel to OutsideWindowChoices(), and load and accept pair the two by
        // position.
        m_outside[i] = new QCheckBox(QString::fromLatin1(choices[i].caption), p);
        m_outside[i]->setObjectName(QString::fromLatin1(choices[i].objectName));
        AddPageRow(p, QString(), m_outside[i]);
    }

    QWidget *voicePages[3] = {page(15, "Voice Windows"), page(16, "Voice Time"),
                              page(17, "Voice Radio/Antenna")};
    for (const auto &v : VoiceBoxes) {
        auto *box = new QCheckBox(QString::fromLatin1(v.caption), voicePages[v.page]);
        box->setObjectName(QLatin1String(v.objectName));
        AddPageRow(voicePages[v.page], QString(), box);
        // Boxes are appended in table order, and accept walks this list to build the SpeakControl
        // text, so the order of the stored tokens is fixed here.
        m_voice.append({box, QString::fromLatin1(v.token)});
    }
    // Of this pair, Local alone leaves a trace in the stored text, as the token "local". UTC is
    // stored as the absence of that token.
    m_local = new QRadioButton(QStringLiteral("Local"), voicePages[1]);
    m_local->setObjectName(QStringLiteral("Option4"));
    m_utc = new QRadioButton(QStringLiteral("UTC"), voicePages[1]);
    m_utc->setObjectName(QStringLiteral("Option3"));
    AddPageRow(voicePages[1], QString(), m_local);
    AddPageRow(voicePages[1], QString(), m_utc);
    p = page(18, "Voice Program Greeting");
    m_greeting = new QLineEdit(p);
    m_greeting->setObjectName(QStringLiteral("Text5"));
    AddPageRow(p, QStringLiteral("Greeting"), m_greeting);
    QPushButton *preview = button(p, QStringLiteral("Preview"));
    preview->setObjectName(QStringLiteral("Button1"));
    connect(preview, &QPushButton::clicked, this, &ProgramSettingsDialog::previewGreeting);
    // Without speech the voice pages are disabled but not skipped: load still fills them and
    // accept still reads them, so the stored voice choices survive an OK on a computer that cannot
    // speak.
    if (!m_g.Sound.speechAvailable())
        for (QWidget *v : {voicePages[0], voicePages[1], voicePages[2], p})
            v->setEnabled(false);

    p = page(19, "Instant Web Page");
    check(p, "Show Google Map", "Check53", "ShowGoogleMap");
    check(p, "Show Banner", "Check71", "IWPHeader");
    check(p, "Show Bio and Images", "Check68", "ShowBio");
    check(p, "Show Weather", "Check69", "ShowWeather");
    check(p, "Refresh Instant Web Page when Focus Call changes", "Check50", "IWPLookupNow");

    p = page(20, "Main Window Background");
    m_picture = new QLineEdit(p);
    m_picture->setObjectName(QStringLiteral("Text7"));
    AddPageRow(p, QStringLiteral("Background Image"), m_picture);
    connect(browseButton(p, QStringLiteral("Command14")), &QPushButton::clicked, this,
            &ProgramSettingsDialog::browsePicture);
    m_displayImage = NamedChild<QCheckBox>("Check52", "Display Image", p);
    AddPageRow(p, QString(), m_displayImage);
    connect(m_displayImage, &QCheckBox::toggled, this,
            &ProgramSettingsDialog::showBackgroundPicture);
    m_scale = NamedChild<QRadioButton>("Option10", "Scale to fit", p);
    m_actual = NamedChild<QRadioButton>("Option9", "Actual size", p);
    AddPageRow(p, QString(), m_scale);
    AddPageRow(p, QString(), m_actual);
    m_preview = new BackgroundPreview(p);
    AddPageRow(p, QString(), m_preview);
    // Both options listen to clicked, which setChecked does not raise. That is why load selects
    // one of them with click(): the preview has to be told as well.
    connect(m_scale, &QRadioButton::clicked, m_preview, &BackgroundPreview::scaleToFit);
    connect(m_actual, &QRadioButton::clicked, this,
            [this] { m_preview->actualSize(m_g.DisplayPicturePosition); });

    p = page(21, "Skin");
    m_skin = new QComboBox(p);
    m_skin->setObjectName(QStringLiteral("ComboBox1"));
    m_skin->addItems({"System", "Luna", "Vista (Black)", "Vista (Blue)", "Vista (Silver)",
                      "Office 2007", "Le5", "iTunes"});
    AddPageRow(p, QStringLiteral("Skin"), m_skin);
    connect(button(p, QStringLiteral("Apply")), &QPushButton::clicked, this,
            &ProgramSettingsDialog::applySkin);

    p = page(22, "Spectrum Analyzer");
    m_stereo = NamedChild<QCheckBox>("CheckBox3", "Stereo Audio", p);
    AddPageRow(p, QString(), m_stereo);
    // The box shows the opposite of the stored flag. A click changes the shared state at once, and
    // accept later writes the same value again.
    connect(m_stereo, &QCheckBox::clicked, this, [this](bool on) { m_g.SpectrumMono = !on; });
    m_audio = new QComboBox(p);
    m_audio->setObjectName(QStringLiteral("Combo1"));
    AddPageRow(p, QStringLiteral("Audio Source"), m_audio);
    // activated is raised by the user's pick and not by setCurrentIndex, so filling the list in
    // load does not switch the analyzer's device. The item data holds the device number, -1 for
    // the default input.
    connect(m_audio, &QComboBox::activated, this, [this](int index) {
        const int device = m_audio->itemData(index).toInt();
        if (device >= -1)
            m_g.Spectrum.chooseDevice(device);
    });

    p = page(23, "Mobile Ports");
    m_mobileEnabled = NamedChild<QCheckBox>("CheckBox", "Mobile Enabled", p);
    AddPageRow(p, QString(), m_mobileEnabled);
    m_port = new QLineEdit(p);
    m_port->setObjectName(QStringLiteral("FlatEdit10"));
    AddPageRow(p, QStringLiteral("Port"), m_port);
    // Where the phone may reach the link from: the LAN, or this computer.
    m_listenOn = new QComboBox(p);
    m_listenOn->setObjectName(QStringLiteral("MobileListenAddress"));
    // The second argument is the item's data. accept stores that data and load looks it up, so the
    // captions can be reworded without touching stored settings.
    m_listenOn->addItem(QStringLiteral("Every address of this computer"), QString());
    m_listenOn->addItem(QStringLiteral("This computer only"), QStringLiteral("loopback"));
    AddPageRow(p, QStringLiteral("Listen On"), m_listenOn);
    m_lanIp = NamedChild<QLabel>("cBIP1", "LAN IP", p);
    AddPageRow(p, QStringLiteral("LAN IP"), m_lanIp);
    m_myIp = new QLineEdit(p);
    m_myIp->setObjectName(QStringLiteral("MyIP"));
    AddPageRow(p, QStringLiteral("Internet IP"), m_myIp);
    // The phone is served only after it sends this code.
    m_pairingCode = new QLineEdit(p);
    m_pairingCode->setObjectName(QStringLiteral("MobilePairingCode"));
    m_pairingCode->setEchoMode(QLineEdit::Password);
    AddPageRow(p, QStringLiteral("Pairing Code"), m_pairingCode);
    // A short code falls to a few thousand tries: say so while it is chosen.
    auto *shortCode = new QLabel(QStringLiteral("Fewer than %1 characters: easily guessed, choose "
                                                "a longer code.")
                                     .arg(ShortPairingCode),
                                 p);
    shortCode->setObjectName(QStringLiteral("PairingCodeShort"));
    shortCode->setWordWrap(true);
    shortCode->setHidden(true);
    AddPageRow(p, QString(), shortCode);
    // textChanged also follows the setText in load, so a stored code that is too short shows the
    // notice as soon as the dialog opens.
    connect(m_pairingCode, &QLineEdit::textChanged, shortCode,
            [shortCode](const QString &code) { shortCode->setHidden(!PairingCodeIsShort(code)); });
    m_disconnectAlert = NamedChild<QCheckBox>("CheckBox600", "Send Alert on disconnect", p);
    m_pwdProt = NamedChild<QCheckBox>("Pwd_prot", "Password protect remote control", p);
    m_autoConnect = NamedChild<QCheckBox>("Auto1", "Auto Connect", p);
    for (QWidget *w : {m_disconnectAlert, m_pwdProt, m_autoConnect})
        AddPageRow(p, QString(), w);
    connect(button(p, QStringLiteral("Test Port Forwarding")), &QPushButton::clicked, this,
            &ProgramSettingsDialog::testPortForwarding);
    m_report = new QPlainTextEdit(p);
    m_report->setObjectName(QStringLiteral("report"));
    m_report->setReadOnly(true);
    AddPageRow(p, QString(), m_report);

    p = page(24, "Mobile S-Meter");
    for (const char *step : {"1. Select S9 below, then adjust your s-meter to S9 using RF gain, "
                             "and finally click Set S-Meter",
                             "2. Select S9+40, adjust s-meter to S9+40 using RF gain, click Set "
                             "S-Meter"}) {
        auto *label = new QLabel(QString::fromLatin1(step), p);
        label->setWordWrap(true);
        AddPageRow(p, QString(), label);
    }
    m_s9 = new QRadioButton(QStringLiteral("S9"), p);
    m_s940 = new QRadioButton(QStringLiteral("S9+40"), p);
    AddPageRow(p, QString(), m_s9);
    AddPageRow(p, QString(), m_s940);
    connect(button(p, QStringLiteral("Set S-Meter")), &QPushButton::clicked, this, [this] {
        // S9 is recorded before S9+40, and the button that is checked decides which point is
        // replaced. The check has to be read before the lines below move the choice on to S9+40.
        // Starting from "128|212", readings of 120 and then 200 leave "120|200". S9 is then
        // disabled until Reset, which enables it again and restores "128|212". Both handlers
        // change the shared value at the click.
        m_g.SMeterCalibrationMobile = WithSMeterPoint(
            m_g.SMeterCalibrationMobile, m_g.RadioServer->phoneMeter(), m_s9->isChecked());
        m_s940->setEnabled(true);
        m_s940->setChecked(true);
        m_s9->setEnabled(false);
    });
    connect(button(p, QStringLiteral("Reset")), &QPushButton::clicked, this, [this] {
        m_s9->setEnabled(true);
        m_s9->setChecked(true);
        m_s940->setEnabled(false);
        m_g.SMeterCalibrationMobile = QStringLiteral("128|212");
    });

    p = page(25, "Toolbars");
    // These act at the click; the bars follow at the next start.
    for (const auto &t : ToolbarKeys) {
        auto *box = new QCheckBox(QString::fromLatin1(t[0]), p);
        box->setObjectName(QLatin1String(t[1]));
        const QString key = QString::fromLatin1(t[2]);
        // Set before the connection is made, and from the current flag with "shown" as the
        // fallback. These boxes are not touched by load or accept.
        box->setChecked(GlobalSettingFlag(m_g, key, true));
        AddPageRow(p, QString(), box);
        connect(box, &QCheckBox::clicked, this,
                [this, key](bool on) { SetGlobalFlag(m_g, key, on); });
    }
    // Finds the "Large Buttons" box made by the loop above. The result is used unchecked, so the
    // name must stay the same as in the first row of ToolbarKeys.
    findChild<QCheckBox *>(QStringLiteral("Check3"))
        ->setToolTip(QStringLiteral("Show text on buttons"));
}

// Fills the controls and may open the phone listener on the way. Two orders matter:
// m_mobileEnabled must be set before it decides about the listener, and the LAN address is read
// after the listener has started, because starting it stores that address.
void ProgramSettingsDialog::load(const QString &showThisPanel)
{
    m_pages->RefreshSettingsList();
    m_stereo->setChecked(!m_g.SpectrumMono);
    // The value is an array index, so one outside 0 to 2 is passed over and no format is selected.
    if (m_g.FrequencyFormat >= 0 && m_g.FrequencyFormat <= 2)
        m_frequency[size_t(m_g.FrequencyFormat)]->setChecked(true);
    // The entries number the devices as the recorder and the analyzer read
    // them: -1 the desktop's default input, then input k as k.
    QStringList devices{QStringLiteral("Default Input")};
    devices += m_s->audioInputs();
    for (int k = 0; k < devices.size(); ++k) {
        // With inputs A and B the entries are Default Input = -1, A = 0 and B = 1. If the
        // analyzer's device is not in the list, Default Input stays shown; accept passes over -1,
        // so the device in use is then left as it was.
        m_audio->addItem(devices[k], k - 1);
        if (k - 1 == m_g.Spectrum.device())
            m_audio->setCurrentIndex(k);
    }
    m_pages->selectNode(2);

    // Fills the controls registered through m_bound; the rest of this method deals with those that
    // are not.
    m_bound.load(m_g);
    m_forceOrlimb->setChecked(m_g.ForceOrlimb);
    m_devel->setChecked(m_g.Devel);

    for (int row = 0; row < 6; ++row) {
        const QString prefix = QString::fromLatin1(FontRows[row].prefix);
        FontChoice &f = m_fonts[size_t(row)];
        f.name = GlobalSettingText(m_g, prefix + QStringLiteral("Name"),
                                   QString::fromLatin1(FontRows[row].defName));
        f.size = StoredFontSize(GlobalSettingText(m_g, prefix + QStringLiteral("Size"),
                                                  QString::number(FontRows[row].defSize)));
        f.bold = GlobalSettingFlag(m_g, prefix + QStringLiteral("Bold"));
        f.italic = GlobalSettingFlag(m_g, prefix + QStringLiteral("Italic"));
        // Marks the font as untouched. accept writes just the fonts whose flag pickFont has set,
        // so showing a fallback font does not store it.
        f.changed = false;
    }
    showFontDescriptions();

    sBackupLogShutdownPath = GlobalSettingText(m_g, QStringLiteral("BackupLogShutdownPath"));
    sBackupLogAutoPath = GlobalSettingText(m_g, QStringLiteral("BackupLogAutoPath"));
    m_periodicPath->setText(sBackupLogAutoPath);
    m_exitPath->setText(sBackupLogShutdownPath);
    // A mode other than 1 or 2 (edited outside) selects neither option and
    // stays as it is until the operator picks one.
    m_periodicMode = m_g.BackupLogAutoPrompt;
    // Text that is no number becomes 0, which selects neither option below. A missing key falls
    // back to 1, the interactive backup.
    m_exitMode = qint16(
        GlobalSettingText(m_g, QStringLiteral("BackupLogShutdownPrompt"), QStringLiteral("1"))
            .toInt());
    {
        // Keeps the one-tick handler from running while the items are set in turn. A stored 2
        // ticks "Every QSO", and 0 ticks nothing.
        const QSignalBlocker block(m_howOften);
        for (int i = 0; i < m_howOften->count(); ++i)
            m_howOften->item(i)->setCheckState(i + 1 == m_g.BackupAutoType ? Qt::Checked
                                                                           : Qt::Unchecked);
        m_howOften->setCurrentRow(0);
    }
    // Checking a button runs its toggled handler, which writes the same number back into the mode,
    // so the variable and the buttons agree from here on.
    if (m_exitMode == 1 || m_exitMode == 2)
        (m_exitMode == 1 ? m_exitInteractive : m_exitSilent)->setChecked(true);
    if (m_periodicMode == 1 || m_periodicMode == 2)
        (m_periodicMode == 1 ? m_periodicInteractive : m_periodicSilent)->setChecked(true);

    // The first program's value and the MixW value may carry more text after a bar, and the boxes
    // show the path alone. accept stores what the boxes hold.
    m_programs[0]->setText(PathBeforeBar(GlobalSettingText(m_g, QStringLiteral("ExtParms"))));
    m_programs[1]->setText(GlobalSettingText(m_g, QStringLiteral("Ext1Parms")));
    m_programs[2]->setText(GlobalSettingText(m_g, QStringLiteral("Ext2Parms")));
    m_mixw->setText(PathBeforeBar(m_g.MixWParms));
    for (size_t i = 0; i < m_outside.size(); ++i)
        m_outside[i]->setChecked(
            OutsideChoiceTicked(m_g.outside().text(), OutsideWindowChoices()[i]));
    const QString atlas = m_g.DXAtlasParms;
    m_dxAtlasEnabled->setChecked(atlas.mid(1, 1) == QLatin1String("Y"));
    // The stored form is "|Y|Y|path|": the enabling letter is at position 1, the path starts at 5,
    // and 6 characters are not path. "|Y|Y|/opt/a|" has 12 characters, so 6 are taken from
    // position 5, giving "/opt/a". Anything shorter than 6 cannot hold this frame and gives an
    // empty box.
    m_dxAtlas->setText(atlas.size() < 6 ? QString() : atlas.mid(5, atlas.size() - 6));

    const VoiceFlags flags = ParseSpeakControl(m_g.SpeakControl);
    // The boxes look for their tokens in the raw text, bars included, so "|ohh|" does not tick the
    // box for "h". The parsed flags serve just the choice between local time and UTC.
    for (const auto &[box, token] : std::as_const(m_voice))
        box->setChecked(m_g.SpeakControl.contains(QLatin1Char('|') + token + QLatin1Char('|')));
    (flags.VoiceLocalTime ? m_local : m_utc)->setChecked(true);
    m_greeting->setText(m_g.SpeakGreeting);

    m_picture->setText(m_g.DisplayPicturePath);
    m_displayImage->setChecked(m_g.DisplayBackgroundPicture);
    // Called directly because the setChecked above raises toggled only if the state changes; an
    // image that stays switched off would otherwise leave the preview untouched.
    showBackgroundPicture();
    (m_g.DisplayPictureScale == 1 ? m_scale : m_actual)->click();
    if (m_g.SkinIndex >= 0 && m_g.SkinIndex < m_skin->count())
        m_skin->setCurrentIndex(int(m_g.SkinIndex));

    // Read as the start-up reads them: a stored " 1" or "1.0" is on as well.
    auto stored1 = [this](const char *key) {
        return m_g.Settings && StoredWhole(*m_g.Settings, QString::fromLatin1(key), 0) == 1;
    };
    m_mobileEnabled->setChecked(stored1("MobileEnabled"));
    m_disconnectAlert->setChecked(stored1("MobileDisconnectAlert"));
    m_pwdProt->setChecked(stored1("MobilePwdProt"));
    m_pairingCode->setText(GlobalSettingText(m_g, QStringLiteral("MobilePairingCode")));
    // An address named by hand is offered as it stands.
    const QString listen = m_g.MobileListenAddress.trimmed();
    // The lower-case form is looked up, so "Loopback" finds the built-in entry. An address that
    // matches neither entry is added with its own text as data, and accept then stores it
    // unchanged.
    int listenAt = m_listenOn->findData(listen.toLower());
    if (listenAt < 0) {
        m_listenOn->addItem(listen, listen);
        listenAt = m_listenOn->count() - 1;
    }
    m_listenOn->setCurrentIndex(listenAt);
    m_autoConnect->setChecked(GlobalSettingText(m_g, QStringLiteral("AutoConnect"),
                                                QStringLiteral("Y")) == QLatin1String("Y"));
    const QString storedPort = GlobalSettingText(m_g, QStringLiteral("MobilePort"));
    if (const QString ip = GlobalSettingText(m_g, QStringLiteral("InternetIP")); !ip.isEmpty())
        m_myIp->setText(ip);
    // The listener opens only when the operator enabled the phone link.
    if (m_mobileEnabled->isChecked())
        m_s->setMobile(qint32(PortNumber(storedPort)));
    const QString port =
        GlobalSettingText(m_g, QStringLiteral("MobilePort"), QStringLiteral("30001"));
    m_port->setText(port.isEmpty() ? QStringLiteral("ERROR") : port);
    // The listener has just saved the address it serves on.
    const QString lan = GlobalSettingText(m_g, QStringLiteral("MobileIP"));
    m_lanIp->setText(lan.isEmpty() ? QStringLiteral("ERROR") : lan);

    // A requested panel takes the place of the node selected near the top of this method.
    if (!showThisPanel.isEmpty()) {
        m_pages->ShowPage(showThisPanel);
        m_pages->selectKey(showThisPanel);
    }
}

void ProgramSettingsDialog::showFontDescriptions()
{
    for (int row = 0; row < 6; ++row)
        m_fontBoxes[size_t(row)]->setText(FontDescription(m_fonts[size_t(row)]));
}

// Changes the dialog's copy of the font and its description. Nothing is stored and no window is
// told until accept, which looks at the changed flag; leaving the font dialog with Cancel keeps
// both font and flag as they were.
void ProgramSettingsDialog::pickFont(int row)
{
    FontChoice &f = m_fonts[size_t(row)];
    QFont initial(f.name, f.size, f.bold ? QFont::Bold : QFont::Normal, f.italic);
    // The packet cluster's font comes from the outline fonts alone.
    const QFontDialog::FontDialogOptions options =
        row == 2 ? QFontDialog::ScalableFonts : QFontDialog::FontDialogOptions();
    QFontDialog dialog(initial, this);
    dialog.setOptions(options);
    // Made before the dialog runs and read after it, since it supplies the size that belongs to
    // the font chosen there.
    const FontSizeInTenths typed(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    f.name = chosen.family();
    // Sizes are kept as whole points. Under the default rounding mode a half goes to the even
    // neighbour: 9.6 becomes 10, 10.5 becomes 10 and 11.5 becomes 12.
    f.size = qint16(std::nearbyint(typed.size(chosen)));
    f.bold = chosen.bold();
    f.italic = chosen.italic();
    f.changed = true;
    showFontDescriptions();
}

// Tries what the boxes hold now, not what is stored, so a path can be tested before OK. The first
// condition that fails gives the message, and the program is started when none does.
void ProgramSettingsDialog::testProgram(int program)
{
    const QLineEdit *path = m_programs[size_t(program)];
    if (!CheckProgramFile(path->text().trimmed()))
        message(QStringLiteral("File not found."), false);
    else if (!m_programEnabled[size_t(program)]->isChecked())
        message(QStringLiteral("Please check the Enabled option."), false);
    else if (path->text().size() < 2)
        message(QStringLiteral("Please provide a path and program name."), false);
    else
        m_s->startProgram(path->text());
}

QString ProgramSettingsDialog::chooseFile(const QString &title, const QString &filter,
                                          const QString &folder)
{
    return m_s->openFile(this, title, filter, folder);
}

// Lets the user pick a program for one row and puts the result in that row's box; the setting
// itself waits for accept. The row must be 0 to 4, as it is used directly as an index. Cancel puts
// the stored path back, so a path typed but not yet stored is replaced.
void ProgramSettingsDialog::browseProgram(int row)
{
    // Programs here carry no ".exe": any file may be chosen.
    const QString programs = QStringLiteral("Programs (*)");
    const QString atlas = m_g.DXAtlasParms;
    struct Row
    {
        QLineEdit *box;
        QString title, filter, stored;
    };
    const Row rows[5] = {
        {m_programs[0], QStringLiteral("Locate External exe File"), programs,
         PathBeforeBar(GlobalSettingText(m_g, QStringLiteral("ExtParms")))},
        {m_programs[1], QStringLiteral("Locate External exe File"), programs,
         GlobalSettingText(m_g, QStringLiteral("Ext1Parms"))},
        {m_programs[2], QStringLiteral("Locate External exe File"), programs,
         GlobalSettingText(m_g, QStringLiteral("Ext2Parms"))},
        {m_mixw, QStringLiteral("Locate MixW"), QStringLiteral("MixW3 (MixW3.exe mixw3.exe)"),
         PathBeforeBar(m_g.MixWParms)},
        {m_dxAtlas, QStringLiteral("Locate DX Atlas"), programs,
         atlas.contains(QLatin1Char('|')) ? atlas.mid(5).remove(QLatin1Char('|')) : atlas},
    };
    const Row &r = rows[row];
    const QString file = chooseFile(r.title, r.filter, QStringLiteral("/usr/bin"));
    r.box->setText(file.isEmpty() ? r.stored : file);
}

// Cancel leaves both path and preview alone. A new path is handed to the preview at once, which
// displays it if Display Image is ticked.
void ProgramSettingsDialog::browsePicture()
{
    const QString file =
        chooseFile(QStringLiteral("Locate Image"), QStringLiteral("image file (*.bmp *.jpg)"),
                   platform::SuiteQslFolder(m_g.DataPath));
    if (file.isEmpty())
        return;
    m_picture->setText(file);
    showBackgroundPicture();
}

void ProgramSettingsDialog::showBackgroundPicture()
{
    if (m_displayImage->isChecked())
        m_preview->showPicture(m_picture->text());
    else
        m_preview->clearPicture();
}

void ProgramSettingsDialog::previewGreeting()
{
    if (m_greeting->text().isEmpty()) {
        message(QStringLiteral("Please enter a message in the text box."), false);
        return;
    }
    m_s->speak(m_greeting->text());
}

QString ProgramSettingsDialog::httpGet(const QUrl &url) const
{
    return m_s->httpGet(url);
}

// Checks the port, stores the values under test, asks the site to try the connection and shows its
// answer. MobileEnabled is stored as "1" whatever the box says, and the box itself is left as it
// is.
void ProgramSettingsDialog::testPortForwarding()
{
    if (const QString problem = portProblem(); !problem.isEmpty()) {
        message(problem, true);
        return;
    }
    // Stored at once and kept on Cancel: the test tried these.
    SaveSettingNow(m_g, QStringLiteral("MobileEnabled"), QStringLiteral("1"));
    SaveSettingNow(m_g, QStringLiteral("MobilePort"), m_port->text());
    SaveSettingNow(m_g, QStringLiteral("MobileIP"), m_lanIp->text());
    const QUrl url = PortForwardingTestUrl(siteBase, m_myIp->text(), m_port->text());
    m_report->clear();
    // The emptied box shows while the service is asked.
    m_report->repaint();
    // An empty answer is asked for once more. If the second is empty too, it goes to
    // PortForwardingReport like any other answer.
    QString answer = httpGet(url);
    if (answer.isEmpty())
        answer = httpGet(url);
    m_report->setPlainText(PortForwardingReport(answer));
}

// Applies the list's choice and stores it immediately. Recording the index in m_g first is what
// lets accept notice that the skin is already in use and not apply it a second time.
void ProgramSettingsDialog::applySkin()
{
    m_g.SkinIndex = m_skin->currentIndex();
    m_s->applySkin(m_g.SkinIndex);
    SaveSettingNow(m_g, QStringLiteral("SkinIndex"), QString::number(m_g.SkinIndex));
}

// Sends one field to the site and repeats the request once unless the reply is exactly "OK". The
// second reply is not examined, so a failure here goes unreported and does not hold up the caller.
void ProgramSettingsDialog::updateSiteField(const QString &field, const QString &data)
{
    const QUrl url = SiteFieldUrl(siteBase, m_g.MyCall, field, data);
    if (httpGet(url) != QLatin1String("OK"))
        httpGet(url);
}

// Returns a message for the first enabled program whose file cannot be found, or an empty text
// when there is none. Disabled programs are passed over, so an old path does not block OK.
QString ProgramSettingsDialog::programProblem() const
{
    for (int i = 0; i < 3; ++i)
        if (m_programEnabled[size_t(i)]->isChecked() &&
            !CheckProgramFile(m_programs[size_t(i)]->text().trimmed()))
            return QStringLiteral("File not found for External Program ") + QString::number(i + 1) +
                   QLatin1Char('.');
    return QString();
}

// PortNumber yields 0 for text that is not a usable port. The port matters only while the phone
// link is enabled; with it off, any text passes.
QString ProgramSettingsDialog::portProblem() const
{
    if (m_mobileEnabled->isChecked() && PortNumber(m_port->text()) == 0)
        return QStringLiteral("Port: please enter a number from 1 to 65535.");
    return QString();
}

// The services need a non-const parent window, while the callers may be const; the cast bridges
// the two.
void ProgramSettingsDialog::message(const QString &text, bool exclamation) const
{
    m_s->message(const_cast<ProgramSettingsDialog *>(this), text, exclamation);
}

// Runs in stages: check, store the settings, hide the dialog, act on windows and the phone link,
// tell the windows about fonts, close. If a check fails, its message is shown and the dialog stays
// open with nothing applied by this call.
void ProgramSettingsDialog::accept()
{
    // Every check comes before anything is applied.
    for (const QString &problem : {programProblem(), portProblem()})
        if (!problem.isEmpty()) {
            message(problem, true);
            return;
        }

    m_g.FrequencyFormat = m_frequency[0]->isChecked() ? 0 : m_frequency[1]->isChecked() ? 1 : 2;
    m_g.SpectrumMono = !m_stereo->isChecked();
    // The default input, numbered -1, is skipped here; picking it has already taken effect through
    // the list's own handler.
    if (const int i = m_audio->currentIndex(); i >= 0 && m_audio->itemData(i).toInt() >= 0)
        m_g.Spectrum.chooseDevice(m_audio->itemData(i).toInt());

    const bool mobile = m_mobileEnabled->isChecked();
    SaveSettingNow(m_g, QStringLiteral("MobileEnabled"),
                   mobile ? QStringLiteral("1") : QStringLiteral("0"));
    SaveSettingNow(m_g, QStringLiteral("MobilePort"), m_port->text());
    // An address (the box begins with a number other than 0, "010.0.0.7"
    // and ".5.6.7.8" among them) is left for the phone link to look up.
    const QString ip = m_myIp->text().trimmed();
    if (LeadingNumber(ip) == 0 && ip != QLatin1String("ERROR"))
        SaveSettingNow(m_g, QStringLiteral("InternetIP"), ip);
    SaveSettingNow(m_g, QStringLiteral("MobileDisconnectAlert"),
                   m_disconnectAlert->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SaveSettingNow(m_g, QStringLiteral("MobilePwdProt"),
                   m_pwdProt->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SaveSettingNow(m_g, QStringLiteral("MobilePairingCode"), m_pairingCode->text());
    SaveSettingNow(m_g, QStringLiteral("MobileListenAddress"),
                   m_listenOn->currentData().toString());
    const QString autoConnect =
        m_autoConnect->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    SaveSettingNow(m_g, QStringLiteral("AutoConnect"), autoConnect);
    if (m_skin->currentIndex() != m_g.SkinIndex)
        applySkin();

    // Stops at the first ticked item. The third item gives 3, and with no tick the interval stays
    // 0.
    int interval = 0;
    for (int i = 0; i < m_howOften->count() && !interval; ++i)
        if (m_howOften->item(i)->checkState() == Qt::Checked)
            interval = i + 1;
    m_g.BackupAutoType = qint16(interval);
    m_g.BackupLogAutoPrompt = m_periodicMode;
    SetGlobalSetting(m_g, QStringLiteral("BackupLogShutdownPrompt"), QString::number(m_exitMode));
    SetGlobalSetting(m_g, QStringLiteral("BackupLogAutoPath"), sBackupLogAutoPath);
    SetGlobalSetting(m_g, QStringLiteral("BackupLogShutdownPath"), sBackupLogShutdownPath);

    // Has to come before the next line, which hands on the NoRigTimeout value the bound box has
    // just written to the shared state.
    m_bound.store(m_g);
    m_s->setNoRigTimeout(m_g.NoRigTimeout);
    // Must be set before the meter decision below, which reads it: with the link forced the
    // readings stay out whatever is stored, and with no settings store they stay out as well.
    m_g.ForceOrlimb = m_forceOrlimb->isChecked();
    // Forcing the site link leaves the meter readings out; otherwise the
    // stored choice holds again.
    m_g.SMeter.include(
        !m_g.ForceOrlimb && m_g.Settings &&
        SettingToBool(
            StoredSetting(*m_g.Settings, QStringLiteral("IncludeSmeterData"), QStringLiteral("0")))
            .value_or(false));
    m_g.Devel = m_devel->isChecked();
    m_s->setLiveStatus(m_velorinLive->isChecked());

    // Collects the changed fonts now, so their windows can be told at the very end, after the new
    // keys are in place.
    std::vector<FontUse> fontsChanged;
    for (int row = 0; row < 6; ++row) {
        FontChoice &f = m_fonts[size_t(row)];
        if (!f.changed)
            continue;
        const QString prefix = QString::fromLatin1(FontRows[row].prefix);
        const QString values[4] = {f.name, QString::number(f.size),
                                   f.bold ? QStringLiteral("True") : QStringLiteral("False"),
                                   f.italic ? QStringLiteral("True") : QStringLiteral("False")};
        const char *const parts[4] = {"Name", "Size", "Bold", "Italic"};
        // Writes four keys per font, for example "CodeFontName" and "CodeFontBold", with the
        // styles spelled "True" or "False".
        for (int i = 0; i < 4; ++i) {
            const QString key = prefix + QLatin1String(parts[i]);
            if (FontRows[row].writesKeys)
                SaveSettingNow(m_g, key, values[i]);
            else
                SetGlobalSetting(m_g, key, values[i]);
        }
        f.changed = false;
        fontsChanged.push_back(FontRows[row].use);
    }

    // Devel was updated a little earlier, so ticking Test Mode already brings this trace on the
    // same OK.
    if (m_g.Devel)
        DebugTrace(QStringLiteral("DX Atlas: ") + m_dxAtlas->text() + QStringLiteral(" Dir: ") +
                   (QFileInfo(m_dxAtlas->text()).isFile() ? QFileInfo(m_dxAtlas->text()).fileName()
                                                          : QString()));
    // Must keep the frame load cuts apart by position: one letter at 1, one at 3, the path from 5
    // and a closing bar. An enabled link to "/opt/a" is written as "|Y|Y|/opt/a|".
    m_g.DXAtlasParms = QStringLiteral("|") +
                       (m_dxAtlasEnabled->isChecked() ? QStringLiteral("Y") : QStringLiteral("N")) +
                       QStringLiteral("|Y|") + m_dxAtlas->text() + QStringLiteral("|");
    m_g.MixWParms = m_mixw->text();
    m_s->storeMixWPath(m_g.MixWParms);
    // As at start-up: the link may be used while its program exists.
    m_g.DXAtlasEnabled = QFileInfo(m_dxAtlas->text()).isFile();
    const char *const programKeys[3] = {"ExtParms", "Ext1Parms", "Ext2Parms"};
    for (int i = 0; i < 3; ++i)
        SetGlobalSetting(m_g, QString::fromLatin1(programKeys[i]), m_programs[size_t(i)]->text());

    // With DX Spot Manager, Hour and Local chosen, the text becomes "|dxsm|h|local|". The flags
    // are then parsed from that same text, so they cannot disagree with what is stored.
    QStringList tokens;
    for (const auto &[box, token] : std::as_const(m_voice))
        if (box->isChecked())
            tokens << token;
    if (m_local->isChecked())
        tokens << QStringLiteral("local");
    m_g.SpeakControl = SpeakControlText(tokens);
    m_g.Voice = ParseSpeakControl(m_g.SpeakControl);
    m_g.SpeakGreeting = m_greeting->text();

    m_g.DisplayPicturePath = m_picture->text().trimmed();
    m_g.DisplayPictureScale = m_scale->isChecked() ? 1 : 0;
    m_g.DisplayPicturePosition = m_preview->positionText();
    // Tests the trimmed path set just above. If the file does not exist, the background is
    // switched off even though the box is ticked.
    m_g.DisplayBackgroundPicture =
        m_displayImage->isChecked() && QFileInfo(m_g.DisplayPicturePath).isFile();

    // Takes the dialog off the screen before windows are opened and the main window is refreshed.
    // The call to QDialog::accept at the end still sets the result.
    hide();
    std::array<bool, OutsideChoiceCount> ticked{};
    for (size_t i = 0; i < ticked.size(); ++i)
        ticked[i] = m_outside[i]->isChecked();
    ApplyOutsideWindowChoices(m_g, ticked, m_s->opener());
    m_s->refreshMainWindow();
    // When the phone link is on, this is a valid port, because portProblem has refused 0 at the
    // top.
    const qint32 port = qint32(PortNumber(m_port->text()));
    if (mobile)
        m_s->setMobile(port);
    updateSiteField(QStringLiteral("AutoConnect"), autoConnect);
    // A port that could not be opened a moment ago (still held by the last
    // listener, say) is tried once more.
    const PhoneLinkState *state = m_s->mobileState();
    if (mobile && m_autoConnect->isChecked() && state && state->GetMobileStatus() == 0)
        m_s->setMobile(port);
    // The windows take their new fonts once everything else is stored.
    for (const FontUse use : fontsChanged)
        m_g.Fonts->tell(use);
    // Ends the dialog with the Accepted result; kept last so that whoever waits for it finds the
    // settings stored and the windows told.
    QDialog::accept();
}

} // namespace velorin::settings
