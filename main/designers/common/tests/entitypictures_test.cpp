#include "main/core/dbconnection.h"
#include "main/designers/common/entitypictures.h"
#include "testsupport/tempfolder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace velorin::designers {
namespace {

// A program folder with a factbook of two entities, one without small flags.
struct Factbook
{
    velorin::testing::TempFolder folder;
    EntityPictureSource source;

    Factbook()
    {
        source.programFolder = folder.path();
        source.worldFactsDb = folder.file(QStringLiteral("WorldFacts.db"));
        source.abbreviation = [](const QString &call) {
            if (call.startsWith(QLatin1String("DL")))
                return QStringLiteral("DL");
            if (call.startsWith(QLatin1String("3D2")))
                return QStringLiteral("3D2/C");
            if (call.startsWith(QLatin1String("XX")))
                return QStringLiteral("XX");
            if (call.startsWith(QLatin1String("EV")))
                return QStringLiteral("../DL");
            return QString();
        };
        DbConnection db(source.worldFactsDb, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(db.db());
        EXPECT_TRUE(q.exec("CREATE TABLE Country (abbreviation TEXT, name TEXT, flagsmall "
                           "INTEGER, FlagLarge INTEGER, Map INTEGER, MapReference TEXT)"));
        EXPECT_TRUE(q.exec("INSERT INTO Country VALUES ('DL','Germany',1,0,1,''),"
                           "('3D2/C','Conway Reef',1,0,1,''),('XX','Nowhere',0,0,1,''),"
                           "('../DL','Outside',1,0,1,'')"));
        folder.writeFile(QStringLiteral("CIA Factbook/Flags/DL-flag.jpg"), "x");
    }
};

TEST(EntityPictures, PathsOfTheCallsEntity)
{
    Factbook f;
    const QString book = f.folder.path() + QStringLiteral("/CIA Factbook/");
    const struct
    {
        const char *call, *flag, *map;
    } rows[] = {
        // The flag found whatever the letter case; the map path is not tested
        // (a missing folder keeps the spelling asked for).
        {"DL1ABC", "Flags/DL-flag.jpg", "maps/DL-map.jpg"},
        // No picture in "flags": the "jpg flags" name, not tested either.
        {"3D2CR", "jpg flags/3D2/C-flag.jpg", "maps/3D2/C-map.jpg"},
        // No small flag, no Country row, a call too short, a name leaving the folder.
        {"XX1A", "", ""},
        {"ZZ1ZZ", "", ""},
        {"DL", "", ""},
        {"EV1A", "", ""},
    };
    for (const auto &r : rows) {
        const QString call = QLatin1String(r.call);
        const QString flag = *r.flag ? book + QLatin1String(r.flag) : QString();
        const QString map = *r.map ? book + QLatin1String(r.map) : QString();
        EXPECT_EQ(EntityFlagPicture(f.source, call), flag) << r.call;
        EXPECT_EQ(EntityMapPicture(f.source, call), map) << r.call;
    }
}

TEST(EntityPictures, NoWorldFactsFileGivesNothingAndMakesNone)
{
    Factbook f;
    f.source.worldFactsDb = f.folder.file(QStringLiteral("none/WorldFacts.db"));
    EXPECT_EQ(EntityFlagPicture(f.source, QStringLiteral("DL1ABC")), QString());
    EXPECT_FALSE(QFileInfo::exists(f.source.worldFactsDb));
}

} // namespace
} // namespace velorin::designers
