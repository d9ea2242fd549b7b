#include "main/spots/manager/spotmanager.h"

#include "calldata/entity/geometry.h"
#include "main/core/alertqueues.h"
#include "main/core/eventloopturn.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/textpanes.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logoperations.h"
#include "main/spots/manager/dxpanelnotes.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/gridlayout.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/rules/spotlistbuilder.h"
#include "main/spots/spotintake.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>
#include <cmath>

// The DX Spot Manager window: building it, its settings, its opening and
// closing, and the grid's stored layout.
namespace velorin::spots::manager {

namespace {

QString Yn(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

double Form6::Callbook::bearing(double lat1, double lon1, double lat2, double lon2)
{
    return calldata::GreatCircleBearing(lat1, lon1, lat2, lon2);
}

std::optional<QString> Form6::Services::askPriority(const QString &current)
{
    QString answer = QLatin1Char(' ') + QString::number(qint64(current.toDouble()));
    Form56 dialog(answer, QApplication::activeWindow());
    runDialog(dialog);
    return answer;
}

void Form6::Services::message(const QString &text)
{
    QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Velorin"), text);
}

void Form6::Services::inform(const QString &text)
{
    message(text);
}

bool Form6::Services::confirm(const QString &text)
{
    return QMessageBox::question(QApplication::activeWindow(), QStringLiteral("Velorin"), text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

int Form6::Services::runDialog(QDialog &dialog)
{
    return dialog.exec();
}

bool Form6::Services::playClip(const QString &, qint32, qint32)
{
    return false;
}

void Form6::Services::stopClip() {}

Form6::Form6(Globals &g, QuickFilterState &filter, AlertQueues &queues,
             std::unique_ptr<Services> services, QWidget *parent)
    : QWidget(parent), m_g(g), m_filter(filter), m_queues(queues), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_g.ShuttingDown)
        return; // a window opened while the program ends stays empty
    m_outside = IsWindowOutside(m_g, qint32(OutsideWindowToken::DXSpotManager));
    DeleteSpotCounts(m_g.SpotListDb, m_g);
    // Every rule belongs to a named profile before the rules are read.
    FillMissingRuleProfiles(m_g.SpotListDb);
    if (m_s->rules())
        m_s->rules()->loadActiveRules();
    m_list = m_s->rules() ? &m_s->rules()->spotList()
                          : new spots::SpotListBuilder(m_g, m_filter, m_queues, this);
    m_model = new SpotListModel(this);
    m_g.TuneHistory.clear();
    buildWindow();
    buildCommands();
    applyGridFont();
    SetStatusStyle(m_g.DXSMStatusStyle);
    m_g.SpotManagerOpen = true;
    if (m_g.SpotFolders.selected() == 0)
        m_g.SpotFolders.select(1);
    m_folders->RefreshFolderList1();
    loadSettings();
    followGridLook();

    if (m_s->intake()) {
        const auto paneOf = [this](SpotIntake::Pane pane) {
            return pane == SpotIntake::Pane::Web      ? m_webText
                   : pane == SpotIntake::Pane::Telnet ? m_telnetText
                                                      : m_tncText;
        };
        connect(m_s->intake(), &SpotIntake::paneChanged, this,
                [paneOf](SpotIntake::Pane pane, const QString &text) {
                    QTextEdit *edit = paneOf(pane);
                    edit->setPlainText(text);
                    // The web pane's newest page is on top; the others grow at the end.
                    edit->moveCursor(pane == SpotIntake::Pane::Web ? QTextCursor::Start
                                                                   : QTextCursor::End);
                });
        // The packet and telnet panes take each chunk as it comes, once they
        // show what the intake shows (their design word until text came).
        const auto follow = [this, paneOf](SpotIntake::Pane pane) {
            QTextEdit *edit = paneOf(pane);
            edit->setPlainText(m_s->intake()->paneText(pane));
            edit->moveCursor(QTextCursor::End);
            m_paneFollows[pane == SpotIntake::Pane::Telnet ? 0 : 1] = true;
        };
        for (const SpotIntake::Pane pane : {SpotIntake::Pane::Telnet, SpotIntake::Pane::Packet})
            if (!m_s->intake()->paneText(pane).isEmpty())
                follow(pane);
        connect(m_s->intake(), &SpotIntake::paneAppended, this,
                [this, paneOf, follow](SpotIntake::Pane pane, const QString &text, qsizetype size) {
                    if (!m_paneFollows[pane == SpotIntake::Pane::Telnet ? 0 : 1])
                        follow(pane);
                    else
                        AppendKeepingNewest(*paneOf(pane), text, size);
                });
        // The caption names a cluster source once its spot lines came.
        connect(m_s->intake(), &SpotIntake::sourceSeen, this, [this](SpotIntake::Pane source) {
            bool &seen = source == SpotIntake::Pane::Telnet ? m_telnetSeen : m_packetSeen;
            if (!std::exchange(seen, true))
                FixCaption();
        });
        // New spots take the keyboard back to the grid when the operator is here.
        connect(m_s->intake(), &SpotIntake::batchStored, this, [this] { ReturnFocusToGrid(); });
        connect(m_s->intake(), &SpotIntake::statusChanged, this,
                [this](const QString &text) { m_status->showMessage(text); });
    }
    connect(m_list, &spots::SpotListBuilder::built, this, &Form6::showList);
    // A change of the quick filter anywhere requeries the list once, on the
    // next turn: the writer's action has finished by then.
    connect(&m_filter, &QuickFilterState::changed, this, [this] {
        if (!std::exchange(m_filterChangeQueued, true))
            QMetaObject::invokeMethod(this, &Form6::followQuickFilter, Qt::QueuedConnection);
    });
    if (m_s->rules())
        connect(m_s->rules(), &RuleEngine::passFinished, this, [this] { afterRulePass(); });

    BuildSpotListQuery(m_g.GridIndex);
    m_g.SpotList->setGridRefreshOwed(true);
    if (m_model->rowCount() == 0) {
        bool empty = false;
        ReadFirstRow(m_g.SpotListDb, QStringLiteral("SELECT count(*) FROM spots"), {},
                     [&](const QSqlQuery &q) { empty = q.value(0).toInt() == 0; });
        if (empty) {
            m_g.SpotList->setGridRefreshOwed(false);
            m_s->speak(QStringLiteral("The Spot List is empty."));
        }
    }
    m_status->showMessage(QStringLiteral("Idle"));
    // What the web requests last said, until they say more.
    if (m_s->intake() && !m_s->intake()->statusText().isEmpty())
        m_status->showMessage(m_s->intake()->statusText());

    m_layoutPath = GridLayoutPath(m_g.DataPath, m_s->programPath());
    applyGridLayout();
    m_waveFileFailed = !QFileInfo::exists(dataFile(QStringLiteral("audio/comb3.wav")));
    m_done = true;
    m_webStopped = false;
    personaliseHeaderPage();
    m_refreshGridNow = true;

    m_timer2 = new QTimer(this);
    m_timer2->setInterval(m_outside ? 1000 : 500);
    connect(m_timer2, &QTimer::timeout, this, &Form6::timer2Tick);
    connect(&m_queues, &AlertQueues::announcementsQueued, this, &Form6::followAnnouncements);
    connect(&m_queues, &AlertQueues::popupsQueued, this, &Form6::followAnnouncements);
    m_release = new QTimer(this);
    m_release->setSingleShot(true);
    connect(m_release, &QTimer::timeout, this, &Form6::releaseSelection);
    restartRelease();
    if (m_s->clockBeat()) {
        connect(m_s->clockBeat(), &QTimer::timeout, this, &Form6::UpdateClockLabel);
    } else {
        m_timer3 = new QTimer(this);
        m_timer3->setSingleShot(true);
        connect(m_timer3, &QTimer::timeout, this, &Form6::UpdateClockLabel);
        m_timer3->start();
    }
    m_minute = new QTimer(this);
    m_minute->setSingleShot(true);
    connect(m_minute, &QTimer::timeout, this, &Form6::pumpTick);
    m_pumpTurns = AfterEachEventLoopTurn(this, [this] { pumpTick(); });
    // What other windows change of the stored spots shows at once.
    SpotListState &spotList = *m_g.SpotList;
    connect(&spotList, &SpotListState::spotsAddedElsewhere, this, [this] {
        m_refreshGridNow = true;
        pumpTick();
    });
    connect(&spotList, &SpotListState::folderCountsChanged, this, [this] {
        m_folderCountsStale = true;
        pumpTick();
    });
    connect(&spotList, &SpotListState::spotToSelectAsked, this, &Form6::pumpTick);

    m_loading = false;
    applyGridMerge();
    FixCaption();
    QString folder = m_g.SpotList->currentFolder().isEmpty() ? QStringLiteral("Inbox")
                                                             : m_g.SpotList->currentFolder();
    UpdateFolderFilter(folder);
    UpdateClockLabel();
    updateCommands();
}

Form6::~Form6()
{
    // A window deleted without its close still lets the flag go; a closed one
    // has done so already (and a twin may have set it again since).
    if (m_model && !m_closing)
        m_g.SpotManagerOpen = false;
}

// --- Building --------------------------------------------------------------

void Form6::buildWindow()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bars = new QMenuBar(this);
    m_bars->setObjectName(QStringLiteral("CommandBars2"));
    m_bars->setNativeMenuBar(false);
    layout->setMenuBar(m_bars);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("Picture1"));
    m_header->setAutoFillBackground(true);
    auto *head = new QGridLayout(m_header);
    auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, m_header);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    m_announce = label("Announce");
    QFont big = m_announce->font();
    big.setPointSize(big.pointSize() + 4);
    m_announce->setFont(big);
    m_announce1 = label("Announce1");
    m_label1 = label("Label1");
    m_label5 = label("Label5");
    m_country = label("CountryLabel", QStringLiteral("No spots"));
    m_elapsed = label("elapsed");
    m_clock = new QLabel(m_header);
    m_clock->setObjectName(QStringLiteral("Label6"));
    m_clock->setTextFormat(Qt::RichText);
    m_busy = new QProgressBar(m_header);
    m_busy->setObjectName(QStringLiteral("Button1"));
    m_busy->setRange(0, 0);
    m_busy->hide();
    auto *bearings = new QHBoxLayout;
    bearings->addWidget(m_label1);
    bearings->addWidget(m_label5);
    bearings->addStretch();
    head->addWidget(m_announce, 0, 0);
    head->addLayout(bearings, 0, 1);
    head->addWidget(m_clock, 0, 2, 3, 1);
    head->addWidget(m_announce1, 1, 0, 1, 2);
    head->addWidget(m_country, 2, 0);
    head->addWidget(m_busy, 2, 0);
    head->addWidget(m_elapsed, 2, 1);
    layout->addWidget(m_header);

    m_picture2 = new QSplitter(Qt::Horizontal, this);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    buildShortcutBar();
    createSidePanels();
    rebuildShortcutBar();

    m_mainArea = new QStackedWidget(m_picture2);
    m_splitter3 = new QSplitter(Qt::Vertical);
    m_splitter3->setObjectName(QStringLiteral("Splitter3"));
    m_splitter1 = new QSplitter(Qt::Vertical, m_splitter3);
    m_splitter1->setObjectName(QStringLiteral("Splitter1"));
    m_splitter2 = new QSplitter(Qt::Horizontal, m_splitter3);
    m_splitter2->setObjectName(QStringLiteral("Splitter2"));
    m_grid = new QTableView(m_splitter1);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setModel(m_model);
    MakePickOnlyGrid(*m_grid);
    m_grid->setItemDelegate(new SpotGridDelegate(m_grid));
    m_grid->setVerticalHeader(new RecordSelector(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Rows are dragged onto the Folders and Notes panels.
    m_grid->setDragEnabled(true);
    m_grid->setDragDropMode(QAbstractItemView::DragOnly);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->viewport()->setMouseTracking(true);
    auto pane = [](QWidget *parent, const char *name, const char *text) {
        auto *e = new QTextEdit(parent);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAcceptRichText(false);
        e->setFont(QFont(QStringLiteral("Courier New"), 9));
        e->setPlainText(QLatin1String(text));
        return e;
    };
    m_webText = pane(m_splitter1, "WebText", "Internet");
    m_telnetText = pane(m_splitter2, "TelnetText", "Telnet");
    m_tncText = pane(m_splitter2, "TNCText", "Packet");
    for (QTextEdit *e : {m_webText, m_telnetText, m_tncText})
        e->installEventFilter(this);
    m_browser = new QTextBrowser;
    m_browser->setObjectName(QStringLiteral("WebBrowser1"));
    m_browser->setOpenLinks(false);
    m_mainArea->addWidget(m_splitter3);
    m_mainArea->addWidget(m_browser);
    m_picture2->setStretchFactor(1, 1);
    layout->addWidget(m_picture2, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(m_status);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &) {
                const qint64 id = now.isValid()
                                      ? m_model->value(now.row(), QStringLiteral("id")).toLongLong()
                                      : 0;
                if (now.isValid())
                    m_selectedSpot = id;
                // The same spot again after a requery is no new choice: no AutoTune.
                const QScopedValueRollback<bool> same(
                    m_refreshing, m_refreshing || (id != 0 && id == m_lastRowSpot));
                if (id != 0)
                    m_lastRowSpot = id;
                m_grid->verticalHeader()->viewport()->update();
                rowChanged();
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { gridDoubleClicked(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { headerClicked(logical); });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        m_grid->setFocus();
        contextMenu()->popup(m_grid->viewport()->mapToGlobal(at));
    });
}

// --- Settings ----------------------------------------------------------------

QString Form6::setting(const QString &key, const QString &def) const
{
    return m_g.Settings ? m_g.Settings->get(QStringLiteral("Settings"), key, def) : def;
}

void Form6::saveSetting(const QString &key, const QVariant &value) const
{
    if (m_g.Settings)
        m_g.Settings->save(QStringLiteral("Settings"), key, value);
}

QString Form6::dataFile(const QString &relative) const
{
    return m_g.DataPath + QLatin1Char('/') + relative;
}

void Form6::loadSettings()
{
    bool ok = false;
    const int source =
        setting(QStringLiteral("SelectedSpotSource"), QStringLiteral("1049")).toInt(&ok);
    m_selectedSpotSource = ok && source >= 1048 && source <= 1061 ? source : 1049;
    m_reverse = setting(QStringLiteral("Reverse"), QStringLiteral("0"));
    m_gridMerge = setting(QStringLiteral("GridMerge"), QStringLiteral("False"))
                      .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    const SpotDupeRule rule = ValidSpotDupeRule(setting(QStringLiteral("SpotDupeRule")));
    m_dupeRule = rule.toSetting();
    if (m_s->intake())
        m_s->intake()->setDupeRule(rule);
    auto flag = [this](const char *key, const char *def) {
        return setting(QLatin1String(key), QLatin1String(def))
                   .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    };
    setSideBarShown(flag("FolderShows", "False"));
    m_header->setVisible(flag("StatusShows", "True"));
    const QString text = setting(QStringLiteral("DXSMText"), QStringLiteral("50:80:50:Y:N"));
    m_paneLayout = ParseDXSMText(text);
    ShowIncomingText(m_paneLayout.incomingShown);
    m_status->setVisible(!m_paneLayout.statusHidden);
    const PaneHeights h =
        ParseDXSMHeight(setting(QStringLiteral("DXSMHeight"), QStringLiteral("800:800:800")));
    m_telnetText->setProperty("storedHeight", h.telnet);
    m_webText->setProperty("storedHeight", h.web);
    m_tncText->setProperty("storedHeight", h.packet);
    if (m_reverse == QLatin1String("1"))
        applyHeaderLabels();
    loadShortcutState();
    if (m_g.SplitPosition <= 100)
        m_g.SplitPosition = 2020;
    // The side bar's width (twips at 15 per pixel) is set once the splitter
    // has its real width: sizes given before would be shared out by weight.
    m_sideBarWidth = m_g.SplitPosition / 15;
    m_picture2->installEventFilter(this);
    applySideBarWidth();
}

void Form6::applySideBarWidth()
{
    const int total = m_picture2->width() - m_picture2->handleWidth();
    if (m_sideBarWidth <= 0 || m_shortcutBar->isHidden() || !m_picture2->isVisible() ||
        total <= m_sideBarWidth)
        return;
    m_picture2->setSizes({m_sideBarWidth, total - m_sideBarWidth});
    m_sideBarWidth = 0;
}

void Form6::keepSideBarWidth()
{
    // A bar hidden, not laid out yet or not given its width yet has no width
    // to keep: the stored one stays.
    const int width = m_picture2->sizes().value(0);
    if (!m_shortcutBar->isHidden() && m_sideBarWidth == 0 && width > 0)
        m_g.SplitPosition = qint16(qBound(101, width * 15, 32000));
}

QWidget *Form6::hostWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : window();
}

void Form6::saveSettings()
{
    saveShortcutState();
    saveSetting(QStringLiteral("SelectedSpotSource"), m_selectedSpotSource);
    // The window's own state: a maximised main window holds a normal one.
    if (hostWindow()->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    saveSetting(QStringLiteral("SpotDupeRule"),
                m_s->intake() ? m_s->intake()->dupeRule().toSetting() : m_dupeRule);
    saveSetting(QStringLiteral("GridMerge"), Yn(m_gridMerge));
    saveSetting(QStringLiteral("Reverse"), m_reverse);
    saveSetting(QStringLiteral("SpotsWindowState"), 0);
    saveSetting(QStringLiteral("FolderShows"), Yn(m_shortcutBar->isVisible()));
    saveSetting(QStringLiteral("StatusShows"), Yn(m_header->isVisible()));
    auto percent = [](const QSplitter *s) {
        const QList<int> sizes = s->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        return total > 0 ? int(std::lround(100.0 * sizes.value(0) / total)) : 100;
    };
    std::array<int, 3> splits{m_paneLayout.splits};
    if (m_showIncoming && isVisible())
        splits = {percent(m_splitter1), percent(m_splitter2), percent(m_splitter3)};
    else if (!m_showIncoming)
        splits = {100, m_paneLayout.splits[1], 100};
    saveSetting(QStringLiteral("DXSMText"),
                FormatDXSMText(splits, !m_status->isHidden(), m_showIncoming));
    PaneHeights h;
    h.telnet = m_telnetText->property("storedHeight").toDouble();
    h.web = m_webText->property("storedHeight").toDouble();
    h.packet = m_tncText->property("storedHeight").toDouble();
    if (m_showIncoming && isVisible()) {
        h.telnet = m_telnetText->height() * 15;
        h.web = m_webText->height() * 15;
        h.packet = m_tncText->height() * 15;
    }
    saveSetting(QStringLiteral("DXSMHeight"), FormatDXSMHeight(h));
}

void Form6::closeEvent(QCloseEvent *event)
{
    // Opened while the program ends nothing was started; a second close (the
    // host asks, then the sub-window again) has nothing left to do.
    if (!m_model || m_closing) {
        event->accept();
        return;
    }
    if (busy()) {
        m_busy->hide();
        event->ignore();
        showMessage(QStringLiteral("Spot processing now, please wait."));
        return;
    }
    m_closing = true;
    m_timer2->stop();
    if (m_timer3)
        m_timer3->stop();
    if (m_s->clockBeat())
        disconnect(m_s->clockBeat(), nullptr, this, nullptr);
    m_release->stop();
    m_minute->stop();
    m_hold = true;
    saveSettings();
    if (m_s->intake())
        disconnect(m_s->intake(), nullptr, this, nullptr);
    if (m_s->rules())
        disconnect(m_s->rules(), nullptr, this, nullptr);
    disconnect(m_list, nullptr, this, nullptr);
    disconnect(m_g.SpotList.get(), nullptr, this, nullptr);
    saveGridLayout();
    m_folders->SaveTreeState();
    QString noteError;
    if (!m_notes->save(&noteError) && !noteError.isEmpty())
        showMessage(QStringLiteral("The note was not saved: ") + noteError);
    m_g.SpotManagerOpen = false;
    m_g.SpotList->setGridRefreshOwed(false);
    m_s->voicePurge();
    StopWave();
    keepSideBarWidth();
    event->accept();
}

bool Form6::busy() const
{
    return (m_s->intake() && m_s->intake()->busy()) || (m_s->rules() && m_s->rules()->running());
}

void Form6::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    CaptionHostWindow(*this);
    m_closing = false;
    scheduleRelease();
    if (m_model)
        m_model->setLinkColumns(m_g.DXSMSingleClick == 1 && m_g.DXSMHideUnderlines == 0);
}

void Form6::showMessage(const QString &text)
{
    m_s->message(text);
}

// --- Grid layout ------------------------------------------------------------

void Form6::applyGridLayout()
{
    QString error;
    const std::optional<GridLayout> layout =
        LoadGridLayout(m_layoutPath, QStringLiteral("user"), &error);
    if (!error.isEmpty())
        m_status->showMessage(error + QStringLiteral("; the grid's own columns are shown"));
    // A layout with fewer than 16 columns is taken as damaged: the clean one stands.
    if (!layout || layout->columns.size() < 16)
        return;
    QHeaderView *h = m_grid->horizontalHeader();
    int visual = 0;
    for (const GridLayoutColumn &c : layout->columns) {
        const int logical = m_model->columnOfField(c.field);
        if (logical < 0)
            continue;
        h->moveSection(h->visualIndex(logical), visual++);
        if (c.width > 0)
            h->resizeSection(logical, c.width);
    }
}

void Form6::saveGridLayout()
{
    GridLayout layout;
    const QHeaderView *h = m_grid->horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        layout.columns.append({m_model->fieldOfColumn(logical), h->sectionSize(logical)});
    }
    QString error;
    if (!SaveGridLayout(m_layoutPath, QStringLiteral("user"), layout, &error))
        m_status->showMessage(QStringLiteral("The grid layout was not saved: ") + error);
}

} // namespace velorin::spots::manager
