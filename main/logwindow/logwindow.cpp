#include "main/logwindow/logwindow.h"

#include "calldata/entity/geometry.h"
#include "calldata/lookup/pellumcontrol.h"
#include "main/canvas/canvasattributes.h"
#include "main/core/conversions.h"
#include "main/core/digitaloffset.h"
#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/fontchanges.h"
#include "main/core/frequency.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/spotretest.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/capitalletters.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/sightclock.h"
#include "main/core/widgets/typedlist.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/core/zipbackup.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/callcomments.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/contactrow.h"
#include "main/logwindow/contactsave.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/countylist.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/entrycolours.h"
#include "main/logwindow/entryfocus.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/eqslsubmission.h"
#include "main/logwindow/focushandovers.h"
#include "main/logwindow/grid/griddisplay.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logstyleview.h"
#include "main/logwindow/logwindowkeys.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/rigreports.h"
#include "main/logwindow/savedcontactposts.h"
#include "main/logwindow/typedfrequencies.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigconnector.h"
#include "main/radio/rigdesk.h"
#include "platform/mediaplayback.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSoundEffect>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace velorin {

namespace {

constexpr int TimerMs = 250;

// The boxes the clock fills while entry is automatic.
bool IsClockBox(const QString &box)
{
    return box == QLatin1String("Time_starttext") || box == QLatin1String("Time_Endtext") ||
           box == QLatin1String("Date_Endtext");
}

// The boxes that describe the contact rather than the station: a new call
// leaves them as they are.
const QStringList &KeptOnClear()
{
    static const QStringList kept{
        QStringLiteral("Calltext"),         QStringLiteral("Time_starttext"),
        QStringLiteral("Date_Starttext"),   QStringLiteral("Time_Endtext"),
        QStringLiteral("Date_Endtext"),     QStringLiteral("Bandtext"),
        QStringLiteral("Modetext"),         QStringLiteral("Rx_Frequencytext"),
        QStringLiteral("Tx_Frequencytext"), QStringLiteral("His_RSTtext"),
        QStringLiteral("My_RSTtext"),       QStringLiteral("Serial_Senttext"),
        QStringLiteral("Receivertext"),     QStringLiteral("Transmittertext"),
        QStringLiteral("Amplifiertext"),    QStringLiteral("TX_Powertext"),
        QStringLiteral("Sat_Nametext"),     QStringLiteral("Sat_modetext"),
        QStringLiteral("Export_Flagtext")};
    return kept;
}

// The boxes whose tip names what they hold: the prefix before their text,
// or none.
QString HoverTipPrefix(const QString &box)
{
    static const std::pair<const char *, const char *> tips[] = {
        {"CQZonetext", "CQ Zone: "},     {"ITUZonetext", "ITU Zone: "}, {"His_Nametext", "Name: "},
        {"His_Emailtext", "Email: "},    {"His_URLtext", "URL: "},      {"QTHtext", "QTH: "},
        {"QSL_Addresstext", "Address: "}};
    for (const auto &[name, prefix] : tips)
        if (box == QLatin1String(name))
            return QLatin1String(prefix);
    return {};
}

} // namespace

Form23::Form23(Globals &g, LogViewState &view, std::unique_ptr<LogWindowServices> services,
               QWidget *parent)
    : QWidget(parent), m_g(g), m_logView(view), m_s(std::move(services)), m_seams(ownSeams())
{
    Q_ASSERT(m_s);
    MarkPassesItsOwnKeyReleases(*this);
    // The entry's parts see the window through the boxes and their hosts.
    EntryForm &entry = *this;
    m_rigReports = std::make_unique<RigReports>(m_g, entry, static_cast<RigReportsHost &>(*this));
    m_lookup = std::make_unique<CallLookup>(m_g, entry, static_cast<CallLookupHost &>(*this), *m_s,
                                            *m_rigReports);
    m_timing =
        std::make_unique<ContactTiming>(m_g, entry, static_cast<ContactTimingHost &>(*this), *m_s);
    m_typed =
        std::make_unique<TypedFrequencies>(m_g, entry, static_cast<TypedFrequenciesHost &>(*this));
    m_save = std::make_unique<ContactSave>(m_g, entry, static_cast<ContactSaveHost &>(*this), *m_s,
                                           *m_typed);
    m_posts = std::make_unique<SavedContactPosts>(m_g, *m_s);
    m_style = std::make_unique<LogStyleView>(m_g, *this);
    connect(m_style.get(), &LogStyleView::lookRead, this, &Form23::takeStyleLook);
    connect(m_style.get(), &LogStyleView::logFontSet, this, &Form23::followLogFont);
    m_frame = std::make_unique<LogWindowFrame>(m_g, m_logView, *this, m_arrangement);
    m_handOvers = std::make_unique<FocusHandOvers>(m_g.focus(), *this);
    connect(m_handOvers.get(), &FocusHandOvers::handOversDue, this, &Form23::takeHandOvers);
    m_activation = std::make_unique<LogWindowActivation>();
    connect(m_frame.get(), &LogWindowFrame::historyShown, this, &Form23::CallTree);
    // The history tree follows the band the radio moved to.
    connect(m_rigReports.get(), &RigReports::bandChanged, this, [this] { CallTree(); });
    connect(m_lookup.get(), &CallLookup::internetCheckWanted, this, &Form23::internetCheckWanted);
    connect(m_lookup.get(), &CallLookup::serialDefaultRead, this,
            [this](const QString &field, const QString &stored) {
                sSerialField = field;
                sSerialTemplate = stored;
                lSerialApplied = m_g.contestSerial().value();
            });
    setObjectName(QStringLiteral("Form23"));
    setWindowTitle(QStringLiteral("Log: ") + m_g.Log.logName());
    buildBoxes();
    buildEntryFocus();
    attachGrid();
    m_eqsl = new EqslSubmission(m_g, *m_s, *this);
    connectKeys();
    FollowLogbook();
    // The grid shows the mark.
    connect(m_eqsl, &EqslSubmission::contactMarked, this,
            [this] { m_grid->resyncTo(m_grid->currentId()); });
    // The window's clock runs while it can be seen; what it hands to other
    // windows comes by its own events as well, so nothing waits for it.
    m_clock = new SightClock(*this, TimerMs);
    m_timer = m_clock->timer();
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_clock, &SightClock::beat, this, &Form23::Timer1_Timer);
    connect(&m_g.contestSerial(), &ContestSerial::changed, this, &Form23::showContestSerial,
            Qt::QueuedConnection);
    connect(
        &m_g.focus(), &FocusCallState::stationOffered, this,
        [this] {
            if (m_clock->started() && m_g.focus().workedBeforeOpen())
                workedBeforeHandOff();
        },
        Qt::QueuedConnection);
    connect(&m_g.focus(), &FocusCallState::changed, this, &Form23::takeHandOvers,
            Qt::QueuedConnection);
    auto *watch = new ActivationWatch(this);
    connect(watch, &ActivationWatch::activated, this, &Form23::Form_Activate);
    connect(watch, &ActivationWatch::deactivated, this, &Form23::Form_Deactivate);
    connect(m_g.Fonts.get(), &FontChanges::changed, this, [this](FontUse which) {
        if (which != FontUse::Log)
            return;
        m_seams->applyFonts();
        m_grid->SetGridColumnWidths();
        m_grid->setMovingColumns(false);
        m_style->SaveCurrentLogStyle();
    });
    FillModeList();
    connect(m_g.Tables.get(), &StoredTables::saved, this, [this](StoredTable table) {
        if (table == StoredTable::Modes)
            FillModeList();
    });
    // The radio server's events reach the window through its own connector.
    if (!m_g.NoRadio) {
        m_rig = std::make_unique<radio::RigConnector>();
        if (auto server = m_rig->server())
            m_rigReports->bindRigServer(server.get());
    }
    if (m_s->pellum()) {
        connect(m_s->pellum(), &calldata::PellumControl::WebStatus, this,
                &Form23::PellumControl1_WebStatus);
    }
    // The duplicate alert; without its sound file the desktop's beep stands in.
    const QString ding = QDir(m_g.DataPath).filePath(QStringLiteral("audio/ding.wav"));
    if (!m_g.DataPath.isEmpty() && QFileInfo::exists(ding) &&
        platform::MediaPlaybackProblem().isEmpty()) {
        m_wave = new QSoundEffect(this);
        m_wave->setObjectName(QStringLiteral("Wave1"));
        m_wave->setSource(QUrl::fromLocalFile(ding));
        connect(m_wave, &QSoundEffect::playingChanged, this, &Form23::Wave1_Notify);
        bWaveReady = true;
    }
    bShownLocalTime = m_g.UseLocalTime;
    showEntryMode();
    m_timing->setStartBoxesToClock();
    Form_Load();
    m_lookup->FillEditDefaults();
    // The load is over; the chooser waits for the first activation.
    bLoading = false;
}

Form23::~Form23()
{
    // The close hides the window and so deactivates it after its parts are
    // gone: the activation watch no longer reaches them.
    for (auto *watch : findChildren<ActivationWatch *>(Qt::FindDirectChildrenOnly))
        watch->disconnect(this);
    // The side panels and the grid reach into the window: they go before
    // the window's parts, the panels first.
    if (SidePanelHost *pane = m_frame->sidePane()) {
        pane->UnloadSidePanels();
        delete pane;
    }
    delete m_grid;
}

void Form23::buildBoxes()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    m_view = new QScrollArea(this);
    m_view->setObjectName(QStringLiteral("VSViewPort1"));
    m_view->setWidgetResizable(false);
    m_view->setFrameShape(QFrame::NoFrame);
    m_area = new QWidget(m_view);
    m_area->setObjectName(QStringLiteral("EntryArea"));
    m_area->setAutoFillBackground(true);
    m_area->installEventFilter(this);
    auto *commentRow = new QHBoxLayout;
    commentRow->setContentsMargins(4, 0, 4, 0);
    // Boxes and labels stand where the arrangement puts them.
    for (const EntryBoxDef &d : EntryBoxes()) {
        const bool comment = d.kind == EntryKind::Comment;
        QWidget *parent = comment ? static_cast<QWidget *>(this) : m_area;
        QWidget *w = nullptr;
        switch (d.kind) {
        case EntryKind::Text:
        case EntryKind::Comment: {
            auto *e = new QLineEdit(parent);
            PaintOwnBackground(e);
            w = e;
            if (d.box == QLatin1String("Calltext"))
                m_call = e;
            if (comment)
                m_text1 = e;
            break;
        }
        case EntryKind::Combo: {
            auto *c = new QComboBox(parent);
            c->setEditable(true);
            KeepTypedText(c);
            PaintOwnBackground(c->lineEdit());
            w = c;
            if (d.box == QLatin1String("Modetext")) {
                // Only a mode picked from the list becomes the current
                // mode; a typed one is the entry's alone.
                ChoiceOnlyFromList(c);
                m_mode = c;
            } else if (d.box == QLatin1String("Countytext")) {
                m_county = c;
            } else {
                m_event = c;
                c->addItems({"QSO", "Called Only", "QSL Sent", "QSL Received", "SWL", "QRM Source",
                             "Meeting", "Visit", "Contest", "Dupe", "Test", "Other"});
                c->setCurrentIndex(-1);
                c->setEditText(QString());
            }
            break;
        }
        case EntryKind::Check: {
            auto *c = new QCheckBox(parent);
            c->setTristate(d.box == QLatin1String("Export_Flagtext"));
            w = c;
            break;
        }
        }
        w->setObjectName(d.box);
        auto *label =
            new QLabel(comment ? QStringLiteral("C&omment")
                               : d.box.chopped(4).replace(QLatin1Char('_'), QLatin1Char(' ')),
                       parent);
        if (d.box == QLatin1String("YLCheck"))
            label->setText(QStringLiteral("YL"));
        label->setObjectName(d.label);
        label->setBuddy(w);
        if (comment) {
            commentRow->addWidget(label);
            commentRow->addWidget(w, 1);
        } else {
            // Hidden until the arrangement places them.
            label->hide();
            w->hide();
        }
        m_boxes.insert(d.box, w);
        m_labels.insert(d.box, label);
        // Whoever writes into a box the clock keeps has the clock look again.
        if (auto *e = qobject_cast<QLineEdit *>(w); e && IsClockBox(d.box))
            connect(e, &QLineEdit::textChanged, this, [this] { m_clockBoxesWritten = true; });
        w->installEventFilter(this);
        if (auto *c = qobject_cast<QComboBox *>(w); c && c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
    m_view->setWidget(m_area);
    m_view->viewport()->installEventFilter(this);
    outer->addWidget(m_view);
    outer->addLayout(commentRow);
    m_line1 = new QFrame(this);
    m_line1->setObjectName(QStringLiteral("Line1"));
    m_line1->setFrameShape(QFrame::HLine);
    m_line1->setFrameShadow(QFrame::Sunken);
    outer->addWidget(m_line1);
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName(QStringLiteral("mK1"));
    m_comments->setReadOnly(true);
    m_callComments = std::make_unique<CallComments>(m_g, *m_comments);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 4; ++i) {
        auto *pane = new QLabel(m_status);
        pane->setObjectName(QStringLiteral("Pane%1").arg(i + 1));
        m_status->addPermanentWidget(pane, 1);
        m_panes << pane;
    }
    outer->addWidget(m_status);

    // Letters are capitals before the box reports its change: the call's
    // handlers and the Worked Before window see each change once.
    m_call->setValidator(new CapitalLetters(m_call));
    connect(m_call, &QLineEdit::textChanged, this, [this](const QString &call) {
        // The Worked Before window follows every change; an empty box shows
        // no contact there.
        m_g.focus().showWorkedBefore(
            call.isEmpty() && m_g.focus().workedBeforeOpen() ? QStringLiteral("::") : call);
        if (!bCallSetByCode)
            Calltext_Change();
    });
    connect(qobject_cast<QLineEdit *>(m_boxes.value(QStringLiteral("Bandtext"))),
            &QLineEdit::textEdited, this, [this] { m_bandTyped = true; });
    connect(m_mode, &QComboBox::activated, m_rigReports.get(), &RigReports::Modetext_Click);
    for (const char *box : {"His_RSTtext", "My_RSTtext"}) {
        auto *e = qobject_cast<QLineEdit *>(m_boxes.value(QLatin1String(box)));
        const bool his = QLatin1String(box) == QLatin1String("His_RSTtext");
        connect(e, &QLineEdit::textChanged, this, [this, e, his](const QString &t) {
            if (!m_entryFocus->reportBoxHasFocus(his))
                return;
            const QString mode = m_mode->currentText();
            if (ReportComplete(t.size(), IsCwMode(mode), IsPhoneMode(mode))) {
                // The Tab key itself: it passes the boxes the style hides,
                // where the next keys would go unseen.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(e, &tab);
            }
        });
    }
    m_panes[0]->setText(QStringLiteral("Log Style: ") + m_g.Log.style());
    // A name holds no digits: report digits typed on past a full report
    // box stay out of it.
    if (auto *name = qobject_cast<QLineEdit *>(m_boxes.value(QStringLiteral("His_Nametext"))))
        name->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^0-9]*")), name));
}

QWidget *Form23::entryBox(const QString &box) const
{
    return m_boxes.value(box);
}

QString Form23::boxText(const QString &box) const
{
    return EntryBoxText(m_boxes.value(box));
}

void Form23::setBoxText(const QString &box, const QString &text)
{
    QWidget *w = m_boxes.value(box);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        const bool byCode = bCallSetByCode;
        if (e == m_call)
            bCallSetByCode = true;
        e->setText(text);
        bCallSetByCode = byCode;
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        const int i = c->findText(text, Qt::MatchFixedString);
        if (i >= 0 && c != m_county)
            c->setCurrentIndex(i);
        c->setEditText(i >= 0 && c != m_county ? c->itemText(i) : text);
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setCheckState(text == QLatin1String("1")   ? Qt::Checked
                         : text == QLatin1String("2") ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
    }
}

void Form23::setCallAsTyped(const QString &call)
{
    const bool other = call != m_call->text();
    setBoxText(QStringLiteral("Calltext"), call);
    if (other)
        Calltext_Change();
}

void Form23::SetEditField(const QString &field, const QString &value)
{
    const EntryBoxDef *d = EntryBoxForField(field);
    if (!d)
        return;
    // A rearrangement keeps what is typed: defaults only into empty boxes.
    if (m_defaultsIntoEmptyOnly && d->rule != FillRule::FocusCall &&
        (d->kind == EntryKind::Check || !boxText(d->box).isEmpty()))
        return;
    const auto fillEmpty = [&](const QString &text) {
        if (boxText(d->box).isEmpty())
            setBoxText(d->box, text);
    };
    switch (d->rule) {
    case FillRule::FocusCall:
        fillEmpty(m_g.focus().call());
        break;
    case FillRule::EventNumber:
        setBoxText(d->box, FilledText(*d, value));
        break;
    case FillRule::Always:
        setBoxText(d->box, value);
        break;
    case FillRule::UpperWhenEmpty:
        fillEmpty(FilledText(*d, value));
        break;
    case FillRule::Serial:
        if (m_g.contestSerial().value() > 0)
            setBoxText(d->box, QString());
        fillEmpty(value);
        break;
    case FillRule::Flag:
        setBoxText(d->box, FilledText(*d, value));
        break;
    case FillRule::Trimmed:
        fillEmpty(FilledText(*d, value));
        break;
    case FillRule::WhenEmpty:
        fillEmpty(value);
        break;
    case FillRule::Never:
        break;
    }
}

// --- Call box -------------------------------------------------------------

void Form23::Calltext_Change()
{
    const QString call = m_call->text();
    // A call put in by the history panel only informs Worked Before.
    if (bChangeBypass)
        return;
    bStartNow = !call.isEmpty();
    m_lookup->FillClearedDefaults(clearStationBoxes());
    m_seams->typedCall(call);
    if (!m_s->pellum())
        return;
    setBoxText(QStringLiteral("Countrytext"),
               call.isEmpty() ? QString() : m_s->pellum()->GetQuickCountry(call));
    const double lat = m_s->pellum()->GetQuickPrefixLatitude(call).toDouble();
    const double lon = m_s->pellum()->GetQuickPrefixLongitude(call).toDouble();
    const double b =
        m_s->pellum()->GetBearingFromLatLon(m_g.MyLatitude, m_g.MyLongitude, lat, lon).toDouble();
    const int heading = int(std::trunc(b));
    showHeading(heading,
                call.isEmpty() ? std::nullopt : std::optional{calldata::GeoPoint{lat, lon}});
    qobject_cast<QLineEdit *>(m_boxes.value(QStringLiteral("Beam_Headingtext")))
        ->setText(QString::number(heading));
    // The entity's number, continent and zones as the call is typed; the
    // full look-up at the save may know better and replaces them.
    m_quickEntity.clear();
    if (call.isEmpty())
        return;
    const QString dxcc = m_s->pellum()->GetQuickPrefixDXCCNumber(call);
    const std::pair<const char *, QString> quick[] = {
        {"DXCCtext", dxcc.toInt() > 0 ? dxcc : QString()},
        {"Continenttext", m_s->pellum()->GetQuickPrefixContinent(call)},
        {"CQZonetext", CallbookAnswer(m_s->pellum()->GetQuickPrefixCQZone(call))},
        {"ITUZonetext", CallbookAnswer(m_s->pellum()->GetQuickPrefixITUZone(call))}};
    for (const auto &[box, value] : quick) {
        if (value.trimmed().isEmpty())
            continue;
        setBoxText(QLatin1String(box), value);
        m_quickEntity.insert(QLatin1String(box), value);
    }
}

bool Form23::startBoxBlack() const
{
    return EntryColour(m_boxes.value(QStringLiteral("Time_starttext"))) == EntryBlack;
}

void Form23::showHeading(int heading, std::optional<calldata::GeoPoint> dx)
{
    QString text = QStringLiteral("Heading: %1").arg(heading);
    // Only between two known places: 0/0 stands for "not known".
    const bool home = m_g.MyLatitude.toDouble() != 0 || m_g.MyLongitude.toDouble() != 0;
    if (dx && home && (dx->latitude != 0 || dx->longitude != 0)) {
        double distance = calldata::GreatCircleDistance(
            m_g.MyLatitude.toDouble(), m_g.MyLongitude.toDouble(), dx->latitude, dx->longitude);
        if (m_g.KM)
            distance *= 1.609344;
        text += QStringLiteral("  Distance: %1 %2")
                    .arg(qRound64(distance))
                    .arg(m_g.KM ? QStringLiteral("km") : QStringLiteral("mi"));
    }
    m_panes[2]->setText(text);
}

QStringList Form23::clearStationBoxes()
{
    QStringList emptied;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        // The YL mark and the event are the station's: they go with it. The
        // comment typed for a contact on the air stays while its call is
        // corrected.
        if (KeptOnClear().contains(it.key()) ||
            (it.key() == QLatin1String("Text1") && m_g.focus().contactInProgress()))
            continue;
        setBoxText(it.key(), QString());
        emptied << it.key();
    }
    if (m_county)
        m_county->clear();
    return emptied;
}

// --- Focus, keys ---------------------------------------------------------

bool Form23::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_area || watched == m_view->viewport()) &&
        (event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick)) {
        // The background only: a label takes no mouse, and a press on it
        // passed on to the area is still the field's. The face past the
        // fields is background too; a press on the fields passed on to it is
        // not.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!static_cast<QWidget *>(watched)->childAt(mouse->position().toPoint()))
            entryAreaClicked(mouse);
        return false;
    }
    QObject *box = watched;
    if (auto *e = qobject_cast<QLineEdit *>(watched); e && qobject_cast<QComboBox *>(e->parent()))
        box = e->parent();
    const QString name = box->objectName();
    if (!m_boxes.contains(name))
        return QWidget::eventFilter(watched, event);
    // A menu or list that pops up over the box borrows the focus only while
    // it is open: the box is neither left nor entered (its undo text, its
    // case and the contact's start stay as they are).
    if (IsPopupFocusChange(event))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ToolTip:
        // Long values show whole in the box's tip, made as the pointer
        // rests on the box, over the tip the load gave it.
        if (auto *e = qobject_cast<QLineEdit *>(watched); e && watched == box)
            if (const QString prefix = HoverTipPrefix(name); !prefix.isEmpty())
                e->setToolTip(prefix + e->text());
        break;
    case QEvent::FocusIn: {
        if (watched != box)
            break;
        const WindowSwitchFocus::Step step = m_switchFocus.follow(box, event);
        if (step.skip)
            break;
        if (step.leftMeanwhile)
            m_entryFocus->boxLostFocus(step.leftMeanwhile->objectName());
        m_entryFocus->boxGotFocus(name);
        break;
    }
    case QEvent::FocusOut:
        if (watched != box || m_switchFocus.follow(box, event).skip)
            break;
        // A press on the grid takes the focus before the grid sees the
        // press: the call box must know where its focus went.
        if (box == m_call && static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
            if (QWidget *to = QApplication::focusWidget();
                to && (to == m_grid->view() || m_grid->view()->isAncestorOf(to)))
                bGridClicked = true;
        m_entryFocus->boxLostFocus(name);
        break;
    case QEvent::KeyPress: {
        const auto &key = *static_cast<QKeyEvent *>(event);
        m_entryFocus->keyInBox(box, key);
        // Enter, Space and the window's commands reach the window's keys first.
        if (box == m_text1 && m_keys->commentClipboardKey(key))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void Form23::buildEntryFocus()
{
    m_entryFocus = std::make_unique<EntryFocus>(
        m_g,
        EntryFocusBoxes{*this, m_boxes, m_labels, *m_call, m_county, *m_view, *m_area, lEditColor},
        CallBoxMarks{bGridClicked, bChangeBypass, bStartNow});
    EntryFocus *focus = m_entryFocus.get();
    connect(focus, &EntryFocus::lookUpWanted, this, [this] { m_lookup->LookupCall(); });
    connect(focus, &EntryFocus::editFieldWanted, this, &Form23::SetEditField);
    connect(focus, &EntryFocus::contactStarted, this, [this] { m_timing->StartContactTiming(); });
    connect(focus, &EntryFocus::frequencyBoxLeft, this, [this](bool transmit) {
        if (transmit)
            m_typed->Tx_Frequencytext_LostFocus();
        else
            m_typed->Rx_Frequencytext_LostFocus();
    });
    connect(focus, &EntryFocus::keyToSpeak, this,
            [this](const QString &text) { m_s->speak(text, false); });
    connect(focus, &EntryFocus::controlToSpeak, this,
            [this](const QString &name) { m_seams->speakFieldName(name); });
}

void Form23::connectKeys()
{
    m_keys = new LogWindowKeys(m_g, m_logView, *m_s, *m_grid, *m_call, *m_area, *m_text1, m_boxes,
                               *m_frame->sidePane(), this);
    connect(m_keys, &LogWindowKeys::lookupAsked, this, [this](const QString &call) {
        tcall = tDXCall = call;
        if (!call.contains(QLatin1Char('*')))
            SetFocusCallSign(m_g, call);
        m_lookup->LookupCall();
    });
    connect(m_keys, &LogWindowKeys::callQueryAsked, this, [this](const QString &call) {
        tcall = call;
        tDXCall = m_g.focus().call();
        QString text = call;
        sCall = call;
        MakeQuery(m_g.Log.logName(), true, text);
    });
    connect(m_keys, &LogWindowKeys::invalidCall, this, &Form23::RefuseCall);
    connect(m_keys, &LogWindowKeys::logAsked, this, [this] {
        // The contact already being stored is not taken up again.
        if (entryHeldForSave() || !ValidateCall())
            return;
        // A call too short to log is taken as the focus, and said.
        if (m_call->text().trimmed().size() < 3)
            return RefuseCall();
        m_g.focus().setCall(m_call->text());
        LogContact();
    });
    connect(m_keys, &LogWindowKeys::enterPressed, m_entryFocus.get(), &EntryFocus::enterInBox);
    connect(m_keys, &LogWindowKeys::timingStartAsked, this,
            [this] { m_timing->StartContactTiming(); });
    connect(m_keys, &LogWindowKeys::nextStationAsked, this, &Form23::StartNextStation);
    connect(m_keys, &LogWindowKeys::logLookupAsked, this, [this] {
        if (entryHeldForSave())
            return;
        setBoxText(QStringLiteral("Calltext"), m_call->text().toUpper());
        m_lookup->LogLookup();
    });
}

void Form23::focusCallBox()
{
    m_call->setFocus(Qt::OtherFocusReason);
    m_call->setSelection(0, 20);
}

// --- Frequency boxes ------------------------------------------------------

void Form23::setBand(const QString &band, bool red)
{
    setBoxText(QStringLiteral("Bandtext"), band);
    SetEntryColour(m_boxes.value(QStringLiteral("Bandtext")), red ? EntryRed : EntryBlack);
}

std::pair<QString, QString> Form23::defaultReports(const QString &mode) const
{
    const QString m = mode.toUpper();
    if (IsCwMode(m))
        return {m_g.RstCwSent, m_g.RstCwReceived};
    if (m == QLatin1String("LSB"))
        return {m_g.RstLsbSent, m_g.RstLsbReceived};
    if (m == QLatin1String("AM") || m == QLatin1String("FM"))
        return {m_g.RstAmFmSent, m_g.RstAmFmReceived};
    if (!IsPhoneMode(m) && !m.isEmpty() && m != QLatin1String("UNK"))
        return {m_g.RstRttySent, m_g.RstRttyReceived};
    return {m_g.RstPhoneSent, m_g.RstPhoneReceived};
}

void Form23::SetDefaultRSTs(const QString &his, const QString &my, const QString &modeText)
{
    QString mode = sFixedMode.isEmpty() ? modeText : sFixedMode;
    if (his.isEmpty() && my.isEmpty()) {
        const auto [sent, received] = defaultReports(mode);
        setBoxText(QStringLiteral("His_RSTtext"), sent);
        setBoxText(QStringLiteral("My_RSTtext"), received);
    } else {
        setBoxText(QStringLiteral("His_RSTtext"), his);
        setBoxText(QStringLiteral("My_RSTtext"), my);
    }
    if (mode.isEmpty())
        mode = m_g.Rig().sMode;
    if (!mode.isEmpty())
        setBoxText(QStringLiteral("Modetext"), mode);
}

// --- Clock and radio ------------------------------------------------------

void Form23::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show puts the host where the last close left it.
    if (!m_placed) {
        m_placed = true;
        m_frame->placeHost();
        m_frame->resizeme();
        showLogName();
    }
    m_clock->start();
}

void Form23::showLogName()
{
    // The frame around the window (its sub-window or its outside twin) says
    // which log this is, too.
    m_shownLogName = m_g.Log.logName();
    const QString title = QStringLiteral("Log: ") + m_g.Log.logName();
    setWindowTitle(title);
    if (QWidget *host = m_frame->hostWindow(); host && host != this)
        host->setWindowTitle(title);
}

void Form23::Timer1_Timer()
{
    if (m_g.LogSidebarAttached != bSidebarAttachedBuilt) {
        m_seams->applySidebarAttachment();
        bSidebarAttachedBuilt = m_g.LogSidebarAttached;
    }
    m_entryFocus->focusMoved();
    if (m_g.focus().workedBeforeOpen())
        workedBeforeHandOff();
    if (m_g.LogFromRadio) {
        const QDateTime now = entryNow();
        if (const qint64 minute = now.toSecsSinceEpoch() / 60; minute != m_clockMinute) {
            m_clockMinute = minute;
            m_clockHHmm = now.toString(QStringLiteral("HHmm"));
        }
        const ClockCheck check{m_clockMinute, m_g.DateFormat, !sNow.isEmpty()};
        if (std::exchange(m_clockBoxesWritten, false) || check != m_clockChecked) {
            m_clockChecked = check;
            const QString &hhmm = m_clockHHmm;
            if (sNow.isEmpty() && boxText(QStringLiteral("Time_starttext")) != hhmm)
                m_timing->setStartBoxesToClock();
            // The end boxes change once a minute: setting the same text again
            // would lay it out and paint it anew on every tick.
            const std::pair<QString, QString> ends[] = {
                {QStringLiteral("Time_Endtext"), hhmm},
                {QStringLiteral("Date_Endtext"), entryDateText(now.date())}};
            for (const auto &[box, text] : ends)
                if (boxText(box) != text)
                    setBoxText(box, text);
        }
    }
    showEntryMode();
    // The grid's commands show flags other windows set: they follow on this
    // clock, in the same wake-up, rather than on a clock of their own.
    if (m_grid->view()->isVisible())
        m_grid->updateCommands();
    // The contact being stored keeps the radio's values and the call it was
    // logged with; the rest follows when it is stored.
    if (entryHeldForSave())
        return;
    if (m_g.SpotList->hold()) {
        // A call handed over reaches the entry while the spots are held.
        if (m_handOvers->focusHandedOver() || m_handOvers->spotHandedOver())
            newDxFocus();
        return;
    }
    if (m_g.LogFromRadio &&
        (m_g.Rig().lFrequency != lShownFrequency ||
         m_g.Rig().lSplitFrequency != lShownSplitFrequency) &&
        m_g.Rig().lFrequency > 0) {
        // Without a radio a new frequency from outside ends the split; a
        // split frequency set on its own keeps it.
        const bool noRadio =
            m_g.Rig().sRigModel == QLatin1String("none") || m_g.Rig().sRigModel.isEmpty();
        if (noRadio && m_g.Rig().lFrequency != lShownFrequency)
            radio::RigDesk(m_g).splitOn(false);
        m_rigReports->ShowRxFrequency(m_g.Rig().lFrequency);
        m_rigReports->ShowSplitFrequency(m_g.Rig().lSplitFrequency);
        if (!m_g.Rig().sMode.isEmpty())
            m_rigReports->FollowRadioMode(m_g.Rig().sMode);
        lShownFrequency = m_g.Rig().lFrequency;
        lShownSplitFrequency = m_g.Rig().lSplitFrequency;
    }
    if (m_g.UseLocalTime != bShownLocalTime)
        localTimeSwitched();
    m_rigReports->showSplitTransmitFrequency();
    showContestSerial();
    if (m_g.Log.logName() != m_shownLogName) {
        showLogName();
        m_panes[0]->setText(QStringLiteral("Log Style: ") + m_g.Log.style());
    }
    if (m_grid->takeColumnsMoved() || bPositionChange) {
        bPositionChange = false;
        m_seams->applyLayout();
    }
    takePickedContact();
    FollowOwnChanges();
    newDxFocus();
    m_rigReports->followModemWindowMode();
}

// The contest serial in the box its template names, as the counter moves.
void Form23::showContestSerial()
{
    if (m_unloaded || !sSerialTemplate.contains(QLatin1Char('#')) ||
        m_g.contestSerial().value() < 1 || m_g.contestSerial().value() == lSerialApplied)
        return;
    // Once shown, a serial the operator types over it stays until the
    // counter moves on.
    lSerialApplied = m_g.contestSerial().value();
    QString t = sSerialTemplate;
    SetEditField(sSerialField, t.replace(QLatin1Char('#'), QString::number(lSerialApplied)));
}

void Form23::localTimeSwitched()
{
    bShownLocalTime = m_g.UseLocalTime;
    m_seams->makeQuery(m_g.Log.logName(), true, m_call->text());
    // A stamped start moves into the new time base; the stored start stays.
    QDateTime moment;
    if (!sNow.isEmpty() && m_stamp.isValid()) {
        const qint64 offset = qint64(m_g.TimeZone.utcOffsetHours() * 3600);
        setStartStamp(m_stamp.addSecs(m_g.UseLocalTime ? offset : -offset));
        moment = m_stamp;
    } else {
        moment = entryNow();
    }
    setBoxText(QStringLiteral("Time_starttext"), moment.toString(QStringLiteral("HHmm")));
    setBoxText(QStringLiteral("Date_Starttext"), entryDateText(moment.date()));
}

void Form23::PlayDupeAlert()
{
    if (bWaveReady)
        m_wave->play();
    else
        QApplication::beep();
}

void Form23::Wave1_Notify()
{
    if (m_wave && !m_wave->isPlaying())
        m_wave->stop();
}

void Form23::showEntryMode()
{
    const int mode = (m_g.LogFromRadio ? 1 : 0) | (m_g.UseLocalTime ? 2 : 0);
    if (mode == m_shownEntryMode)
        return;
    const bool automaticChanged = m_shownEntryMode < 0 || ((mode ^ m_shownEntryMode) & 1);
    m_shownEntryMode = mode;
    static const char *const names[] = {"Manual", "Automatic", "LOCAL Man", "LOCAL Auto"};
    m_panes[3]->setText(QStringLiteral("Time/Date: ") + QLatin1String(names[mode]));
    // Manual entry shows every box in red: the operator types what the
    // clock and the radio would give.
    if (automaticChanged)
        for (QWidget *w : std::as_const(m_boxes))
            SetEntryColour(w, m_g.LogFromRadio ? EntryBlack : EntryRed);
}

int Form23::message(const QString &text, int icon, int buttons)
{
    return SpokenMessage(*m_s, this, text, icon, buttons);
}

bool Form23::settingFlag(const char *key) const
{
    return SettingsFlag(m_g.Settings.get(), key);
}

void Form23::trace(const QString &text) const
{
    DebugTrace(text);
}

void Form23::AcceptCallEntry()
{
    const QString t = m_call->text();
    if (IsNoCall(t))
        return;
    setBoxText(QStringLiteral("Calltext"), t.toUpper());
    sCall = t.toUpper();
    SetFocusCallSign(m_g, sCall);
    m_rigReports->applyModeAgain();
}

void Form23::followDisplayStyles()
{
    m_grid->model().setDisplay(GridDisplayOf(m_g));
    // A date the operator types (manual entry) stays as typed.
    if (!m_g.LogFromRadio)
        return;
    if (sNow.isEmpty()) {
        m_timing->setStartBoxesToClock();
    } else if (m_stamp.isValid()) {
        setStartStamp(m_stamp);
        setBoxText(QStringLiteral("Date_Starttext"), entryDateText(m_stamp.date()));
    }
}

bool Form23::windowActive() const
{
    return m_activation->hasFocus();
}

QDateTime Form23::entryNow() const
{
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    if (!m_g.UseLocalTime)
        return utc;
    QDateTime local = utc.addSecs(qint64(m_g.TimeZone.utcOffsetHours() * 3600));
    local.setTimeSpec(Qt::UTC);
    return local;
}

QString Form23::entryDateText(const QDate &d) const
{
    if (d == m_dateTextDay && m_g.DateFormat == m_dateTextStyle)
        return m_dateText;
    // The operator's date style; a style without text reads back as ISO.
    const QString t = FormatDateByStyle(d, m_g.DateFormat, QLocale::c());
    m_dateTextDay = d;
    m_dateTextStyle = m_g.DateFormat;
    m_dateText = t.isEmpty() ? d.toString(Qt::ISODate) : t;
    return m_dateText;
}

void Form23::setStartStamp(const QDateTime &start)
{
    m_stamp = start;
    sNow = start.isValid() ? entryDateText(start.date()) + QLatin1Char(' ') +
                                 start.toString(QStringLiteral("HH:mm:ss"))
                           : QString();
}

QWidget *Form23::entryLabel(const QString &box) const
{
    return m_labels.value(box);
}

void Form23::markLookedUp(const QString &call)
{
    sCall = call;
    tcall = call;
    tDXCall = m_g.focus().call();
}

void Form23::showCallContacts()
{
    m_grid->endNarrowing();
    if (!m_g.focus().workedBeforeOpen()) {
        m_grid->setLookupShowedAll(m_logView.allContacts());
        m_logView.setAllContacts(false);
    }
    m_grid->ShowCallContacts();
}

void Form23::dropQuickEntity()
{
    for (auto it = m_quickEntity.cbegin(); it != m_quickEntity.cend(); ++it)
        if (boxText(it.key()) == it.value())
            setBoxText(it.key(), QString());
    m_quickEntity.clear();
}

void Form23::validateState()
{
    m_entryFocus->Statetext_Validate();
}

bool Form23::editedSinceEntered(const QString &box) const
{
    return m_entryFocus->editedSinceEntered(box);
}

QString Form23::reportedRxFrequencyText() const
{
    return m_rigReports->rxFrequencyText();
}

EntrySnapshot Form23::snapshot() const
{
    EntrySnapshot s;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        s.insert(it.key(), boxText(it.key()));
    return s;
}

void Form23::SubmitEQSLRecord(qint64 id, bool askedFor)
{
    m_eqsl->submit(id, askedFor);
}

void Form23::PellumControl1_WebStatus(const QString &status)
{
    if (m_g.IgnoreInternetErrors)
        return;
    const bool failed = status.contains(QLatin1String("error"), Qt::CaseInsensitive);
    m_s->internet().setOffline(failed);
    // Back online only the picture changes: the main tick words the pane.
    emit netPaneChanged(failed ? 402 : 404, failed ? QStringLiteral("Net Waiting...") : QString());
}

void Form23::InternetCheckAnswered(bool connected)
{
    if (connected)
        return;
    m_s->internet().setOffline(true);
    if (m_s->pellum())
        m_s->pellum()->SetWebConnectionStatus(false);
    emit netPaneChanged(402, QString());
}

void Form23::FillEntityBoxes(const QString &call)
{
    m_lookup->FillEntityBoxes(call);
}

void Form23::ShowCallComments(const QString &call)
{
    m_callComments->show(call);
}

void Form23::clearCallComments()
{
    m_callComments->clear();
}

} // namespace velorin
