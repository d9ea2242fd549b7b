/*
 * Holds the choices and texts for working with programs outside this one: the label file, the
 * start of MixW, the DX Atlas plot and the FDF data of award forms. RunMixW and PlanDXAtlasPlot
 * act only through the interfaces passed to them, so the order of the steps is fixed here and the
 * effects lie with the caller's objects. The remaining functions compute their answer from their
 * arguments.
 */
#include "main/mainwindow/links/outsideprograms.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"

#include <QFileInfo>

namespace velorin {

QString DymoLabelFile(const QString &chosen, const QString &dataPath)
{
    DebugTrace(QStringLiteral("Dymo path: ") + chosen);
    // A choice of nothing but spaces counts as none; a real one is returned as given, untrimmed.
    if (!chosen.trimmed().isEmpty())
        return chosen;
    return dataPath + QStringLiteral("/QSL/QSL (30252, 30320).label");
}

void RunMixW(const Globals &g, QString &radioBefore, MixWLaunch &launch)
{
    // The program path is the part before the first '|', or the whole text when there is none. The
    // server later gets the full string.
    const QString path = g.MixWParms.section(QLatin1Char('|'), 0, 0);
    auto yesNo = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    DebugTrace(QStringLiteral("MixW run from: ") + path);
    DebugTrace(QStringLiteral("MixW Auto CAT: ") + yesNo(g.CATAutoSwitch));
    DebugTrace(QStringLiteral("MixW Always On Top: ") + yesNo(g.MixWAlwaysOnTop));
    // Leaves before radioBefore is touched, so the caller's value stands when nothing was started.
    if (!launch.fileExists(path))
        return;
    // Must be read before the rig is reassigned below, or the earlier radio would be lost.
    radioBefore = launch.currentRadio();
    if (g.CATAutoSwitch) {
        launch.assignCurrentRig(QStringLiteral("Z"));
        DebugTrace(QStringLiteral("Setuprig when MixW started."));
        launch.setUpRig();
        launch.updateRigToolbar(QStringLiteral("Z"));
    }
    // These two steps run whether or not the rig was switched above.
    launch.closeSpectrum();
    launch.startInServer(g.MyCall, g.MixWParms, g.MixWAlwaysOnTop);
}

std::optional<DXAtlasPlot> PlanDXAtlasPlot(const QString &call, const QPointF &home,
                                           DXAtlasLookups &lookups)
{
    if (call.isEmpty())
        return std::nullopt;
    lookups.clearQuickCheck();
    const qint32 dxcc = lookups.dxccNumber(call);
    QPointF dx;
    // Only calls without a slash in these two entities are asked for a location of their own.
    // "W1AW/4" goes straight to the prefix, as does a call whose own location comes back as (0,
    // 0).
    if (!call.contains(QLatin1Char('/')) && (dxcc == 291 || dxcc == 1))
        dx = lookups.ownLocation(call);
    if (dx.isNull())
        dx = lookups.prefixLocation(call);
    DXAtlasPlot plot;
    plot.home = home;
    // The point (0, 0) stands for "not found". With home at (10, 50) the plot then gets dx (10,
    // 50) and the view stays where it is.
    plot.moveView = dx.x() != 0 || dx.y() != 0;
    plot.dx = plot.moveView ? dx : home;
    plot.label = QLatin1Char(' ') + call + QLatin1Char(' ');
    return plot;
}

std::unique_ptr<DXAtlasMap> StartDXAtlas()
{
    // DX Atlas is a Windows program: there is nothing to start here.
    return nullptr;
}

namespace {

QByteArray pdfString(const QString &text)
{
    // Latin-1 text as it stands; anything else as UTF-16 with its mark.
    bool latin = true;
    // One character above 255 switches the whole string to UTF-16.
    for (const QChar c : text)
        latin = latin && c.unicode() < 256;
    QByteArray bytes;
    if (latin) {
        bytes = text.toLatin1();
    } else {
        bytes = "\xFE\xFF";
        // High byte first, as the mark FE FF announces. Characters beyond 16 bits pass through as
        // their two surrogate units.
        for (const QChar c : text) {
            bytes += char(c.unicode() >> 8);
            bytes += char(c.unicode() & 0xFF);
        }
    }
    QByteArray out("(");
    // The escaping runs over the encoded bytes, not the characters, because half of a UTF-16 unit
    // can look like a bracket: U+0428 ends in byte 28, which is '(', and must be escaped too.
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        // PDF readers take a raw carriage return inside a string as a line feed, so both are
        // written as escapes.
        if (c == '\r' || c == '\n') {
            out += c == '\r' ? "\\r" : "\\n";
            continue;
        }
        out += c;
    }
    return out + ')';
}

} // namespace

QByteArray BuildFdf(const QString &pdfPath, const QList<QPair<QString, QString>> &fields)
{
    // The bytes above 127 in the comment line mark the file as binary for programs that move it.
    QByteArray out("%FDF-1.2\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /FDF << /F ");
    out += pdfString(pdfPath) + " /Fields [\n";
    // Pairs are written in the order given, repeats included; an empty list leaves an empty array.
    for (const auto &[name, value] : fields)
        out += "<< /T " + pdfString(name) + " /V " + pdfString(value) + " >>\n";
    out += "] >> >>\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n";
    return out;
}

QList<QPair<QString, QString>> WacApplicationFields(const Globals &g, const QString &today)
{
    QString address = g.MyAddress1;
    if (!g.MyAddress2.isEmpty())
        address += QStringLiteral(", ") + g.MyAddress2;
    // The first of each pair is a key that FillPdfForm compares letter by letter with the form's
    // field names, so the spelling "Adress1" matters.
    return {{QStringLiteral("MyName"), g.MyName},
            {QStringLiteral("MyCall"), g.MyCall},
            {QStringLiteral("MyEmail"), g.MailMyAddress},
            {QStringLiteral("Adress1"), address},
            {QStringLiteral("City"), g.MyCity},
            {QStringLiteral("State"), g.MyState},
            {QStringLiteral("ZIP"), g.MyZip},
            {QStringLiteral("Today"), today}};
}

QString ShellExecuteErrorText(qint32 result)
{
    // The codes are those of the Windows ShellExecute call; a number not listed gets the general
    // text at the end.
    switch (result) {
    case 0:
        return QStringLiteral("The operating system is out of memory or resources.");
    case 2:
        return QStringLiteral("The specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral(
            "The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE "
                              "transactions were being processed.");
    case 31:
        return QStringLiteral(
            "There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    default:
        return QStringLiteral("Undefined error.");
    }
}

} // namespace velorin
