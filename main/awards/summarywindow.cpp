/*
 * Builds and runs the common part of the summary windows, leaving the counting to the subclass's
 * refresh. A subclass constructs the base, calls buildControls and addOk, and then open, which
 * draws the blank sheets, asks for the first figures and ends the wait cursor the constructor
 * began. Refresh and All Logs both lead through Command2_Click, which blanks the sheets and calls
 * refresh again. The subclass can ask scope and chosenAward what to count. Closing stores the
 * corner that the next summary window opens at.
 */
#include "main/awards/summarywindow.h"

#include "data/worldmaps.h"
#include "main/awards/awardwindowframe.h"
#include "main/awards/summarysheets.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/storedtables.h"
#include "main/core/textencoders.h"
#include "main/core/widgets/namedchild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace velorin::awards {

namespace {

QFont SummaryFont()
{
    return QFont(QStringLiteral("Arial"), 9.75);
}

} // namespace

// The wait cursor set here is taken back at the end of open, so each construction needs one call
// of open. Closing deletes the window, and pointers to it or its controls end with it.
SummaryWindow::SummaryWindow(Globals &g, const QString &name, const QString &caption,
                             QWidget *parent)
    : QWidget(parent), m_g(g)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // One reading serves twice: now, and again through RereadWhenSaved for the Modes table, so
    // later counts do not work with old modes.
    const auto readModes = [this] { m_modes = ReadWazModes(m_g.BandPlanDb); };
    readModes();
    RereadWhenSaved(*m_g.Tables, StoredTable::Modes, this, readModes);
}

// Defined here because the header only declares SummarySheets, and the unique_ptr needs the
// complete type to delete it.
SummaryWindow::~SummaryWindow() = default;

// `width` and `titleLeft` are twips but `mapLeft` is pixels. The map label must exist before
// mapLabel and the sheets, which are made inside it. OK is not made here: addOk has to follow,
// since Check1_Click uses that button.
void SummaryWindow::buildControls(int width, int titleLeft, int mapLeft, const QStringList &awards)
{
    setFixedSize(TwipsToPixels(width), TwipsToPixels(3465));
    m_label7 = new QLabel(this);
    m_label7->setObjectName(QStringLiteral("Label7"));
    m_label7->setAlignment(Qt::AlignCenter);
    m_label7->setFont(SummaryFont());
    m_label7->setGeometry(TwipsToPixels(titleLeft), 0, TwipsToPixels(5175), TwipsToPixels(255));

    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    data::InitWorldMaps();
    m_picture1->setPixmap(QPixmap(data::World403x170Resource()));
    m_picture1->setAlignment(Qt::AlignCenter);
    m_picture1->setGeometry(mapLeft, TwipsToPixels(300), TwipsToPixels(6105), TwipsToPixels(2610));
    m_label4 = mapLabel("Label4");
    m_sheets = std::make_unique<SummarySheets>(m_picture1, TwipsToPixels(720));

    auto *award = NamedChild<QLabel>("Label6", "Award", this);
    award->move(TwipsToPixels(120), TwipsToPixels(3090));
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    // Typed text never joins the list, so chosenAward compares with the given awards alone.
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->addItems(awards);
    m_combo1->setCurrentText(QStringLiteral("Mixed"));
    m_combo1->setGeometry(TwipsToPixels(720), TwipsToPixels(3030), TwipsToPixels(1215),
                          TwipsToPixels(315));

    m_command2 = rowButton("Command2", "Refresh", 2040);
    m_check1 = rowButton("Check1", "All Logs", 3120);
    // A checkable button has already changed its state when clicked arrives, so scope reads the
    // new choice.
    m_check1->setCheckable(true);
    connect(m_command2, &QPushButton::clicked, this, &SummaryWindow::Command2_Click);
    connect(m_check1, &QPushButton::clicked, this, &SummaryWindow::Check1_Click);
}

// With the default width of 975 the buttons at 2040 and 3120 leave a gap of 105 twips.
QPushButton *SummaryWindow::rowButton(const char *name, const char *caption, int left, int width)
{
    auto *b = new QPushButton(QLatin1String(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(TwipsToPixels(left), TwipsToPixels(3000), TwipsToPixels(width),
                   TwipsToPixels(375));
    return b;
}

void SummaryWindow::addOk(int left)
{
    m_command1 = rowButton("Command1", "OK", left);
    m_command1->setDefault(true);
    connect(m_command1, &QPushButton::clicked, this, &QWidget::close);
}

QLabel *SummaryWindow::mapLabel(const char *name)
{
    auto *l = new QLabel(m_picture1);
    l->setObjectName(QLatin1String(name));
    l->setFont(SummaryFont());
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The label is fitted to its text before its width is used for centring: 47 pixels wide on a map
// of 407, it starts at 180.
void SummaryWindow::showCount(QLabel *label, const QString &text, int top)
{
    label->setText(text);
    label->adjustSize();
    label->move((m_picture1->width() - label->width()) / 2, TwipsToPixels(top));
}

// Called by the subclass once its controls stand, because refresh is pure virtual in this class.
// The blank sheets come before refresh, which draws on them. The stored place is applied at
// firstShown, and both summaries read the same entry.
void SummaryWindow::open()
{
    m_frame = new AwardWindowFrame(this);
    connect(m_frame, &AwardWindowFrame::firstShown, this, [this] {
        const WindowPlace &kept = m_g.places().of(PlacedWindow::AwardDxccSummary);
        PlaceSummaryWindow(this, m_frame->host(), kept.left, kept.top);
    });
    m_sheets->drawBlank();
    refresh();
    QApplication::restoreOverrideCursor();
}

// An All Logs choice with no log in it is still returned, with noneSelected set, so the caller has
// to look at that flag. `inform` may be empty; then nobody is told.
LogScope SummaryWindow::scope(const std::function<void(const QString &)> &inform) const
{
    if (!m_check1->isChecked())
        return LogScope::current(m_g.Log.logName());
    const LogScope all = LogScope::all(m_g.Log.allLogSelected(), m_g.Log.logName());
    if (all.noneSelected && inform)
        inform(NoLogsSelectedMessage());
    return all;
}

// Gives the list's own spelling, so " mixed " comes back as "Mixed". The message quotes the text
// as typed, blanks included.
QString SummaryWindow::chosenAward(const std::function<void(const QString &)> &inform) const
{
    const QString text = m_combo1->currentText().trimmed();
    for (int i = 0; i < m_combo1->count(); ++i)
        if (m_combo1->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return m_combo1->itemText(i);
    if (inform)
        inform(QStringLiteral("\"%1\" is not an award of this summary: choose one from the list.")
                   .arg(m_combo1->currentText()));
    return {};
}

void SummaryWindow::Command2_Click()
{
    // Figures are painted over the sheet, so the old ones have to go before refresh draws new
    // ones.
    m_sheets->clear();
    refresh();
}

void SummaryWindow::Check1_Click()
{
    // After this button the default mark sits on Refresh and no longer on OK.
    m_command1->setDefault(false);
    m_command2->setDefault(true);
    Command2_Click();
}

// Needs the frame that open makes. The corner is kept in twips, and PlaceSummaryWindow takes a 0
// in it as no place.
void SummaryWindow::closeEvent(QCloseEvent *event)
{
    const QRect t = m_frame->twipsGeometry();
    m_g.places().keepCorner(PlacedWindow::AwardDxccSummary, t.x(), t.y());
    event->accept();
}

} // namespace velorin::awards
