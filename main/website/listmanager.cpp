#include "main/website/listmanager.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/spots/tracker/windowhost.h"
#include "main/website/dialogcontrols.h"
#include "main/website/frameplacement.h"
#include "main/website/siteclient.h"

#include "main/core/settingkeys.h"
#include "platform/privatefile.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QScopedValueRollback>
#include <QSoundEffect>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

namespace velorin::website {

namespace {

constexpr int kMessageLength = 40;
constexpr int TagRole = Qt::UserRole;
constexpr int kCallColumn = 0, kWaitingColumn = 1, kNoteColumn = 2;
// Design sizes (twips): the list, the buttons and the smallest window.
constexpr double kDesignListWidth = 5895;
constexpr int kButtonWidth = 1455, kButtonHeight = 375;
constexpr int kSmallestWidth = 5500, kSmallestHeight = 2000;

int Px(double twips)
{
    return int(twips / TwipsPerPixel);
}

QString CharactersLeft(const QString &text)
{
    return QString::number(kMessageLength - text.size()) + QStringLiteral(" characters left");
}

} // namespace

vlListManager::vlListManager(Globals &g, std::unique_ptr<ListManagerLinks> links, Options options,
                             QWidget *parent)
    : QWidget(parent), m_g(g), m_l(std::move(links)), m_o(options),
      m_client(new SiteClient(SiteAccess(), this)), m_ownKeys(new OwnKeyPresses(this))
{
    Q_ASSERT(m_l);
    MarkPassesItsOwnKeyReleases(*this);
    refreshClient();
    setObjectName(m_o.outside ? QStringLiteral("Form100") : QStringLiteral("vlListManager"));
    setWindowTitle(QStringLiteral("vl:List Manager"));
    buildControls();
    // Its controls hand their key releases to the shared handler themselves.
    MarkPassesItsOwnKeyReleases(*this);
    // Low enough to keep the right-hand column's two stacks apart.
    const int button = std::max(Px(kButtonHeight), Button1->sizeHint().height());
    setMinimumSize(Px(kSmallestWidth),
                   std::max(Px(kSmallestHeight), ActiveBar1->sizeHint().height() + Px(3300) +
                                                     2 * button + Label2->sizeHint().height() + 6));

    const QString key = m_g.Settings ? StoredSetting(*m_g.Settings, QStringLiteral("ListManager"),
                                                     DefaultListManagerKey(kDesignListWidth))
                                     : DefaultListManagerKey(kDesignListWidth);
    const ListManagerPlacement p = ParseListManagerKey(key, kDesignListWidth);
    ListView1->setColumnWidth(kCallColumn, Px(p.callWidth));
    ListView1->setColumnWidth(kWaitingColumn, Px(p.waitingWidth));
    ListView1->setColumnWidth(kNoteColumn, Px(100));
    resize(Px(p.width), Px(p.height));

    Timer1 = Named<QTimer>(this, "Timer1");
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, [this] { PollWaitingList(); });
    Timer1->start();

    if (!m_g.Sound.speechAvailable()) {
        alertChoice(QStringLiteral("puVoice"))->setEnabled(false);
        if (m_g.LiveSite.listAnnounce() == 1)
            m_g.LiveSite.announceListBy(0);
    }
    setAlertMode(m_g.LiveSite.listAnnounce());
    Label2->setText(CharactersLeft(Text2->text()));
    connect(new radio::tracker::ActivationWatch(this), &radio::tracker::ActivationWatch::activated,
            this, [this] { activate(); });
}

vlListManager::~vlListManager() = default;

void vlListManager::buildControls()
{
    ActiveBar1 = Named<QMenuBar>(this, "ActiveBar1");
    ActiveBar1->setNativeMenuBar(false);
    QMenu *alerts = ActiveBar1->addMenu(QStringLiteral("Alerts"));
    alerts->setObjectName(QStringLiteral("puAlerts"));
    alerts->menuAction()->setObjectName(QStringLiteral("mnuAlerts"));
    auto *group = new QActionGroup(this);
    for (const auto &[name, caption, mode] :
         {std::tuple{"puVoice", "Voice", 1}, {"puSound", "Sound", 2}, {"puOff", "Off", 0}}) {
        auto *a = new QAction(QLatin1String(caption), group);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        alerts->addAction(a);
        const int m = mode;
        connect(a, &QAction::triggered, this, [this, m] {
            setAlertMode(m);
            if (m == 1)
                m_l->voiceSpeak(QStringLiteral("Voice alerts are now on"));
        });
    }

    Label1 = NamedChild<QLabel>("Label1", "QSO List (Checked = active)", this);
    ListView1 = Named<QTreeWidget>(this, "ListView1");
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Call"), QStringLiteral("Waiting"),
                                QStringLiteral("Note (click to edit, Press Enter to send)")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->header()->setStretchLastSection(false);
    ListView1->installEventFilter(this);
    // A row is chosen by a click or by the arrow keys; only a click on the
    // note cell opens its editor. The rows shown picked are those "Remove
    // Selected" takes: only the left button changes them.
    LeftButtonSelectsOnly(ListView1);
    OnItemChosen(ListView1, this, [this](QTreeWidgetItem *item) {
        if (!m_selecting)
            rowChosen(item);
    });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        if (column >= kNoteColumn)
            editNote(ListView1->indexOfTopLevelItem(item));
    });
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (!m_filling && column == kCallColumn && ListView1->topLevelItemCount() > 0)
            PublishWaitingList();
    });

    Text1 = new QLineEdit(ListView1->viewport());
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    Text1->installEventFilter(this);
    connect(Text1, &QLineEdit::textEdited, this, [this] { m_noteChanged = true; });
    connect(Text1, &QLineEdit::editingFinished, this, [this] { commitNote(); });

    Text2 = NamedChild<QLineEdit>("Text2", "Closing List Soon", this);
    Text2->setMaxLength(kMessageLength);
    // The window's keys reach the shared handlers from the message box too.
    Text2->installEventFilter(this);
    Label2 = Named<QLabel>(this, "Label2");
    connect(Text2, &QLineEdit::textChanged, this,
            [this](const QString &text) { Label2->setText(CharactersLeft(text)); });

    const auto button = [this](const char *name, const char *caption, auto run) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, run);
        return b;
    };
    Button1 = button("Button1", "Remove Selected", [this] { RemoveSelected(); });
    Button2 = button("Button2", "Remove All", [this] { RemoveAll(); });
    Button6 = button("Button6", "Highlight Checked", [this] { HighlightChecked(); });
    Button3 = button("Button3", "Add Ending Msg", [this] { AddEndingMessage(); });
    Button5 = button("Button5", "Refresh List", [this] { PollWaitingList(); });
    Button4 = button("Button4", "Exit", [this] { radio::tracker::HostOf(this)->close(); });

    StatusBar1 = Named<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    m_panel1 = new QLabel(StatusBar1);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(m_panel1, 1);
}

QAction *vlListManager::alertChoice(const QString &name) const
{
    return findChild<QAction *>(name);
}

void vlListManager::setAlertMode(int mode)
{
    m_g.LiveSite.announceListBy(mode);
    const char *name = mode == 1 ? "puVoice" : mode == 2 ? "puSound" : "puOff";
    if (QAction *a = alertChoice(QLatin1String(name)))
        a->setChecked(true);
}

QString vlListManager::statusText() const
{
    return m_panel1->text();
}

void vlListManager::setStatus(const QString &text)
{
    m_panel1->setText(text);
}

void vlListManager::refreshClient()
{
    m_client->setAccess(m_l->siteAccess());
}

qint64 vlListManager::nowTag() const
{
    return CurrentTimeTag(QDateTime::currentDateTime(), m_g.TimeZone.utcOffsetHours());
}

QList<WaitingEntry> vlListManager::rows() const
{
    QList<WaitingEntry> out;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListView1->topLevelItem(i);
        out.append({item->text(kCallColumn), item->data(kCallColumn, TagRole).toString(),
                    item->text(kNoteColumn), item->checkState(kCallColumn) == Qt::Checked});
    }
    return out;
}

void vlListManager::appendRow(const WaitingEntry &e)
{
    const bool filling = m_filling;
    m_filling = true;
    auto *item = new QTreeWidgetItem(ListView1, {e.call, QString(), e.note});
    item->setData(kCallColumn, TagRole, e.timeTag);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(kCallColumn, e.active ? Qt::Checked : Qt::Unchecked);
    m_filling = filling;
}

void vlListManager::activate()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    PollWaitingList();
}

void vlListManager::fetchList(bool retryEmpty, std::function<void(const SiteAnswer &)> done)
{
    refreshClient();
    const QString address = m_client->access().siteUrl(QStringLiteral("templates/list.txt"));
    m_client->Get(address, [this, address, retryEmpty, done](const SiteAnswer &answer) {
        if ((answer.ok && !answer.body.isEmpty()) || !retryEmpty) {
            done(answer);
            return;
        }
        m_client->Get(address, done);
    });
}

void vlListManager::PollWaitingList()
{
    if (m_publishing || m_polling)
        return;
    m_polling = true;
    fetchList(!m_o.outside, [this](const SiteAnswer &answer) {
        m_polling = false;
        if (m_publishing)
            return;
        const QStringList fields =
            WaitingListFields(answer.ok ? WaitingListFromBytes(answer.body) : QString());
        const qsizetype u = HighestFieldIndex(fields);
        const QList<WaitingEntry> entries = WaitingListEntries(fields);
        if (m_outOfStep && answer.ok) {
            // After a failed publication the site's list holds: take it whole.
            m_outOfStep = false;
            ListView1->clear();
            m_lastFieldCount = u;
        }
        merge(entries, u);
        emit polled();
    });
}

void vlListManager::merge(const QList<WaitingEntry> &entries, qsizetype highestField)
{
    const qsizetype before = ListView1->topLevelItemCount();
    for (qsizetype k = before; k < entries.size(); ++k)
        appendRow(entries.at(k));
    refreshWaiting(entries);
    if (ListView1->topLevelItemCount() >= m_selectedRow) {
        // Added to the rows the operator picked, whatever keys are held now:
        // a poll between the picking and "Remove Selected" drops none.
        const QScopedValueRollback own(m_selecting, true);
        ListView1->selectionModel()->setCurrentIndex(
            ListView1->model()->index(m_selectedRow - 1, kCallColumn),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    setStatus(WaitingStatusText(highestField));
    if (m_lastFieldCount < highestField)
        announce(entries.mid(m_lastFieldCount / 4));
    m_lastFieldCount = highestField >= 1 ? highestField : 0;
}

void vlListManager::refreshWaiting(const QList<WaitingEntry> &entries)
{
    const qint64 now = nowTag();
    for (qsizetype k = 0; k < entries.size() && k < ListView1->topLevelItemCount(); ++k)
        ListView1->topLevelItem(int(k))->setText(kWaitingColumn,
                                                 WaitingText(entries.at(k).timeTag, now));
}

void vlListManager::announce(const QList<WaitingEntry> &arrivals)
{
    if (arrivals.isEmpty())
        return;
    if (m_g.LiveSite.listAnnounce() == 1) {
        for (const WaitingEntry &e : arrivals)
            if (!IsMessageEntry(e.call))
                m_l->voiceSpeak(ArrivalSpeech(e.call, m_o.outside));
    } else if (m_g.LiveSite.listAnnounce() == 2) {
        PlayListBeep();
    }
}

void vlListManager::PlayListBeep()
{
    if (m_g.Sound.noAudio())
        return;
    const QString file = m_g.DataPath + QStringLiteral("/audio/beep.wav");
    if (!QFile::exists(file)) {
        m_l->message(QStringLiteral("File named 'beep.wav' not found in Velorin audio folder."));
        setAlertMode(0);
        return;
    }
    if (!Wave1) {
        Wave1 = Named<QSoundEffect>(this, "Wave1");
    }
    Wave1->setSource(QUrl::fromLocalFile(file));
    Wave1->play();
    emit beeped();
}

void vlListManager::PublishWaitingList(std::function<void()> after)
{
    if (m_publishing) {
        // The rows as they stand then go out once this publication ends.
        m_publishAgain = true;
        if (after)
            m_afterPublish = std::move(after);
        return;
    }
    m_publishing = true;
    setCursor(Qt::BusyCursor);
    // Stations that came to the site since the last poll stay on the list.
    fetchList(false, [this, after](const SiteAnswer &answer) {
        if (!answer.ok && answer.httpStatus != 404) {
            publicationEnded(false,
                             QStringLiteral("the site's list could not be read (") + answer.error +
                                 QLatin1Char(')'),
                             after);
            return;
        }
        const QList<WaitingEntry> entries =
            WaitingListEntries(WaitingListFields(WaitingListFromBytes(answer.body)));
        const QList<WaitingEntry> arrivals = entries.mid(m_lastFieldCount / 4);
        for (const WaitingEntry &e : arrivals)
            appendRow(e);
        announce(arrivals);
        const QString path = m_g.DataPath + QStringLiteral("/html/list.txt");
        QDir().mkpath(m_g.DataPath + QStringLiteral("/html"));
        velorin::platform::PrivateSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(WaitingListFileBytes(WaitingListText(rows()))) < 0 || !file.commit()) {
            publicationEnded(false,
                             QStringLiteral("list.txt could not be written (") +
                                 file.errorString() + QLatin1Char(')'),
                             after);
            return;
        }
        m_client->UploadSiteFileHttp(
            path, QStringLiteral("templates"), [this, after](const SiteAnswer &sent) {
                const std::optional<QString> refusal = SiteUploadRefusal(sent);
                publicationEnded(!refusal, refusal.value_or(QString()), after);
            });
    });
}

void vlListManager::publicationEnded(bool ok, const QString &failure, std::function<void()> after)
{
    m_publishing = false;
    unsetCursor();
    if (ok) {
        // The site holds the rows now: arrivals count from there.
        m_lastFieldCount = 4 * qsizetype(ListView1->topLevelItemCount());
    } else {
        m_outOfStep = true;
        const QString text = QStringLiteral("The waiting list was not published: ") + failure;
        TraceAlways(text);
        setStatus(text);
        m_l->message(text);
    }
    emit published(ok);
    if (m_publishAgain) {
        m_publishAgain = false;
        PublishWaitingList(std::exchange(m_afterPublish, {}));
        return;
    }
    if (m_closing) {
        radio::tracker::HostOf(this)->close();
        return;
    }
    if (after)
        after();
    else if (!ok)
        PollWaitingList();
}

void vlListManager::RemoveSelected()
{
    if (ListView1->topLevelItemCount() == 0)
        return;
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    if (selected.isEmpty()) {
        m_l->message(QStringLiteral("Please select a call to remove."));
        return;
    }
    {
        // The row that becomes current in their place is no choice.
        const QScopedValueRollback own(m_selecting, true);
        qDeleteAll(selected);
    }
    setStatus(RemainingStatusText(ListView1->topLevelItemCount()));
    PublishWaitingList();
}

void vlListManager::RemoveAll()
{
    if (ListView1->topLevelItemCount() == 0)
        return;
    ListView1->clear();
    setStatus(QStringLiteral("none waiting..."));
    PublishWaitingList();
}

void vlListManager::HighlightChecked()
{
    if (ListView1->topLevelItemCount() == 0)
        return;
    PublishWaitingList([this] { PollWaitingList(); });
}

void vlListManager::AddEndingMessage()
{
    if (BreaksWaitingList(Text2->text())) {
        m_l->message(QStringLiteral(
            "The ending message cannot hold \"|\", the list's separator; please remove it."));
        return;
    }
    appendRow({EndingMessageCall(Text2->text()), QString::number(nowTag()), QString(), true});
    PublishWaitingList([this] { PollWaitingList(); });
}

void vlListManager::rowChosen(QTreeWidgetItem *item)
{
    if (!IsMessageEntry(item->text(kCallColumn)))
        SetFocusCallSign(m_g, item->text(kCallColumn));
    m_selectedRow = ListView1->indexOfTopLevelItem(item) + 1;
}

void vlListManager::editNote(int row)
{
    QTreeWidgetItem *item = ListView1->topLevelItem(row);
    if (!item)
        return;
    m_noteRow = row;
    {
        const QScopedValueRollback own(m_selecting, true);
        ListView1->setCurrentItem(item);
    }
    const QRect cell = ListView1->visualRect(ListView1->model()->index(row, kNoteColumn));
    Text1->setGeometry(cell.adjusted(0, -2, 0, 2));
    Text1->setText(item->text(kNoteColumn));
    m_noteChanged = false;
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    Text1->selectAll();
}

void vlListManager::commitNote()
{
    if (!Text1->isVisible())
        return;
    Text1->hide();
    QTreeWidgetItem *item = ListView1->topLevelItem(m_noteRow);
    if (!m_noteChanged || !item)
        return;
    m_noteChanged = false;
    if (BreaksWaitingList(Text1->text())) {
        m_l->message(
            QStringLiteral("A note cannot hold \"|\", the list's separator; it was not sent."));
        return;
    }
    item->setText(kNoteColumn, Text1->text());
    PublishWaitingList();
}

bool vlListManager::eventFilter(QObject *watched, QEvent *event)
{
    // Enter sends the note and goes no further: no list or window key.
    if (watched == Text1 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyPress)
                commitNote();
            return true;
        }
        // The note box's other presses the list sees when the box leaves them.
        if (event->type() == QEvent::KeyPress)
            return false;
    }
    if (event->type() == QEvent::KeyPress && m_l->keyPressed(*static_cast<QKeyEvent *>(event)))
        return true;
    // A key that closed a dialog over the window comes up here alone.
    if (event->type() == QEvent::KeyRelease &&
        m_ownKeys->cameUpHere(*static_cast<QKeyEvent *>(event)) &&
        m_l->keyReleased(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void vlListManager::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void vlListManager::layoutControls()
{
    if (isMinimized())
        return;
    const int bar = PlaceBars(*this, *ActiveBar1, *StatusBar1).bar;
    const int h = height(), w = width();
    const int left = Px(120), top = bar + Px(240);
    Label1->setGeometry(left, bar, Px(3000), Px(240));
    // The right-hand column: as wide as its widest caption needs.
    int bw = Px(kButtonWidth);
    for (const QPushButton *b : {Button1, Button2, Button3, Button4, Button5, Button6})
        bw = std::max(bw, b->sizeHint().width());
    ListView1->setGeometry(left, top, std::max(0, w - bw - Px(845)),
                           std::max(0, h - Px(1100) - bar));
    const int bh = std::max(Px(kButtonHeight), Button1->sizeHint().height());
    const int x = ListView1->geometry().right() + Px(300);
    const int refresh = h - Px(1700);
    Button1->setGeometry(x, top, bw, bh);
    Button2->setGeometry(x, top + Px(480), bw, bh);
    Button5->setGeometry(x, refresh, bw, bh);
    Button4->setGeometry(x, refresh + Px(480), bw, bh);
    Button3->setGeometry(x, refresh - Px(480), bw, bh);
    Text2->setGeometry(x, Button3->y() - Px(400), bw, Text2->sizeHint().height());
    // The count of characters left stands right above the message box.
    const int label = Label2->sizeHint().height();
    Label2->setGeometry(x, Text2->y() - label, bw, label);
    Button6->setGeometry(x, Label2->y() - bh - 2, bw, bh);
    const int note = ListView1->viewport()->width() - ListView1->columnWidth(kCallColumn) -
                     ListView1->columnWidth(kWaitingColumn) - Px(50);
    ListView1->setColumnWidth(kNoteColumn, std::max(Px(100), note));
}

void vlListManager::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened again while its last change was still going out: it stays.
    if (std::exchange(m_closing, false))
        Timer1->start();
    if (m_placed)
        return;
    m_placed = true;
    if (m_g.NoInit || !m_g.Settings)
        return;
    const ListManagerPlacement p =
        ParseListManagerKey(StoredSetting(*m_g.Settings, QStringLiteral("ListManager"),
                                          DefaultListManagerKey(kDesignListWidth)),
                            kDesignListWidth);
    PlaceFrame(this, QRect(Px(p.left), Px(p.top), Px(p.width), Px(p.height)));
}

void vlListManager::closeEvent(QCloseEvent *event)
{
    if (!std::exchange(m_closing, true))
        closing();
    // The operator's last change (a note left for Exit, a removal) is still
    // going out: the window goes now and closes once the site has it.
    if (m_publishing) {
        event->ignore();
        radio::tracker::HostOf(this)->hide();
        return;
    }
    m_client->cancel();
    event->accept();
}

void vlListManager::closing()
{
    Timer1->stop();
    InternetState &internet = m_l->internet();
    if (internet.liveStatus() == 10 &&
        m_l->askYes(QStringLiteral("Turn off QSO List on your site?")))
        internet.setLiveStatus(0);
    if (m_g.Settings && m_placed && !m_g.LoadErrorDetected) {
        const QRect r = FrameRect(this);
        ListManagerPlacement p;
        p.width = r.width() * TwipsPerPixel;
        p.height = r.height() * TwipsPerPixel;
        p.top = r.y() * TwipsPerPixel;
        p.left = r.x() * TwipsPerPixel;
        p.callWidth = ListView1->columnWidth(kCallColumn) * TwipsPerPixel;
        p.waitingWidth = ListView1->columnWidth(kWaitingColumn) * TwipsPerPixel;
        p.noteWidth = ListView1->columnWidth(kNoteColumn) * TwipsPerPixel;
        StoreSetting(*m_g.Settings, QStringLiteral("ListManager"), ListManagerKey(p));
    }
}

} // namespace velorin::website
