#pragma once

#include "main/settings/prompts.h"
#include "testsupport/tempfolder.h"

#include <QStringList>
#include <deque>

namespace velorin::settings::testing {

// A copy of the generated band plan in a scratch folder.
QString CopyBandPlan(const velorin::testing::TempFolder &dir);

// A band plan of a few rows of our own.
QString SmallBandPlan(const velorin::testing::TempFolder &dir);

// Rows of a query on a file, cells joined by "|".
QStringList Rows(const QString &path, const QString &sql);

// Answers the windows' questions from queues and records every text shown.
struct ScriptedOperator
{
    QStringList shown;
    QList<QPair<QString, QMessageBox::Icon>> boxes; // each message box's text and icon
    std::deque<QMessageBox::StandardButton> buttons;
    std::deque<std::optional<QString>> inputs;
    Prompts prompts();
};

} // namespace velorin::settings::testing
