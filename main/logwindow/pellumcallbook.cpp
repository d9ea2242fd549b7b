/*
 * Fills the log window's two plain records from a PellumControl: what a call's prefix tells, and
 * the callbook's entry for the call. Both functions ask the control field by field for the same
 * call and keep nothing between calls.
 */
#include "calldata/lookup/pellumcontrol.h"
#include "main/logbook/createlogrecord.h"
#include "main/logwindow/entryrules.h"
#include "main/logwindow/logwindowservices.h"

namespace velorin {

// A DXCC answer that does not read as a number becomes 0, because toInt returns 0 when it fails.
PrefixFacts PellumPrefixFacts(calldata::PellumControl &p, const QString &call)
{
    p.ClearQuickCheckCall();
    PrefixFacts f;
    f.cqZone = p.GetQuickPrefixCQZone(call);
    f.ituZone = p.GetQuickPrefixITUZone(call);
    f.wpxPrefix = p.GetPrefixWPX(call).toString();
    f.continent = p.GetQuickPrefixContinent(call);
    f.country = p.GetQuickPrefixCountry(call);
    // The prefix's entity, from the tables: never a callbook request.
    f.dxcc = qint16(p.GetQuickPrefixDXCCNumber(call).toInt());
    return f;
}

std::optional<CallbookRecord> PellumCallbook(calldata::PellumControl &p, const QString &call)
{
    CallbookRecord r;
    r.fullName = CallbookAnswer(p.GetFullName(call));
    r.firstName = CallbookAnswer(p.GetFirstName(call));
    r.city = CallbookAnswer(p.GetCity(call));
    r.state = CallbookAnswer(p.GetState(call));
    r.county = CallbookAnswer(p.GetCounty(call));
    r.email = CallbookAnswer(p.GetEmailAddress(call));
    r.url = CallbookAnswer(p.GetURL(call));
    r.gridSquare = CallbookAnswer(p.GetGridSquare(call));
    r.iota = CallbookAnswer(p.GetIOTA(call));
    r.qslManager = CallbookAnswer(p.GetQSLManager(call));
    r.address = CallbookAnswer(p.GetAddress(call));
    r.country = CallbookAnswer(p.GetQuickCountry(call));
    r.bearing = CallbookAnswer(p.GetBearingToDX(call));
    r.postalQth = CallbookAnswer(p.GetQTH(call));
    // Tests the answers after CallbookAnswer has handled them. A call for which only fields such
    // as country, bearing or grid square came back counts as not found.
    if (r.fullName.isEmpty() && r.firstName.isEmpty() && r.city.isEmpty() && r.address.isEmpty())
        return std::nullopt;
    return r;
}

} // namespace velorin
