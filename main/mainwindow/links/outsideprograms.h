#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace velorin {

struct Globals;

// The Dymo label file of QSL labels: the chosen one, else the default of
// the QSL folder.
QString DymoLabelFile(const QString &chosen, const QString &dataPath);

// --- MixW, started through the radio server ---
struct MixWLaunch
{
    std::function<bool(const QString &path)> fileExists;
    std::function<QString()> currentRadio;
    std::function<void(const QString &letter)> assignCurrentRig;
    std::function<void()> setUpRig;
    std::function<void(const QString &letter)> updateRigToolbar;
    std::function<void()> closeSpectrum;
    // SetMyCall, RunMixW and MixWAlwaysOnTop on the radio server.
    std::function<void(const QString &myCall, const QString &parms, bool onTop)> startInServer;
};
// Starts MixW; nothing when its program file is missing. `radioBefore`
// receives the radio that was current.
void RunMixW(const Globals &g, QString &radioBefore, const MixWLaunch &launch);

// --- DX Atlas ---
struct DXAtlasLookups
{
    std::function<void()> clearQuickCheck;
    std::function<qint32(const QString &call)> dxccNumber;
    std::function<QPointF(const QString &call)> ownLocation;    // (longitude, latitude)
    std::function<QPointF(const QString &call)> prefixLocation; // (longitude, latitude)
};
// What the map is given for one station: the point, the label and the
// line to the operator's own location; `moveView` when the station was
// found.
struct DXAtlasPlot
{
    QPointF dx, home; // (longitude, latitude)
    QString label;
    bool moveView = false;
};
std::optional<DXAtlasPlot> PlanDXAtlasPlot(const QString &call, const QPointF &home,
                                           const DXAtlasLookups &lookups);

// The map program itself; none exists on Linux, and its absence costs
// nothing but the attempt.
class DXAtlasMap
{
public:
    virtual ~DXAtlasMap() = default;
    virtual void loadConfiguration(const QString &path) = 0;
    virtual void saveConfiguration(const QString &path) = 0;
    virtual void setHome(double latitude, double longitude) = 0;
    virtual void clearLayers() = 0;
    virtual void draw(const DXAtlasPlot &plot, qint32 colour) = 0;
    virtual bool visible() const = 0;
    virtual void show() = 0;
};
// The installed map program; nothing when there is none.
std::unique_ptr<DXAtlasMap> StartDXAtlas();

// --- Award application forms ---
// An FDF file that names the PDF form and fills its fields; field values
// are written as PDF strings with '(', ')' and '\' escaped.
QByteArray BuildFdf(const QString &pdfPath, const QList<QPair<QString, QString>> &fields);
// The applicant's fields of the WAC application, in the form's order.
QList<QPair<QString, QString>> WacApplicationFields(const Globals &g, const QString &today);
// The text of a failed shell open by its result code.
QString ShellExecuteErrorText(qint32 result);

} // namespace velorin
