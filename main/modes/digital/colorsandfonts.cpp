/*
 * Builds the dialog that edits the modem windows' colours, font and worked-before options, and the
 * function that shows it. The constructor loads the stored settings and fills the controls from
 * them. Picked colours wait in a list beside the settings, while a picked font goes straight into
 * the dialog's own copy of the settings. Neither reaches the store until OK, so Cancel simply
 * drops them. OK gathers the controls, saves, then signals the modem window to take the new look.
 */
#include "main/modes/digital/colorsandfonts.h"

#include "main/modes/digital/modemmacrostore.h"
#include "main/modes/digital/modemwindow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velorin::modes {

namespace {

// The swatches by number (Picture1..Picture10) and the colour each shows.
constexpr QColor ModemDisplaySettings::*SwatchColours[10] = {
    &ModemDisplaySettings::rxText,        &ModemDisplaySettings::rxBack,
    &ModemDisplaySettings::rxCall,        &ModemDisplaySettings::rxSent,
    &ModemDisplaySettings::txText,        &ModemDisplaySettings::txBack,
    &ModemDisplaySettings::txSent,        &ModemDisplaySettings::waterfall,
    &ModemDisplaySettings::waterfallBack, &ModemDisplaySettings::rxWorked};

// The check boxes CheckBox1..CheckBox4 and their bits of MMTTYLookup.
constexpr qint32 LookupBits[4] = {2, 4, 8, 1};

// The style sheet gets the colour as #rrggbb, so an alpha value would not show on the swatch.
void Paint(QPushButton *swatch, const QColor &c)
{
    swatch->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
}

} // namespace

// Qt's colour dialog reports a cancel as an invalid colour, which becomes an empty result here.
std::optional<QColor> ColourAndFontChooser::chooseColour(const QColor &current, QWidget *parent)
{
    const QColor c = QColorDialog::getColor(current, parent);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

// On cancel QFontDialog still returns a usable font, so only the flag tells a choice from a
// cancel.
std::optional<QFont> ColourAndFontChooser::chooseFont(const QFont &current, QWidget *parent)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, current, parent);
    return ok ? std::optional<QFont>(f) : std::nullopt;
}

Form103::Form103(SettingsStore *store, ColorsAndFontsTarget target, QWidget *parent)
    : QDialog(parent), m_store(store), m_target(std::move(target)),
      m_chooser(std::make_unique<ColourAndFontChooser>()),
      m_settings(ModemDisplaySettings::Load(store))
{
    setObjectName(QStringLiteral("Form103"));
    setWindowTitle(QStringLiteral("Colors and Fonts"));

    // Swatches are numbered from 1 but stored from 0. Both lists must be filled in this order,
    // because the rest of the dialog finds swatch n and its colour at n - 1.
    for (int n = 1; n <= 10; ++n) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Picture") + QString::number(n));
        b->setFixedSize(40, 22);
        // A picture to pick, not a command: Enter stays with OK.
        b->setAutoDefault(false);
        m_colours << m_settings.*SwatchColours[n - 1];
        Paint(b, m_colours.last());
        connect(b, &QPushButton::clicked, this, [this, n] { pickColour(n); });
        m_swatches << b;
    }
    // Takes the swatch's number, not its grid row: swatch 10 stands fifth in the receive group.
    const auto row = [this](QGridLayout *grid, int r, int n, const char *label) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), r, 0);
        grid->addWidget(m_swatches[n - 1], r, 1);
    };

    auto *receive = new QGroupBox(QStringLiteral("Receive (top)"), this);
    auto *rg = new QGridLayout(receive);
    row(rg, 0, 1, "Text");
    row(rg, 1, 2, "Background");
    row(rg, 2, 3, "Callsign");
    row(rg, 3, 4, "Sent");
    row(rg, 4, 10, "Worked");

    auto *transmit = new QGroupBox(QStringLiteral("Transmit (bottom)"), this);
    auto *tg = new QGridLayout(transmit);
    row(tg, 0, 5, "Text");
    row(tg, 1, 6, "Background");
    row(tg, 2, 7, "Sent");

    auto *waterfall = new QGroupBox(QStringLiteral("Waterfall"), this);
    waterfall->setObjectName(QStringLiteral("GroupBox3"));
    auto *wg = new QGridLayout(waterfall);
    row(wg, 0, 8, "Signal");
    row(wg, 1, 9, "Background");
    // Both radio buttons have the group box as parent, which makes them exclude each other.
    m_colourWaterfall = new QRadioButton(QStringLiteral("Color"), waterfall);
    m_colourWaterfall->setObjectName(QStringLiteral("RadioButton2"));
    m_monochrome = new QRadioButton(QStringLiteral("Monochrome"), waterfall);
    m_monochrome->setObjectName(QStringLiteral("RadioButton1"));
    wg->addWidget(m_colourWaterfall, 2, 0, 1, 2);
    wg->addWidget(m_monochrome, 3, 0, 1, 2);

    auto *font = new QGroupBox(QStringLiteral("Font"), this);
    auto *fl = new QGridLayout(font);
    m_fontText = new QLineEdit(font);
    m_fontText->setObjectName(QStringLiteral("Text1"));
    m_fontText->setReadOnly(true);
    auto *fontButton = new QPushButton(QStringLiteral("..."), font);
    fontButton->setObjectName(QStringLiteral("PushButton1"));
    fontButton->setFixedWidth(30);
    connect(fontButton, &QPushButton::clicked, this, &Form103::pickFont);
    m_sample = new QLabel(QStringLiteral("THIS IS A TEST RYRY"), font);
    m_sample->setObjectName(QStringLiteral("Label8"));
    fl->addWidget(m_fontText, 0, 0);
    fl->addWidget(fontButton, 0, 1);
    fl->addWidget(m_sample, 1, 0, 1, 2);

    auto *worked = new QGroupBox(QStringLiteral("Worked"), this);
    auto *wl = new QVBoxLayout(worked);
    // Captions, m_lookup and LookupBits share one index, so a change of order in one has to be
    // made in the others.
    const char *captions[4] = {"But NOT Confirmed", "In Current Log", "On this Band",
                               "Enable Log Lookup"};
    for (int i = 0; i < 4; ++i) {
        m_lookup[i] = new QCheckBox(QString::fromLatin1(captions[i]), worked);
        m_lookup[i]->setObjectName(QStringLiteral("CheckBox") + QString::number(i + 1));
    }
    // Only the display order differs: the box that enables the lookup comes first, yet keeps index
    // 3 and its name CheckBox4.
    for (int i : {3, 0, 1, 2})
        wl->addWidget(m_lookup[i]);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("PushButton2"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Form103::accept);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("PushButton3"));
    connect(cancel, &QPushButton::clicked, this, &Form103::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(receive, 0, 0);
    grid->addWidget(transmit, 0, 1);
    grid->addWidget(waterfall, 0, 2);
    grid->addWidget(font, 1, 0, 1, 2);
    grid->addWidget(worked, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 3);

    // For PSK the group is hidden and neither radio button gets checked. The two waterfall colours
    // are still loaded and saved unchanged.
    if (m_target.window == 2) {
        waterfall->hide();
    } else {
        const QString mode =
            ModemMacroStore(ModemEngine::Rtty, m_target.rttyFolder)
                .value(QStringLiteral("Velorin"), QStringLiteral("ColorWaterfall"));
        bool numeric = false;
        // The conversion has to come first, since it sets the flag tested after it. "1" and "1.0"
        // give colour; "0", an empty value or plain text gives monochrome.
        const bool colour = mode.toDouble(&numeric) == 1 && numeric;
        (colour ? m_colourWaterfall : m_monochrome)->setChecked(true);
    }
    showFontSample();
    // A stored 9 is 8 + 1, so it checks "On this Band" and "Enable Log Lookup".
    for (int i = 0; i < 4; ++i)
        m_lookup[i]->setChecked((m_settings.lookup & LookupBits[i]) != 0);
}

// A number outside 1 to 10 gives null.
QPushButton *Form103::swatch(int n) const
{
    return n >= 1 && n <= m_swatches.size() ? m_swatches[n - 1] : nullptr;
}

// Expects n from 1 to 10, as the swatches' click handlers pass it; there is no range check. The
// new colour stays in m_colours until accept() copies it.
void Form103::pickColour(int n)
{
    const std::optional<QColor> c = m_chooser->chooseColour(m_colours[n - 1], this);
    if (!c)
        return;
    m_colours[n - 1] = *c;
    Paint(m_swatches[n - 1], *c);
}

void Form103::pickFont()
{
    const std::optional<QFont> f = m_chooser->chooseFont(m_settings.font(), this);
    if (!f)
        return;
    m_settings.fontName = f->family();
    m_settings.bold = f->bold();
    m_settings.italic = f->italic();
    m_settings.fontSize = StoredFontSize(f->pointSizeF());
    showFontSample();
}

// The sample keeps the label's own size and takes only family, bold and italic; the chosen size
// appears just in the description.
void Form103::showFontSample()
{
    m_fontText->setText(FontDescription(m_settings.fontName, m_settings.fontSize, m_settings.bold,
                                        m_settings.italic));
    QFont f = m_sample->font();
    f.setFamily(m_settings.fontName);
    f.setBold(m_settings.bold);
    f.setItalic(m_settings.italic);
    m_sample->setFont(f);
}

void Form103::accept()
{
    for (int n = 1; n <= 10; ++n)
        m_settings.*SwatchColours[n - 1] = m_colours[n - 1];
    // Rebuilt from zero, so bits without a check box are not kept. The four bits are distinct, so
    // adding them equals combining them: "But NOT Confirmed" with "Enable Log Lookup" gives 2 + 1
    // = 3.
    m_settings.lookup = 0;
    for (int i = 0; i < 4; ++i)
        if (m_lookup[i]->isChecked())
            m_settings.lookup += LookupBits[i];
    m_settings.save(m_store);
    // Without this test a PSK dialog would store "1" for the RTTY waterfall, because its
    // monochrome button is never checked.
    if (m_target.window == 1)
        ModemMacroStore(ModemEngine::Rtty, m_target.rttyFolder)
            .setValue(QStringLiteral("Velorin"), QStringLiteral("ColorWaterfall"),
                      m_monochrome->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    // Comes after both saves, so a slot that reads the stored settings finds the new values.
    emit apply();
    QDialog::accept();
}

void Form103::setChooser(std::unique_ptr<ColourAndFontChooser> chooser)
{
    // Both pick methods use the chooser without a null test, so one must always be set.
    Q_ASSERT(chooser);
    m_chooser = std::move(chooser);
}

void EditColorsAndFonts(SettingsStore *store, ColorsAndFontsTarget target, ModemWindow &window,
                        const std::function<void(QDialog &dialog)> &show)
{
    // The dialog lives on the stack, so `show` must be done with it before returning. Its
    // destruction also ends the connection to the window.
    Form103 dialog(store, std::move(target), &window);
    QObject::connect(&dialog, &Form103::apply, &window, &ModemWindow::applyDisplaySettings);
    show(dialog);
}

} // namespace velorin::modes
