#include "main/awards/wazsummary.h"

#include "data/worldmaps.h"
#include "main/awards/awardcategories.h"
#include "main/awards/awardwindowframe.h"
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

constexpr int Grey = 224 + 224 * 256 + 224 * 65536;

QFont TableFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    return f;
}

void SetUpCanvas(canvas::Pic *pic)
{
    pic->setFrameShape(QFrame::NoFrame);
    pic->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pic->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pic->setForeColor(0);
    pic->setPenWidth(1);
    pic->setBackColor(0xFFFFFF);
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
    m_modes.phone = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("PHONE"));
    m_modes.cw = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("CW"));
    m_modes.rtty = AwardModeShorts(m_g.BandPlanDb, QStringLiteral("RTTY"));
    m_frame = new AwardWindowFrame(
        this, [this] { place(); }, [this] { Form_Activate(); });
    drawEmptyTables();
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

    m_pic1 = new canvas::Pic(m_picture1);
    m_pic1->setObjectName(QStringLiteral("Pic1"));
    m_pic2 = new canvas::Pic(m_picture1);
    m_pic2->setObjectName(QStringLiteral("Pic2"));
    SetUpCanvas(m_pic1);
    SetUpCanvas(m_pic2);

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
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
    const int top =
        m_g.AwardDXCCSumTop != 0 ? m_g.AwardDXCCSumTop : area.height() * TwipsPerPixel / 8;
    const int left =
        m_g.AwardDXCCSumLeft != 0 ? m_g.AwardDXCCSumLeft : area.width() * TwipsPerPixel / 3;
    m_frame->host()->move(Px(left), Px(top));
}

void Form90::Form_Activate()
{
    QApplication::restoreOverrideCursor();
}

void Form90::drawEmptyTables()
{
    const auto centre = [this](canvas::Pic *pic, int width, int height) {
        pic->setGeometry((m_picture1->width() - width) / 2, Px(720), width, height);
    };
    const auto shade = [](canvas::Pic *pic, std::initializer_list<QPoint> points) {
        pic->setFillColor(Grey);
        for (const QPoint &p : points)
            pic->FloodFill(p.x(), p.y(), 255, 255, 255, 0);
    };
    const QStringList labels = {QStringLiteral("Status"), QStringLiteral("Worked"),
                                QStringLiteral("QSL's Pending"), QStringLiteral("Confirmed"),
                                QStringLiteral("Needed")};

    m_pic1->CreateBitmap(QString(), 350, 100);
    m_pic1->DrawGrid(100, 0, 50, 20, 5, 5);
    m_pic1->DrawGrid(0, 0, 100, 20, 1, 5);
    centre(m_pic1, Px(5250), Px(1520));
    m_pic2->CreateBitmap(QString(), 150, 100);
    m_pic2->DrawGrid(100, 0, 50, 20, 1, 5);
    m_pic2->DrawGrid(0, 0, 100, 20, 1, 5);
    centre(m_pic2, 150, 100);
    shade(m_pic1,
          {{2, 2}, {2, 22}, {2, 42}, {2, 62}, {102, 2}, {152, 2}, {202, 2}, {252, 2}, {302, 2}});
    shade(m_pic2, {{2, 2}, {2, 22}, {2, 42}, {2, 62}, {102, 2}});
    for (int c = 0; c < WazFiveBands().size(); ++c)
        drawCellText(m_pic1, WazFiveBands().at(c), c + 2, 1);
    for (int r = 0; r < labels.size(); ++r)
        drawCellText(m_pic1, labels.at(r), 1, r + 1);
    drawCellText(m_pic2, QStringLiteral("  Total"), 2, 1);
    for (int r = 0; r < labels.size(); ++r)
        drawCellText(m_pic2, labels.at(r), 1, r + 1);
    m_pic1->CopyBitmap(QString(), QStringLiteral("template"));
    m_pic2->CopyBitmap(QString(), QStringLiteral("template"));
    m_pic2->ShowBitmap(QString(), 1);
    m_cells.clear();
}

void Form90::drawCellText(canvas::Pic *pic, const QString &text, int column, int row)
{
    const int width = QFontMetrics(TableFont()).horizontalAdvance(text);
    const int x = column == 1 ? 10 : RoundHalfEven(125 + (column - 2) * 50 - width / 2.0);
    const int y = (row - 1) * 20 + 2;
    for (canvas::Pic *p : {m_pic1, m_pic2}) {
        p->setFontName(QStringLiteral("Arial"));
        p->setFontSize(12);
    }
    pic->DrawText(x, y, text);
    if (row > 1 && column > 1)
        m_cells.insert({row, column}, text);
}

void Form90::clearTables()
{
    m_pic1->CopyBitmap(QStringLiteral("template"), QString());
    m_pic2->CopyBitmap(QStringLiteral("template"), QString());
    m_cells.clear();
}

QString Form90::cellText(int row, int column) const
{
    return m_cells.value({row, column});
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
    canvas::Pic *pic = fiveBand ? m_pic1 : m_pic2;
    for (int c = 0; c < counts->worked.size(); ++c) {
        drawCellText(pic, QString::number(counts->worked[c]), c + 2, 2);
        drawCellText(pic, QString::number(counts->pending[c]), c + 2, 3);
        drawCellText(pic, QString::number(counts->confirmed[c]), c + 2, 4);
        drawCellText(pic, QString::number(iActiveZones - counts->confirmed[c]), c + 2, 5);
    }
    m_pic1->setVisible(fiveBand);
    m_pic2->setVisible(!fiveBand);
    pic->ShowBitmap(QString(), 1);
    m_label4->setText(QStringLiteral("Zones: ") + QString::number(iActiveZones));
    m_label4->adjustSize();
    m_label4->move((m_picture1->width() - m_label4->width()) / 2, Px(120));
    QApplication::restoreOverrideCursor();
}

void Form90::Command2_Click()
{
    clearTables();
    RefreshWazSummary();
}

void Form90::Check1_Click()
{
    m_command1->setDefault(false);
    m_command2->setDefault(true);
    clearTables();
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
