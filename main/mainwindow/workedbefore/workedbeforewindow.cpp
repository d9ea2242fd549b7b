/*
 * Lists the logged contacts for one call in a grid and tints them by how well they match the
 * radio's present band and mode. The call comes from the shared focus state: its change signal or
 * doWB4Sync leads to RefreshWorkedBefore, which queries the log into m_rows and rebuilds the model
 * from it. Row n of the model must stay entry n of m_rows, because both the colouring and the
 * double-click look contacts up by row number. A timer calls colourRows, so the tints follow the
 * radio without a new query. The header layout is read in the constructor and written in
 * closeEvent.
 */
#include "main/mainwindow/workedbefore/workedbeforewindow.h"

#include "main/logbook/mainlogdates.h"

#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/widgets/rowgrid.h"

#include "platform/privatefile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace velorin {

namespace {

const QColor BandColour(255, 255, 0);
const QColor BandAndModeColour(255, 128, 128);

const char *const Columns[] = {"Call", "Date/Time", "Band", "Mode",   "QSL Rcvd", "QSL Rcvd Date",
                               "Name", "QTH",       "YL",   "E-mail", "ID"};

} // namespace

Form95::Form95(Globals &g, QWidget *parent) : QWidget(parent), m_g(g)
{
    setObjectName(QStringLiteral("Form95"));
    setWindowTitle(QStringLiteral("Worked Before"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption = new QLabel(QStringLiteral("Worked Before"), this);
    m_caption->setObjectName(QStringLiteral("wb1Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("wb1"));
    m_model = new QStandardItemModel(0, int(std::size(Columns)), this);
    for (int c = 0; c < int(std::size(Columns)); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(Columns[c]));
    m_grid->setModel(m_model);
    MakePickOnlyGrid(*m_grid);
    // Black on white whatever the desktop's colours: the band marks are light.
    QPalette colours = m_grid->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    m_grid->setPalette(colours);
    // YL, E-mail and ID, counted from 0 in Columns. They are hidden before the stored header state
    // is applied, and since that state also carries section visibility, a stored layout has the
    // last word.
    for (int hidden : {8, 9, 10})
        m_grid->setColumnHidden(hidden, true);
    QFont font(m_g.LogFontName.isEmpty() ? QStringLiteral("Arial") : m_g.LogFontName,
               m_g.LogFontSize > 0 ? m_g.LogFontSize : 8);
    font.setBold(m_g.LogFontBold);
    font.setItalic(m_g.LogFontItalic);
    m_grid->setFont(font);
    FitRowsToFont(*m_grid);
    // The operator's column layout of last time, when it can be read.
    QFile stored(layoutFile());
    // Runs after setModel so that the header already has its eleven sections. At most 64 KiB is
    // read, and restoreState leaves the header as it is when it does not recognise the data.
    if (stored.open(QIODevice::ReadOnly))
        m_grid->horizontalHeader()->restoreState(stored.read(64 * 1024));
    m_sb1 = new QStatusBar(this);
    m_sb1->setObjectName(QStringLiteral("sb1"));
    m_sb1->setSizeGripEnabled(false);
    auto legend = [this](const char *name, const QString &text, const QColor &colour) {
        auto *l = new QLabel(text, m_sb1);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        // Without this the label would not paint its Window colour, and the legend would show no
        // tint.
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        // Each field takes half the window, however narrow it is made.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_sb1->addWidget(l, 1);
        return l;
    };
    m_picture1 = legend("Picture1", QStringLiteral("Worked on this band"), BandColour);
    m_picture2 =
        legend("Picture2", QStringLiteral("Worked on this band and mode"), BandAndModeColour);
    layout->addWidget(m_caption);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_sb1);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The row number is checked against m_rows, not the model, since m_rows is what gets
        // indexed next.
        if (!index.isValid() || index.row() >= m_rows.size())
            return;
        const WorkedBeforeRow &r = m_rows.at(index.row());
        m_g.focus().pickWorkedBefore(r.id, r.call);
    });
    connect(&m_g.focus(), &FocusCallState::workedBeforeCallChanged, this,
            [this](const QString &call) {
                // An empty call keeps the last list on show, and a call already listed is not
                // queried again. doWB4Sync relies on this second test to tell whether a refresh
                // has happened.
                if (!call.isEmpty() && call != m_shown)
                    RefreshWorkedBefore();
            });
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(300);
    connect(m_timer, &QTimer::timeout, this, &Form95::Timer1_Timer);
    m_timer->start();

    // The signal is connected before the window is reported open. The refresh that follows fills
    // the grid even if no call change is signalled.
    m_g.focus().setWorkedBeforeOpen(true);
    RefreshWorkedBefore();
}

Form95::~Form95()
{
    // Covers a window that is destroyed without ever receiving a close event.
    m_g.focus().setWorkedBeforeOpen(false);
}

QString Form95::layoutFile() const
{
    return m_g.DataPath + QStringLiteral("/Databases/VelorinWB4");
}

QString Form95::caption() const
{
    return m_caption->text();
}

void Form95::doWB4Sync(const QString &call)
{
    // Listed again for the same call too: a contact may just have been logged.
    const QString before = m_shown;
    // May already refresh the list through workedBeforeCallChanged, in which case m_shown has
    // changed by the time the call returns.
    m_g.focus().showWorkedBefore(call);
    // An unchanged m_shown means the signal handler did not list another call, so the list is
    // rebuilt here. A changed one means the query has just run and need not run twice.
    if (m_shown == before)
        RefreshWorkedBefore();
}

QSize Form95::sizeHint() const
{
    // Wide enough for every column shown, tall enough for a few contacts.
    const QHeaderView *h = m_grid->horizontalHeader();
    const int frame = 2 * m_grid->frameWidth();
    const int rows = 6 * m_grid->verticalHeader()->defaultSectionSize();
    return QSize(h->length() + frame + m_grid->verticalScrollBar()->sizeHint().width(),
                 m_caption->sizeHint().height() + h->sizeHint().height() + rows + frame +
                     m_sb1->sizeHint().height());
}

void Form95::RefreshWorkedBefore()
{
    // m_shown is set before anything is drawn, so later change signals for the same call are
    // ignored.
    m_shown = m_g.focus().workedBeforeCall();
    // With no call the log is not queried; the loop below then adds nothing and the grid stays
    // empty.
    m_rows = m_shown.isEmpty() ? QList<WorkedBeforeRow>()
                               : QueryWorkedBefore(m_g.Log.path(), m_g.Log.logName(), m_shown);
    m_model->removeRows(0, m_model->rowCount());
    // Dates and times as the log grid shows them.
    const auto shown = [this](const QString &stored) {
        return ShowContactTime(stored, m_g.DateFormat, m_g.UseLocalTime,
                               m_g.TimeZone.utcOffsetHours());
    };
    for (const WorkedBeforeRow &r : m_rows) {
        const ShownContactTime start = shown(r.timeStart);
        // A null date stays blank. Otherwise false and 0 stand where contact times pass the
        // local-time setting and the UTC offset, so that a plain date is not shifted to a
        // neighbouring day.
        const QString qslDate =
            r.qslReceivedDate.isNull()
                ? QString()
                : ShowContactTime(r.qslReceivedDate.toString(), m_g.DateFormat, false, 0).date;
        // The order must match Columns, as the cells are placed by position. A start time or QSL
        // date that yields no date text is shown as stored instead of being left blank.
        const QVariant cells[] = {
            r.call,
            start.date.isEmpty() ? r.timeStart : start.date + QLatin1Char(' ') + start.time,
            r.band,
            r.mode,
            r.qslReceived,
            qslDate.isEmpty() ? r.qslReceivedDate : QVariant(qslDate),
            r.name,
            r.qth,
            r.yl,
            r.email,
            r.id};
        QList<QStandardItem *> items;
        for (const QVariant &v : cells) {
            auto *item = new QStandardItem();
            item->setData(v, Qt::DisplayRole);
            items.append(item);
        }
        m_model->appendRow(items);
    }
    // The new items carry no tint yet. The key colourRows builds holds at least the separator, so
    // it cannot equal an empty string and the repaint is certain to run.
    m_colouredFor.clear();
    colourRows();
    const WorkedBeforeSummary s = SummarizeWorkedBefore(m_shown, m_rows);
    m_caption->setText(s.caption);
    // An invalid email or yl is passed as nullopt, which keeps "not known" apart from an empty
    // address or a plain false.
    if (s.found)
        m_g.focus().offerStation(
            s.name, s.qth,
            s.email.isValid() ? std::optional<QString>(s.email.toString()) : std::nullopt,
            s.yl.isValid() ? std::optional<bool>(s.yl.toBool()) : std::nullopt);
}

void Form95::colourRows()
{
    const QString key = m_g.Rig().sBand + QLatin1Char('|') + m_g.Rig().sMode;
    // Makes the timer cheap: the rows are touched only when band or mode differs from the last
    // painting.
    if (key == m_colouredFor)
        return;
    m_colouredFor = key;
    for (int row = 0; row < m_rows.size(); ++row) {
        const WorkedBeforeMark mark =
            MarkWorkedBefore(m_rows.at(row), m_g.Rig().sBand, m_g.Rig().sMode);
        // The invalid QVariant is written too, as it removes the tint left over from the previous
        // band or mode.
        const QVariant background =
            mark == WorkedBeforeMark::BandAndMode ? QVariant::fromValue(BandAndModeColour)
            : mark == WorkedBeforeMark::Band      ? QVariant::fromValue(BandColour)
                                                  : QVariant();
        for (int c = 0; c < m_model->columnCount(); ++c)
            m_model->setData(m_model->index(row, c), background, Qt::BackgroundRole);
    }
}

void Form95::Timer1_Timer()
{
    colourRows();
}

void Form95::closeEvent(QCloseEvent *event)
{
    // The column layout is kept beside the logbook; a layout that cannot
    // be written costs only the next opening's defaults.
    if (QDir().mkpath(QFileInfo(layoutFile()).absolutePath())) {
        velorin::platform::PrivateSaveFile out(layoutFile());
        if (out.open(QIODevice::WriteOnly)) {
            out.write(m_grid->horizontalHeader()->saveState());
            out.commit();
        }
    }
    // Closing a widget normally only hides it, so the destructor may run much later; the state is
    // told here already.
    m_g.focus().setWorkedBeforeOpen(false);
    QWidget::closeEvent(event);
}

} // namespace velorin
