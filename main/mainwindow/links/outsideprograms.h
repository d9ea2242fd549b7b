#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>

namespace velorin {

struct Globals;

// The Dymo label file of QSL labels: the chosen one, else the default of
// the QSL folder.
QString DymoLabelFile(const QString &chosen, const QString &dataPath);

// --- MixW, started through the radio server ---
class MixWLaunch
{
public:
    virtual bool fileExists(const QString &path) = 0;
    virtual QString currentRadio() = 0;
    virtual void assignCurrentRig(const QString &letter) = 0;
    virtual void setUpRig() = 0;
    virtual void updateRigToolbar(const QString &letter) = 0;
    virtual void closeSpectrum() = 0;
    // SetMyCall, RunMixW and MixWAlwaysOnTop on the radio server.
    virtual void startInServer(const QString &myCall, const QString &parms, bool onTop) = 0;

protected:
    ~MixWLaunch() = default;
};
// Starts MixW; nothing when its program file is missing. `radioBefore`
// receives the radio that was current.
void RunMixW(const Globals &g, QString &radioBefore, MixWLaunch &launch);

// --- DX Atlas ---
// What the map needs of the callsign control.
class DXAtlasLookups
{
public:
    virtual void clearQuickCheck() = 0;
    virtual qint32 dxccNumber(const QString &call) = 0;
    virtual QPointF ownLocation(const QString &call) = 0;    // (longitude, latitude)
    virtual QPointF prefixLocation(const QString &call) = 0; // (longitude, latitude)

protected:
    ~DXAtlasLookups() = default;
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
                                           DXAtlasLookups &lookups);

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
