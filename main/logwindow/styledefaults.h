#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace velorin {

// One value a log style gives a new contact's field.
struct StyleDefault
{
    QString field;       // the style's column name
    QString stored;      // as the style keeps it
    QString value;       // what goes into the box: a contest serial's "#" is the counter
    bool serial = false; // the stored value is the contest serial's template
};

// The values the log style `style` ("All Fields" when empty) gives a new
// contact, in column order: none for the columns that say what shows, on
// which line and what counts as duplicate. A "#" stands for the contest
// counter while it runs. Nullopt when the logbook has no such style; a
// logbook that cannot be read also leaves its reason in `error`.
std::optional<QList<StyleDefault>> ReadStyleDefaults(const QString &logbookPath,
                                                     const QString &style, qint32 contestCounter,
                                                     QString *error = nullptr);

} // namespace velorin
