#pragma once

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/tests/designerdriver.h"
#include "main/designers/common/tests/fakedesignprinting.h"
#include "main/designers/qsl/qslcardprinting.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/designers/qsl/tests/printingstandin.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>

namespace velorin::designers::qsl::testing {

// Card printing as the tests need it: entity pictures from fixtures, saves
// that succeed or fail on request, and a record of what was asked.
class FakePrinting : public designers::testing::FakeDesignPrinting<QslCardPrinting, Form28>
{
public:
    qint16 paper = 9;

    FakePrinting() : FakeDesignPrinting(MakePrintingStandIn()) {}

    bool OpenQslScript(Form28 &, bool &force) override
    {
        calls << QStringLiteral("OpenQslScript %1").arg(force);
        return false;
    }
    qint32 ContactPosition(Form28 &w, qint64 id) override
    {
        return m_standIn->ContactPosition(w, id);
    }
    void PrintPreview(Form28 &w) override
    {
        calls << QStringLiteral("PrintPreview");
        m_standIn->PrintPreview(w);
    }
    void DoPrintPreview(Form28 &) override { calls << QStringLiteral("DoPrintPreview"); }
    void ShowPrinterDialog(Form28 &, const QString &c) override
    {
        calls << QStringLiteral("ShowPrinterDialog ") + c;
    }
    qint16 PreviewPaperSize(Form28 &) override { return paper; }
    void ShowContactMenu(Form28 &, const QPoint &) override
    {
        calls << QStringLiteral("ShowContactMenu");
    }
    void ShareTemplate(Form28 &, const QString &zip, bool submit) override
    {
        calls << QStringLiteral("ShareTemplate %1 %2").arg(zip).arg(submit);
    }
};

// The QSL designer's own links as a test sets them.
struct QslLinksOn : designers::testing::DesignerLinksOn
{
    std::function<QString(const QString &folder, const QString &filter)> openPicture;
    std::function<int()> logSelectionCount;
    std::function<std::optional<QList<qint64>>()> logSelectionIds;
    std::function<bool(const QString &target)> shellOpen;
    QslCardRequest *cardRequest = nullptr; // unset: the links' own
};

// The QSL designer's links as a test answers them; unset, nothing chosen,
// selected or opened.
struct TestQslDesignerLinks final
    : designers::testing::TestDesignerLinks<QslDesignerLinks, QslLinksOn>
{
    QString openPicture(const QString &folder, const QString &filter) override
    {
        return on.openPicture ? on.openPicture(folder, filter) : QString();
    }
    int logSelectionCount() override { return on.logSelectionCount ? on.logSelectionCount() : 0; }
    std::optional<QList<qint64>> logSelectionIds() override
    {
        return on.logSelectionIds ? on.logSelectionIds() : QList<qint64>();
    }
    bool shellOpen(const QString &target) override { return on.shellOpen && on.shellOpen(target); }
    QslCardRequest &cardRequest() override { return on.cardRequest ? *on.cardRequest : ownRequest; }

    QslCardRequest ownRequest;
};

// A designer on its own global state, with the operator's answers at hand.
struct Designer : designers::testing::DesignerDriver<Designer>
{
    std::unique_ptr<Form28> w;
    FakePrinting *printing = nullptr;
    QString pictureFolderAsked;
    int selections = 0; // contacts selected in the log window
    QStringList opened; // what the shell was asked to open
    int reportSettings = 0;
    QslCardRequest cardRequest; // the log window's request

    Designer()
    {
        g.MyAddress1 = QStringLiteral("225 Main Street");
        g.MyAddress2 = QStringLiteral("Box 1");
        g.Reports.setPhotoFolder(folder.path() + QStringLiteral("/qsl/"));
        g.Reports.setQSLIndexCardV(100);
    }

    std::unique_ptr<TestQslDesignerLinks> links()
    {
        auto l = std::make_unique<TestQslDesignerLinks>();
        answerLinks(*l, [this](qint16 page) {
            ++reportSettings;
            g.Report.openAt(page);
        });
        l->on.openPicture = [this](const QString &folderAsked, const QString &) {
            pictureFolderAsked = folderAsked;
            return picture;
        };
        l->on.logSelectionCount = [this] { return selections; };
        l->on.cardRequest = &cardRequest;
        l->on.shellOpen = [this](const QString &target) {
            opened << target;
            return true;
        };
        return l;
    }

    Form28 &open() { return openWith(std::make_unique<FakePrinting>()); }

    // The operator's own tick or untick: the change, then the click.
    void tick(int entry, bool on)
    {
        w->List1_Click();
        w->List1->setTicked(entry, on);
        w->List1_Click();
    }
};

inline int ToInt(const QString &text)
{
    return text.toInt();
}

} // namespace velorin::designers::qsl::testing
