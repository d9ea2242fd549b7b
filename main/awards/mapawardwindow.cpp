/*
 * Shows an award as a map whose areas are flood-filled by status, above a row of boxes, buttons
 * and a four-panel status bar. The base class lays out the window from a MapWindowLayout, keeps
 * its place in Globals, and calls the subclass's refresh() from run() on activation, Show and All
 * Logs. Each subclass registers its fill points once with setAreas(), in the same order as the
 * areas of its result, because colours and points are matched by index alone. A refresh then
 * restores the picture, fills the request from the boxes, counts, fills the areas, writes the
 * labels and title on top, and sets the panels.
 */
#include "main/awards/mapawardwindow.h"

#include "data/awardmaps.h"
#include "data/worldmaps.h"
#include "main/awards/awardcategories.h"
#include "main/awards/awardwindowframe.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/typedlist.h"
#include "main/logbook/modetable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>

namespace velorin::awards {

namespace {

constexpr int Black = 0;

} // namespace

// The first run() waits for the frame's signal and is not called here: refresh() belongs to the
// subclass, which does not exist yet while this constructor runs.
MapAwardWindow::MapAwardWindow(Globals &g, std::unique_ptr<MapWindowServices> services,
                               MapWindowLayout layout, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services)), m_layout(std::move(layout))
{
    Q_ASSERT(m_s);
    NameAwardWindow(this, m_layout.form, m_layout.caption);
    data::InitWorldMaps();
    buildControls();
    m_frame = new AwardWindowFrame(this);
    connect(m_frame, &AwardWindowFrame::firstShown, this, [this] { place(); });
    connect(m_frame, &AwardWindowFrame::activated, this, [this] { run(); });
}

MapAwardWindow::~MapAwardWindow() = default;

// Places the controls from left to right and only then fixes the window's width, since a wide font
// can push the row beyond its designed size. The geometry recorded at the end is the base that
// resizeEvent() works from.
void MapAwardWindow::buildControls()
{
    const QSize map = m_layout.canvasSize;
    m_pic = new canvas::Pic(this);
    m_pic->setObjectName(QStringLiteral("Pic1"));
    m_pic->setFrameShape(QFrame::NoFrame);
    m_pic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pic->setTextAntialiased(false);
    m_pic->SetBitmap(QString(), QImage(m_layout.picture));
    const int top = map.height() + 10;
    // Each control at its place, or right of the one before where a wider
    // font would let them overlap.
    int right = 0;
    // `right` carries the edge of the control placed last, so the calls must run from left to
    // right. With 15 twips to the pixel, a label at 120 starts at 8; if it is 45 wide it ends at
    // 53, and the box designed for 720 (48) moves to 59 to keep a gap of 6.
    const auto flow = [&right](QWidget *w, int left, int width, int y, int height) {
        const int x = qMax(TwipsToPixels(left), right == 0 ? 0 : right + 6);
        w->setGeometry(x, y, width, height);
        right = x + width;
    };
    const auto label = [this, top, &flow](const char *name, const QString &text, int left) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        flow(l, left, l->sizeHint().width(), top + 4, l->sizeHint().height());
        return l;
    };
    const auto combo = [this, top, &flow](const char *name, const QStringList &items, int left) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // As designed, or wider where the font needs it for the longest item.
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->addItems(items);
        flow(c, left, qMax(TwipsToPixels(1215), c->sizeHint().width()), top,
             TwipsToPixels(315) + 2);
        c->lineEdit()->setCursorPosition(0);
        return c;
    };
    const auto button = [this, top, &flow](const char *name, const char *caption, int left, int w) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        flow(b, left, qMax(TwipsToPixels(w), b->sizeHint().width()), top - 2, TwipsToPixels(375));
        return b;
    };
    label("Label1", QStringLiteral("Award"), 120);
    m_combo1 = combo("Combo1", m_layout.awards, 720);
    label("Label2", m_layout.endorsementCaption, 2040);
    m_combo2 = combo("Combo2", m_layout.endorsements, 3120);
    m_check1 = button("Check1", "All Logs", 4440, 975);
    m_check1->setCheckable(true);
    m_command2 = button("Command2", "Show", 5520, 975);
    m_command1 = button("Command1", "OK", m_layout.okLeft, m_layout.okWidth);
    // The designed right edge of the OK button or the real one, whichever is further. For the WAS
    // map at 15 twips to the pixel that is at least (7080 + 1095) / 15 + 15 = 560, so the map of
    // 555 sits 2 pixels in.
    const int width =
        qMax(TwipsToPixels(m_layout.okLeft + m_layout.okWidth), right) + m_layout.rightMarginPx;
    m_pic->setGeometry((width - map.width()) / 2, 0, map.width(), map.height());
    // The menu is created further down; the handler reads the member only when the mouse acts, so
    // the order does no harm.
    connect(m_pic, &canvas::Pic::MouseAction, this, [this](int action, int, int, int) {
        if (action == 2)
            m_rightMouse->popup(QCursor::pos());
    });

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(0, map.height() + 3, width, 2);

    // Enter in the boxes: the window frame's.
    m_command1->setDefault(true);
    // A click reaches run() after the button has toggled, so scope() already sees the new state.
    connect(m_check1, &QPushButton::clicked, this, &MapAwardWindow::run);
    connect(m_command2, &QPushButton::clicked, this, &MapAwardWindow::run);
    connect(m_command1, &QPushButton::clicked, this, &QWidget::close);
    // An award typed in switches nothing; only one picked from the list does.
    ChoiceOnlyFromList(m_combo1);
    // Disabling the box does not clear it: fillRequest() still passes its text on.
    connect(m_combo1, &QComboBox::activated, this,
            [this] { m_combo2->setEnabled(m_combo1->currentText() != m_layout.fiveBandAward); });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    // There are four labels whatever the layout says, because panel() and setPanels() index all of
    // them. Panels without a width in the layout share the free room equally.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(m_status);
        if (i < m_layout.panelTwips.size()) {
            // The last panel takes what is left beyond its own width.
            const int w = TwipsToPixels(m_layout.panelTwips.at(i));
            if (i == 3)
                l->setMinimumWidth(w);
            else
                l->setFixedWidth(w);
            m_status->addWidget(l, i == 3 ? 1 : 0);
        } else {
            m_status->addWidget(l, 1);
        }
        m_panels << l;
    }
    const int statusTop = top + TwipsToPixels(375) + 8;
    m_status->setGeometry(0, statusTop, width, m_status->sizeHint().height());
    // The smallest size of the window and the zero point for growth in resizeEvent().
    m_laidOut = QSize(width, statusTop + m_status->sizeHint().height());
    // Records the designed places before the window can be resized. The map is left out because it
    // is scaled, not shifted; the panel labels are children of the status bar and move with it.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != m_pic && !w->isWindow())
            m_belowMap.append({w, w->geometry()});
    setMinimumSize(m_laidOut);
    resize(m_laidOut);

    m_rightMouse = new QMenu(this);
    m_rightMouse->setObjectName(QStringLiteral("puRightMouse"));
    QAction *copy = m_rightMouse->addAction(m_layout.copyCaption);
    copy->setObjectName(QStringLiteral("mnuCopy"));
    connect(copy, &QAction::triggered, this, [this] { m_pic->CopyToClipboard(QString()); });
}

// Gives all extra height to the map and shifts the controls down by it. The map keeps its
// proportions, so the tighter direction sets the scale: a WAS window grown by 300 by 180 compares
// 855/555 with 540/360, takes 1.5, and shows the map at 832 by 540 with a zoom of 150.
void MapAwardWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Growth is never negative, so the map does not shrink below its designed size even if a
    // smaller size arrives.
    const QSize extra = (size() - m_laidOut).expandedTo(QSize(0, 0));
    for (const auto &[w, laidOut] : std::as_const(m_belowMap)) {
        // The line and the status bar run the whole width.
        const bool across = laidOut.width() >= m_laidOut.width();
        w->setGeometry(
            laidOut.translated(0, extra.height()).adjusted(0, 0, across ? extra.width() : 0, 0));
    }
    const QSize map = m_layout.canvasSize;
    const double scale = qMin(double(map.width() + extra.width()) / map.width(),
                              double(map.height() + extra.height()) / map.height());
    const QSize shown(int(map.width() * scale), int(map.height() * scale));
    const int room = map.height() + extra.height();
    m_pic->setGeometry((width() - shown.width()) / 2, (room - shown.height()) / 2, shown.width(),
                       shown.height());
    m_pic->ZoomBitmap(QString(), scale * 100);
}

// The sub-window exists only once this widget has been put into it, so its title bar is set on the
// parent change. The flags leave the system menu and the close button, but no minimise or maximise
// button.
void MapAwardWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ParentChange || !m_layout.fixedFrame)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// Works in twips, the unit closeEvent() stores. A stored 0 counts as no stored place, separately
// for top and left; the default is then an eighth down and a third across. In an area of 1200 by
// 800 pixels that is 400 from the left and 100 from the top.
void MapAwardWindow::place()
{
    QWidget *host = m_frame->host();
    const QWidget *frame = host->parentWidget() ? host->parentWidget()->window() : nullptr;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize area = frame    ? frame->size()
                       : screen ? screen->geometry().size()
                                : QSize(1024, 768);
    const qint32 savedTop = m_g.*m_layout.savedTop, savedLeft = m_g.*m_layout.savedLeft;
    const int top = savedTop != 0 ? savedTop : area.height() * TwipsPerPixel / 8;
    const int left = savedLeft != 0 ? savedLeft : area.width() * TwipsPerPixel / 3;
    host->move(TwipsToPixels(left), TwipsToPixels(top));
    // When another widget hosts the window, it needs this window's size plus its own borders,
    // which are the difference between its size and its contents.
    if (host != this)
        host->resize(host->minimumSizeHint().expandedTo(
            size() + (host->size() - host->contentsRect().size())));
}

// `busy` lives until refresh() has returned, by whichever path.
void MapAwardWindow::run()
{
    ++m_refreshes;
    const BusyPointer busy;
    refresh();
}

// Panels are numbered from 1; any other number gives an empty text.
QString MapAwardWindow::panel(int number) const
{
    return number >= 1 && number <= 4 ? m_panels.at(number - 1)->text() : QString();
}

// Starts from a fresh picture, which drops the fills and texts of the last refresh. The picture
// found along with the areas is preferred, since fillMap() uses the points that belong to it. The
// legend points must come in the order not worked, worked, card sent, confirmed.
void MapAwardWindow::startMap(const std::vector<QPoint> &legend)
{
    m_pic->SetBitmap(QString(),
                     m_areas.picture.isNull() ? QImage(m_layout.picture) : m_areas.picture);
    const int colours[] = {MapStatusColour(CellStatus::None), MapStatusColour(CellStatus::Worked),
                           MapStatusColour(CellStatus::Sent),
                           MapStatusColour(CellStatus::Confirmed)};
    for (size_t i = 0; i < legend.size() && i < 4; ++i)
        fillAreas({legend[i]}, colours[i]);
}

// Shows the bitmap once after the last point, not after each one.
void MapAwardWindow::fillAreas(const std::vector<QPoint> &points, int colour)
{
    m_pic->setFillColor(colour);
    for (const QPoint &p : points)
        m_pic->FloodFill(p.x(), p.y(), 0, 0, 0, 1);
    m_pic->ShowBitmap(QString(), 1);
}

// Keeps the prepared picture and its points together in m_areas, so a refresh does not search the
// picture again. The outer index of `seeds` is the area's number in fillMap().
void MapAwardWindow::setAreas(const std::vector<std::vector<QPoint>> &seeds, const QRect &legend)
{
    m_areas = FindMapAreas(QImage(m_layout.picture), seeds, legend);
}

// The shorter list ends the loop; areas beyond it keep the colour of the picture.
void MapAwardWindow::fillMap(const std::vector<int> &colours)
{
    for (size_t i = 0; i < m_areas.seeds.size() && i < colours.size(); ++i)
        fillAreas(m_areas.seeds[i], colours[i]);
}

// The font stays set on the map until the next call, so a caller's labels must be drawn before
// drawTitle(), which switches to its own.
void MapAwardWindow::setTextFont(const QString &face, int size)
{
    m_pic->setForeColor(Black);
    m_pic->setFontName(face);
    m_pic->setFontSize(size);
    m_pic->setFontBold(false);
}

// Typed text is taken as it stands, so the award may be one outside the table. Reading the scope
// can bring up a message.
void MapAwardWindow::fillRequest(MapRequest &r)
{
    r.logbookPath = m_g.Log.path();
    r.award = m_combo1->currentText();
    r.endorsement = m_combo2->currentText();
    r.scope = scope();
}

// The font must be set before the text is measured. The centre is that of the unscaled canvas: a
// title 154 wide on 555 gives 200.5, which rounds to the even 200.
void MapAwardWindow::drawTitle(int y)
{
    setTextFont(QStringLiteral("4"), 18);
    const QString title = m_g.MyCall + QLatin1Char(' ') + m_combo1->currentText();
    const int x =
        RoundHalfEven(m_layout.canvasSize.width() / 2.0 - m_pic->GetTextWidth(title) / 2.0);
    m_pic->DrawText(x, y, title);
    m_pic->ShowBitmap(QString(), 1);
}

// Panels beyond the given texts keep what they showed.
void MapAwardWindow::setPanels(const QStringList &texts)
{
    for (int i = 0; i < 4 && i < texts.size(); ++i)
        m_panels[i]->setText(texts.at(i));
}

// With All Logs checked but no log selected the user is told, yet the scope is still returned and
// the count goes on with it.
LogScope MapAwardWindow::scope()
{
    if (!m_check1->isChecked())
        return LogScope::current(m_g.Log.logName());
    LogScope s = LogScope::all(m_g.Log.allLogSelected(), m_g.Log.logName());
    if (s.noneSelected)
        inform(NoLogsSelectedMessage());
    return s;
}

void MapAwardWindow::closeEvent(QCloseEvent *event)
{
    // Only a window in its normal state keeps its place.
    if (!(m_frame->host()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        // Stored in twips, as place() reads them back.
        const QRect t = m_frame->twipsGeometry();
        m_g.*m_layout.savedLeft = t.x();
        m_g.*m_layout.savedTop = t.y();
    }
    event->accept();
}

// --- WAS -------------------------------------------------------------------------------------

Form50::Form50(Globals &g, std::unique_ptr<MapWindowServices> services, QWidget *parent)
    : MapAwardWindow(g, std::move(services),
                     {QStringLiteral("Form50"),
                      QStringLiteral("WAS"),
                      data::WasMapResource(),
                      QSize(555, 360),
                      WasMapAwards(),
                      QStringLiteral("Endorsements"),
                      WasMapEndorsements(),
                      QStringLiteral("5BWAS"),
                      &Globals::AwardWASLeft,
                      &Globals::AwardWASTop,
                      7080,
                      1095,
                      15,
                      QStringLiteral("Copy"),
                      {2000, 2000, 2000, 2690},
                      true},
                     parent)
{
    // The mode groups are kept as members and not read on each refresh; the same lambda is handed
    // on to renew them when the stored mode table is saved.
    const auto readModes = [this] {
        m_digital = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("RTTY"));
        m_phone = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("PHONE"));
    };
    readModes();
    RereadWhenSaved(*m_g.Tables, StoredTable::Modes, this, readModes);
    std::vector<std::vector<QPoint>> seeds;
    // The state table's order becomes the area order, and refresh() builds its colours in that
    // order too. A state listed among the second points gets several points in one entry, so all
    // its parts take the same colour.
    for (const data::WasState &state : data::WasStates()) {
        std::vector<QPoint> points{QPoint(state.x, state.y)};
        for (const data::MapSeed &second : data::WasSecondPoints())
            if (qstrcmp(second.code, state.code) == 0)
                points.emplace_back(second.x, second.y);
        seeds.push_back(std::move(points));
    }
    setAreas(seeds, data::WasLegendBox());
}

// Tells three outcomes apart: no result is an unreadable logbook, which gives a grey map and a
// message; a result without contacts returns early; anything else is painted, labelled and
// totalled.
void Form50::refresh()
{
    startMap(data::WasLegendPoints());
    WasRequest r;
    fillRequest(r);
    r.digitalModes = m_digital;
    r.phoneModes = m_phone;
    QString error;
    std::optional<WasResult> result = ComputeWas(r, &error);
    // The filled-in states are a change of the contacts like any other.
    if (result && result->statesFilled > 0)
        ContactsWritten(m_g.Log);
    // No contact to count: the states stay black under the painted legend
    // and the totals keep what they showed.
    if (result && !result->anyContact)
        return;
    m_result = result.value_or(WasResult{});
    if (!result) {
        // The empty result has no slot count of its own: 50 states, times five bands for 5BWAS,
        // make 250.
        m_result.totals.slotCount = r.award == QLatin1String("5BWAS") ? 250 : 50;
        // An unreadable logbook is no map without contacts.
        inform(QStringLiteral("The WAS map cannot be counted: ") + error);
    }
    // Every state takes its colour, "not worked" too, so no land stays black.
    const auto &states = data::WasStates();
    std::vector<int> colours;
    for (size_t i = 0; i < states.size(); ++i) {
        // The result holds exactly 50 states, so the state table must not be longer.
        const AreaStatus &s = m_result.states[i];
        // For five bands the colour comes from all of them together: four confirmed bands and one
        // not worked give no status, so the state is grey.
        const CellStatus status = m_result.fiveBand ? WasFiveBandStatus(s.bands) : s.award;
        colours.push_back(MapStatusColour(m_result.anyContact ? status : CellStatus::None));
    }
    fillMap(colours);
    // An unreadable logbook leaves the map unlabelled.
    if (m_result.anyContact) {
        // The codes are written at the very points the fills start from, so they must follow
        // fillMap(); text already there would get in the way of the fill.
        setTextFont(QStringLiteral("1"), 10);
        for (const data::WasState &s : states)
            pic()->DrawText(s.x, s.y, QLatin1String(s.code));
        drawTitle(7);
    }
    setPanels(MapTotalsPanels(m_result.totals, m_result.fiveBand));
}

// --- WAC -------------------------------------------------------------------------------------

Form51::Form51(Globals &g, std::unique_ptr<MapWindowServices> services, QWidget *parent)
    : MapAwardWindow(g, std::move(services),
                     {QStringLiteral("Form51"), QStringLiteral("WAC"), data::WacMapResource(),
                      QSize(538, 274), WacMapAwards(), QStringLiteral("Endorsement"),
                      WacMapEndorsements(), QStringLiteral("5-Band"), &Globals::AwardWACLeft,
                      &Globals::AwardWACTop, 6840, 1095, TwipsToPixels(150),
                      QStringLiteral("C&opy")},
                     parent)
{
    std::vector<std::vector<QPoint>> seeds;
    for (const data::WacContinent &c : data::WacContinents())
        seeds.push_back(c.seeds);
    setAreas(seeds, data::WacLegendBox());
}

// Takes the map's present height, so the value grows when the window is enlarged. At 15 twips to
// the pixel the designed map gives 274 * 15 + 1200 = 5310, plus the caption's difference.
int Form51::layoutHeightTwips() const
{
    return pic()->height() * TwipsPerPixel + 1200 + m_g.CaptionHeightDelta;
}

// Unlike the WAS refresh, this one replaces m_result before it looks for contacts, and it tells
// the user when there are none.
void Form51::refresh()
{
    // The legend points from the top are "Not Work" ... "Confirmed".
    startMap(data::WacLegendPoints());
    WacRequest r;
    fillRequest(r);
    QString error;
    std::optional<WacResult> result = ComputeWac(r, &error);
    m_result = result.value_or(WacResult{});
    if (!result) {
        m_result.totals.slotCount = r.award == QLatin1String("5-Band") ? 30 : 6;
        inform(QStringLiteral("The WAC map cannot be counted: ") + error);
    }
    if (result && !m_result.anyContact) {
        // The continents stay black and the totals keep what they showed.
        inform(QStringLiteral("No contacts found."));
        return;
    }
    const auto &continents = data::WacContinents();
    std::vector<int> colours;
    // Every award is painted from `award`, 5-Band included; the bands are not looked at here.
    for (size_t i = 0; i < continents.size(); ++i)
        colours.push_back(
            MapStatusColour(m_result.anyContact ? m_result.continents[i].award : CellStatus::None));
    fillMap(colours);
    // Only an unreadable logbook gets this far without contacts: its continents are grey, and it
    // gets neither names nor a title.
    if (!m_result.anyContact) {
        setPanels(MapTotalsPanels(m_result.totals, false));
        return;
    }
    struct Name
    {
        const char *text;
        QPoint at;
    };
    // Needs at least one point for each continent, and the table in the order NA, SA, EU, AF, AS,
    // OC.
    const auto first = [&](size_t i) { return continents[i].seeds.front(); };
    // The two-word names are set on two lines beside the continent's first point. With that point
    // at (200, 150), "South" goes to (217, 150) and "America" to (210, 165).
    const Name names[] = {{"South", first(1) + QPoint(17, 0)},
                          {"America", first(1) + QPoint(10, 15)},
                          {"North", first(0) + QPoint(17, 0)},
                          {"America", first(0) + QPoint(10, 15)},
                          {"Africa", first(3)},
                          {"Europe", first(2)},
                          {"Oceania", first(5)},
                          {"Asia", first(4)}};
    setTextFont(QStringLiteral("1"), 12);
    for (const Name &n : names)
        pic()->DrawText(n.at.x(), n.at.y(), QLatin1String(n.text));
    drawTitle(5);
    setPanels(MapTotalsPanels(m_result.totals, false));
}

} // namespace velorin::awards
