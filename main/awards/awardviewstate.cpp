/*
 * Converts the award window's saved state between one bar-separated text and typed values, and the
 * view checks between a text of ones and zeros and an array. ParseForm70Settings leaves the flags
 * as text, which RestoreViewFlags then turns into checks or defaults. On the way back
 * FormatForm70Settings writes the checks through ViewFlagsText. The ViewFlag order ties the saved
 * characters, the array and the tool names together.
 */
#include "main/awards/awardviewstate.h"

#include "main/awards/awardcategories.h"

#include <QRegularExpression>
#include <QStringList>

namespace velorin::awards {

namespace {

// Smaller than this the window could not show its controls.
constexpr int MinimumSizeTwips = 1200;

// The pattern tells a field without a number, which gives no value, from one that holds 0. Only
// the start is tested, so "12abc" passes.
std::optional<int> ReadNumber(const QString &field)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d|\\.\\d)"));
    if (!number.match(field).hasMatch())
        return std::nullopt;
    return RoundHalfEven(LeadingNumber(field));
}

} // namespace

// Must stay in ViewFlag order, as the position is the only link between the two; FlagCall, for
// instance, belongs to mnuQSL.
const std::array<const char *, ViewFlagCount> &ViewFlagTools()
{
    static const std::array<const char *, ViewFlagCount> tools{
        "mnuDXCC",        "mnuConfirmed", "mnuQSL",       "mnuMulti",           "mnuWorkedDate",
        "mnuBand",        "mnuMode",      "mnuSubmitted", "mnuSubmittedDate",   "mnuChecked",
        "mnuCheckedDate", "mnuEntity",    "mnuHide0",     "mnuDeletedEntities", "mnuWorkedEntities",
        "mnuAllLogs"};
    return tools;
}

// Switches on the flags up to FlagEntity except Confirmed, which as saved text is
// 1011111111110000.
ViewFlags DefaultViewFlags()
{
    ViewFlags f{};
    for (int i = FlagDxcc; i <= FlagEntity; ++i)
        f[i] = i != FlagConfirmed;
    return f;
}

// A text of sixteen zeros also brings the defaults, so a state with every check off does not
// survive saving and restoring.
ViewFlags RestoreViewFlags(const QString &saved)
{
    if (saved.size() != ViewFlagCount || LeadingNumber(saved) <= 0)
        return DefaultViewFlags();
    ViewFlags f{};
    for (int i = 0; i < ViewFlagCount; ++i)
        f[i] = saved.at(i) == QLatin1Char('1');
    f[FlagWorkedEntities] = false;
    return f;
}

QString ViewFlagsText(const ViewFlags &flags)
{
    QString text;
    for (int i = 0; i < ViewFlagCount; ++i)
        text += flags[i] && i != FlagWorkedEntities ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

Form70SavedState ParseForm70Settings(const QString &text)
{
    Form70SavedState s;
    if (text.isEmpty())
        return s;
    QStringList fields = text.split(QLatin1Char('|'));
    // The text ends with a bar; a missing bar leaves its field unread.
    const bool complete = fields.size() >= 7 && text.endsWith(QLatin1Char('|'));
    QStringList problems;
    if (!complete)
        problems << QStringLiteral("it does not have its six fields");
    // A field counts only if a bar follows it. From "100|200" Left becomes 100, but Top stays
    // unset because its number might be cut short.
    const auto number = [&](int index, const char *name, std::optional<int> &out, bool size) {
        if (index + 1 >= fields.size()) // the last piece follows the last bar
            return;
        const std::optional<int> value = ReadNumber(fields.at(index));
        // A height or width of 1199 is refused and 1200 taken; Left and Top may be negative.
        if (value && std::abs(*value) <= 1000000 && (!size || *value >= MinimumSizeTwips))
            out = value;
        else
            problems << QStringLiteral("%1 \"%2\" cannot be used")
                            .arg(QLatin1String(name), fields.at(index));
    };
    number(0, "Left", s.left, false);
    number(1, "Top", s.top, false);
    number(2, "Height", s.height, true);
    number(3, "Width", s.width, true);
    if (fields.size() > 5)
        s.activeAwards = fields.at(4);
    if (fields.size() > 6) {
        // Flags of a wrong length are reported yet still handed on, and RestoreViewFlags answers
        // them with the defaults.
        s.flags = fields.at(5);
        if (!s.flags.isEmpty() && s.flags.size() != ViewFlagCount)
            problems << QStringLiteral("the view flags \"%1\" are not 16 characters").arg(s.flags);
    }
    s.problems = problems.join(QStringLiteral("; "));
    return s;
}

// `activeAwards` must not contain a bar: parsing would split it there and take its second part for
// the flags.
QString FormatForm70Settings(int left, int top, int height, int width, const QString &activeAwards,
                             const ViewFlags &flags)
{
    const QChar bar = QLatin1Char('|');
    return QString::number(left) + bar + QString::number(top) + bar + QString::number(height) +
           bar + QString::number(width) + bar + activeAwards + bar + ViewFlagsText(flags) + bar;
}

} // namespace velorin::awards
