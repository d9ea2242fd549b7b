#pragma once

#include "main/awards/mapawards.h"
#include "main/awards/mapregions.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;

namespace velorin {
struct Globals;
}
namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

class AwardWindowFrame;

// What a map window looks like: its form and caption, its picture, its
// canvas, its boxes and where "OK" stands (twips).
struct MapWindowLayout
{
    QString form;
    QString caption;
    QString picture;
    // The canvas the picture is shown on (pixels), a pixel or two larger
    // than the picture; the title is centred over it.
    QSize canvasSize;
    QStringList awards;
    QString endorsementCaption;
    QStringList endorsements;
    QString fiveBandAward;
    // Where the window's position is kept (twips).
    qint32 Globals::*savedLeft = nullptr;
    qint32 Globals::*savedTop = nullptr;
    int okLeft = 0;
    int okWidth = 1095;
    // How far the window reaches past "OK" (pixels).
    int rightMarginPx = 15;
    QString copyCaption = QStringLiteral("Copy");
    // The status panels' widths (twips); none: four equal panels.
    QList<int> panelTwips;
    // A frame child without minimise and maximise buttons.
    bool fixedFrame = false;
};

// What the WAS and WAC windows ask of the rest of the program.
class MapWindowServices
{
public:
    virtual ~MapWindowServices() = default;
    // A message box ("No contacts found.", the All Logs choice is empty).
    virtual void inform(const QString &text) = 0;
};

// The window both map awards share (WAS and WAC): the map canvas, award and
// endorsement boxes, All Logs, Show and OK, four totals, the map's Copy
// menu. Every activation, Show and All Logs compute anew.
class MapAwardWindow : public QWidget
{
    Q_OBJECT

public:
    MapAwardWindow(Globals &g, std::unique_ptr<MapWindowServices> services, MapWindowLayout layout,
                   QWidget *parent = nullptr);
    ~MapAwardWindow() override;

    // The whole computation and drawing.
    virtual void refresh() = 0;

    canvas::Pic *pic() const { return m_pic; }
    QComboBox *awardBox() const { return m_combo1; }
    QComboBox *endorsementBox() const { return m_combo2; }
    QPushButton *allLogsButton() const { return m_check1; }
    QPushButton *showButton() const { return m_command2; }
    QMenu *rightMenu() const { return m_rightMouse; }
    QString panel(int number) const;
    int refreshCount() const { return m_refreshes; }

protected:
    // The blank map with the legend squares painted, at `legend`: grey,
    // red, blue, green from the top.
    void startMap(const std::vector<QPoint> &legend);
    // Fills the black areas at the points with the colour.
    void fillAreas(const std::vector<QPoint> &points, int colour);
    // The map's areas: area i is the black land at seeds[i], with its
    // islands; the legend's box is no area's.
    void setAreas(const std::vector<std::vector<QPoint>> &seeds, const QRect &legend);
    // Fills every area of the map, islands included, area i in colours[i].
    void fillMap(const std::vector<int> &colours);
    void drawTitle(int y);
    // Black text, not bold, in the canvas font code `face`.
    void setTextFont(const QString &face, int size);
    // The logbook, the boxes' award and endorsement and the logs All Logs takes.
    void fillRequest(MapRequest &r);
    void setPanels(const QStringList &texts);
    void inform(const QString &text) { m_s->inform(text); }
    Globals &m_g;
    int m_refreshes = 0;

    void closeEvent(QCloseEvent *event) override;
    // Room beyond the laid-out size (a maximised or widened window) goes to
    // the map; the controls below it follow the bottom edge.
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void place();
    void run();
    LogScope scope();

    const std::unique_ptr<MapWindowServices> m_s;
    MapWindowLayout m_layout;
    AwardWindowFrame *m_frame = nullptr;
    canvas::Pic *m_pic = nullptr;
    QComboBox *m_combo1 = nullptr;
    QComboBox *m_combo2 = nullptr;
    QPushButton *m_check1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command1 = nullptr;
    QStatusBar *m_status = nullptr;
    QList<QLabel *> m_panels;
    QSize m_laidOut; // the size the controls were laid out for
    // The controls below the map and where they were laid out.
    QList<QPair<QWidget *, QRect>> m_belowMap;
    QMenu *m_rightMouse = nullptr;
    MapAreas m_areas;
};

// "WAS": the 50 states on the map for a WAS award and endorsement.
class Form50 : public MapAwardWindow
{
    Q_OBJECT

public:
    Form50(Globals &g, std::unique_ptr<MapWindowServices> services, QWidget *parent = nullptr);
    void refresh() override; // RefreshWASMap
    const WasResult &result() const { return m_result; }

private:
    QStringList m_digital;
    QStringList m_phone;
    WasResult m_result;
};

// "WAC": the six continents on the world map for a WAC award.
class Form51 : public MapAwardWindow
{
    Q_OBJECT

public:
    Form51(Globals &g, std::unique_ptr<MapWindowServices> services, QWidget *parent = nullptr);
    void refresh() override; // ShowContinentStatus
    const WacResult &result() const { return m_result; }
    // The window's height as its sums give it (twips): the canvas, the row
    // under it and the status bar, and what the title bar is taller than
    // the 19 pixels they allow for. The host's frame brings the real one.
    int layoutHeightTwips() const;

private:
    WacResult m_result;
};

} // namespace velorin::awards
