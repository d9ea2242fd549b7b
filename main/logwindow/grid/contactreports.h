#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace velorin {

// A MainLog row as column (lower case) -> value.
using ContactValues = QVariantMap;

// Reads whole rows of MainLog by id, in the order of `ids`; missing ids are
// left out.
QList<ContactValues> ReadContacts(const QString &logbookPath, const QList<qint64> &ids);

// What the eQSL upload of one contact hands the callsign control, or why it
// is refused (message and whether it is only information).
struct EqslUpload
{
    QString refusal;
    bool information = false;
    QString call, date, time, mode, band, frequency, rstReceived, rstSent, comment;
};
EqslUpload PrepareEqslUpload(const ContactValues &row,
                             const std::function<QString(const QString &mode)> &adifMode,
                             const QString &defaultComment);

// One line of the e-mailed contact list; a contact without a receive
// frequency is listed with the frequency left empty.
QString QsoListLine(const ContactValues &row, qint32 frequencyStyle);
QString QsoListSubject(const QString &myCall);
QString QsoListBody(const QStringList &lines, const QString &myCall, const QString &myName);

} // namespace velorin
