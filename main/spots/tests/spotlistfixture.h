#pragma once

#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "spotrows.h"
#include "testsupport/tempfolder.h"

#include <QString>
#include <gtest/gtest.h>

namespace velorin::spots::fakes {

// A new spot list with today's fields in a scratch folder; `relativePath`
// may name a folder of its own, which is made first.
class SpotListFixture : public ::testing::Test
{
protected:
    explicit SpotListFixture(QString relativePath = QStringLiteral("SpotList.db"))
        : m_relativePath(std::move(relativePath))
    {}

    void SetUp() override
    {
        if (const qsizetype slash = m_relativePath.lastIndexOf(QLatin1Char('/')); slash > 0)
            tmp.makeFolder(m_relativePath.left(slash));
        ASSERT_TRUE(CreateSpotList(spotList(), nullptr));
        UpdateDatabaseFields(spotList(), QString());
    }

    QString spotList() const { return tmp.file(m_relativePath); }
    QStringList rows(const QString &columns, const QString &table = QStringLiteral("spots"))
    {
        return SpotRows(spotList(), columns, table);
    }

    velorin::testing::TempFolder tmp;

private:
    QString m_relativePath;
};

} // namespace velorin::spots::fakes
