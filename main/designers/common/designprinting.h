#pragma once

#include "main/designers/common/entitypictures.h"
#include "main/designers/common/ownerdrawn.h"

#include <QString>

namespace velorin::canvas {
class Pic;
}

namespace velorin::designers {

// What a designer's printing does for the designer window `Form`, by the
// names the designer and the main window call: the template files, the
// preview and print, the report block and the entity pictures.
template <class Form> class DesignPrinting
{
public:
    virtual ~DesignPrinting() = default;

    // Templates. SaveQslScript: true when the design was written
    // (lastError() tells why not).
    virtual bool SaveQslScript(Form &w) = 0;
    virtual void SaveAsQslScript(Form &w) = 0;
    virtual void NewQSLDesign(Form &w) = 0;
    virtual QString lastError() const = 0;

    // Contacts, preview and print.
    virtual void OpenQsoSource(Form &w) = 0;
    virtual void PrintPreview(Form &w) = 0;
    virtual void DoPrint(Form &w) = 0;
    // Closing: the preview's document goes.
    virtual void ClosePreview(Form &w) = 0;

    // The report block on the design (printCanvas false) or the print
    // canvas; until printing draws its rows, the box in its own pen and fill.
    virtual void DrawQslReportBox(Form &, canvas::Pic &pic, bool, int left, int top, int width,
                                  int height, const QString &)
    {
        DrawPlainReportBox(pic, QStringLiteral("report"), left, top, width, height);
    }
    // The entity pictures of a call sign, from the designer's picture
    // source: full paths, empty when none.
    virtual QString GetFlagPicture(Form &w, const QString &call)
    {
        return EntityFlagPicture(w.entityPictures(), call);
    }
    virtual QString GetMapPicture(Form &w, const QString &call)
    {
        return EntityMapPicture(w.entityPictures(), call);
    }
};

// The common designer's way to its window's printing, whichever designer.
class DesignFiles
{
public:
    virtual ~DesignFiles() = default;
    virtual void newDesign() = 0;
    virtual bool save() = 0;
    virtual void saveAs() = 0;
    virtual void preview() = 0;
    virtual void print() = 0;
    virtual void closePreview() = 0;
    virtual QString lastError() const = 0;
    virtual void drawReportBox(canvas::Pic &pic, bool printCanvas, int left, int top, int width,
                               int height, const QString &definition) = 0;
};

// DesignFiles over the printing `Form::printing()` has at the time.
template <class Form> class FormPrinting final : public DesignFiles
{
public:
    explicit FormPrinting(Form &form) : m_form(form) {}

    void newDesign() override { m_form.printing().NewQSLDesign(m_form); }
    bool save() override { return m_form.printing().SaveQslScript(m_form); }
    void saveAs() override { m_form.printing().SaveAsQslScript(m_form); }
    void preview() override { m_form.printing().PrintPreview(m_form); }
    void print() override { m_form.printing().DoPrint(m_form); }
    void closePreview() override { m_form.printing().ClosePreview(m_form); }
    QString lastError() const override { return m_form.printing().lastError(); }
    void drawReportBox(canvas::Pic &pic, bool printCanvas, int left, int top, int width, int height,
                       const QString &definition) override
    {
        m_form.printing().DrawQslReportBox(m_form, pic, printCanvas, left, top, width, height,
                                           definition);
    }

private:
    Form &m_form;
};

} // namespace velorin::designers
