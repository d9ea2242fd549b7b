/*
 * Six tabs show one station: card, biography, spots, band bars, a calendar and news. The
 * operator's look-up goes out through the host's GetInfo, and showStation() brings in the data,
 * keeps the activity records and redraws what depends on them. The bars and the day colours are
 * both worked out from those records, so they must be stored before either is drawn. The flag
 * m_showing separates tab changes made by the panel from those of the operator, which are passed
 * to the host.
 */
#include "main/spots/manager/dxpanelinfo.h"

#include "main/core/globals.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/spots/manager/panelpictures.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace velorin::spots::manager {

namespace {

// The bars and the legend share these colours, so a change here keeps the two in step.
const QColor kCw(255, 0, 0), kDig(0, 255, 0), kVoice(100, 100, 255);

QTextBrowser *Browser(QWidget *parent, const char *name)
{
    auto *b = new QTextBrowser(parent);
    b->setObjectName(QLatin1String(name));
    // A clicked link must not make the browser load it in place of the text shown. A null parent
    // is fine here, as the tab widget takes the page over when it is added.
    b->setOpenLinks(false);
    return b;
}

// The prompt before a spot is chosen: picture 106 and a bold "Click spot"
// in a light-blue box with a grey border.
void ShowPrompt(QTextBrowser &card)
{
    // The pictures are added before the HTML that refers to them is laid out; showStation() keeps
    // the same order.
    AddPanelPictures(*card.document(), *card.style());
    card.setHtml(PanelNoticeBoxStart() + PanelPictureTag(106) +
                 QStringLiteral("&nbsp;&nbsp;<b>Click spot</b>") + PanelNoticeBoxEnd());
}

QString BarStyle(const QColor &c)
{
    return QStringLiteral("QProgressBar { background: black; border: 0; } "
                          "QProgressBar::chunk { background: %1; }")
        .arg(c.name());
}

} // namespace

dxPanelInfo::dxPanelInfo(Globals &g, PanelHostFinder &finder, QWidget *parent)
    : SidePanel(g, finder, QStringLiteral("dxPanelInfo"), QStringLiteral("Spot Info"), true, parent)
{
    // Bound at every layout, and already here: a tab picked before the first
    // layout is remembered too.
    bindHost();
    // Tabs are addressed by position further down: 3 is Bands, 4 Dates and 5 News. A tab inserted
    // earlier would shift those numbers, and also the index the host is given.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    m_tabs->setDocumentMode(true);
    body()->addWidget(m_tabs);

    auto *resizer = new QWidget;
    resizer->setObjectName(QStringLiteral("Resizer1"));
    auto *rv = new QVBoxLayout(resizer);
    rv->setContentsMargins(0, 0, 0, 0);
    m_card = Browser(resizer, "Label1");
    m_card->setFont(SpotFont(m_g));
    ShowPrompt(*m_card);
    rv->addWidget(m_card);
    m_tabs->addTab(resizer, QStringLiteral("Info"));
    m_wb3 = Browser(nullptr, "wb3");
    m_tabs->addTab(m_wb3, QStringLiteral("Bio"));
    m_wb1 = Browser(nullptr, "wb1");
    m_tabs->addTab(m_wb1, QStringLiteral("Spots"));

    auto *bands = new QWidget;
    auto *grid = new QGridLayout(bands);
    grid->setSpacing(1);
    const char *bandNames[] = {"160", "80", "40", "30", "20", "17", "15", "12", "10"};
    // Each entry is a band's first bar, and the tenth closes the last band, giving 26 bars in all.
    // The 30 metre band has two bars (9 and 10), the others three. The bar number is its grid row
    // too.
    const int bases[] = {0, 3, 6, 9, 11, 14, 17, 20, 23, 26};
    for (int b = 0; b < 9; ++b) {
        auto *label = new QLabel(QLatin1String(bandNames[b]), bands);
        label->setObjectName(QStringLiteral("Label3"));
        grid->addWidget(label, bases[b], 0, bases[b + 1] - bases[b], 1);
        for (int k = bases[b]; k < bases[b + 1]; ++k) {
            auto *bar = new QProgressBar(bands);
            bar->setObjectName(QStringLiteral("ProgressBar1"));
            bar->setProperty("index", k);
            bar->setRange(0, 100);
            bar->setTextVisible(false);
            bar->setMaximumHeight(8);
            // The offset within the band picks the mode: 0 is CW, 1 digital, 2 voice. Bar 10 is 10
            // - 9 = 1, the digital bar of 30 metres, which has no voice bar.
            const int mode = k - bases[b];
            bar->setStyleSheet(BarStyle(mode == 0 ? kCw : mode == 1 ? kDig : kVoice));
            bar->setValue(k * 4); // a staircase until the first station
            grid->addWidget(bar, k, 1);
            m_bars << bar;
        }
    }
    auto *legend = new QHBoxLayout;
    const struct
    {
        const char *shape, *label, *text;
        QColor colour;
    } swatches[] = {{"Shape3", "Label4", "CW", kCw},
                    {"Shape4", "Label5", "Dig", kDig},
                    {"Shape5", "Label6", "Voice", kVoice}};
    for (const auto &s : swatches) {
        auto *swatch = new QLabel(bands);
        swatch->setObjectName(QLatin1String(s.shape));
        swatch->setFixedSize(10, 10);
        swatch->setStyleSheet(QStringLiteral("background: %1;").arg(s.colour.name()));
        auto *label = new QLabel(QLatin1String(s.text), bands);
        label->setObjectName(QLatin1String(s.label));
        legend->addWidget(swatch);
        legend->addWidget(label);
    }
    // Row 26 is the first one below bars 0 to 25.
    grid->addLayout(legend, 26, 0, 1, 2);
    m_tabs->addTab(bands, QStringLiteral("Bands"));
    m_tabs->setTabToolTip(3, QStringLiteral("Graph of operating activitry by band"));

    auto *dates = new QWidget;
    auto *dv = new QVBoxLayout(dates);
    auto *label2 = new QLabel(dates);
    label2->setObjectName(QStringLiteral("Label2"));
    dv->addWidget(label2);
    m_calendar = new QCalendarWidget(dates);
    m_calendar->setObjectName(QStringLiteral("DatePicker1"));
    m_calendar->setGridVisible(true);
    m_calendar->setSelectedDate(QDate::currentDate().addDays(-30));
    dv->addWidget(m_calendar);
    auto *lookup = new QHBoxLayout;
    m_e1 = new QLineEdit(dates);
    m_e1->setObjectName(QStringLiteral("e1"));
    auto *go = new QPushButton(QStringLiteral("Go"), dates);
    go->setObjectName(QStringLiteral("PushButton1"));
    lookup->addWidget(m_e1);
    lookup->addWidget(go);
    dv->addLayout(lookup);
    m_tabs->addTab(dates, QStringLiteral("Dates"));
    m_tabs->setTabToolTip(4, QStringLiteral("Graph of activity by band"));
    m_wb2 = Browser(nullptr, "wb2");
    m_news = m_wb2;
    m_tabs->addTab(m_wb2, QStringLiteral("News"));
    // News stays hidden until showStation() is given some.
    m_tabs->setTabVisible(5, false);

    // The host is looked up again at the moment of the click, and without one the button does
    // nothing.
    connect(go, &QPushButton::clicked, this, [this] {
        bindHost();
        if (host())
            host()->GetInfo(m_e1->text());
    });
    // Go reached by Tab takes Enter as it takes Space.
    LetReturnPressButtons(this);
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged and would overwrite the host's remembered tab with 0.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_showing && host())
            host()->setSelectedTab(index);
    });
    // Only the days around the page shown are coloured, so turning to another month needs a new
    // pass.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this] { colourDays(); });
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this] { m_calendar->setToolTip(DayTooltip(m_activity, m_calendar->selectedDate())); });
}

void dxPanelInfo::showStation(const QString &call, const QString &card, const QString &bio,
                              const QString &comments, const std::optional<QString> &news,
                              const ActivityRecords &activity, const QString &countLine, int tab)
{
    AddPanelPictures(*m_card->document(), *m_card->style());
    m_card->setHtml(card);
    m_wb3->setHtml(bio);
    m_wb1->setHtml(comments);
    m_wb2->setHtml(news.value_or(QString()));
    // Hiding the News tab moves off it; the operator's tab stays theirs.
    const QScopedValueRollback showing(m_showing, true);
    // Without news the tab disappears, and if it was the current one the tab widget moves to
    // another. That change arrives while m_showing is true, so the host does not record it.
    m_tabs->setTabVisible(5, news.has_value());
    // The modified flag is set by typing and cleared by setText() and lookupStarted(). A call
    // typed while the look-up was under way therefore survives its answer.
    if (!m_e1->isModified())
        m_e1->setText(call.toUpper());
    findChild<QLabel *>(QStringLiteral("Label2"))->setText(countLine);
    // The day colours, the tool tip and the bars all read this member, so it is replaced before
    // they are refreshed.
    m_activity = activity;
    colourDays();
    m_calendar->setToolTip(DayTooltip(m_activity, m_calendar->selectedDate()));
    SetBandBars();
    resizeme();
    captionStrip()->setText(QStringLiteral("Spot Info ") + call.toUpper());
    // A negative tab leaves the current one, and so does 5 when there is no news, since a hidden
    // tab is not selected.
    if (tab >= 0 && tab < m_tabs->count() && m_tabs->isTabVisible(tab))
        m_tabs->setCurrentIndex(tab);
}

void dxPanelInfo::lookupStarted()
{
    m_e1->setModified(false);
}

void dxPanelInfo::SetBandBars()
{
    // The order must match the bars built in the constructor. QProgressBar ignores a value outside
    // its range of 0 to 100 and would keep the previous station's.
    const std::array<int, 26> values = BandBarValues(m_activity);
    for (int k = 0; k < 26; ++k)
        m_bars.at(k)->setValue(values[size_t(k)]);
}

int dxPanelInfo::barValue(int index) const
{
    // An index outside the bars gives -1, which no bar can show.
    return index >= 0 && index < m_bars.size() ? m_bars.at(index)->value() : -1;
}

void dxPanelInfo::colourDays()
{
    // The calendar keeps a format for a date until it is replaced, so the days coloured last time
    // are reset first; otherwise the former station's days would remain.
    for (const QDate &d : std::as_const(m_coloured))
        m_calendar->setDateTextFormat(d, QTextCharFormat());
    m_coloured.clear();
    // For February 2024 the loop runs from 25 January to 14 March, which covers the neighbouring
    // days on the page.
    const QDate first(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    // The page shows up to six weeks around the month.
    for (QDate d = first.addDays(-7); d < first.addMonths(1).addDays(14); d = d.addDays(1)) {
        // An invalid colour means the day has nothing to mark, and it keeps the plain look.
        const QColor c = DayColour(m_activity, d);
        if (!c.isValid())
            continue;
        QTextCharFormat f;
        f.setBackground(c);
        m_calendar->setDateTextFormat(d, f);
        m_coloured << d;
    }
}

void dxPanelInfo::resizeme()
{
    bindHost();
    // Bars take the width the panel gives beyond the labels (1200 twips).
    const int spare = width() - 80;
    // The minimum width never exceeds 40: a panel 100 wide gives 20, one 200 wide gives 40. At 80
    // or less the bars keep the width they had.
    if (spare > 0)
        for (QProgressBar *bar : std::as_const(m_bars))
            bar->setMinimumWidth(qMin(spare, 40));
}

void dxPanelInfo::resizeEvent(QResizeEvent *event)
{
    SidePanel::resizeEvent(event);
    resizeme();
}

} // namespace velorin::spots::manager
