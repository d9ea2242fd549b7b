/*
 * Builds the audio VoIP page and keeps its controls, the shared Globals and the stored settings in
 * step. Device choices and levels belong to the radio whose button is checked: a handler finds
 * that radio, writes the value through kRadios into Globals, then stores it under a key ending in
 * the radio's letter. In the other direction, showRadio copies one radio's values from Globals to
 * the controls without storing them. The port takes its own path: loadPort fills it, leaving the
 * field checks it, and storeOnClose writes it.
 */
#include "main/website/voippage.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/website/livesettingscontext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

namespace velorin::website {

namespace {

const QString kApp = QStringLiteral("Velorin");
const char kLetters[] = "ABCD";

// Pointers to one radio's members of Globals, so that one handler can serve all four radios. Row r
// of kRadios, letter r of kLetters and button id r must stand for the same radio.
struct RadioValues
{
    qint32 Globals::*in, Globals::*out, Globals::*inLevel, Globals::*outLevel;
};
constexpr RadioValues kRadios[] = {
    {&Globals::pVoIPInA, &Globals::pVoIPOutA, &Globals::VoIPInLevelA, &Globals::VoIPOutLevelA},
    {&Globals::pVoIPInB, &Globals::pVoIPOutB, &Globals::VoIPInLevelB, &Globals::VoIPOutLevelB},
    {&Globals::pVoIPInC, &Globals::pVoIPOutC, &Globals::VoIPInLevelC, &Globals::VoIPOutLevelC},
    {&Globals::pVoIPInD, &Globals::pVoIPOutD, &Globals::VoIPInLevelD, &Globals::VoIPOutLevelD},
};

QSlider *LevelSlider(QWidget *page, const char *name)
{
    auto *s = new QSlider(Qt::Horizontal, page);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, 255);
    return s;
}

} // namespace

std::optional<int> VoipPort(const QString &text)
{
    // Text that is no number, or too large for an int, clears ok, so "5060x" and a very long row
    // of digits are refused just as 0 and 65536 are.
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

VoipPage::VoipPage(LiveSettingsContext &ctx, QWidget *page)
    : QObject(page), m_ctx(ctx), m_radios(new QButtonGroup(this))
{
    auto *g = new QGridLayout(page);
    g->addWidget(AddLabel(page, nullptr,
                          QStringLiteral("Audio VoIP is used with Velorin Mobile for 2-way "
                                         "audio.  VoIP must be enabled in your Live account.  "
                                         "Please contact Velorin technical support.")),
                 0, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
        m_radio[size_t(i)] = Named<QRadioButton>(
            page, QStringLiteral("RadioButton7_%1").arg(i).toLatin1().constData(),
            QStringLiteral("Radio %1").arg(QLatin1Char(kLetters[i])));
        // The id is given explicitly because idClicked hands it to showRadio, which uses it as the
        // row in kRadios.
        m_radios->addButton(m_radio[size_t(i)], i);
        g->addWidget(m_radio[size_t(i)], 1, i);
    }
    m_in = Named<QComboBox>(page, "ComboAudioIn");
    m_out = Named<QComboBox>(page, "ComboAudioOut");
    m_inLevel = LevelSlider(page, "SliderIn");
    m_outLevel = LevelSlider(page, "SliderOut");
    m_enable = Named<QCheckBox>(page, "EnableVoIP", QStringLiteral("Enable VoIP"));
    m_port = Named<QLineEdit>(page, "Text2000", QStringLiteral("5060"));
    m_lastGoodPort = m_port->text();
    QPushButton *help = Named<QPushButton>(page, "Button60", QStringLiteral("Help"));
    AddLabelledRow(g, 2, QStringLiteral("In Device (Spkr ro VoIP)"), m_in);
    AddLabelledRow(g, 3, QStringLiteral("Out Device (VoIP to Mic)"), m_out);
    AddLabelledRow(g, 4, QStringLiteral("In Level"), m_inLevel);
    AddLabelledRow(g, 5, QStringLiteral("Out Level"), m_outLevel);
    g->addWidget(m_enable, 6, 0);
    g->addWidget(AddLabel(page, nullptr, QStringLiteral("VoIP Port")), 6, 1);
    g->addWidget(m_port, 6, 2);
    g->addWidget(help, 6, 3);
    g->setRowStretch(7, 1);

    connect(m_radios, &QButtonGroup::idClicked, this, &VoipPage::showRadio);
    // activated comes only from the operator's choice, not from setCurrentIndex, so filling the
    // lists or showing another radio stores no device.
    connect(m_in, &QComboBox::activated, this, [this](int position) {
        const int r = shownRadio();
        // List position 0 is "Default Device", so the device number is one less: the default is
        // kept as -1 and the first listed device as 0.
        m_ctx.g.*kRadios[r].in = position - 1;
        store("VoIPInDevice", r, position - 1);
    });
    connect(m_out, &QComboBox::activated, this, [this](int position) {
        const int r = shownRadio();
        m_ctx.g.*kRadios[r].out = position - 1;
        store("VoIPOutDevice", r, position - 1);
    });
    // Unlike activated, valueChanged also fires when code moves the slider; showRadio therefore
    // blocks it. The new level is in Globals before updateVoIPLevels is called.
    connect(m_inLevel, &QSlider::valueChanged, this, [this](int level) {
        const int r = shownRadio();
        m_ctx.g.*kRadios[r].inLevel = level;
        store("VoIPInLevel", r, level);
        m_ctx.s.updateVoIPLevels();
    });
    connect(m_outLevel, &QSlider::valueChanged, this, [this](int level) {
        const int r = shownRadio();
        m_ctx.g.*kRadios[r].outLevel = level;
        store("VoIPOutLevel", r, level);
        m_ctx.s.updateVoIPLevels();
    });
    // clicked is not raised by setChecked, so FillVoIPPage can show the current state without
    // switching VoIP or storing anything.
    connect(m_enable, &QCheckBox::clicked, this, [this](bool on) {
        m_ctx.g.Live.enableVoip(on);
        SaveSetting(QStringLiteral("VoIPEnabled"), on);
    });
    // A port the operator types is his, also where the load did not fill it.
    connect(m_port, &QLineEdit::textEdited, this, [this] { m_portLoaded = true; });
    // Runs when the operator presses Return or leaves the field. A valid port is only remembered
    // here as the one to fall back to; the setting itself waits for storeOnClose.
    connect(m_port, &QLineEdit::editingFinished, this, [this] {
        if (VoipPort(m_port->text())) {
            m_lastGoodPort = m_port->text().trimmed();
            return;
        }
        m_ctx.tell(QStringLiteral("The VoIP port must be a whole number from 1 to 65535."),
                   QMessageBox::Warning);
        m_port->setText(m_lastGoodPort);
    });
    connect(help, &QPushButton::clicked, this, [this] { m_ctx.s.help(); });
}

void VoipPage::store(const char *key, int radio, int value) const
{
    // The radio's letter completes the key: "VoIPInLevel" for radio 2 becomes "VoIPInLevelC".
    SaveSetting(QLatin1String(key) + QLatin1Char(kLetters[radio]), value);
}

int VoipPage::GetOption() const
{
    for (int i = 0; i < 4; ++i)
        if (m_radio[size_t(i)]->isChecked())
            return i;
    return 0;
}

int VoipPage::shownRadio()
{
    const int r = GetOption();
    if (r < 0) {
        m_radio[0]->setChecked(true);
        return 0;
    }
    return r;
}

void VoipPage::showRadio(int radio)
{
    const Globals &g = m_ctx.g;
    const RadioValues &v = kRadios[qBound(0, radio, 3)];
    // Showing a radio stores nothing anew.
    const QSignalBlocker a(m_inLevel), b(m_outLevel);
    m_outLevel->setValue(g.*v.outLevel);
    m_inLevel->setValue(g.*v.inLevel);
    // A device no longer in its list leaves the list as it is.
    if (const int out = g.*v.out + 1; out >= 0 && out < m_out->count())
        m_out->setCurrentIndex(out);
    if (const int in = g.*v.in + 1; in >= 0 && in < m_in->count())
        m_in->setCurrentIndex(in);
}

void VoipPage::FillVoIPPage()
{
    m_enable->setChecked(m_ctx.g.Live.voipEnabled());
    m_in->clear();
    m_in->addItem(QStringLiteral("Default Device"));
    m_in->addItems(m_ctx.s.voipInputs());
    m_out->clear();
    m_out->addItem(QStringLiteral("Default Device"));
    m_out->addItems(m_ctx.s.voipOutputs());
    // Adding items to an empty box selects the first one. Clearing that leaves the box blank, not
    // on "Default Device", when showRadio finds that the radio's device is not in the list.
    m_in->setCurrentIndex(-1);
    m_out->setCurrentIndex(-1);
    const QString letter = m_ctx.g.Rig().sRadioLetter;
    // "C" gives 2; an empty, longer or lower-case text gives radio 0. The size is tested first
    // because at(0) needs a character.
    const int radio = letter.size() == 1 && QByteArray("ABCD").contains(letter.at(0).toLatin1())
                          ? letter.at(0).toLatin1() - 'A'
                          : 0;
    m_radio[size_t(radio)]->setChecked(true);
    // Checking a button from code does not raise idClicked, so the radio's values have to be shown
    // by a call.
    showRadio(radio);
}

void VoipPage::loadPort()
{
    if (FillUnlessTyped(m_port, GetSetting(QStringLiteral("VoIPPort"), 5060)))
        m_lastGoodPort = m_port->text();
    m_portLoaded = true;
}

void VoipPage::storeOnClose() const
{
    // Until the load or the operator has supplied a port, the field holds just the 5060 set at
    // construction, which must not replace the stored one.
    if (!m_portLoaded)
        return;
    // Checked again here because the field may still hold unfinished text; with "70000" in it the
    // stored port stays as it was.
    if (const std::optional<int> port = VoipPort(m_port->text()))
        SaveSetting(QStringLiteral("VoIPPort"), *port);
}

} // namespace velorin::website
