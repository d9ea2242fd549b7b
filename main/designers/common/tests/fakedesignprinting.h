#pragma once

#include "main/canvas/canvascontrol.h"

#include <QStringList>
#include <memory>

namespace velorin::designers::testing {

// What both designers' fake printing does alike (`Printing` the designer's
// printing interface for the window `Form`): entity pictures from the test,
// saves that succeed or fail on request, the stand-in's report box and new
// design, and a record of what was asked.
template <class Printing, class Form> class FakeDesignPrinting : public Printing
{
public:
    QStringList calls;
    QString flag, map;
    QString savePath; // empty: the save fails

    bool SaveQslScript(Form &w) override
    {
        calls << QStringLiteral("SaveQslScript");
        if (savePath.isEmpty())
            return false;
        w.sTemplateFile = savePath;
        w.bDesignChanged = false;
        return true;
    }
    void SaveAsQslScript(Form &) override { calls << QStringLiteral("SaveAsQslScript"); }
    void NewQSLDesign(Form &w) override { m_standIn->NewQSLDesign(w); }
    QString lastError() const override { return QStringLiteral("No file was chosen."); }
    void OpenQsoSource(Form &) override { calls << QStringLiteral("OpenQsoSource"); }
    void DoPrint(Form &) override { calls << QStringLiteral("DoPrint"); }
    void ClosePreview(Form &) override { calls << QStringLiteral("ClosePreview"); }
    void DrawQslReportBox(Form &w, canvas::Pic &pic, bool print, int l, int t, int width,
                          int height, const QString &d) override
    {
        m_standIn->DrawQslReportBox(w, pic, print, l, t, width, height, d);
    }
    QString GetFlagPicture(Form &, const QString &) override { return flag; }
    QString GetMapPicture(Form &, const QString &) override { return map; }

protected:
    explicit FakeDesignPrinting(std::unique_ptr<Printing> standIn) : m_standIn(std::move(standIn))
    {}

    std::unique_ptr<Printing> m_standIn;
};

} // namespace velorin::designers::testing
