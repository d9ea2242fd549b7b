#include "main/designers/labels/labeldesignerwindow.h"

#include "main/canvas/pic.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers::labels;

namespace {

struct Frame
{
    velorin::testing::TempFolder home;
    Globals g;
    std::unique_ptr<MDIForm1> window;

    Frame()
    {
        g.DataPath = home.path();
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        window = std::make_unique<MDIForm1>(g);
        window->messageBox = [](const QString &, int, int) { return int(QMessageBox::No); };
        RegisterLabelDesigner(*window, g, [] { return true; });
        window->show();
        window->activateWindow();
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

} // namespace

TEST(LabelDesignerWindow, OneDesignerInsideTheFrameCalledByName)
{
    Frame f;
    WindowOpener &opener = f.window->opener();
    ASSERT_TRUE(opener.isRegistered(QStringLiteral("OpenLabelDesigner")));
    ASSERT_TRUE(opener.open(QStringLiteral("OpenLabelDesigner")));
    f.settle();
    QWidget *host = opener.loadedForm(QStringLiteral("Form32"));
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(host));
    Form32 *w = LoadedLabelDesigner(*f.window);
    ASSERT_TRUE(w);
    EXPECT_TRUE(host->windowTitle().contains(QStringLiteral("Label Design")));
    EXPECT_FALSE(w->StillLoading); // activated as the frame's active child
    ASSERT_TRUE(opener.open(QStringLiteral("OpenLabelDesigner")));
    EXPECT_EQ(LoadedLabelDesigner(*f.window), w);

    // The main window's file commands reach it by name.
    for (const char *name : {"NewQSLDesign", "SaveQslScript", "RemoteOpenQslScript",
                             "SaveAsQslScript", "DoPrint", "PrintmeLabels"})
        EXPECT_GE(w->metaObject()->indexOfMethod(QByteArray(name) + "()"), 0) << name;
    EXPECT_TRUE(w->setProperty("bJustCut", true));
    EXPECT_TRUE(w->bJustCut);
    w->Pic1->AddObject(QStringLiteral("s1"), 4, 1, 1, 5, 5, QString(), QString());
    QMetaObject::invokeMethod(w, "NewQSLDesign");
    // New starts an empty label on the window's stock.
    EXPECT_EQ(w->Pic1->ObjectCount(), 0);
    EXPECT_TRUE(host->windowTitle().contains(QStringLiteral("(Template unnamed)")));
    w->DesignChanged = false;

    ASSERT_TRUE(opener.closeForm(QStringLiteral("Form32")));
    EXPECT_FALSE(f.g.LabelDesignerLoaded);
}
