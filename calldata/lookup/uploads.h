#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velorin::calldata {

// One contact as the host hands it over for an upload.
struct QsoForUpload
{
    QString call, date, time, mode, band, frequency, rstReceived, rstSent, comment;
};

// The message of the first check the contact fails ("Call not found, data
// not transferred", ...), with `suffix` before " data not transferred"
// messages end; empty when the contact may go.
QString UploadCheckMessage(const QsoForUpload &q, const QString &user, const QString &password,
                           const QString &suffix = {});

// The ADIF header and record of an eQSL upload, every length the real one.
QString EqslUploadText(const QsoForUpload &q, const QString &user, const QString &password);

// The messages a reply of eQSL's real-time interface raises.
QStringList EqslReplyMessages(const QString &body, const QString &call, const QString &replyDomain);

// LoTW's report address; the password is encoded like every value.
QString LoTWReportAddress(const QString &base, const QString &user, const QString &password,
                          const QString &startDate, const QString &ownCall);

// True when the first bytes of a download are an ADIF report (a header
// that ends with <eoh>), not an error page.
bool LooksLikeLoTWReport(const QByteArray &head);

// The multipart body of a file upload, boundary "Xu02=$".
QByteArray MultipartUploadBody(const QString &fileName, const QByteArray &bytes);

// A call as the station site's spot-comment request carries it.
QString SpotCommentCallText(const QString &call);

} // namespace velorin::calldata
