#include "main/website/webpane.h"

#include "testsupport/mappedlibraries.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using velorin::testing::MappedLibraries;
using velorin::testing::TempFolder;
using namespace velorin::website;

namespace {

bool Mapped(const QString &prefix)
{
    const QStringList mapped = MappedLibraries(QStringLiteral("self"));
    return std::any_of(mapped.begin(), mapped.end(),
                       [&](const QString &name) { return name.startsWith(prefix); });
}

} // namespace

// The web engine comes in with the first pane, not before; the pane it makes
// shows a page.
TEST(WebPane, TheFirstPaneLoadsTheEngineAndShowsAPage)
{
    // (GL in a test program depends on its own start; the program's test
    // covers it.)
    EXPECT_FALSE(Mapped(QStringLiteral("libQt6WebEngine")));

    TempFolder folder;
    const QString page = folder.path() + QStringLiteral("/page.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Pane</title></head><body>hello</body></html>");
    file.close();

    QWidget window;
    WebPane *pane = CreateWebPane(&window, WebPaneOptions{});
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->widget()->inherits("QWebEngineView")) << "the module was found";
    EXPECT_TRUE(Mapped(QStringLiteral("libQt6WebEngineCore")));
    EXPECT_EQ(pane->widget()->parentWidget(), &window);

    window.resize(400, 300);
    pane->widget()->resize(400, 300);
    window.show();
    std::optional<bool> loaded;
    pane->setLoadFinished([&](bool ok) { loaded = ok; });
    pane->load(QUrl::fromLocalFile(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, 60000));
    EXPECT_TRUE(*loaded);
    EXPECT_EQ(pane->url(), QUrl::fromLocalFile(page));
    EXPECT_EQ(pane->widget()->property("title").toString(), QStringLiteral("Pane"));

    // A second pane reuses the loaded module.
    WebPane *second = CreateWebPane(&window, WebPaneOptions{});
    EXPECT_TRUE(second->widget()->inherits("QWebEngineView"));
}

// The module is looked for beside the program first.
TEST(WebPane, TheModuleIsLookedForBesideTheProgramFirst)
{
    const QStringList candidates = WebPaneModuleCandidates(QStringLiteral("/opt/velorin"));
    ASSERT_FALSE(candidates.isEmpty());
    EXPECT_EQ(candidates.first(), QStringLiteral("/opt/velorin/libvelorin_webengine.so"));
}
