#pragma once

#include <QString>

namespace velorin::findqso {

// The QSL status and export mark stamped on one contact after another.
// A blank box leaves its field as the contact has it.
struct QslStamp
{
    QString sent;
    QString received;
    bool exportMark = true;
};

enum class StampResult { Written, NoContact, Failed };

// Writes the stamp into the MainLog row of `id`. NoContact when no row has
// that id (deleted meanwhile, or no current contact); Failed with the
// database's reason in `error`.
StampResult WriteQslStamp(const QString &logbookPath, qint64 id, const QslStamp &stamp,
                          QString *error = nullptr);

} // namespace velorin::findqso
