#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

namespace velorin::awards {

// The values of an application form's fields, in the order they are written.
using FormFields = QList<QPair<QString, QString>>;

// The station as the forms name it (the station settings).
struct StationIdentity
{
    QString call, name, address1, address2, city, state, zip, country, email;
};

// The three DXCC forms: 1 the DXCC application, 2 QRP DXCC, 3 Millennium
// DXCC; the file name of the PDF form and of its FDF, in the award folder.
struct DxccForm
{
    QString pdf;
    QString fdf;
};
DxccForm DxccApplicationForm(int choice);

// The station's fields of a form: call, the name split at its last space
// (the last name first, none for a one-word name), the certificate or full
// name, the address, the city line, the e-mail and today's date.
FormFields DxccIdentityFields(int choice, const StationIdentity &station, const QString &today);

// s links submitted, t links in all: a new award at 100; endorsements at
// the next step above s (the band endorsements' finer steps).
bool IsNewAward(int submitted, int total);
bool IsEndorsement(int submitted, int total);
bool IsBandEndorsement(int submitted, int total);

// The links of a category's slot base that are submitted (or not);
// nothing when they cannot be counted.
using AwardLinkCounter = std::function<std::optional<int>(qint32 slotBase, bool submitted)>;

// The category boxes of the DXCC application for the composite selection
// (17 characters, "1" chosen), the three 30 m texts and the five-band
// boxes; nothing when a count could not be read.
std::optional<FormFields> DxccCategoryFields(const QString &activeAwards,
                                             const AwardLinkCounter &count);

} // namespace velorin::awards
