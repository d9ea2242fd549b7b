/*
 * Builds the three S-meter pages and runs their buttons. loadSettings sets the option and the
 * calibration step, and showDesign takes styles and colours from the text of the chart page.
 * Colours the operator picks live in m_colors, indexed like m_swatch, until saveDesign writes them
 * into the local subcharts.php and uploads it. Calibration runs in two steps, S9 and then S9+40,
 * and which step is due is held only by the state of the two radio buttons.
 */
#include "main/website/smeterpages.h"

#include "main/core/globals.h"
#include "main/settings/programsettings.h"
#include "main/website/chartfiles.h"
#include "main/website/livesettingscontext.h"
#include "main/website/siteclient.h"
#include "main/website/statschart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace velorin::website {

namespace {

const QStringList kStyles{QStringLiteral("Line"), QStringLiteral("Area"), QStringLiteral("Column")};

QString StylesValue(const QString &page, int n)
{
    // n is the place in the record: 0 for m_style, 1 for m_style2. "Area" stands in only when no
    // record is found; a record that is too short gives an empty string, as QStringList::value
    // does.
    const std::optional<QStringList> styles =
        ChartRecord(page, QStringLiteral("//styles>:"), QStringLiteral("//<styles"));
    return styles ? styles->value(n) : QStringLiteral("Area");
}

} // namespace

std::optional<QString> CalibratedWith(const QString &calibration, qint32 reading, bool s9,
                                      QString *refusal)
{
    // Zero or below counts as no reading. A refusal is written through the pointer without a test,
    // so the caller must pass a valid one.
    if (reading <= 0) {
        *refusal = QStringLiteral("No S-meter reading has come from the radio yet. Tick "
                                  "\"Include data for the S-meter graph on my site\", let the "
                                  "radio report its S-meter, then click Set S-Meter again.");
        return std::nullopt;
    }
    if (!s9) {
        // The S9 point is the part before the first "|". toInt gives 0 for an empty or non-numeric
        // part, and then any positive reading passes. With 120 stored, a reading of 120 is refused
        // and 121 is accepted.
        const qint32 s9Point = calibration.section(QLatin1Char('|'), 0, 0).toInt();
        if (reading <= s9Point) {
            *refusal = QStringLiteral("The S9+40 reading (%1) must lie above the S9 reading "
                                      "(%2). Turn the RF gain up to S9+40 and click Set "
                                      "S-Meter again.")
                           .arg(reading)
                           .arg(s9Point);
            return std::nullopt;
        }
    }
    return settings::WithSMeterPoint(calibration, reading, s9);
}

SmeterPages::SmeterPages(LiveSettingsContext &ctx, QWidget *enable, QWidget *look,
                         QWidget *calibration)
    : QObject(enable), m_ctx(ctx)
{
    // The address is put together at the click, not here, so it follows the folder in force at
    // that moment.
    const auto viewSite = [this] {
        m_ctx.openWeb(m_ctx.siteAddress(QLatin1Char('/') + m_ctx.client.access().folder()));
    };
    // Enable
    m_include = Named<QCheckBox>(enable, "Check6",
                                 QStringLiteral("Include data for the S-meter graph on my site"));
    QPushButton *test = Named<QPushButton>(enable, "Button48", QStringLiteral("Test S-meter"));
    QPushButton *view = Named<QPushButton>(enable, "Button53", QStringLiteral("View My Site"));
    auto *g = new QGridLayout(enable);
    g->addWidget(m_include, 0, 0, 1, 2);
    g->addWidget(test, 1, 0);
    g->addWidget(view, 1, 1);
    g->addWidget(AddLabel(enable, "Label5", QStringLiteral("Observe test results on your site")), 2,
                 0, 1, 2);
    g->setRowStretch(3, 1);
    // Unlike toggled, clicked is not sent for setChecked, so loadSettings can tick the box without
    // writing the option back.
    connect(m_include, &QCheckBox::clicked, this, [this](bool on) { m_ctx.g.SMeter.include(on); });
    connect(test, &QPushButton::clicked, this, [this] { this->test(false); });
    connect(view, &QPushButton::clicked, this, viewSite);

    // Appearance
    g = new QGridLayout(look);
    const char *options[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton5"};
    const char *captions[] = {"Low Color", "High Color", "Average Color", "Back Color"};
    const char *swatches[] = {"Picture6", "Picture7", "Picture8", "Picture9", "Picture10"};
    for (int i = 0; i < 5; ++i) {
        QToolButton *swatch = AddSwatch(look, QLatin1String(swatches[i]));
        m_swatch[size_t(i)] = swatch;
        if (i == 3) {
            swatch->hide(); // the peak colour has no control of its own
            continue;
        }
        // Five swatches share four options: 0 to 2 map to themselves, 3 (peak) was left out above,
        // and 4 (back) takes option 3, "RadioButton5". selectedSwatch holds the reverse mapping
        // and must change together with this one.
        const int option = i < 3 ? i : 3;
        m_swatchOption[size_t(option)] =
            Named<QRadioButton>(look, options[option], QLatin1String(captions[option]));
        g->addWidget(swatch, option, 0);
        g->addWidget(m_swatchOption[size_t(option)], option, 1);
        connect(m_swatchOption[size_t(option)], &QRadioButton::clicked, this,
                [this, i] { showPickerColor(i); });
        KeepOperatorChoice(m_swatchOption[size_t(option)]);
    }
    m_swatchOption[0]->setChecked(true);
    m_picker = Named<QPushButton>(look, "ColorPicker1", QStringLiteral("Color Picker"));
    m_style = Named<QComboBox>(look, "ComboBox1");
    m_style->setEditable(true);
    // A typed style stays in the edit line without joining the list; saveDesign takes the text,
    // whichever way it got there.
    m_style->setInsertPolicy(QComboBox::NoInsert);
    m_style2 = Named<QComboBox>(look, "ComboBox2");
    m_style2->setEditable(true);
    m_style2->setInsertPolicy(QComboBox::NoInsert);
    m_style2->hide();
    KeepOperatorChoice(m_style);
    KeepOperatorChoice(m_style2);
    QPushButton *viewLook = Named<QPushButton>(look, "Button56", QStringLiteral("View My Site"));
    QPushButton *save = Named<QPushButton>(look, "Button57", QStringLiteral("Save Design"));
    QPushButton *testLook = Named<QPushButton>(look, "Button58", QStringLiteral("Test S-meter"));
    g->addWidget(m_picker, 0, 2);
    g->addWidget(AddLabel(look, nullptr, QStringLiteral("Chart Style")), 1, 2);
    g->addWidget(m_style, 2, 2);
    g->addWidget(viewLook, 4, 0);
    g->addWidget(save, 4, 1);
    g->addWidget(testLook, 4, 2);
    g->setRowStretch(5, 1);
    connect(m_picker, &QPushButton::clicked, this, &SmeterPages::pickColor);
    connect(viewLook, &QPushButton::clicked, this, viewSite);
    connect(save, &QPushButton::clicked, this, &SmeterPages::saveDesign);
    connect(testLook, &QPushButton::clicked, this, [this] { this->test(true); });

    // Calibration
    m_s9 = Named<QRadioButton>(calibration, "Option8", QStringLiteral("S9"));
    m_s940 = Named<QRadioButton>(calibration, "Option9", QStringLiteral("S9+40"));
    QPushButton *set = Named<QPushButton>(calibration, "Button41", QStringLiteral("Set S-Meter"));
    QPushButton *resetButton = Named<QPushButton>(calibration, "Button42", QStringLiteral("Reset"));
    g = new QGridLayout(calibration);
    g->addWidget(AddLabel(calibration, "Label8",
                          QStringLiteral("1. Select S9 below, then adjust your s-meter to S9 "
                                         "using RF gain, and finally click Set S-Meter")),
                 0, 0, 1, 2);
    g->addWidget(AddLabel(calibration, "Label9",
                          QStringLiteral("2. Select S9+40, adjust s-meter to S9+40 using RF "
                                         "gain, click Set S-Meter")),
                 1, 0, 1, 2);
    g->addWidget(m_s9, 2, 0);
    g->addWidget(m_s940, 3, 0);
    g->addWidget(set, 4, 0);
    g->addWidget(resetButton, 4, 1);
    g->setRowStretch(5, 1);
    connect(set, &QPushButton::clicked, this, &SmeterPages::setPoint);
    connect(resetButton, &QPushButton::clicked, this, &SmeterPages::reset);
}

void SmeterPages::loadSettings()
{
    // S9 comes first because an S9+40 reading is judged against the S9 point; the second step
    // stays closed until setPoint has stored the first.
    m_s9->setChecked(true);
    m_s940->setEnabled(false);
    m_include->setChecked(m_ctx.g.SMeter.included());
}

void SmeterPages::showDesign(const QString &subcharts)
{
    // The page is open while the load waits for the site: what the operator
    // chose or typed meanwhile stays.
    int style = 0;
    for (QComboBox *box : {m_style, m_style2}) {
        // The text must be read before clear, which empties the edit line, and set after addItems,
        // which selects the first style of a box that was empty.
        const QString typed = box->currentText();
        box->clear();
        box->addItems(kStyles);
        box->setEditText(OperatorChose(box) ? typed : StylesValue(subcharts, style));
        ++style;
    }
    const SmeterDesign d = ReadSmeterDesign(subcharts);
    // The order is that of m_swatch and m_colors. saveDesign reads the same indexes, so the peak
    // colour at 3 travels from the loaded page into the saved one although no control changes it.
    const std::array<qint32, 5> loaded = {d.low, d.high, d.average, d.peak, d.back};
    ShowLoadedColors(m_swatch, m_colors, loaded);
    ChooseFirstUnlessChosen(m_swatchOption);
    showPickerColor(selectedSwatch());
}

void SmeterPages::showPickerColor(int swatch)
{
    PaintPicker(m_picker, m_colors[size_t(swatch)]);
}

void SmeterPages::storeOptions() const
{
    m_ctx.g.SMeter.include(m_include->isChecked());
}

int SmeterPages::selectedSwatch() const
{
    // Option 3 stands for the back colour at index 4. Index 3 is never returned, so pickColor
    // cannot reach the peak colour.
    constexpr int swatchOf[] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i)
        if (m_swatchOption[size_t(i)]->isChecked())
            return swatchOf[i];
    return 4;
}

void SmeterPages::pickColor()
{
    // Taken before the colour dialog, so the colour goes to the swatch that was selected when the
    // button was clicked.
    const int i = selectedSwatch();
    const std::optional<QColor> c = m_ctx.s.chooseColor(FromColorValue(m_colors[size_t(i)]));
    if (!c)
        return;
    m_colors[size_t(i)] = ColorValue(*c);
    PaintSwatch(m_swatch[size_t(i)], m_colors[size_t(i)]);
    MarkOperatorChoice(m_swatch[size_t(i)]);
    showPickerColor(i);
}

void SmeterPages::test(bool fromAppearance)
{
    if (!m_ctx.g.Live.enabled()) {
        m_ctx.tell(QStringLiteral("Velorin is not connected to the Live server"),
                   QMessageBox::Warning);
        return;
    }
    if (!m_ctx.g.SMeter.included()) {
        m_ctx.tell(fromAppearance ? QStringLiteral("Please check the option to include s-meter "
                                                   "data on the Enable S-meter window")
                                  : QStringLiteral("Please check the option to include s-meter "
                                                   "data."),
                   QMessageBox::NoIcon);
        return;
    }
    // The stored option was tested above; this tests the box itself, as the two are separate
    // values that a click or storeOptions brings together.
    if (!m_include->isChecked()) {
        m_ctx.tell(QStringLiteral("Please check option 'Include S-meter Data'"),
                   QMessageBox::NoIcon);
        return;
    }
    for (const qint16 raw : {200, 140, 70})
        m_ctx.s.feedSMeter(raw);
}

void SmeterPages::saveDesign()
{
    // While another site action runs the design waits, and so does the
    // working copy: it holds what the site holds.
    if (!m_ctx.begin())
        return;
    const QString copy = m_ctx.paths.htmlFile(QStringLiteral("subcharts.php"));
    // The result may be empty, so the condition below asks for !page first; its other tests
    // dereference it. A template taken instead is still written to copy and so replaces the
    // damaged file.
    std::optional<QString> page = ReadChartPage(copy);
    // A damaged working copy is neither written nor sent: the template serves.
    if (!page || page->size() < kChartPageMinimum || !page->contains(QLatin1String("//styles>:")) ||
        !page->contains(QLatin1String("//colors>:")))
        page = ReadChartPage(m_ctx.s.programFolder() + QStringLiteral("/CleanDB/subcharts.php"));
    if (!page) {
        // Each way out after a successful begin has to call end, or the action would still count
        // as running. It comes before the message, so the wait for the operator is not part of the
        // action.
        m_ctx.end();
        m_ctx.tell(QStringLiteral("The chart file subcharts.php cannot be read."),
                   QMessageBox::Warning);
        return;
    }
    SmeterDesign d;
    d.style = m_style->currentText();
    d.low = m_colors[0];
    d.high = m_colors[1];
    d.average = m_colors[2];
    d.peak = m_colors[3];
    d.back = m_colors[4];
    if (!WriteChartPage(copy, SubchartsPage(*page, d))) {
        m_ctx.end();
        m_ctx.cannotWrite(copy, QMessageBox::Warning);
        return;
    }
    // end belongs in the callback, so the action counts as running until the upload has reported
    // its result. Any result but 0 shows "Error".
    m_ctx.uploadFile(copy, QString(), [this](int result) {
        m_ctx.end();
        if (result != 0)
            m_ctx.setStatus(QStringLiteral("Error"));
    });
}

void SmeterPages::setPoint()
{
    QString refusal;
    // The checked radio button decides which point is set. A refusal changes neither the
    // calibration nor the buttons, so the operator can adjust the radio and click again.
    const std::optional<QString> calibration = CalibratedWith(
        m_ctx.g.SMeter.calibration(), m_ctx.g.RadioServer->webMeter(), m_s9->isChecked(), &refusal);
    if (!calibration) {
        m_ctx.tell(refusal, QMessageBox::Warning);
        return;
    }
    m_ctx.g.SMeter.calibrate(*calibration);
    // Once S9 is stored the next click sets S9+40. S9 stays disabled until reset, so further
    // clicks set the S9+40 point anew.
    m_s940->setEnabled(true);
    m_s940->setChecked(true);
    m_s9->setEnabled(false);
}

void SmeterPages::reset()
{
    // Undoes the swap made by setPoint, so the S9 point is asked for again before an S9+40 reading
    // is compared with it.
    m_s9->setEnabled(true);
    m_s9->setChecked(true);
    m_s940->setEnabled(false);
    m_ctx.g.SMeter.resetCalibration();
}

} // namespace velorin::website
