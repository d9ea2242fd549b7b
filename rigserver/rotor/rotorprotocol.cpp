/*
 * Turns rotor requests into the bytes each controller protocol takes, and controller answers back
 * into bearings, without opening or writing a port itself. A model name leads through one static
 * catalogue to a protocol number, and that number picks the branch in the command, query and
 * decoding functions. An answer passes through decodeRotorBearing to a text, and bearingDegrees
 * makes whole degrees of such a text. The M2 version flag belongs to the caller: decoding an
 * answer may set it, and the next M2 query or go-to must be given it back.
 */
#include "rigserver/rotor/rotorprotocol.h"

#include <cmath>

namespace tavrix::rotor {

const QList<RotorModel> &rotorCatalogue()
{
    static const QList<RotorModel> models = [] {
        const auto m = [](const char *name, const char *baud, int protocol, const char *flag) {
            return RotorModel{QLatin1String(name), QLatin1String(baud), QStringLiteral("1"),
                              QStringLiteral("N"), QStringLiteral("8"), protocol,
                              QLatin1String(flag)};
        };
        // A row's position gives its model number, so a row put in the middle would renumber those
        // after it.
        return QList<RotorModel>{
            m("Rotor-EZ", "4800", RotorEZ, "N"),
            m("M2", "9600", M2, "N"),
            m("Yaesu 'A'", "9600", YaesuA, "N"),
            m("Yaesu 'B'", "9600", YaesuB, "N"),
            m("HyGain DCU-1", "4800", DCU1, "N"),
            m("Heath", "4800", Heath, "N"),
            m("ARSWIN", "", Arswin, "N"),
            m("Prosistel", "9600", Prosistel, "Y"),
            m("Green Heron", "4800", RotorEZ, "N"),
            m("PstRotator", "4800", PstRotator, "N"),
            m("PstRotator2", "4800", PstRotator, "N"),
            m("PstRotator3", "4800", PstRotator, "N"),
        };
    }();
    return models;
}

QString rotorModelName(int which)
{
    // Model numbers start at 1, so 0 and 13 both leave here before at() could be given an index
    // outside the list.
    if (which < 1 || which > rotorCatalogue().size())
        return {};
    return rotorCatalogue().at(which - 1).name;
}

int rotorProtocolForName(const QString &name)
{
    const QString t = name.toLower();
    for (const RotorModel &m : rotorCatalogue())
        if (m.name.toLower() == t)
            return m.protocol;
    return None;
}

QByteArray rotorStartupCommand(int protocol)
{
    switch (protocol) {
    case M2:
        return "N\r";
    case YaesuA:
    case YaesuB:
        return "X4\r";
    default:
        return {};
    }
}

QString azimuthText(int azimuth)
{
    // Zeros go in front and the last three characters stay: 45 makes "00045", then "045". The
    // range is the caller's to check, since a minus sign would take one of the three places.
    return (QStringLiteral("000") + QString::number(azimuth)).right(3);
}

QString goToTraceText(int protocol, const QString &command, const QString &azimuth, qint64 written)
{
    const char *model = nullptr;
    QString what = azimuth;
    switch (protocol) {
    case M2:
        model = "M2";
        // The M2 line shows the command itself, "A090" for instance, while the other models show
        // the bare azimuth.
        what = QString(command).remove(QLatin1Char('\r'));
        break;
    case YaesuA:
    case YaesuB:
        model = "Yaesu";
        break;
    case Heath:
        model = "Heath";
        break;
    case Prosistel:
        model = "Prosistel";
        break;
    default:
        return {};
    }
    const QString name = QLatin1String(model);
    // Zero and the -1 of a failed write both reach the fault line, which prints the number.
    if (written >= 1)
        return what + QStringLiteral(" azimuth written to ") + name + QStringLiteral(" rotor.");
    return QString::number(written) + QStringLiteral(" characters written to ") + name +
           QStringLiteral(" (fault).");
}

QList<QByteArray> rotorGoToCommands(int protocol, int azimuth, bool m2NewVersion)
{
    const QByteArray a = azimuthText(azimuth).toLatin1();
    switch (protocol) {
    case RotorEZ:
        return {"AP1" + a + ";", "AM1;"};
    case M2:
        // Older firmware takes a bare number only after the axis is chosen.
        if (!m2NewVersion)
            return {"A\r", a + "\r"};
        return {"A" + a + "\r"};
    case YaesuA:
    case YaesuB:
        return {"M" + a + "\r"};
    case Heath:
        return {a + "\r"};
    case DCU1:
        // What the DCU-1 takes: no carriage return inside its commands.
        return {";AP1" + a + ";", "AM1;"};
    case Prosistel:
        // The literal is broken after \x02 because a hex escape swallows the hex digits that
        // follow it: unbroken, the A of "AG" would become part of the escape.
        return {"\x02"
                "AG" +
                a + "\r"};
    default:
        return {};
    }
}

QByteArray rotorStopCommand(int protocol)
{
    switch (protocol) {
    case RotorEZ:
        return ";\r";
    case DCU1:
        return "AS1;";
    case M2:
    case YaesuA:
    case YaesuB:
    case Heath:
        return "S\r";
    case Prosistel:
        return "\x02"
               "AG977\r";
    case PstRotator:
    case 10:
        return pstRotatorStop();
    default:
        return {};
    }
}

QByteArray rotorTurnCommand(int protocol, bool clockwise)
{
    if (protocol != YaesuA && protocol != YaesuB)
        return {};
    return clockwise ? "R\r" : "L\r";
}

QByteArray rotorPositionQuery(int protocol, bool m2NewVersion)
{
    switch (protocol) {
    case RotorEZ:
        return "AI1;";
    case M2:
        return m2NewVersion ? "?\r" : "\r";
    case YaesuA:
    case YaesuB:
        return "C\r";
    case Heath:
        // The HD-1780 answers a lower-case "b".
        return "b\r";
    case Prosistel:
        return "\x02"
               "A?\r";
    default:
        return {};
    }
}

int rotorReadLength(int protocol, int port)
{
    switch (protocol) {
    case RotorEZ:
        return port == 1 ? 40 : 4;
    case M2:
        return 10;
    case YaesuA:
    case Heath:
        return 5;
    case Prosistel:
        return 12;
    case YaesuB:
        // Room for the GS-232B's "AZ=123".
        return 6;
    // The protocols without a position query above get 0 here, so a new protocol with a query
    // needs an entry in both functions.
    default:
        return 0;
    }
}

QByteArray pstRotatorAzimuth(int azimuth)
{
    return "<PST><AZIMUTH>" + azimuthText(azimuth).toLatin1() + "</AZIMUTH></PST>";
}

QByteArray pstRotatorStop()
{
    return "<PST><STOP>1</STOP></PST>";
}

namespace {

QString m2Bearing(QString s, bool &m2NewVersion)
{
    s.replace(QLatin1String("  "), QLatin1String(" "));
    // One pass halves a run of blanks; the second brings runs of up to four down to one, so that
    // the searches below need few forms. "A P= 123" ends as "A P=123".
    s.replace(QLatin1String("  "), QLatin1String(" "));
    s.replace(QLatin1String("P ="), QLatin1String("P="));
    s.replace(QLatin1String("= "), QLatin1String("="));
    s.replace(QLatin1String(" ="), QLatin1String("="));
    QString out;
    int at = int(s.indexOf(QLatin1String("A P=")));
    if (at >= 0) {
        out = s.mid(at + 4).trimmed().section(QLatin1Char(' '), 0, 0);
    } else if ((at = int(s.indexOf(QLatin1String("A=")))) >= 0) {
        // Set here and not cleared for the older form, so the caller's flag outlasts a single
        // answer. "A=123.4" sets it and gives "123".
        m2NewVersion = true;
        out =
            s.mid(at + 2).trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0);
    }
    return out.size() > 5 ? QString() : out;
}

// STX "A,?,290,R": the position of unit A. An error ("A,?,E,00003") or the
// acknowledgement of a command ("A,G,R") holds none.
QString prosistelBearing(const QString &s)
{
    const int at = int(s.indexOf(QLatin1String("A,?,")));
    if (at < 0)
        return {};
    const QString value = s.mid(at + 4).section(QLatin1Char(','), 0, 0).trimmed();
    // An empty value passes the loop and comes back as the empty text that means no bearing.
    for (const QChar c : value)
        if (!c.isDigit())
            return {};
    return value.size() > 5 ? QString() : value;
}

} // namespace

QString decodeRotorBearing(int protocol, const QString &reply, bool &m2NewVersion)
{
    const QString data = QString(reply).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    switch (protocol) {
    case RotorEZ: {
        const QString s = QString(data).remove(QLatin1Char(';'));
        // A short answer is passed on whole, "045;" giving "045"; from five characters on, the
        // first three are taken.
        return s.size() >= 5 ? s.left(3) : s;
    }
    case M2:
        return data.isEmpty() ? QString() : m2Bearing(data, m2NewVersion);
    case YaesuA:
    case YaesuB: {
        // A GS-232B answers "AZ=123"; the A model "+0123".
        const int at = int(data.indexOf(QLatin1String("AZ=")));
        if (at >= 0)
            return data.mid(at + 3, 3);
        return data.mid(protocol == YaesuA ? 2 : 1);
    }
    case Heath:
    case DCU1:
        return data;
    case Prosistel:
        return prosistelBearing(data);
    default:
        return {};
    }
}

std::optional<double> bearingValue(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

int bearingDegrees(const QString &text)
{
    const std::optional<double> v = bearingValue(text);
    // Checked before the conversion: "nan" or 1e300 has no whole number.
    if (!v || *v < -1 || *v > 360)
        return 0;
    // 90.5 gives 90 and 91.5 gives 92. 359.5 rounds to 360, which the next line turns into 0, as
    // it does a -1.
    const int d = int(std::nearbyint(*v));
    return d > 359 || d < 0 ? 0 : d;
}

} // namespace tavrix::rotor
