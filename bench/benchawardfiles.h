#pragma once

#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"

#include <QString>
#include <QTemporaryDir>

// An empty indexed logbook in a temporary folder, and the path beside it
// where the benchmark writes its band plan.
struct BenchAwardFiles
{
    QTemporaryDir dir;
    QString logbook = dir.filePath(QStringLiteral("Logbook.db"));
    QString bandPlan = dir.filePath(QStringLiteral("BandPlan.db"));

    BenchAwardFiles()
    {
        velorin::CreateEmptyLogbook(logbook);
        velorin::EnsureLogbookIndexes(logbook);
    }
};
