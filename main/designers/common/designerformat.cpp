/*
 * Turns the designers' numbers, colours and pointer positions into the text that attribute strings
 * and read-outs carry, reads colour text back into a value, and finds a design's picture file. The
 * functions are free and keep no state between calls. RgbNumberText and PositionReadout build on
 * NumberText's blank-led form, FitsShortValue rounds through RoundEven, and FindDesignPicture
 * takes the template's folder from TemplateFolderOf.
 */
#include "main/designers/common/designerformat.h"
#include "platform/datafolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <cmath>
#include <limits>

namespace velorin::designers {

QString NumberText(double value)
{
    if (!std::isfinite(value))
        value = 0;
    // Fifteen significant digits hide binary residue: 0.1 + 0.2 becomes "0.3" here and leaves as "
    // .3".
    QString text = QString::number(value, 'g', 15);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return value >= 0 ? QLatin1Char(' ') + text : text;
}

long long RoundEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    return std::llrint(value); // the default rounding mode sends halves to even
}

bool FitsShortValue(double value)
{
    // RoundEven turns a NaN or an infinity into 0, which would pass as fitting, so they are
    // refused first.
    if (!std::isfinite(value))
        return false;
    // The rounded number is tested, not the raw one: 32767.4 fits, but 32767.5 goes to the even
    // 32768 and does not.
    const long long n = RoundEven(value);
    return n >= -32768 && n <= 32767;
}

qint32 ParseRgbColour(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QString rest = text;
    rest.remove(QStringLiteral("RGB("));
    rest.remove(QLatin1Char(')'));
    rest.remove(QLatin1Char(' '));
    // Only the sum is bounded: a component beyond 32 bits makes the whole
    // colour 0 unless the others bring the sum back into range.
    const auto number = [](const QString &part) { return std::nearbyint(LeadingNumber(part)); };
    const auto beforeComma = [&rest, &number]() -> double {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0)
            return 0;
        const long long n = number(rest.left(comma));
        rest = rest.mid(comma + 1);
        return n;
    };
    // Each call eats the text up to its comma, so the order of the three matters: "RGB(255,128,0)"
    // gives 0 * 65536 + 128 * 256 + 255 = 33023, while "10,20" gives red 10, green 0 and blue 20.
    const double red = beforeComma();
    const double green = beforeComma();
    const double blue = number(rest);
    const double value = blue * 65536 + green * 256 + red;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(value);
}

QString RgbText(int red, int green, int blue)
{
    return QStringLiteral("RGB(%1,%2,%3)").arg(red).arg(green).arg(blue);
}

QString RgbNumberText(int red, int green, int blue)
{
    return QStringLiteral("RGB(") + NumberText(red) + QLatin1Char(',') + NumberText(green) +
           QLatin1Char(',') + NumberText(blue) + QLatin1Char(')');
}

std::optional<QString> WithFirstColour(const QString &attributes, int red, int green, int blue)
{
    const qsizetype open = attributes.indexOf(QLatin1Char('('));
    const qsizetype close = attributes.indexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return std::nullopt;
    return attributes.left(open + 1) + QStringLiteral("%1,%2,%3").arg(red).arg(green).arg(blue) +
           attributes.mid(close);
}

QString PositionReadout(const QString &axis, int pointer, double controlTwips, double twipsPerPixel,
                        double inches, double limitInches)
{
    const double pixels = twipsPerPixel > 0 ? controlTwips / twipsPerPixel : 0;
    // The step through float rounds off residue that the floor below would turn into a lost
    // hundredth: pixel 58 of 100 is 57.99999999999999 percent as a double but 58 as a float, so
    // 5.5 inches read 3.19, not 3.18.
    const float percent = pixels > 0 ? float(pointer / pixels * 100) : 0.0f;
    double hundredths = std::floor(inches * double(percent));
    const double limit = std::floor(limitInches * 100 + 0.5);
    hundredths = std::clamp(hundredths, 0.0, limit);
    return axis + QStringLiteral(" = ") + NumberText(hundredths / 100).left(5) +
           QStringLiteral("''");
}

QString TemplateFolderOf(const QString &templateFile)
{
    return templateFile.left(std::max(templateFile.lastIndexOf(QLatin1Char('\\')),
                                      templateFile.lastIndexOf(QLatin1Char('/'))) +
                             1);
}

QString FindDesignPicture(const QString &stored, const QString &dataFolder,
                          const QString &templateFile, bool *searched)
{
    const auto separator = [](const QString &p) {
        return std::max(p.lastIndexOf(QLatin1Char('\\')), p.lastIndexOf(QLatin1Char('/')));
    };
    const auto isFile = [](const QString &p) { return !p.isEmpty() && QFileInfo(p).isFile(); };
    // A bare name skips this test, as it would otherwise be looked up in the process's current
    // folder.
    if (separator(stored) >= 0 && isFile(stored))
        return stored;
    if (searched)
        *searched = true;
    // Without a separator the index is -1, so the whole text is the name.
    const QString name = stored.mid(separator(stored) + 1);
    if (name.isEmpty())
        return QString();
    const QString inQsl = QDir(platform::SuiteQslFolder(dataFolder)).filePath(name);
    if (isFile(inQsl))
        return inQsl;
    const QString besideTemplate = TemplateFolderOf(templateFile) + name;
    if (separator(besideTemplate) >= 0 && isFile(besideTemplate))
        return besideTemplate;
    return QString();
}

} // namespace velorin::designers
