#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace velorin::spots::manager {

// The grid's column arrangement as kept in its layout file: the data field,
// the width and the position of each column, under a layout name ("user").
struct GridLayoutColumn
{
    QString field;
    int width = 0;
};
struct GridLayout
{
    QList<GridLayoutColumn> columns; // in the order shown
};

// The layout file: the data folder's "Settings/VelorinSpots", or the data
// folder itself when it is the program folder.
QString GridLayoutPath(const QString &dataPath, const QString &programPath);

// The named layout; nothing when the file or the layout is missing or
// damaged (the grid keeps its own columns).
std::optional<GridLayout> LoadGridLayout(const QString &path, const QString &name,
                                         QString *error = nullptr);
// Writes the named layout, keeping the file's other layouts. A missing file
// or a missing layout of that name is simply created.
bool SaveGridLayout(const QString &path, const QString &name, const GridLayout &layout,
                    QString *error = nullptr);

} // namespace velorin::spots::manager
