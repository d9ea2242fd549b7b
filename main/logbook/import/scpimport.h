#pragma once

#include "main/logbook/import/importrun.h"

#include <QStringList>

namespace velorin {

struct ScpImportOptions
{
    QString logbookPath;
    QString filePath;
    QString displayPath;
    QString targetLog;
};

// Adds the calls of a super check partial list, one call a line (LF, CR LF
// or CR), to a log as contacts of the import's time. The first line is the
// list's header; lines of fewer than two characters and lines holding "#"
// or "Error" are passed over. It keeps no check log: the last import's stays
// for the Import Editor.
class ScpImport : public RowImport
{
public:
    explicit ScpImport(ScpImportOptions options);

    bool start(QString *message);

protected:
    bool importNext() override;
    QString doneMessage() const override;

private:
    ScpImportOptions m_o;
    QStringList m_lines;
    QString m_source;
    int m_callLength = 0;
    bool m_ended = false;
};

} // namespace velorin
