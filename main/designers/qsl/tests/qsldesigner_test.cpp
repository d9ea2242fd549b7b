#include "main/designers/qsl/tests/qsldesignerfixture.h"

#include "main/designers/common/colourpalette.h"
#include "main/logbook/dbconnection.h"
#include "main/mainwindow/commands/tests/oneformports.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

using namespace velorin;
using namespace velorin::designers::qsl;
using namespace velorin::designers::qsl::testing;

namespace {

// A logbook with three contacts of two calls.
QString MakeSmallLogbook(const velorin::testing::TempFolder &folder)
{
    const QString path = folder.file(QStringLiteral("Logbook.db"));
    DbConnection c(path, DbConnection::Mode::CreateIfMissing);
    QSqlQuery q(c.db());
    q.exec(QStringLiteral("CREATE TABLE MainLog (id INTEGER PRIMARY KEY, call TEXT, "
                          "time_start TEXT, log_name TEXT)"));
    q.exec(QStringLiteral("INSERT INTO MainLog VALUES (7, 'W9XYZ', '2024-05-01 10:00:00', 'Main'),"
                          "(8, 'K1ABC', '2024-05-02 14:05:00', 'Main'),"
                          "(9, 'K1ABC', '2024-05-01 09:00:00', 'Main')"));
    return path;
}

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

TEST(QslDesigner, FirstStartIsANewLandscapeCard)
{
    Designer d;
    d.g.MainWindowHeight = 9000;
    d.g.MainWindowWidth = 12000;
    d.g.Reports.setQSLPortrait(true);
    Form28 &w = d.open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QSL Card Designer (Template new)"));
    EXPECT_EQ(d.names(), (QStringList{"Call", "Name", "Adr1", "Adr2", "Csz", "report"}));
    // The fields of a new card, and "Trim Guides!": its guides print.
    EXPECT_EQ(d.ticked(), (QList<int>{0, 1, 2, 3, 4, 9, TrimGuidesEntry}));
    EXPECT_FALSE(d.g.Reports.QSLPortrait());
    EXPECT_EQ(d.g.Reports.ReportGridFormat(), 2);
    EXPECT_FALSE(w.bDesignChanged);
    EXPECT_EQ(w.vCardWidth, 5.5);
    EXPECT_EQ(w.vCardHeight, 3.5);
    EXPECT_EQ(d.object(QStringLiteral("Name")),
              QStringLiteral("2 300 200 209 23 \"Hiram Percy Maxim\" "
                             "[FontName=1;FontSize=16;ForeColor=RGB(0,0,0);FontBold=0]"));
    EXPECT_EQ(d.object(QStringLiteral("Csz")).section(QLatin1Char('"'), 1, 1),
              QStringLiteral("Newington, CT 06111"));
    EXPECT_EQ(d.object(QStringLiteral("report")),
              QStringLiteral("7 70 200 200 100 \"\" [PenWidth=2;FillColor=RGB(255,255,255);"
                             "FillStyle=1;ForeColor=RGB(0,0,0)]"));
    EXPECT_EQ(QPoint(w.lReportLeft, w.lReportTop), QPoint(70, 200));
    // The card: 528 by 336 pixels in landscape, 7921 by 5041 twips.
    EXPECT_EQ(w.Pic1->size(), QSize(528, 336));
    EXPECT_EQ(w.Pic1->bitmap(QStringLiteral("bitmap1")).size(), QSize(528, 336));
    EXPECT_EQ(w.Pic1->CanvasWidth(), 528);
    EXPECT_EQ(w.content()->size().height(), 490);
    EXPECT_GE(w.content()->width(), 679);
    EXPECT_EQ(w.Pic1->pos(), QPoint(24, 24));
    EXPECT_EQ(w.Shape1->geometry(), QRect(29, 29, 528, 336));
    EXPECT_EQ(w.Picture1->pos(), QPoint(1, 387));
    EXPECT_FALSE(w.FontsBand->isVisible());
    EXPECT_TRUE(d.checked("tbQSLSelect"));
    EXPECT_FALSE(d.enabled("tbQSLLineColor"));
    EXPECT_FALSE(d.enabled("miFront"));
    EXPECT_EQ(w.Pic1->toolTip(), QStringLiteral("QSL design canvas"));
    // Placed at a tenth of the main window while no place is kept.
    EXPECT_EQ(w.pos(), QPoint(80, 60));
    // A portrait card after the orientation changed.
    d.g.Reports.setQSLPortrait(true);
    w.DesignerLayout();
    EXPECT_EQ(w.Pic1->size(), QSize(336, 528));
    EXPECT_EQ(w.Pic1->pos(), QPoint(24, 12));
    EXPECT_EQ(w.vCardWidth, 3.5);
    EXPECT_EQ(w.content()->height(), 685);
}

TEST(QslDesigner, KeptPlaceAndToolTipsOff)
{
    Designer d;
    d.g.QSLDesignerLeft = 1500;
    d.g.QSLDesignerTop = 3000;
    d.g.DisplayToolTips = false;
    Form28 &w = d.open();
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    EXPECT_TRUE(w.Pic1->toolTip().isEmpty());
    EXPECT_TRUE(w.List1->toolTip().isEmpty());
}

TEST(QslDesigner, CardRequestShowsItsContactAtEveryActivation)
{
    Designer d;
    d.g.Log.setPath(MakeSmallLogbook(d.folder));
    d.cardRequest = {QStringLiteral("K1ABC"), 8};
    Form28 &w = d.open();
    EXPECT_TRUE(w.bShowPreviewWindow);
    EXPECT_EQ(w.lStartRecord, 2); // K1ABC 05-01, K1ABC 05-02, W9XYZ
    EXPECT_TRUE(w.StatusBar1->isVisible());
    EXPECT_TRUE(w.StatusBar1->currentMessage().contains(QStringLiteral("K1ABC, 02-May-2024 1405")))
        << w.StatusBar1->currentMessage().toStdString();
    EXPECT_FALSE(w.bIgnoreListClick);
    d.printing->calls.clear();
    w.Form_Deactivate();
    w.Form_Activate();
    EXPECT_EQ(d.printing->calls, (QStringList{"OpenQsoSource", "PrintPreview"}));

    // Several contacts selected: the log's selection is printed, the request goes.
    d.selections = 3;
    w.Form_Activate();
    EXPECT_TRUE(d.g.Report.useSelection());
    EXPECT_FALSE(d.cardRequest.pending());
    d.printing->calls.clear();
    w.Form_Activate();
    EXPECT_TRUE(d.printing->calls.isEmpty());
}

TEST(QslDesigner, ClosingAsksAndKeepsWhatTheNextStartNeeds)
{
    Designer d;
    Form28 &w = d.open();
    w.move(40, 50);
    d.folder.writeFile(QStringLiteral("temp.bmp"), "card image");
    d.tick(8, true); // an operator change
    ASSERT_TRUE(w.bDesignChanged);

    // Yes, but the save did not happen: the designer stays and says why.
    d.answer = QMessageBox::Yes;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(d.questions, QStringList{"Save QSL Design Changes?"});
    ASSERT_EQ(d.notices.size(), 1);
    EXPECT_TRUE(d.notices[0].contains(QStringLiteral("not saved")));
    EXPECT_TRUE(d.notices[0].contains(QStringLiteral("No file was chosen.")));
    EXPECT_TRUE(QFile::exists(d.folder.file(QStringLiteral("temp.bmp"))));

    d.printing->savePath = d.folder.file(QStringLiteral("qsl/mine.qtt"));
    EXPECT_TRUE(w.close());
    EXPECT_EQ(d.g.Reports.QSLDefaultScript(), d.printing->savePath);
    EXPECT_EQ(d.g.Reports.QSLCardPaper(), 9);
    EXPECT_EQ(QPoint(d.g.QSLDesignerLeft, d.g.QSLDesignerTop), QPoint(600, 750));
    EXPECT_FALSE(QFile::exists(d.folder.file(QStringLiteral("temp.bmp"))));
    EXPECT_TRUE(d.printing->calls.contains(QStringLiteral("ClosePreview")));

    // The next opening asks card printing for that template, at the kept place.
    Designer next;
    next.g.Reports.setQSLDefaultScript(d.g.Reports.QSLDefaultScript());
    next.g.QSLDesignerLeft = d.g.QSLDesignerLeft;
    next.g.QSLDesignerTop = d.g.QSLDesignerTop;
    Form28 &again = next.open();
    EXPECT_EQ(next.printing->calls.first(), QStringLiteral("OpenQslScript 0"));
    EXPECT_EQ(again.sQSLScript, d.g.Reports.QSLDefaultScript());
    EXPECT_EQ(again.pos(), QPoint(40, 50));

    // No, on a design never saved: the next start begins anew.
    Designer fresh;
    Form28 &f = fresh.open();
    fresh.tick(10, true);
    fresh.answer = QMessageBox::No;
    fresh.g.Reports.setQSLDefaultScript(QStringLiteral("stale.qtt"));
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(fresh.g.Reports.QSLDefaultScript().isEmpty());
    // The frame's second close of its content asks nothing more.
    EXPECT_TRUE(f.close());
    EXPECT_EQ(fresh.questions.size(), 1);
}

// A close the operator's unfinished save stopped is no closing: the log
// window's card request and the stored paper stay as they were.
TEST(QslDesigner, AStoppedCloseKeepsTheCardRequest)
{
    Designer d;
    d.g.Log.setPath(MakeSmallLogbook(d.folder));
    d.cardRequest = {QStringLiteral("K1ABC"), 8};
    Form28 &w = d.open();
    d.tick(8, true);
    d.answer = QMessageBox::Yes; // no file chosen: the save does not happen
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(d.cardRequest.pending());
    EXPECT_EQ(d.g.Reports.QSLCardPaper(), 0);
    d.printing->calls.clear();
    w.Form_Deactivate();
    w.Form_Activate();
    EXPECT_EQ(d.printing->calls, (QStringList{"OpenQsoSource", "PrintPreview"}));
    EXPECT_EQ(w.lStartRecord, 2);

    d.answer = QMessageBox::No;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(d.cardRequest.pending());
    EXPECT_EQ(d.g.Reports.QSLCardPaper(), 9);
}

// A station without a print queue still designs cards: the designer opens
// and stays (its prints go to a PDF file).
TEST(QslDesigner, WithoutAPrinterItOpensAndStays)
{
    Designer d;
    d.printer = false;
    Form28 &w = d.open();
    EXPECT_TRUE(d.notices.isEmpty()) << d.notices.join('|').toStdString();
    Settle();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("QSL Card Designer")))
        << w.windowTitle().toStdString();
    EXPECT_TRUE(d.questions.isEmpty());
}

TEST(QslDesigner, KeysOfTheWindow)
{
    Designer d;
    Form28 &w = d.open();
    const auto keyUp = [&](int code, int shift) {
        w.Form_KeyUp(code, shift);
        return code;
    };
    const auto keyDown = [&](int code, int shift) {
        w.Form_KeyDown(code, shift);
        return code;
    };

    // Ctrl+Z brings an unticked field back once.
    d.tick(1, false);
    ASSERT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Name")), 0);
    EXPECT_EQ(keyUp('Z', 0), 0); // swallowed, nothing undone
    EXPECT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Name")), 0);
    keyUp('Z', 2);
    EXPECT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Name")), 2);
    w.Pic1->DeleteObject(QStringLiteral("Adr1"));
    keyUp('Z', 2);
    EXPECT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Adr1")), 0); // nothing to undo by the key

    // Ctrl+C: the card's picture to the clipboard.
    QGuiApplication::clipboard()->clear();
    keyUp('C', 2);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(528, 336));

    // Ctrl+V: a picture object from the clipboard, its file in the "bmps" folder.
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    QGuiApplication::clipboard()->setImage(logo);
    EXPECT_EQ(keyUp('V', 2), 0);
    EXPECT_EQ(d.object(QStringLiteral("bmp43200")),
              QStringLiteral("7 2 2 60 30 \"%1\" []").arg(d.folder.file("bmps/bmp43200.bmp")));
    keyUp('V', 2);
    EXPECT_GT(w.Pic1->ObjectIndex(QStringLiteral("bmp43200_2")), 0);
    QGuiApplication::clipboard()->clear();
    const int before = w.Pic1->ObjectCount();
    keyUp('V', 2);
    EXPECT_EQ(w.Pic1->ObjectCount(), before);
    // A data folder where "bmps" cannot be made: said, nothing added.
    d.folder.writeFile(QStringLiteral("elsewhere"), "a file");
    d.g.DataPath = d.folder.file(QStringLiteral("elsewhere"));
    QGuiApplication::clipboard()->setImage(logo);
    keyUp('V', 2);
    EXPECT_EQ(w.Pic1->ObjectCount(), before);
    ASSERT_FALSE(d.notices.isEmpty());
    EXPECT_TRUE(d.notices.last().contains(QStringLiteral("not pasted")));
    d.g.DataPath = d.folder.path();

    // Escape returns from any tool to the select tool; the key goes on.
    d.tool("tbQSLFill");
    ASSERT_TRUE(w.bFillTool);
    EXPECT_EQ(keyDown(27, 0), 27);
    EXPECT_FALSE(w.bFillTool);
    EXPECT_TRUE(d.checked("tbQSLSelect"));

    // Ctrl+arrows nudge the selected object; Ctrl+Shift does not.
    w.Pic1->SelectObject(QStringLiteral("Name"));
    EXPECT_EQ(keyDown(37, 3), 37);
    EXPECT_EQ(w.Pic1->ObjectLeft(w.Pic1->ObjectIndex(QStringLiteral("Name"))), 300);
    EXPECT_EQ(keyDown(37, 2), 0);
    EXPECT_EQ(w.Pic1->ObjectLeft(w.Pic1->ObjectIndex(QStringLiteral("Name"))), 299);

    // Delete removes the selection through the field's own removal.
    w.Pic1->SelectObject(QStringLiteral("Name"));
    EXPECT_EQ(keyUp(46, 0), 0);
    EXPECT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Name")), 0);
    EXPECT_FALSE(w.List1->isTicked(1));

    // The same keys reach the window through its controls.
    w.Pic1->SelectObject(QStringLiteral("Adr2"));
    w.Pic1->setFocus();
    QTest::keyClick(w.Pic1->viewport(), Qt::Key_Delete);
    EXPECT_EQ(w.Pic1->ObjectIndex(QStringLiteral("Adr2")), 0);
    QTest::keyClick(w.List1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_GT(w.Pic1->ObjectIndex(QStringLiteral("Adr2")), 0);
}

TEST(QslDesigner, TheFirstDepartureEndsTheEditingOnce)
{
    Designer d;
    Form28 &w = d.open();
    ASSERT_TRUE(w.Pic1->EditObjects());
    d.tool("tbCircle");
    d.active = false;
    w.bAwaitingActivate = true;
    w.Form_Deactivate();
    EXPECT_TRUE(w.Pic1->EditObjects()); // still opening: editing stays
    w.bAwaitingActivate = false;
    w.Pic1->SelectObject(QStringLiteral("Call"));
    w.Form_Deactivate();
    EXPECT_FALSE(w.bCircleTool);
    EXPECT_FALSE(d.checked("tbCircle"));
    EXPECT_FALSE(w.Pic1->EditObjects());
    EXPECT_TRUE(w.Pic1->SelectedObject().isEmpty());
    // Back and away again: the tools reset, the editing stays on.
    d.active = true;
    w.Form_Activate();
    EXPECT_TRUE(w.Pic1->EditObjects());
    d.active = false;
    w.Form_Deactivate();
    EXPECT_TRUE(w.Pic1->EditObjects());
}

TEST(QslDesigner, ByNameProceduresReachCardPrinting)
{
    Designer d;
    Form28 &w = d.open();
    for (const char *method : {"SaveAsQslScript", "DoPrint", "PrintPreview", "PrintmeCard"})
        EXPECT_TRUE(QMetaObject::invokeMethod(&w, method)) << method;
    EXPECT_TRUE(QMetaObject::invokeMethod(&w, "OpenQslScript", Q_ARG(bool, true)));
    EXPECT_TRUE(QMetaObject::invokeMethod(&w, "ShowPrinterDialog", Q_ARG(QString, "prt")));
    EXPECT_EQ(d.printing->calls,
              (QStringList{"SaveAsQslScript", "DoPrint", "PrintPreview", "DoPrintPreview",
                           "OpenQslScript 1", "ShowPrinterDialog prt"}));
    w.setProperty("bJustCut", true);
    EXPECT_TRUE(w.bJustCut);
    EXPECT_TRUE(w.property("prtPaperSize").isValid());

    // New: an empty card after the save question; "Trim Guides!": its
    // guides print.
    d.tick(8, true);
    d.answer = QMessageBox::No;
    QMetaObject::invokeMethod(&w, "NewQSLDesign");
    EXPECT_EQ(d.questions, QStringList{"Save QSL Changes?"});
    EXPECT_TRUE(d.names().isEmpty());
    EXPECT_EQ(d.ticked(), QList<int>{TrimGuidesEntry});
    EXPECT_TRUE(w.bDesignChanged);
}

// The File menu's commands reach the designer's own procedures by name.
TEST(QslDesigner, FileMenuCommandsReachTheDesigner)
{
    Designer d;
    Form28 &w = d.open();
    const velorin::testing::TestFileEditPorts p =
        velorin::testing::OneFormPorts(&w, QStringLiteral("Form28"));
    ASSERT_TRUE(w.windowTitle().contains(QLatin1String("QSL Card Design")));
    const std::pair<int, const char *> cases[] = {
        {57601, "OpenQslScript 1"}, {57604, "SaveAsQslScript"},      {57607, "DoPrint"},
        {57603, "SaveQslScript"},   {1062, "ShowPrinterDialog prt"},
    };
    for (const auto &[id, call] : cases) {
        d.printing->calls.clear();
        if (id == 1062)
            RunPrintSetup(p);
        else
            EXPECT_TRUE(RunFileEditCommand(id, p));
        EXPECT_EQ(d.printing->calls, QStringList{QLatin1String(call)}) << id;
    }
    // New: an empty card.
    d.tick(3, false);
    w.bDesignChanged = false;
    EXPECT_TRUE(RunFileEditCommand(57600, p));
    EXPECT_TRUE(d.names().isEmpty());
}

// A new design prints its trim guides, and "Trim Guides!" shows it ticked.
TEST(QslDesigner, ANewDesignShowsItsTrimGuidesTicked)
{
    Designer d;
    Form28 &w = d.open();
    EXPECT_FALSE(w.bTrimGuidesOff);
    EXPECT_TRUE(w.List1->isTicked(TrimGuidesEntry));
    EXPECT_FALSE(w.List1->isTicked(NoLinesEntry));
    d.tick(TrimGuidesEntry, false);
    EXPECT_TRUE(w.bTrimGuidesOff);
    w.bDesignChanged = false;
    w.bTrimGuidesOff = false;
    w.NewQSLDesign();
    EXPECT_TRUE(w.List1->isTicked(TrimGuidesEntry));
    EXPECT_FALSE(w.bTrimGuidesOff);
}

// Every entry of the field list shows whole ("Trim Guides!"), and the list
// stays clear of the card area.
TEST(QslDesigner, FieldListShowsEveryEntryWhole)
{
    Designer d;
    Form28 &w = d.open();
    QListWidget &list = *w.List1;
    for (int i = 0; i < list.count(); ++i) {
        const int needed = list.sizeHintForIndex(list.model()->index(i, 0)).width();
        EXPECT_LE(needed, list.viewport()->width()) << list.item(i)->text().toStdString();
    }
    EXPECT_LE(list.geometry().right(), w.Picture3->geometry().left());
}

// While another window is active, a move of the mouse over the card's frame
// ends the canvas editing: over the frame's bare ground and over the card's
// drawn shadow alike, which is no control of its own.
TEST(QslDesigner, AMoveOverTheCardsFrameFromAnotherWindowEndsTheEditing)
{
    Designer d;
    Form28 &w = d.open();
    const QRect card = w.Pic1->geometry();
    const QRect shadow = w.Shape1->geometry();
    const struct
    {
        const char *over;
        QPoint at; // in the card's frame
    } cases[] = {{"bare frame", {4, 4}},
                 {"shadow right", {card.right() + 2, shadow.center().y()}},
                 {"shadow below", {shadow.center().x(), card.bottom() + 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.over);
        ASSERT_TRUE(w.Picture3->rect().contains(c.at));
        ASSERT_FALSE(card.contains(c.at));
        w.Pic1->setEditObjects(true);
        d.active = false;
        QTest::mouseMove(w.Picture3, c.at);
        EXPECT_FALSE(w.Pic1->EditObjects());
        d.active = true;
    }
}
