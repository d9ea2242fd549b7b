/*
 * Reads an ADIF file whole, counts its records on a copy of the reader and hands back a reader
 * still at its start, or only a message when the file cannot be read.
 */
#include "main/logbook/import/adiffile.h"

#include "main/logbook/import/importrun.h"

#include <QPromise>

namespace velorin {

bool FileCarriesLogNames(const QByteArray &data)
{
    return data.toLower().contains("<app_velorin_logname:");
}

AdifFileRead ReadAdifFile(const AdifFileRequest &request, QPromise<AdifFileRead> *promise)
{
    AdifFileRead read;
    QByteArray data;
    if (!ReadImportFile(request.path, request.noPathMessage, request.kind, request.checkWord, &data,
                        &read.message))
        return read;
    if (promise)
        promise->setProgressRange(0, 100);
    read.carriesLogNames = FileCarriesLogNames(data);
    read.firstLine = FirstLine(data);
    auto reader = std::make_shared<AdifReader>(std::move(data));
    // The count reads a copy, so the import starts at the first record.
    AdifReader counter = *reader;
    AdifRecord record;
    int shown = 0;
    while (counter.next(record)) {
        ++read.records;
        // The cancel is looked for at every 256th record; the empty result then carries no message
        // either.
        if (promise && read.records % 256 == 0) {
            if (promise->isCanceled())
                return {};
            // Position 300 of 1200 gives 25, and the value is reported only when it changes.
            const int percent = int(counter.position() * 100 / qMax<qint64>(1, counter.size()));
            if (percent != shown)
                promise->setProgressValue(shown = percent);
        }
    }
    read.reader = std::move(reader);
    return read;
}

} // namespace velorin
