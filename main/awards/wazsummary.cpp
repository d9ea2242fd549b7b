#include "main/awards/wazsummary.h"

#include "data/worldmaps.h"
#include "main/awards/awardcategories.h"
#include "main/awards/awardwindowframe.h"
#include "main/awards/summarysheets.h"
#include "main/canvas/pic.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/logbook/modetable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace velorin::awards {

namespace {

constexpr int Px(int twips)
{
    return twips / TwipsPerPixel;
}

} // namespace

Form90::Form90(Globals &g, Form90Services services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    setObjectName(QStringLiteral("Form90"));
    setWindowTitle(QStringLiteral("WAZ Summary"));
    setAttribute(Qt::WA_DeleteOnClose);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    buildControls();
    m_modes = ReadWazModes(m_g.BandPlanDb);
    m_frame = new AwardWindowFrame(
        this, [this] { place(); }, [this] { Form_Activate(); });
    m_sheets->drawBlank();
    RefreshWazSummary();
    QApplication::restoreOverrideCursor();
    m_g.WindowLoadPending = false;
}

Form90::~Form90() = default;

void Form90::buildControls()
{
    setFixedSize(Px(6195), Px(3465));
    m_label7 = new QLabel(this);
    m_label7->setObjectName(QStringLiteral("Label7"));
    m_label7->setAlignment(Qt::AlignCenter);
    m_label7->setFont(QFont(QStringLiteral("Arial"), 9.75));
    m_label7->setGeometry(Px(480), 0, Px(5175), Px(255));

    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    data::InitWorldMaps();
    m_picture1->setPixmap(QPixmap(data::World403x170Resource()));
    m_picture1->setAlignment(Qt::AlignCenter);
    const int mapWidth = Px(6105);
    m_picture1->setGeometry((width() - mapWidth) / 2, Px(300), mapWidth, Px(2610));

    m_label4 = new QLabel(m_picture1);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setFont(QFont(QStringLiteral("Arial"), 9.75));
    m_label4->setAttribute(Qt::WA_TranslucentBackground);

    m_sheets = std::make_unique<SummarySheets>(m_picture1, Px(720));

    m_label6 = new QLabel(QStringLiteral("Award"), this);
    m_label6->setObjectName(QStringLiteral("Label6"));
    m_label6->move(Px(120), Px(3090));
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->addItems(WazCategories());
    m_combo1->setCurrentText(QStringLiteral("Mixed"));
    m_combo1->setGeometry(Px(720), Px(3030), Px(1215), Px(315));

    const auto button = [this](const char *name, const char *caption, int left) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(Px(left), Px(3000), Px(975), Px(375));
        return b;
    };
    m_command2 = button("Command2", "Refresh", 2040);
    m_check1 = button("Check1", "All Logs", 3120);
    m_check1->setCheckable(true);
    m_command1 = button("Command1", "OK", 5160);
    m_command1->setDefault(true);
    connect(m_command2, &QPushButton::clicked, this, &Form90::Command2_Click);
    connect(m_check1, &QPushButton::clicked, this, &Form90::Check1_Click);
    connect(m_command1, &QPushButton::clicked, this, &QWidget::close);
}

void Form90::place()
{
    PlaceSummaryWindow(this, m_frame->host(), m_g.AwardDXCCSumLeft, m_g.AwardDXCCSumTop);
}

void Form90::Form_Activate()
{
    QApplication::restoreOverrideCursor();
}

canvas::Pic *Form90::pic(int number) const
{
    return m_sheets->pic(number);
}

QString Form90::cellText(int row, int column) const
{
    return m_sheets->cellText(row, column);
}

void Form90::RefreshWazSummary()
{
    const QString category = m_combo1->currentText();
    m_label7->setText(m_g.MyCall + QLatin1Char(' ') + category +
                      QStringLiteral(" CQ Zone Summary"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool fiveBand = IsFiveBandView(category);
    const bool allLogs = m_check1->isChecked();
    const LogScope scope = allLogs ? LogScope::all(m_g.AllLogSelected, m_g.CurrentLogName)
                                   : LogScope::current(m_g.CurrentLogName);
    if (allLogs && scope.noneSelected && m_s.inform)
        m_s.inform(NoLogsSelectedMessage());
    QString error;
    std::optional<WazCounts> counts =
        CountWazZones(m_g.LogbookPath, category, m_modes, scope, &error);
    if (!counts) {
        DebugTrace(QStringLiteral("WAZ Summary: ") + error);
        if (m_s.inform)
            m_s.inform(QStringLiteral("The logbook cannot be read: ") + error);
        counts = CountWazZones(QString(), QStringLiteral("-"), m_modes, scope, nullptr);
    }
    QVector<int> needed;
    for (int confirmed : counts->confirmed)
        needed << iActiveZones - confirmed;
    m_sheets->drawFigures(fiveBand, counts->worked, counts->pending, counts->confirmed, needed,
                          false);
    m_label4->setText(QStringLiteral("Zones: ") + QString::number(iActiveZones));
    m_label4->adjustSize();
    m_label4->move((m_picture1->width() - m_label4->width()) / 2, Px(120));
    QApplication::restoreOverrideCursor();
}

void Form90::Command2_Click()
{
    m_sheets->clear();
    RefreshWazSummary();
}

void Form90::Check1_Click()
{
    m_command1->setDefault(false);
    m_command2->setDefault(true);
    m_sheets->clear();
    RefreshWazSummary();
}

void Form90::keyPressEvent(QKeyEvent *event)
{
    if (m_s.handleFunctionKey)
        m_s.handleFunctionKey(*event);
    QWidget::keyPressEvent(event);
}

void Form90::keyReleaseEvent(QKeyEvent *event)
{
    if (m_s.handleGlobalKey)
        m_s.handleGlobalKey(*event);
    QWidget::keyReleaseEvent(event);
}

void Form90::closeEvent(QCloseEvent *event)
{
    const QRect t = m_frame->twipsGeometry();
    m_g.AwardDXCCSumTop = t.y();
    m_g.AwardDXCCSumLeft = t.x();
    event->accept();
}

} // namespace velorin::awards
