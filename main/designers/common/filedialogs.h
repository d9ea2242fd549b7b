#pragma once

#include <QString>
#include <QStringList>

namespace velorin::designers {

// The designers' Open dialog on `folder` (made when missing): the chosen
// path, empty after Cancel; the chosen filter row from 1 in `filter`.
QString ChooseOpenFile(const QString &title, const QString &folder, const QStringList &filters,
                       int *filter);

// The Save dialog: `suggested` in `folder` (none for an unnamed design),
// the filter row `*row` first; the row shown when it closed comes back in
// `row`, after Cancel too.
QString ChooseSaveFile(const QString &title, const QString &folder, const QStringList &filters,
                       const QString &suggested, int *row);

// The question before a file is replaced.
QString ReplaceQuestion(const QString &path);

} // namespace velorin::designers
