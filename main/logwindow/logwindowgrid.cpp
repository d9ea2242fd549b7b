// The log window's members that reach its grid, the carry-over from an
// earlier contact and the clearing of the entry boxes.
#include "calldata/lookup/pellumcontrol.h"
#include "main/canvas/canvasattributes.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/modetable.h"
#include "main/logwindow/calllookup.h"
#include "main/logwindow/carryover.h"
#include "main/logwindow/contactsave.h"
#include "main/logwindow/contacttiming.h"
#include "main/logwindow/entrybox.h"
#include "main/logwindow/grid/contactreports.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/logstyles.h"
#include "main/logwindow/logstyleview.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/panels/sidepanelhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velorin {

void Form23::attachGrid()
{
    m_grid = new LogGrid(*this, m_g, *m_s);
    // What the grid's commands ask of the entry.
    connect(m_grid, &LogGrid::logContactAsked, this, [this] { LogContact(); });
    connect(m_grid, &LogGrid::lookupAsked, this, [this] { m_lookup->LookupCall(); });
    connect(m_grid, &LogGrid::logLookupAsked, this, [this] { m_lookup->LogLookup(); });
    connect(m_grid, &LogGrid::nextStationAsked, this, &Form23::StartNextStation);
    connect(m_grid, &LogGrid::timingStartAsked, this, [this] { m_timing->StartContactTiming(); });
    connect(m_grid, &LogGrid::timingResetAsked, this, [this] { m_timing->ResetContactTiming(); });
    connect(m_grid, &LogGrid::eqslUploadAsked, this,
            [this](qint64 id) { SubmitEQSLRecord(id, true); });
    connect(m_grid, &LogGrid::dupeAlert, this, &Form23::PlayDupeAlert);
    // The fill knows one order only, whichever road asked for it.
    connect(m_grid, &LogGrid::historyListed, this, [this] { m_frame->setTreeOrder(1); });
    connect(m_grid, &LogGrid::satelliteModeToggled, this, &Form23::ToggleSatelliteMode);
    connect(m_grid, &LogGrid::styleSavedAs, this, [this] {
        changeStyle([this] {
            m_style->SaveCurrentLogStyle();
            ArrangeEditFields();
        });
    });
    connect(m_grid, &LogGrid::contactsDeleted, this, &Form23::ForgetDeletedCalls);
    // The editor may have changed whether the history shows.
    connect(m_grid, &LogGrid::styleEditorClosed, this, [this] { m_frame->readShowHistory(); });
    auto *outer = qobject_cast<QVBoxLayout *>(layout());
    outer->insertWidget(0, m_grid->commandBar());
    // The grid beside the side pane, above the comments of earlier contacts.
    outer->insertWidget(outer->indexOf(m_line1) + 1,
                        m_frame->buildSplitters(*m_grid->view(),
                                                {*m_view, *m_area, *m_call, *m_text1, *m_comments}),
                        1);
    // The style chooser stands a fixed distance above the window's foot,
    // just over the status bar, whatever the window's width.
    auto *chooserRow = new QHBoxLayout;
    chooserRow->setContentsMargins(4, 0, 4, 0);
    chooserRow->addWidget(m_grid->styleChooser());
    chooserRow->addStretch(1);
    outer->insertLayout(outer->indexOf(m_status), chooserRow);

    connect(m_grid->styleChooser(), &QComboBox::currentIndexChanged, this, &Form23::Combo1_Click);
}

// What the entry asks of the grid, the history tree and the side pane; the
// parts answer once attachGrid has built them.
class Form23::OwnSeams final : public LogWindowSeams
{
public:
    explicit OwnSeams(Form23 &w) : m_w(w) {}

    void makeQuery(const QString &logName, bool queryMode, const QString &call) override
    {
        if (!built())
            return;
        QString gridCall = call;
        m_w.MakeQuery(logName, queryMode, gridCall);
    }
    void callTree() override
    {
        if (built())
            m_w.CallTree();
    }
    // The history panel in its partial-check mode follows the typed call.
    void typedCall(const QString &) override
    {
        if (built() && m_w.m_grid->sidePanelsShown() && m_w.m_grid->partialCheck())
            m_w.CallTree();
    }
    void moveGridToContact(qint64 id) override
    {
        if (!built())
            return;
        const int row = m_w.m_grid->model().rowOfId(id);
        if (row >= 0)
            m_w.m_grid->setCurrentRow(row);
    }
    // The clock saw "LogSidebarAttached" change: the panels move.
    void applySidebarAttachment() override
    {
        if (!built())
            return;
        m_w.sidePane()->SwitchSidePanelHost();
        if (m_w.m_grid->sidePanelsShown())
            m_w.CallTree();
    }
    // A moved or hidden column, the style editor: the entry fields follow
    // the grid; the log font goes through the style's layout.
    void applyLayout() override
    {
        if (!built())
            return;
        m_w.ArrangeEditFields();
        m_w.m_frame->resizeme();
    }
    void applyFonts() override
    {
        if (built())
            m_w.m_style->SetGridFont();
    }
    void speakFieldName(const QString &name) override
    {
        if (built())
            m_w.m_grid->speakFieldName(name);
    }

private:
    bool built() const { return m_w.m_grid && m_w.sidePane(); }

    Form23 &m_w;
};

std::unique_ptr<LogWindowSeams> Form23::ownSeams()
{
    return std::make_unique<OwnSeams>(*this);
}

std::unique_ptr<LogWindowSeams> Form23::replaceSeams(std::unique_ptr<LogWindowSeams> seams)
{
    Q_ASSERT(seams);
    std::swap(seams, m_seams);
    return seams;
}

void Form23::ToggleSatelliteMode()
{
    bSatMode = !bSatMode;
    setBoxText(QStringLiteral("Bandtext"),
               bSatMode ? QStringLiteral("SAT")
                        : GetBandFromFrequency(m_g, m_g.Rig().lSplitFrequency));
    if (QWidget *band = entryBox(QStringLiteral("Bandtext"))) {
        QPalette p = band->palette();
        p.setColor(QPalette::Text, bSatMode ? QColor(Qt::red) : QColor(Qt::black));
        band->setPalette(p);
    }
}

void Form23::showStatusPane(int pane, const QString &text)
{
    if (pane >= 0 && pane < m_panes.size())
        m_panes[pane]->setText(text);
}

bool Form23::MakeQuery(const QString &logName, bool qsoOnly, QString &call)
{
    return m_grid->MakeQuery(logName, qsoOnly, call);
}

void Form23::CallTree()
{
    m_grid->CallTree();
}

void Form23::LogAllContacts()
{
    m_grid->LogAllContacts();
}

void Form23::LogFindQSO()
{
    m_grid->DoFindQSO();
}

void Form23::DoCopy()
{
    m_grid->DoCopy();
}

void Form23::DoCut()
{
    m_grid->DoCut();
}

void Form23::DoPaste()
{
    m_grid->DoPaste();
}

void Form23::DoTBDSelectAll()
{
    m_grid->DoTBDSelectAll();
}

void Form23::Combo1_Click()
{
    if (bLoading || m_style->followingLog())
        return;
    if (bSkipStyleChoice) {
        bSkipStyleChoice = false;
        return;
    }
    const QString picked = m_grid->styleChooser()->currentText();
    if (picked.isEmpty())
        return;
    const QString style = m_style->styleToTake(picked);
    changeStyle([this, &style] {
        m_g.Log.setStyle(style);
        // Another style shows other fields: QSO Edit starts again at its first.
        m_logView.setEditRow(0);
        // The grid layout of the style's name, then the style's colours and the font.
        m_style->applyStyleLayout();
        m_grid->applyStyleLook();
        m_seams->applyFonts();
        m_style->SaveCurrentLogStyle();
    });
    m_panes[0]->setText(QStringLiteral("Log Style: ") + style);
    update();
}

StyleLook Form23::styleLook() const
{
    return {lEditColor, lGridFore, lGridBack, lGridOdd, bLabelAbove};
}

void Form23::saveCurrentLogStyle()
{
    m_style->SaveCurrentLogStyle();
}

void Form23::takeStyleLook(const StyleLook &look)
{
    lEditColor = look.editColor;
    lGridFore = look.gridFore;
    lGridBack = look.gridBack;
    lGridOdd = look.gridOdd;
    if (look.labelAbove)
        bLabelAbove = *look.labelAbove;
    // The face past the fields is the entry area's too.
    for (QWidget *face : {m_area, m_view->viewport()}) {
        QPalette p = face->palette();
        p.setColor(QPalette::Window, canvas::ColourFromNumber(lEditColor));
        face->setPalette(p);
    }
    showCheckBoxesInAreaColour();
}

void Form23::followLogFont()
{
    m_windowFont = measureFont();
    ArrangeEditFields();
    m_frame->resizeme();
}

void Form23::ClearEditBoxes()
{
    // Boxes that carry over to the next contact or follow the clock, the
    // radio or the station.
    static const QStringList kept{"export_flagtext",  "date_starttext", "time_starttext",
                                  "date_endtext",     "time_endtext",   "rx_frequencytext",
                                  "tx_frequencytext", "sat_modetext",   "sat_nametext",
                                  "bandtext",         "tx_powertext",   "amplifiertext",
                                  "serial_senttext",  "calltext",       "transmittertext",
                                  "receivertext",     "modetext"};
    const bool automatic = m_g.LogFromRadio;
    const bool inContact = m_g.focus().contactInProgress();
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
        const QString lower = it.key().toLower();
        QWidget *w = it.value();
        if (lower.contains(QLatin1String("text"))) {
            const bool report =
                lower == QLatin1String("his_rsttext") || lower == QLatin1String("my_rsttext");
            const bool comment = lower == QLatin1String("text1");
            if (report) {
                if (automatic && !inContact)
                    setBoxText(it.key(), QString());
            } else if (comment) {
                if (!inContact)
                    setBoxText(it.key(), QString());
            } else if (!kept.contains(lower) && !qobject_cast<QCheckBox *>(w)) {
                setBoxText(it.key(), QString());
                if (w == m_county)
                    m_county->clear();
            }
            const bool keepColour = automatic && inContact &&
                                    (it.key() == QLatin1String("Time_starttext") ||
                                     it.key() == QLatin1String("Date_Starttext"));
            if (!keepColour) {
                QPalette p = w->palette();
                p.setColor(QPalette::Text, automatic ? QColor(Qt::black) : QColor(Qt::red));
                w->setPalette(p);
            }
        }
        if (it.key().contains(QLatin1String("Check")))
            if (auto *c = qobject_cast<QCheckBox *>(w))
                c->setCheckState(Qt::Unchecked);
    }
    // The entry starts over: a focus call another window handed over before
    // does not come back into the emptied boxes at the next tick.
    m_handOvers->setFocusHandedOver(false);
}

void Form23::ClearToFreshEntry()
{
    ClearEditBoxes();
    SetDefaultRSTs(boxText(QStringLiteral("His_RSTtext")), boxText(QStringLiteral("My_RSTtext")),
                   m_mode->currentText());
    m_lookup->FillEditDefaults();
}

void Form23::CopyPreviousContact(CarryFrom from)
{
    if (m_grid->takeCarryOverSkip())
        return;
    const qint64 id = m_grid->carryOverContact(from);
    if (id < 0)
        return;
    DbConnection conn(m_g.Log.path());
    if (!conn.isOpen()) {
        trace(QStringLiteral("AL FT err: ") + conn.errorText());
        return;
    }
    // The whole row: the grid holds only the columns it shows.
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT * FROM MainLog WHERE id = ?"));
    q.addBindValue(id);
    if (!q.exec()) {
        trace(QStringLiteral("AL FT err: ") + q.lastError().text());
        return;
    }
    // A contact deleted meanwhile gives nothing, without a word.
    if (!q.next())
        return;
    for (const auto &[field, value] :
         CarriedFields(q.record(), m_call->text(), m_g.contestSerial().value()))
        // No field name reaches the YL box.
        if (field != QLatin1String("yl"))
            SetEditField(field, value);
}

void Form23::ShowContactEntity(qint64 id)
{
    if (id < 0)
        return;
    const QVariantMap c = ReadContact(m_g.Log.path(), id);
    for (const char *field : {"country", "dxcc", "continent", "cqzone", "ituzone"}) {
        const QVariant v = c.value(QLatin1String(field));
        const EntryBoxDef *d = EntryBoxForField(QLatin1String(field));
        if (!d || v.isNull() || v.toString().trimmed().isEmpty() ||
            (QLatin1String(field) == QLatin1String("dxcc") && v.toInt() <= 0))
            continue;
        setBoxText(d->box, v.toString());
    }
}

bool Form23::knowsCommand(int id) const
{
    return m_grid && m_grid->knowsCommand(id);
}

bool Form23::knowsTool(const QString &name) const
{
    return m_grid && m_grid->knowsTool(name);
}

} // namespace velorin
