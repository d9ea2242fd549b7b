#include "main/logcompanions/findqso/findcriteria.h"

#include <QRegularExpression>

namespace velorin::findqso {

namespace {

using Op = QueryCondition::Op;

const QString Ignore = QStringLiteral("IGNORE");

// A box that names a value to match (its skip word only when exact).
void AddEqual(QList<QueryCondition> &out, const QString &column, const QString &box,
              const QString &skip)
{
    if (box != skip)
        out.append({column, Op::EqualIgnoringCase, {box}});
}

// A QSL box: emptied, it asks for contacts without the flag.
void AddQsl(QList<QueryCondition> &out, const QString &column, const QString &box)
{
    if (box == QLatin1String("I"))
        return;
    if (box.trimmed().isEmpty())
        out.append({column, Op::IsEmpty, {}});
    else
        out.append({column, Op::EqualIgnoringCase, {box.trimmed()}});
}

} // namespace

QString BadDateMessage()
{
    return QStringLiteral("Please check before/after date (dd-mm-yyyy).");
}

std::optional<QDate> ParseSearchDate(const QString &text)
{
    static const QRegularExpression dmy(
        QStringLiteral("^\\s*(\\d{1,2})\\s*[-/.]\\s*(\\d{1,2})\\s*[-/.]\\s*(\\d{4})\\s*$"));
    const auto m = dmy.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

FindCriteria BuildFindCriteria(const FindFields &f)
{
    FindCriteria r;
    // A date that is no day stops the search even with the panel closed.
    std::optional<QDate> after, before;
    if (!f.after.trimmed().isEmpty() && !(after = ParseSearchDate(f.after))) {
        r.error = BadDateMessage();
        return r;
    }
    if (!f.before.trimmed().isEmpty() && !(before = ParseSearchDate(f.before))) {
        r.error = BadDateMessage();
        return r;
    }
    QList<QueryCondition> &out = r.conditions;
    const QString call = f.call.trimmed();
    if (!call.isEmpty()) {
        const Op op = f.match == CallMatch::Whole       ? Op::EqualIgnoringCase
                      : f.match == CallMatch::FirstPart ? Op::StartsWith
                                                        : Op::Contains;
        out.append({QStringLiteral("call"), op, {call}});
    }
    if (!f.advanced)
        return r;
    AddEqual(out, QStringLiteral("continent"), f.continent, Ignore);
    AddEqual(out, QStringLiteral("mode"), f.mode, Ignore);
    AddQsl(out, QStringLiteral("qsl_sent"), f.qslSent);
    AddQsl(out, QStringLiteral("qsl_received"), f.qslReceived);
    AddEqual(out, QStringLiteral("band"), f.band, Ignore);
    // Start times are ISO text: a day's date sorts before every time of that
    // day, so both ends leave the given day out.
    if (after)
        out.append({QStringLiteral("time_start"),
                    Op::GreaterOrEqual,
                    {after->addDays(1).toString(Qt::ISODate)}});
    if (before)
        out.append({QStringLiteral("time_start"), Op::Less, {before->toString(Qt::ISODate)}});
    if (!f.comment.isEmpty())
        out.append({QStringLiteral("comment"), Op::Contains, {f.comment}});
    return r;
}

} // namespace velorin::findqso
