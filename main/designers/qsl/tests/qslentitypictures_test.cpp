// The Flag and Map fields of a card with the pictures the build ships.
#include "main/designers/common/entitypictures.h"
#include "main/designers/qsl/tests/qsldesignerfixture.h"
#include "testsupport/imagecompare.h"

#include <QFileInfo>

namespace velorin::designers::qsl::testing {
namespace {

// A blank card whose printing is the program's own, the entity told by a
// fixed table instead of the callsign control.
struct EntityCard : Designer
{
    explicit EntityCard(const QString &call)
    {
        g.MyCall = call;
        auto l = links();
        l->entityPictures = {QStringLiteral(SHIPPED_PROGRAM_FOLDER),
                             QStringLiteral(SHIPPED_WORLDFACTS), [](const QString &c) {
                                 if (c.startsWith(QLatin1String("KL7")))
                                     return QStringLiteral("KL");
                                 if (c.startsWith(QLatin1String("DL")))
                                     return QStringLiteral("DL");
                                 if (c.startsWith(QLatin1String("CU")))
                                     return QStringLiteral("CU");
                                 return QString();
                             }};
        w = std::make_unique<Form28>(g, std::move(l), MakePrintingStandIn());
        w->show();
        QApplication::processEvents();
        for (int i = 0; i < w->List1->count(); ++i)
            if (w->List1->isTicked(i)) {
                w->bIgnoreItemCheck = true;
                w->List1->setTicked(i, false);
            }
        w->Pic1->ClearObjects();
    }
};

TEST(QslEntityPictures, FlagAndMapOfTheStationsEntity)
{
    // Alaska and the Azores fly another country's flag (the US's and
    // Portugal's); Germany its own.
    const struct
    {
        const char *call, *reference, *flag;
    } cards[] = {{"DL1ABC", "entitycard_DL.png", "DL-flag.jpg"},
                 {"KL7AA", "entitycard_KL.png", "KL-flag.jpg"},
                 {"CU3AC", "entitycard_CU.png", "CU-flag.jpg"}};
    for (const auto &c : cards) {
        EntityCard d{QLatin1String(c.call)};
        d.tick(18, true);
        d.tick(17, true);
        EXPECT_TRUE(d.notices.isEmpty()) << c.call << ": " << qPrintable(d.notices.join(' '));
        const int flag = d.pic().ObjectIndex(QStringLiteral("Flag"));
        const int map = d.pic().ObjectIndex(QStringLiteral("Map"));
        ASSERT_GT(flag, 0) << c.call;
        ASSERT_GT(map, 0) << c.call;
        EXPECT_EQ(QFileInfo(d.pic().ObjectText(flag)).fileName(), QLatin1String(c.flag));
        // The flag takes its picture's own size.
        EXPECT_EQ(d.pic().ObjectWidth(flag), 96);
        EXPECT_EQ(d.pic().ObjectHeight(flag), 72);
        d.w->Pic1->Redraw();
        const QImage card = d.pic().RenderImage();
        const QImage small = card.scaledToWidth(card.width() / 2, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        const QString mismatch = velorin::testing::ReferenceMismatch(
            small, QStringLiteral(QSL_TEST_DATA "/") + QLatin1String(c.reference));
        EXPECT_TRUE(mismatch.isEmpty()) << qPrintable(mismatch);
    }
}

TEST(QslEntityPictures, AFlaglessEntityOrUnknownCallGivesNoPicture)
{
    EntityCard d{QStringLiteral("ZZ9ZZ")};
    d.tick(18, true);
    EXPECT_EQ(d.notices, QStringList{"Flag file not found."});
    d.tick(17, true);
    // The map has no file either: its box is placed all the same, unannounced.
    EXPECT_EQ(d.pic().ObjectCount(), 1);
    EXPECT_EQ(d.pic().ObjectText(d.pic().ObjectIndex(QStringLiteral("Map"))), QString());
    EXPECT_EQ(d.notices, QStringList{"Flag file not found."});
}

} // namespace
} // namespace velorin::designers::qsl::testing
