#include "main/awards/dxccsummarywindow.h"

#include "data/worldmaps.h"
#include "main/awards/awardwindowframe.h"
#include "main/awards/summarysheets.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/logbook/modetable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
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

Form27::Form27(Globals &g, Form27Services services, QWidget *parent)
    : QWidget(parent), m_g(g), m_s(std::move(services))
{
    setObjectName(QStringLiteral("Form27"));
    setWindowTitle(QStringLiteral("DXCC Summary"));
    setAttribute(Qt::WA_DeleteOnClose);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    buildControls();
    m_modes = ReadWazModes(m_g.BandPlanDb);
    QString error;
    if (const std::optional<EntityTotals> t = CountEntityTotals(m_g.BandPlanDb, &error))
        m_totals = *t;
    else
        DebugTrace(QStringLiteral("DXCC Summary: ") + error);
    m_frame = new AwardWindowFrame(this, [this] { place(); }, {});
    m_sheets->drawBlank();
    ShowDXCCSummary();
    QApplication::restoreOverrideCursor();
    m_g.WindowLoadPending = false;
}

Form27::~Form27() = default;

void Form27::buildControls()
{
    setFixedSize(Px(6345), Px(3465));
    const auto label = [this](QWidget *parent, const char *name, const QString &text) {
        auto *l = new QLabel(text, parent);
        l->setObjectName(QLatin1String(name));
        l->setFont(QFont(QStringLiteral("Arial"), 9.75));
        return l;
    };
    m_label7 = label(this, "Label7", QString());
    m_label7->setAlignment(Qt::AlignCenter);
    m_label7->setGeometry(Px(600), 0, Px(5175), Px(255));

    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    data::InitWorldMaps();
    m_picture1->setPixmap(QPixmap(data::World403x170Resource()));
    m_picture1->setAlignment(Qt::AlignCenter);
    m_picture1->setGeometry(Px(120), Px(300), Px(6105), Px(2610));
    m_label4 = label(m_picture1, "Label4", QString());
    m_label4->setAttribute(Qt::WA_TranslucentBackground);
    m_label5 = label(m_picture1, "Label5", QString());
    m_label5->setAttribute(Qt::WA_TranslucentBackground);
    m_sheets = std::make_unique<SummarySheets>(m_picture1, Px(720));

    auto *award = new QLabel(QStringLiteral("Award"), this);
    award->setObjectName(QStringLiteral("Label6"));
    award->move(Px(120), Px(3090));
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(true);
    m_combo1->setInsertPolicy(QComboBox::NoInsert);
    m_combo1->addItems(DxccSummaryAwards());
    m_combo1->setCurrentText(QStringLiteral("Mixed"));
    m_combo1->setGeometry(Px(720), Px(3030), Px(1215), Px(315));

    const auto button = [this](const char *name, const char *caption, int left, int width) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(Px(left), Px(3000), Px(width), Px(375));
        return b;
    };
    m_command2 = button("Command2", "Refresh", 2040, 975);
    m_check1 = button("Check1", "All Logs", 3120, 975);
    m_check1->setCheckable(true);
    m_check2 = button("Check2", "Deleted", 4200, 855);
    m_check2->setCheckable(true);
    m_command1 = button("Command1", "OK", 5280, 975);
    m_command1->setDefault(true);
    connect(m_command2, &QPushButton::clicked, this, &Form27::Command2_Click);
    connect(m_check1, &QPushButton::clicked, this, &Form27::Check1_Click);
    connect(m_check2, &QPushButton::clicked, this, &Form27::Check2_Click);
    connect(m_command1, &QPushButton::clicked, this, &QWidget::close);
}

void Form27::place()
{
    PlaceSummaryWindow(this, m_frame->host(), m_g.AwardDXCCSumLeft, m_g.AwardDXCCSumTop);
}

void Form27::ShowDXCCSummary()
{
    const QString award = m_combo1->currentText();
    m_label7->setText(m_g.MyCall + QLatin1Char(' ') + award + QStringLiteral(" DXCC Summary"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DxccSummaryInput in;
    in.logbookPath = m_g.LogbookPath;
    in.bandPlanPath = m_g.BandPlanDb;
    in.award = award;
    in.deleted = m_check2->isChecked();
    in.modes = m_modes;
    in.total = in.deleted ? m_totals.deleted : m_totals.active;
    if (m_check1->isChecked()) {
        in.scope = LogScope::all(m_g.AllLogSelected, m_g.CurrentLogName);
        if (in.scope.noneSelected && m_s.inform)
            m_s.inform(NoLogsSelectedMessage());
    } else {
        in.scope = LogScope::current(m_g.CurrentLogName);
    }
    QString error;
    std::optional<DxccSummaryCounts> counts = CountDxccSummary(in, &error);
    if (!counts) {
        DebugTrace(QStringLiteral("DXCC Summary: ") + error);
        if (m_s.inform)
            m_s.inform(QStringLiteral("The DXCC summary cannot be counted: ") + error);
        in.award.clear();
        counts = CountDxccSummary(in, nullptr);
    }
    const bool fiveBand = IsFiveBandDxcc(award.trimmed());
    if (!WriteSummaryMarks(m_g.BandPlanDb, fiveBand ? nullptr : &*counts, &error))
        DebugTrace(QStringLiteral("DXCC Summary marks: ") + error);
    m_sheets->drawFigures(fiveBand, counts->worked, counts->pending, counts->confirmed,
                          counts->needed, true);
    m_label4->setText(QStringLiteral("Active entities: ") + QString::number(m_totals.active));
    m_label5->setText(QStringLiteral("Deleted entities: ") + QString::number(m_totals.deleted));
    for (QLabel *l : {m_label4, m_label5}) {
        l->adjustSize();
        l->move((m_picture1->width() - l->width()) / 2, l == m_label4 ? Px(120) : Px(360));
    }
    QApplication::restoreOverrideCursor();
}

void Form27::Command2_Click()
{
    m_sheets->clear();
    ShowDXCCSummary();
}

void Form27::Check1_Click()
{
    m_command1->setDefault(false);
    m_command2->setDefault(true);
    Command2_Click();
}

void Form27::Check2_Click()
{
    Command2_Click();
}

void Form27::closeEvent(QCloseEvent *event)
{
    const QRect t = m_frame->twipsGeometry();
    m_g.AwardDXCCSumTop = t.y();
    m_g.AwardDXCCSumLeft = t.x();
    event->accept();
}

} // namespace velorin::awards
