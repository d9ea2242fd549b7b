#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <optional>

namespace velorin {

struct Globals;

// The grid colours a log style keeps; a colour the style leaves empty is unset.
struct StyleGridColours
{
    std::optional<QColor> fore, back, odd;
};

// The names of the logbook's log styles in name order, with `current` among
// them even when no style row carries it yet.
QStringList LogStyleNames(const QString &logbookPath, const QString &current);

StyleGridColours LogStyleGridColours(const QString &logbookPath, const QString &style);

// Makes `style` the log style of the log `logName`; false when it could not
// be stored.
bool StoreLogStyle(const QString &logbookPath, const QString &logName, const QString &style);

// The operator's log font.
QFont LogGridFont(const Globals &g);

} // namespace velorin
