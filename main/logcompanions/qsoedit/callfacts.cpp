/*
 * Connects the hooks of CallFacts to a PellumControl: ask turns a getter's name into a member
 * function call, forget clears two cached calls, lookUp starts a look-up that answers later. ask
 * tries the getters by entity number first, then a few special cases, then the table of getters by
 * call. The hooks keep a reference to the control, so it has to live as long as they are used.
 */
#include "main/logcompanions/qsoedit/callfacts.h"

#include "calldata/lookup/pellumcontrol.h"

#include <QHash>
#include <QPointer>

namespace velorin {

CallFacts PellumCallFacts(calldata::PellumControl &pellum)
{
    using P = calldata::PellumControl;
    using ByCall = QString (P::*)(const QString &);
    // Built once, on the first call. Being static, it can be used in the lambda below without a
    // capture.
    static const QHash<QString, ByCall> byCall{
        {QStringLiteral("GetCQZone"), &P::GetCQZone},
        {QStringLiteral("GetITUZone"), &P::GetITUZone},
        {QStringLiteral("GetFullName"), &P::GetFullName},
        {QStringLiteral("GetFirstName"), &P::GetFirstName},
        {QStringLiteral("GetCity"), &P::GetCity},
        {QStringLiteral("GetState"), &P::GetState},
        {QStringLiteral("GetCounty"), &P::GetCounty},
        {QStringLiteral("GetQuickPrefixCountry"), &P::GetQuickPrefixCountry},
        {QStringLiteral("GetQuickPrefixDXCCNumber"), &P::GetQuickPrefixDXCCNumber},
        {QStringLiteral("GetQuickCountry"), &P::GetQuickCountry},
        {QStringLiteral("GetQSLManager"), &P::GetQSLManager},
        {QStringLiteral("GetAddress"), &P::GetAddress},
        {QStringLiteral("GetGridSquare"), &P::GetGridSquare},
        {QStringLiteral("GetPrefixCountry"), &P::GetPrefixCountry},
        {QStringLiteral("GetPrefixContinent"), &P::GetPrefixContinent},
        {QStringLiteral("GetBirthDate"), &P::GetBirthDate},
        {QStringLiteral("GetIOTA"), &P::GetIOTA},
        {QStringLiteral("GetURL"), &P::GetURL},
        {QStringLiteral("GetEmailAddress"), &P::GetEmailAddress},
    };
    CallFacts f;
    f.ask = [&pellum](const QString &getter, const QString &argument) -> QString {
        using ByEntity = QString (P::*)(qint16);
        static const QHash<QString, ByEntity> byEntity{
            {QStringLiteral("GetCountryFromDXCC"), &P::GetCountryFromDXCC},
            {QStringLiteral("GetContinentFromDXCC"), &P::GetContinentFromDXCC},
            {QStringLiteral("GetCQZoneFromDXCC"), &P::GetCQZoneFromDXCC},
            {QStringLiteral("GetITUZoneFromDXCC"), &P::GetITUZoneFromDXCC},
        };
        // QHash::value() gives a null member pointer for a name it lacks, so the other getters
        // fall through to the code below.
        if (const ByEntity m = byEntity.value(getter)) {
            bool ok = false;
            // " 291 " becomes 291; "40000" exceeds the 32767 a qint16 can hold, leaves ok false
            // and so gives an empty text.
            const qint16 n = argument.trimmed().toShort(&ok);
            if (!ok)
                return {};
            return (pellum.*m)(n);
        }
        // A call just looked up keeps its zones: no second look-up for them.
        if (getter == QLatin1String("GetCQZone") && pellum.HoldsLookup(argument))
            return pellum.RecordCQZone();
        // The zone tests have to stand before the byCall table, which lists both zone getters too
        // and would call those instead.
        if (getter == QLatin1String("GetITUZone") && pellum.HoldsLookup(argument))
            return pellum.RecordITUZone();
        if (getter == QLatin1String("GetPrefixWPX"))
            return pellum.GetPrefixWPX(argument).toString();
        if (getter == QLatin1String("GetPrefixMasterPrefix"))
            return pellum.GetPrefixMasterPrefix(argument).toString();
        // A getter name that nothing here knows answers an empty text.
        const ByCall m = byCall.value(getter);
        return m ? (pellum.*m)(argument) : QString();
    };
    f.forget = [&pellum] {
        pellum.ClearCDCall();
        pellum.ClearQuickCheckCall();
    };
    f.lookUp = [&pellum](const QString &call, std::function<void()> ready) {
        // The answer may arrive after the control is gone; ready is then dropped.
        QPointer<calldata::PellumControl> alive(&pellum);
        pellum.LookupLater(call, true, [alive, ready = std::move(ready)] {
            if (alive)
                ready();
        });
    };
    CheckHooksSet(f);
    return f;
}

} // namespace velorin
