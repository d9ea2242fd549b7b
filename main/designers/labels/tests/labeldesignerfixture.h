#pragma once

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/tests/designerdriver.h"
#include "main/designers/common/tests/fakedesignprinting.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/designers/labels/labelprinting.h"
#include "main/designers/labels/tests/labelprintingstandin.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTime>
#include <gtest/gtest.h>

namespace velorin::designers::labels::testing {

// A point of the card area beside the canvas, in the frame's own
// coordinates; null when there is none.
inline QPoint FrameBesideCanvas(Form32 &w)
{
    for (int x = 1; x < w.Picture3->width(); ++x)
        for (int y = 1; y < w.Picture3->height(); ++y)
            if (w.content()->childAt(w.Picture3->mapTo(w.content(), QPoint(x, y))) == w.Picture3)
                return QPoint(x, y);
    return {};
}

// Label printing as the tests need it: entity pictures and contacts from
// the test, a label source of a chosen size, saves that succeed or fail on
// request, and a record of what was asked.
class FakeLabelPrinting : public designers::testing::FakeDesignPrinting<LabelPrinting, Form32>
{
public:
    QList<int> sourceCounts; // what each query of the label source finds, in turn
    QList<LabelContact> contacts;
    int pages = 3;
    int foundOnPage = 0;
    int contactsAtLoad = -1; // -1: the source cannot be read

    FakeLabelPrinting() : FakeDesignPrinting(MakeLabelPrintingStandIn()) {}

    void SetLabelStock(Form32 &w, qint16 stock) override
    {
        calls << QStringLiteral("SetLabelStock %1").arg(stock);
        m_standIn->SetLabelStock(w, stock);
    }
    void SizeLabelCanvas(Form32 &w) override
    {
        calls << QStringLiteral("SizeLabelCanvas");
        m_standIn->SizeLabelCanvas(w);
    }
    bool OpenLabelTemplate(Form32 &, bool &ask) override
    {
        calls << QStringLiteral("OpenLabelTemplate %1").arg(ask);
        ask = false;
        return false;
    }
    int OpenLabelSources(Form32 &) override { return contactsAtLoad; }
    bool ImportLogSelection(Form32 &) override
    {
        calls << QStringLiteral("ImportLogSelection");
        return false;
    }
    int QueryLabelSource(Form32 &, bool fromLogSelection) override
    {
        calls << QStringLiteral("QueryLabelSource %1").arg(fromLogSelection);
        return sourceCounts.isEmpty() ? 1 : sourceCounts.takeFirst();
    }
    QList<LabelContact> Contacts(Form32 &) override { return contacts; }
    qint32 SelectContact(Form32 &, qint64 id) override
    {
        calls << QStringLiteral("SelectContact %1").arg(id);
        return qint32(id) * 10;
    }
    void PrintPreview(Form32 &) override { calls << QStringLiteral("PrintPreview"); }
    int PreviewPageCount(Form32 &) override { return pages; }
    int FindInPreview(Form32 &, const QString &text) override
    {
        calls << QStringLiteral("FindInPreview ") + text;
        return foundOnPage;
    }
    void ShowPreviewPage(Form32 &) override {}
};

// The label designer's own links as a test sets them.
struct LabelLinksOn : designers::testing::DesignerLinksOn
{
    std::function<QString(const QString &filter)> openPicture;
};

// The label designer's links as a test answers them; unset, no picture.
struct TestLabelDesignerLinks final
    : designers::testing::TestDesignerLinks<LabelDesignerLinks, LabelLinksOn>
{
    QString openPicture(const QString &filter) override
    {
        return on.openPicture ? on.openPicture(filter) : QString();
    }
};

// A designer on its own global state, with the operator's answers at hand.
struct LabelDesigner : designers::testing::DesignerDriver<LabelDesigner>
{
    std::unique_ptr<Form32> w;
    FakeLabelPrinting *printing = nullptr;
    QList<int> reportPages; // the pages Report Settings opened on

    LabelDesigner()
    {
        g.MyCounty = QStringLiteral("Hartford");
        g.Log.setLogName(QStringLiteral("Main"));
        g.MainWindowWidth = 15000;
        g.MainWindowHeight = 12000;
    }

    std::unique_ptr<TestLabelDesignerLinks> links()
    {
        auto l = std::make_unique<TestLabelDesignerLinks>();
        answerLinks(*l, [this](qint16 page) { reportPages << page; });
        l->on.openPicture = [this](const QString &) { return picture; };
        return l;
    }

    Form32 &open() { return openWith(std::make_unique<FakeLabelPrinting>()); }

    DesignerBar &sheet() { return *w->ActiveBar2; }
    // The operator's own tick or untick: the change, then the click.
    void tick(int entry, bool on)
    {
        w->List1->setTicked(entry, on);
        w->List1_Click();
    }
    void sheetCommand(const char *id) { w->SheetToolClick(QLatin1String(id)); }
    QString picturePath(int width, int height) { return pictureFile(width, height); }
};

} // namespace velorin::designers::labels::testing
