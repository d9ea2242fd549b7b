#pragma once

#include "main/logbook/import/adifreader.h"

#include <QString>
#include <memory>

template <typename T> class QPromise;

namespace velorin {

// Which ADIF file an import reads, and the words its refusals use.
struct AdifFileRequest
{
    QString path;
    QString noPathMessage; // when there is no path
    QString kind;          // the format in the refusals ("ADIF")
    QString checkWord;     // the file in the first-line messages ("ADI")
};

// An ADIF file read whole and its records counted, ready for an import's
// steps. No reader, with the operator's message, when it cannot be imported.
struct AdifFileRead
{
    std::shared_ptr<AdifReader> reader;
    qint32 records = 0;
    bool carriesLogNames = false; // some record names its log
    QString firstLine;
    QString message;
};

// True when some record names the log it belongs to (APP_VELORIN_LOGNAME).
bool FileCarriesLogNames(const QByteArray &data);

// Reads, checks and counts the file. Meant for a worker thread: with a
// promise it reports the count's progress (0 to 100) and stops early, with no
// reader, when the promise is cancelled.
AdifFileRead ReadAdifFile(const AdifFileRequest &request,
                          QPromise<AdifFileRead> *promise = nullptr);

} // namespace velorin
