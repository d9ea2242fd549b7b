/*
 * Builds the panel's three tabs and turns clicks, keys and calendar days into queries on the log
 * grid. The handlers change m_sel together with the look of the buttons; ApplyFilter then makes
 * conditions from m_sel and hands them to the grid, and runQuery starts the query. Follow Rig and
 * Clear All skip ApplyFilter and set or empty the grid's filter directly. For band and mode
 * buttons eventFilter takes the mouse events and calls SelectBand or ModeButtonUp, which set the
 * checked state themselves.
 */
#include "main/logwindow/panels/filterpanel.h"

#include "main/core/globals.h"
#include "main/core/widgets/modepictures.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowport.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCharFormat>

namespace velorin {

namespace {

// The position is the band index used everywhere here: it must agree with FilterSelection::bands
// and the order of FilterBands().
const char *const BandCaptions[12] = {"160", "80", "60", "40", "30", "20",
                                      "17",  "15", "12", "10", "6",  "2"};
// Same order as the pictures in the constructor and the flags in ModeButtonUp.
const char *const ModeCaptions[3] = {"SSB", "Digital", "CW"};

} // namespace

FilterPanel::FilterPanel(LogWindowPort &window, Globals &g, QWidget *parent)
    : SidePanel(QStringLiteral("alPanelFilter"), QStringLiteral("Filter"), true, parent),
      m_w(window), m_g(g)
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    body()->addWidget(m_tabs, 1);

    auto *bands = new QWidget;
    auto *grid = new QGridLayout(bands);
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(BandCaptions[i]), bands);
        b->setObjectName(QStringLiteral("cmdBand%1").arg(i));
        b->setCheckable(true);
        b->installEventFilter(this);
        // Fills column by column in rows 0 to 3: index 5 ("20") lands in row 1, column 1. The
        // quick buttons start at row 4.
        grid->addWidget(b, i % 4, i / 4);
        m_bands << b;
    }
    // Captures locals by reference, so it may be called only inside the constructor; the handlers
    // passed to it capture just the panel. "VHF/UHF" gets the object name cmdQuickVHFUHF.
    const auto quick = [&](const char *caption, int row, int column, auto handler) {
        auto *b = new QPushButton(QString::fromLatin1(caption), bands);
        b->setObjectName(
            QStringLiteral("cmdQuick") +
            QString::fromLatin1(caption).remove(QLatin1Char(' ')).remove(QLatin1Char('/')));
        connect(b, &QPushButton::clicked, this, handler);
        grid->addWidget(b, row, column);
        m_quick << b;
        return b;
    };
    quick("Select All", 4, 0, [this] { SelectAll(); });
    // The one checkable quick button. Its click toggles the check before FollowRig runs, and
    // FollowRig then sets it again from m_followRig.
    quick("Follow Rig", 4, 1, [this] { FollowRig(); })->setCheckable(true);
    quick("Clear All", 5, 0, [this] { ClearAll(); });
    // The numbers are positions in BandCaptions: HF covers 160 to 10, WARC is 30, 17 and 12,
    // VHF/UHF is 6 and 2.
    quick("HF", 5, 1, [this] { QuickBands({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}); });
    quick("WARC", 6, 1, [this] { QuickBands({4, 6, 8}); });
    quick("VHF/UHF", 7, 1, [this] { QuickBands({10, 11}); });
    grid->setRowStretch(8, 1);
    m_tabs->addTab(bands, QStringLiteral("Bands"));
    m_tabs->setTabToolTip(0, QStringLiteral("Filter by selected band"));

    auto *modes = new QWidget;
    auto *modeLayout = new QVBoxLayout(modes);
    const ModePicture pictures[] = {ModePicture::Phone, ModePicture::Digital, ModePicture::Cw};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(ModeCaptions[i]), modes);
        b->setIcon(ModePictureIcon(pictures[i]));
        b->setIconSize(QSize(32, 32));
        b->setObjectName(QStringLiteral("cmdMode%1").arg(i));
        b->setCheckable(true);
        b->setMinimumHeight(48);
        b->installEventFilter(this);
        modeLayout->addWidget(b);
        m_modes << b;
    }
    modeLayout->addStretch(1);
    m_tabs->addTab(modes, QStringLiteral("Modes"));
    m_tabs->setTabToolTip(1, QStringLiteral("Filter by selected modes"));

    auto *dates = new QWidget;
    auto *dateLayout = new QVBoxLayout(dates);
    m_calendar = new QCalendarWidget(dates);
    m_calendar->setObjectName(QStringLiteral("DatePicker1"));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    dateLayout->addWidget(m_calendar);
    auto *row = new QHBoxLayout;
    auto *none = new QPushButton(QStringLiteral("None"), dates);
    none->setObjectName(QStringLiteral("cmdNone"));
    auto *today = new QPushButton(QStringLiteral("Today"), dates);
    today->setObjectName(QStringLiteral("cmdToday"));
    row->addWidget(none);
    row->addWidget(today);
    dateLayout->addLayout(row);
    dateLayout->addStretch(1);
    m_tabs->addTab(dates, QStringLiteral("Dates"));
    m_tabs->setTabToolTip(2, QStringLiteral("Filter by selected days"));
    connect(none, &QPushButton::clicked, this, [this] { NoDays(); });
    connect(today, &QPushButton::clicked, this, [this] {
        const QDate d = QDate::currentDate();
        // Moving the selection chooses the day; today chosen already is kept.
        m_calendar->setSelectedDate(d);
        // Setting the date may already have run chooseDay, which with Shift or Ctrl held can
        // choose a longer span. Resetting the anchor and the earlier span makes today a fresh
        // block, and the test below narrows the choice to that one day.
        m_anchor = d;
        m_earlier = {};
        if (m_sel.firstDay != d || m_sel.lastDay != d)
            ChooseDays(d, d);
    });
    // A day chosen by the mouse or the arrow keys; a click on the day already
    // chosen chooses it again (after Clear All, say). Shift extends the block
    // from the day it began at, Ctrl adds a block: the days from the first
    // block's first to the last block's last are chosen.
    const auto chooseDay = [this](const QDate &d) {
        // The calendar's signals carry only the date, so the modifiers are asked for here.
        const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
        if (!(mods & Qt::ShiftModifier) || !m_anchor.isValid()) {
            // Ctrl needs an existing block and a chosen span to add to; otherwise the click starts
            // afresh like a plain one.
            const bool another = mods & Qt::ControlModifier && m_anchor.isValid() &&
                                 m_sel.firstDay.isValid() && m_sel.lastDay.isValid();
            // Both signals of one click see the block it began already.
            if (!(another && m_anchor == d))
                m_earlier =
                    another ? std::pair{m_sel.firstDay, m_sel.lastDay} : std::pair<QDate, QDate>{};
            m_anchor = d;
        }
        // Example: days 3 to 5 are chosen and Ctrl-click takes day 10. The earlier span is 3 to 5,
        // the anchor 10, and the result 3 to 10. Shift-click on day 12 then keeps the anchor and
        // gives 3 to 12.
        QDate first = std::min(m_anchor, d);
        QDate last = std::max(m_anchor, d);
        if (m_earlier.first.isValid()) {
            first = std::min(first, m_earlier.first);
            last = std::max(last, m_earlier.second);
        }
        // One click can arrive as both selectionChanged and clicked; the second finds the span
        // already chosen and starts no second query.
        if (first != m_sel.firstDay || last != m_sel.lastDay)
            ChooseDays(first, last);
    };
    connect(m_calendar, &QCalendarWidget::selectionChanged, this,
            [this, chooseDay] { chooseDay(m_calendar->selectedDate()); });
    connect(m_calendar, &QCalendarWidget::clicked, this, chooseDay);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { markMonth(year, month); });
    // The page signal comes only when the month changes, so the first month is marked here.
    markMonth(m_calendar->yearShown(), m_calendar->monthShown());
}

QPushButton *FilterPanel::quickButton(const QString &caption) const
{
    for (QPushButton *b : m_quick)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Setting a format for the null date clears the formats of all days, so marks from the month shown
// before do not stay behind.
void FilterPanel::markMonth(int year, int month)
{
    // One query per month shown; the days are drawn with the marking colour.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    m_marked = ContactDaysOfMonth(m_g.Log.path(), m_g.Log.logName(), year, month);
    QTextCharFormat mark;
    mark.setBackground(QColor(255, 200, 200));
    for (const QDate &d : std::as_const(m_marked))
        m_calendar->setDateTextFormat(d, mark);
}

bool FilterPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Space on a button in focus chooses as the mouse does: a band as the
    // key goes down, a mode group as it comes up. Enter chooses either as it
    // goes down, as it clicks any other button.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // The cast pointers are only compared, not followed; indexOf gives -1 for a widget that is
        // no band or mode button.
        const int band = m_bands.indexOf(static_cast<QPushButton *>(watched));
        const int mode = m_modes.indexOf(static_cast<QPushButton *>(watched));
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if ((band >= 0 || mode >= 0) && enter) {
            if (event->type() == QEvent::KeyPress && !k->isAutoRepeat()) {
                if (band >= 0)
                    SelectBand(band, k->modifiers());
                else
                    ModeButtonUp(mode, k->modifiers());
            }
            // Taken also on release and repeat, so that the button does not click or toggle itself
            // on top of the choice made here.
            return true;
        }
        if ((band >= 0 || mode >= 0) && (k->key() == Qt::Key_Space || k->key() == Qt::Key_Select)) {
            // A held key repeats; without this test a band would flip on and off while Space is
            // down.
            if (!k->isAutoRepeat()) {
                if (band >= 0 && event->type() == QEvent::KeyPress)
                    SelectBand(band, k->modifiers());
                else if (mode >= 0 && event->type() == QEvent::KeyRelease)
                    ModeButtonUp(mode, k->modifiers());
            }
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick) {
        const auto *m = static_cast<QMouseEvent *>(event);
        const int band = m_bands.indexOf(static_cast<QPushButton *>(watched));
        const int mode = m_modes.indexOf(static_cast<QPushButton *>(watched));
        // Only the left button chooses; the others leave the filter alone.
        const bool left = m->button() == Qt::LeftButton;
        if (band >= 0) {
            if (left && event->type() == QEvent::MouseButtonPress)
                SelectBand(band, m->modifiers());
            // The second press of a double click comes as MouseButtonDblClick and is swallowed
            // here, so the band is chosen once and not flipped back.
            return true;
        }
        if (mode >= 0) {
            if (left && event->type() == QEvent::MouseButtonRelease)
                ModeButtonUp(mode, m->modifiers());
            return true;
        }
    }
    return SidePanel::eventFilter(watched, event);
}

void FilterPanel::setPressed(QPushButton *b, bool pressed)
{
    // setChecked does not emit clicked, so no quick handler runs from here. It has no effect on
    // buttons that are not checkable; those change only their font.
    b->setChecked(pressed);
    QFont f = b->font();
    f.setBold(pressed);
    b->setFont(f);
}

// Releases the bands and empties the grid's next filter, but leaves modes and days in m_sel. It
// runs no query: the caller does that through ApplyFilter or runQuery.
void FilterPanel::ClearButtons()
{
    for (int i = 0; i < 12; ++i) {
        setPressed(m_bands.at(i), false);
        m_sel.bands[size_t(i)] = false;
    }
    if (LogGrid *grid = m_w.grid())
        grid->setNextQueryFilter({});
}

void FilterPanel::ReleaseQuickButtons()
{
    // Select All and Clear All are plain commands that are never shown as pressed.
    for (QPushButton *b : m_quick)
        if (b->text() != QLatin1String("Select All") && b->text() != QLatin1String("Clear All"))
            setPressed(b, false);
    m_followRig = false;
}

void FilterPanel::ShowBandButtons()
{
    for (int i = 0; i < 12; ++i)
        setPressed(m_bands.at(i), m_sel.bands[size_t(i)]);
}

void FilterPanel::SelectBand(int index, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || index >= 12)
        return;
    // A band chosen by hand ends Follow Rig, also when the modifiers below change no band.
    ReleaseQuickButtons();
    // Other modifiers are dropped: Enter on the numeric keypad carries KeypadModifier and would
    // otherwise not count as a plain press.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::NoModifier) {
        // That band alone, or none when it was already the only one.
        const bool only = std::count(m_sel.bands.cbegin(), m_sel.bands.cend(), true) == 1;
        // With 20 alone pressed, pressing 20 again leaves no band. With 20 and 40 pressed,
        // pressing 20 leaves 20 alone. This must be read before the loop clears the flags.
        const bool nowPressed = !(m_sel.bands[size_t(index)] && only);
        for (int i = 0; i < 12; ++i) {
            setPressed(m_bands.at(i), false);
            m_sel.bands[size_t(i)] = false;
        }
        setPressed(m_bands.at(index), nowPressed);
        m_sel.bands[size_t(index)] = nowPressed;
    } else if (mods == Qt::ControlModifier) {
        const bool nowPressed = !m_bands.at(index)->isChecked();
        setPressed(m_bands.at(index), nowPressed);
        m_sel.bands[size_t(index)] = nowPressed;
    }
    ApplyFilter();
}

void FilterPanel::ModeButtonUp(int index, Qt::KeyboardModifiers modifiers)
{
    if (index < 0 || index >= 3)
        return;
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    bool *flags[3] = {&m_sel.phone, &m_sel.digital, &m_sel.cw};
    // Shift or Alt changes nothing (the look and the flags stay together).
    if (mods == Qt::ControlModifier) {
        const bool nowPressed = !m_modes.at(index)->isChecked();
        setPressed(m_modes.at(index), nowPressed);
        *flags[index] = nowPressed;
    } else if (mods == Qt::NoModifier) {
        // Differs from the bands: with SSB and CW both pressed, a plain click on CW releases both,
        // as the new state is just the opposite of the button's own. It is read before the loop
        // unchecks the button.
        const bool nowPressed = !m_modes.at(index)->isChecked();
        for (int i = 0; i < 3; ++i) {
            setPressed(m_modes.at(i), false);
            *flags[i] = false;
        }
        setPressed(m_modes.at(index), nowPressed);
        *flags[index] = nowPressed;
    }
    ApplyFilter();
}

void FilterPanel::QuickBands(const QList<int> &indexes)
{
    ClearButtons();
    ReleaseQuickButtons();
    // The indexes are not checked and must lie in 0 to 11. They are set after ClearButtons, which
    // would wipe them.
    for (int i : indexes)
        m_sel.bands[size_t(i)] = true;
    ShowBandButtons();
    ApplyFilter();
}

// All twelve bands become a band condition, so contacts on other bands are left out; Clear All has
// no band condition at all.
void FilterPanel::SelectAll()
{
    for (int i = 0; i < 12; ++i)
        m_sel.bands[size_t(i)] = true;
    ShowBandButtons();
    ReleaseQuickButtons();
    ApplyFilter();
}

void FilterPanel::FollowRig()
{
    ClearButtons();
    // ReleaseQuickButtons is not called in this method because it would reset m_followRig, and a
    // second click could then not switch it off.
    const bool pressed = !m_followRig;
    m_followRig = pressed;
    // The caption must match the one given in the constructor: quickButton returns null for an
    // unknown caption and setPressed uses the pointer unchecked.
    setPressed(quickButton(QStringLiteral("Follow Rig")), pressed);
    LogGrid *grid = m_w.grid();
    if (grid) {
        // The band comes from the rig and not from the band flags, so the condition is set here,
        // with the band as it is at the click. Switched off, the filter stays empty.
        grid->setNextQueryFilter({});
        if (pressed)
            grid->addNextQueryCondition(
                {QStringLiteral("band"), QueryCondition::Op::EqualIgnoringCase, {m_g.Rig().sBand}});
    }
    runQuery();
}

void FilterPanel::ClearAll()
{
    ClearButtons();
    ReleaseQuickButtons();
    m_sel.firstDay = m_sel.lastDay = QDate();
    for (int i = 0; i < 3; ++i)
        setPressed(m_modes.at(i), false);
    m_sel.phone = m_sel.digital = m_sel.cw = false;
    // ClearButtons has already emptied the grid's filter, so the query runs without conditions
    // from the panel.
    runQuery();
}

// The first day must not lie after the last, or the two time conditions exclude each other and no
// contact matches. chooseDay orders the days before calling.
void FilterPanel::ChooseDays(const QDate &first, const QDate &last)
{
    m_sel.firstDay = first;
    m_sel.lastDay = last;
    ApplyFilter();
}

void FilterPanel::NoDays()
{
    // Without an anchor the next click starts a new block, even with Shift or Ctrl, and does not
    // add to the long span set below.
    m_anchor = QDate();
    m_earlier = {};
    // A real span and not invalid dates, so the time conditions stay in the query and contacts
    // after today are left out.
    m_sel.firstDay = QDate(1900, 1, 1);
    m_sel.lastDay = QDate::currentDate();
    ApplyFilter();
}

void FilterPanel::ApplyFilter()
{
    LogGrid *grid = m_w.grid();
    if (!grid)
        return;
    // The mode table is asked only for groups that are pressed.
    const QStringList phone =
        m_sel.phone ? AwardModeShorts(m_g.BandPlanDb, QStringLiteral("PHONE")) : QStringList();
    const QStringList digital =
        m_sel.digital ? AwardModeShorts(m_g.BandPlanDb, QStringLiteral("RTTY")) : QStringList();
    grid->setNextQueryFilter(FilterConditions(m_sel, phone, digital));
    runQuery();
}

// Nothing of m_sel is passed on here, so the caller must have set the grid's filter before.
// Without a grid nothing happens.
void FilterPanel::runQuery()
{
    QString call = QStringLiteral("*");
    if (LogGrid *grid = m_w.grid())
        grid->MakeQuery(m_g.Log.logName(), true, call);
}

} // namespace velorin
