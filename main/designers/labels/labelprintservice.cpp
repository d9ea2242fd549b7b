/*
 * Carries out the designer's work on template files, contacts, preview and printing behind the
 * LabelPrinting interface. Loading fills m_contacts and selecting a contact moves m_current;
 * preview and print then cut a run of up to 500 contacts from that list and pass it to
 * DrawSheetRun with a LabelPrintDesign taken from the canvas. The stock layout in m_layout must be
 * known before that, because its rows times columns say how many labels fill a sheet. Templates
 * pass through loadDesign into the window and through writeDesign back to disk, with failure texts
 * left in m_error.
 */
#include "main/designers/labels/labelprintservice.h"

#include "main/canvas/canvascontrol.h"
#include "main/canvas/canvasscript.h"
#include "main/canvas/objectpainter.h"
#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/designers/common/cardbackground.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/filedialogs.h"
#include "main/designers/common/fillstylepicker.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/common/printcopy.h"
#include "main/designers/common/templatefiles.h"
#include "main/designers/common/textfit.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/designers/labels/labelsheetprint.h"
#include "main/designers/labels/labeltemplate.h"
#include "main/designers/qsl/qslcontacts.h"
#include "main/designers/qsl/qslreportbox.h"
#include "main/designers/qsl/qsltemplate.h"
#include "main/logbook/qslsentmark.h"
#include "main/logbookwindows/logfiles/logcopy.h"
#include "main/printing/labelstock.h"
#include "main/printing/printsurface.h"
#include "platform/datafolder.h"

#include "platform/privatefile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace velorin::designers::labels {

namespace {

const QString MakerUrl = QStringLiteral("https://velorin.example.org");

// `name`: the template's file name, or what a new design is called.
void SetDesignerCaption(Form32 &w, const QString &name)
{
    // SizeLabelCanvas looks for the words Avery Label in this caption and replaces what follows
    // them, so the stock number has to stay at the end.
    w.setCaption(QStringLiteral("Label Designer (Template ") + name +
                 QStringLiteral(") Avery Label ") +
                 QString::number(w.globals().Reports.AveryLabel()));
}

void SetDesignerCaption(Form32 &w)
{
    SetDesignerCaption(w, FileNameOf(w.sTemplateFile));
}

// Lays the run out on `sheets` sheets from where the settings start the
// first label, draws it and ends the document.
SheetLayout DrawSheetRun(printing::PrintSurface &prt, const LabelPrintDesign &d,
                         const QList<qsl::CardContact> &run, Globals &g, int sheets,
                         int firstContact, bool preview)
{
    SheetDesign sheet;
    sheet.rows = d.layout.rows;
    sheet.columns = d.layout.columns;
    sheet.startRow = g.Reports.LabelStartRow();
    sheet.startColumn = g.Reports.LabelStartColumn();
    sheet.sheets = sheets;
    sheet.hasReport = d.hasReport;
    sheet.hasMailing = d.mailing.has_value();
    // The lines are counted with the surface that will be drawn on; both callers have called
    // BeginPreview on it by then.
    sheet.reportLines = ReportLinesOfDesign(prt, d);
    sheet.firstContact = firstContact;
    const SheetLayout layout = LayOutSheets(SheetContactsOf(run, d), sheet);
    // A start beyond the stock is kept as the stock's last row or column.
    if (sheet.rows > 0 && sheet.columns > 0) {
        // An unknown stock has no rows or columns, and the operator's start settings are then left
        // as they were.
        g.Reports.setLabelStartRow(qint16(layout.startRow));
        g.Reports.setLabelStartColumn(qint16(layout.startColumn));
    }
    DrawLabelSheets(prt, d, run, layout);
    prt.EndDocument();
    const auto trueFalse = [](bool on) {
        return on ? QStringLiteral("True") : QStringLiteral("False");
    };
    DebugTrace(QStringLiteral("Label convert P, PPreview=") + trueFalse(preview) +
               QStringLiteral(" and pCP-Y=") + trueFalse(g.Reports.ConvertPtoYLabel()));
    return layout;
}

} // namespace

// The methods take the window as an argument, yet one object serves one window: m_prt lives in
// that window's preview pane, and the report settings connection keeps calling back with the
// window that was passed when it was made.
class LabelPrintingService final : public LabelPrinting
{
public:
    explicit LabelPrintingService(std::unique_ptr<LabelPrintingDialogs> dialogs)
        : m_dialogs(std::move(dialogs))
    {}
    ~LabelPrintingService() override
    {
        // The connection calls back into this object: it goes first.
        QObject::disconnect(m_reportSaves);
    }

    void SetLabelStock(Form32 &w, qint16 stock) override;
    void SizeLabelCanvas(Form32 &w) override;
    bool OpenLabelTemplate(Form32 &w, bool &ask) override;
    bool SaveQslScript(Form32 &w) override;
    void SaveAsQslScript(Form32 &w) override;
    void NewQSLDesign(Form32 &w) override;
    QString lastError() const override { return m_error; }

    int OpenLabelSources(Form32 &w) override;
    // The window's own opening, so that a source that finds nothing falls
    // back to the log here as on the preview's roads.
    void OpenQsoSource(Form32 &w) override { w.openLabelSource(); }
    bool ImportLogSelection(Form32 &w) override;
    int QueryLabelSource(Form32 &w, bool fromLogSelection) override;
    QList<LabelContact> Contacts(Form32 &) override;
    // The contacts of `r` as the label source (a dropped filter is told).
    int loadContacts(Form32 &w, qsl::ContactSourceRequest r);
    qint32 SelectContact(Form32 &w, qint64 id) override;

    void PrintPreview(Form32 &w) override;
    void DoPrint(Form32 &w) override;
    // Never less than 1, even before the first preview, so the page clamp in ShowPreviewPage has a
    // valid range.
    int PreviewPageCount(Form32 &) override { return m_prt ? std::max(1, m_prt->PageCount()) : 1; }
    int FindInPreview(Form32 &, const QString &text) override
    {
        return m_prt ? m_prt->FindText(text) : 0;
    }
    void ShowPreviewPage(Form32 &w) override;
    void ClosePreview(Form32 &) override
    {
        // Only the document goes; the surface widget stays in the pane for the next preview.
        if (m_prt)
            m_prt->DiscardDocument();
    }

    void DrawQslReportBox(Form32 &w, canvas::Pic &pic, bool printCanvas, int left, int top,
                          int width, int height, const QString &text) override;

    const printing::LabelStockLayout &layout() const { return m_layout; }

private:
    QString qslFolder(const Form32 &w) const { return platform::SuiteQslFolder(w.dataFolder()); }
    // `searched` (with `searchPictures`) tells whether a picture's stored
    // path had to be searched for.
    bool writeDesign(Form32 &w, const QString &path, bool searchPictures, bool *searched = nullptr);
    bool loadDesign(Form32 &w, const QString &path, int filter);
    void stationRefresh(Form32 &w);
    void tickFields(Form32 &w);
    void relinkPictures(Form32 &w);
    void designTexts(Form32 &w);
    bool saveFirst(Form32 &w);
    printing::PrintSurface &surface(Form32 &w);
    LabelPrintDesign designOf(Form32 &w);
    void showView(Form32 &w, bool preview);
    void markSent(Form32 &w, const QList<int> &laidOut);
    void savePreviewAs(Form32 &w);
    QImage labelFor(Form32 &w, const qsl::CardContact &c);

    const std::unique_ptr<LabelPrintingDialogs> m_dialogs;
    printing::LabelStockLayout m_layout; // zero until a known stock was set
    QString m_error;
    // m_current and the numbers given to markSent are indexes into this list.
    QList<qsl::CardContact> m_contacts;
    int m_current = 0; // the contact the preview starts at
    // The file type row of savePreviewAs, counted from 1: web page, bmp, jpg.
    int m_previewSaveRow = 1;
    // Set as a side effect of drawing the report block. designOf therefore reads it after it has
    // taken the enlarged picture, not before.
    int m_headerHeight = 0;
    std::optional<qsl::ReportRow> m_values; // the report block shows these while set
    // The pane w.prt is the parent and deletes the surface; the guarded pointer then turns null
    // instead of dangling, so nothing here deletes it.
    QPointer<printing::PrintSurface> m_prt;
    QMetaObject::Connection m_reportSaves;

public:
    // Follows the grid format and label stock Report Settings saved.
    void FollowReportSettings(Form32 &w, const ReportSettings &saved);
};

// --- Label stock ----------------------------------------------------------------------

void LabelPrintingService::SetLabelStock(Form32 &w, qint16 stock)
{
    // Connects once, at the first call that finds the tables, because a live connection tests as
    // true afterwards. The window is the context object, so Qt also drops the connection when the
    // window is destroyed.
    if (!m_reportSaves && w.globals().Tables)
        m_reportSaves = QObject::connect(
            w.globals().Tables.get(), &StoredTables::reportSettingsSaved, &w,
            [this, &w](const ReportSettings &saved) { FollowReportSettings(w, saved); });
    // A stock the sheet's table lacks keeps the layout in force.
    if (const auto l = printing::LabelStockTable(stock, w.globals().Reports.LabelSheetSize())) {
        // Layout and card size are changed together or not at all, so the window's label never has
        // another stock's size. If no stock was ever found the layout stays zero, which DoPrint
        // refuses.
        m_layout = *l;
        w.vCardWidth = l->labelWidth;
        w.vCardHeight = l->labelHeight;
    }
}

void LabelPrintingService::FollowReportSettings(Form32 &w, const ReportSettings &saved)
{
    // Both halves act only on a difference, so saving settings that concern neither grid nor stock
    // leaves the design untouched.
    if (w.iReportGrid != saved.ReportGridFormat()) {
        w.iReportGrid = saved.ReportGridFormat();
        // The block is made anew in the new format, and added where the
        // label has none: a grid format is chosen to be seen.
        w.RemoveFieldObject(ReportEntry);
        w.AddFieldObject(ReportEntry);
        // The tick only mirrors the block that was just added. The flag is up around it so that
        // the change is not taken for the operator's own, and goes down at once so that later
        // ticks count again.
        w.bIgnoreItemCheck = true;
        w.List1->setTicked(ReportEntry, true);
        w.bIgnoreItemCheck = false;
        w.Pic1->Redraw();
    }
    const qint16 stock = saved.labelStock();
    if (stock != w.AppliedLabelStock) {
        // Stored before SizeLabelCanvas, which takes the new stock from this field.
        w.AppliedLabelStock = stock;
        // A stock that arrives while the window is still loading is no edit, so it must not make
        // saveFirst ask about changes later.
        if (!w.StillLoading)
            w.bDesignChanged = true;
        SizeLabelCanvas(w);
    }
}

void LabelPrintingService::SizeLabelCanvas(Form32 &w)
{
    // The preview shows the old stock's sheets: the window goes back to its
    // design on the new stock.
    if (!w.prt->isHidden()) {
        ClosePreview(w);
        w.backToDesigner();
    }
    // The stock comes before LayoutLabelCanvas, the same order as in NewQSLDesign and loadDesign,
    // so that the canvas is laid out with the card size already set.
    SetLabelStock(w, w.AppliedLabelStock);
    w.iFactor = 4;
    w.ActiveBar1->setBandVisible(QStringLiteral("Fonts"), false);
    w.bSelectionMade = false;
    w.LayoutLabelCanvas();
    w.Picture5->paintSampleButtonFace();
    w.Pic1->SelectObject(QString());
    const QString caption = w.windowTitle();
    // The last occurrence is taken because the template's file name stands earlier in the caption
    // and could hold the same words.
    const qsizetype at = caption.lastIndexOf(QLatin1String("Avery Label"));
    // The words take 11 characters and the blank after them one more: found at 40, the first 52
    // characters stay and the new number follows.
    w.setCaption(caption.left(at + 1 + 11) + QString::number(w.globals().Reports.AveryLabel()));
    w.Pic1->Redraw();
    // A report block added on the new stock takes its default place, not
    // one kept from another label size.
    w.savedPlacements[ReportEntry] = SavedFieldPlacement{};
}

// --- Templates ------------------------------------------------------------------------

bool LabelPrintingService::writeDesign(Form32 &w, const QString &path, bool searchPictures,
                                       bool *searched)
{
    Globals &g = w.globals();
    LabelTemplateOptions o;
    // Collects the picture files the design depends on; canvas objects are numbered from 1. Save
    // As sets searchPictures, which matches the name in any case and looks for pictures that have
    // moved. A plain save takes lower-case names and lists a picture only when its stored path
    // exists.
    for (int i = 1; i <= w.Pic1->ObjectCount(); ++i) {
        const QString name = w.Pic1->ObjectName(i);
        if (searchPictures ? !name.toLower().startsWith(QLatin1String("bmp"))
                           : !name.startsWith(QLatin1String("bmp")))
            continue;
        const QString stored = w.Pic1->ObjectText(i);
        const QString file =
            searchPictures ? FindDesignPicture(stored, w.dataFolder(), w.sTemplateFile, searched)
                           : (canvas::Pic::FileExists(stored) ? stored : QString());
        if (!file.isEmpty())
            o.externalFiles << file;
    }
    o.background = w.lBackgroundColour;
    // The grid format is written only for a design with a report block; otherwise the option stays
    // unset.
    if (w.Pic1->ObjectIndex(QStringLiteral("report")) > 0)
        o.grid = g.Reports.ReportGridFormat();
    o.labelStock = g.Reports.AveryLabel() > 0 ? w.AppliedLabelStock : 0;
    o.removeLines = w.bRemoveLines;
    o.removeHeaders = w.bRemoveHeaders;
    o.callFont = w.sCurrentFont;
    // The folder may not exist yet, for instance before the first design is saved.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!w.Pic1->SaveScript(
            path, LabelTemplateCommentLines(QDate::currentDate(), g.MyCall, MakerUrl, o))) {
        // The text is only stored here. The caller decides how to show it: saveFirst and
        // SaveAsQslScript open a notice, others can ask lastError.
        m_error = QStringLiteral("The label design could not be written to ") + path +
                  QStringLiteral(": ") + w.Pic1->LastError();
        return false;
    }
    return true;
}

bool LabelPrintingService::SaveQslScript(Form32 &w)
{
    // Cleared first, so that false with an empty error means the operator backed out, while false
    // with a text means a failure. saveFirst relies on this to stay silent after a cancelled
    // dialog.
    m_error.clear();
    QString target = w.sTemplateFile;
    // A remembered file that still exists is overwritten without a question. The dialog, and the
    // question about replacing, come only for a design without a file or one whose file has gone.
    if (target.isEmpty() || !QFile::exists(target)) {
        if (w.inPreview()) {
            m_error = QStringLiteral("Close the preview to save the label design.");
            return false;
        }
        int row = 1;
        target = LabelSaveTarget(m_dialogs->saveFile(
            QStringLiteral("Save Label Design Template"), qslFolder(w),
            {QStringLiteral("Label Design Template (*.lbt)")}, QString(), &row));
        if (target.isEmpty() || !AskReplace(w, target))
            return false;
    }
    // The changed mark stays until the file is written.
    if (!writeDesign(w, target, false))
        return false;
    w.sTemplateFile = target;
    w.bDesignChanged = false;
    SetDesignerCaption(w);
    return true;
}

void LabelPrintingService::designTexts(Form32 &w)
{
    ShowContactSamples(w, w.samples);
}

void LabelPrintingService::SaveAsQslScript(Form32 &w)
{
    m_error.clear();
    // The preview shows filled labels, so saving there means a picture or web page of one
    // contact's label and not the template.
    if (w.inPreview()) {
        savePreviewAs(w);
        return;
    }
    const QStringList filters{QStringLiteral("Label Template (*.lbt)"),
                              QStringLiteral("Bitmap Graphics File (*.bmp)"),
                              QStringLiteral("JPG Graphics File (*.jpg)")};
    int row = 1;
    QString path = m_dialogs->saveFile(QStringLiteral("Save Label Template As"), qslFolder(w),
                                       filters, LabelSaveAsSuggestion(w.sTemplateFile), &row);
    if (path.isEmpty())
        return;
    static const char *extensions[] = {"lbt", "bmp", "jpg"};
    // The row counts from 1, and the clamp keeps row - 1 inside the three extensions whatever the
    // dialog hands back. Row 2 gives index 1, bmp.
    row = std::clamp(row, 1, 3);
    path = qsl::ForcedExtension(path, QString::fromLatin1(extensions[row - 1]));
    // Asked only after the extension is settled, so that the question concerns the file that will
    // really be written.
    if (!(row == 1 ? AskReplace(w, path) : AskReplacePicture(w, path)))
        return;
    if (row == 1) {
        designTexts(w);
        bool written = false;
        {
            // The block ends before the notice below, so the busy pointer is gone by the time a
            // message opens.
            const BusyPointer busy;
            bool searched = false;
            // The template path still names the old file here, because writeDesign uses it to
            // search for pictures; the new path is stored only after the write.
            written = writeDesign(w, path, true, &searched);
            if (written) {
                w.sTemplateFile = path;
                // A picture found elsewhere than its stored path leaves the
                // canvas naming the old place: the design still differs.
                w.bDesignChanged = searched;
                SetDesignerCaption(w);
            }
        }
        if (!written)
            w.notice(m_error, QMessageBox::Warning);
        return;
    }
    // A picture of the canvas is no saved design: the template path, the caption and the changed
    // mark stay as they are.
    if (!w.Pic1->SaveBitmap(path, QString()))
        w.notice(QStringLiteral("The label picture could not be written to ") + path,
                 QMessageBox::Warning);
}

// True means the caller may drop the present design: nothing had changed, the operator declined to
// save, or the save went through. On false NewQSLDesign and OpenLabelTemplate stop before they
// touch the canvas.
bool LabelPrintingService::saveFirst(Form32 &w)
{
    if (!w.bDesignChanged)
        return true;
    const int answer = w.ask(QStringLiteral("Save Label Changes?"), QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return true;
    // A save that did not happen keeps the design and its mark.
    if (SaveQslScript(w))
        return true;
    if (!m_error.isEmpty())
        w.notice(m_error, QMessageBox::Warning);
    return false;
}

void LabelPrintingService::NewQSLDesign(Form32 &w)
{
    m_error.clear();
    if (!saveFirst(w))
        return;
    w.Pic1->ClearObjects();
    SetLabelStock(w, w.AppliedLabelStock);
    // This is 0xFFFFFF, 255 in each of the three colour bytes, so white.
    w.lBackgroundColour = 16777215;
    w.LayoutLabelCanvas();
    for (int i = 0; i < w.List1->count(); ++i) {
        if (w.List1->isTicked(i)) {
            // The objects are already cleared, so these ticks only catch up with the empty canvas
            // and must not be handled as the operator removing fields.
            w.bIgnoreItemCheck = true;
            w.List1->setTicked(i, false);
        }
    }
    w.bIgnoreItemCheck = false;
    w.Pic1->SelectObject(QString());
    w.ActiveBar1->setBandVisible(QStringLiteral("Fonts"), false);
    // With no file remembered, the next SaveQslScript opens the dialog instead of writing over the
    // previous template.
    w.sTemplateFile.clear();
    SetDesignerCaption(w, QStringLiteral("unnamed"));
    w.lReportLeft = w.lReportTop = 0;
    // A new design counts as changed until it is saved.
    w.bDesignChanged = true;
    w.Pic1->Redraw();
}

// Unsaved changes are settled first, then the file is chosen and checked. The objects on the
// canvas stay until loadDesign has read the new script, so leaving early at any step keeps the old
// design.
bool LabelPrintingService::OpenLabelTemplate(Form32 &w, bool &ask)
{
    m_error.clear();
    if (!saveFirst(w))
        return false;
    // Type 1 is the label template. loadDesign fills in the station's own texts for that type
    // only, so a file picked under All files keeps the texts it was saved with.
    int filter = 1;
    const QString path = TemplateToOpen(w.sTemplateFile, ask, filter, [&](int *chosen) {
        return m_dialogs->openTemplate(qslFolder(w), chosen);
    });
    if (path.isEmpty())
        return false;
    // Set before loadDesign, because relinkPictures passes this folder on when it reloads each
    // picture.
    w.TemplateFolder = TemplateFolderOf(path);
    // Opened or not, the file chosen leaves no field highlighted.
    const auto highlightNone = qScopeGuard([&w] { w.List1->highlightNone(); });
    if (!QFileInfo(path).isFile()) {
        w.notice(QStringLiteral("File not found."), QMessageBox::Warning);
        return false;
    }
    if (!loadDesign(w, path, filter)) {
        w.notice(m_error, QMessageBox::Warning);
        return false;
    }
    return true;
}

// The script is read in full before the window changes, so an unreadable file returns false with
// the old design intact. After that the order matters: stock and options first, then the objects,
// the layout and the background, and last the texts, ticks and pictures, which work on the objects
// now on the canvas.
bool LabelPrintingService::loadDesign(Form32 &w, const QString &path, int filter)
{
    Globals &g = w.globals();
    const std::optional<TemplateScript> script =
        ReadTemplateScript(path, QStringLiteral("label"), m_error);
    if (!script)
        return false;
    const QByteArray &content = script->content;
    const canvas::ScriptReadResult &read = script->read;
    const qsl::ReadOptions o = qsl::ReadTemplateOptions(content);
    const StockChoice stock =
        LabelStockOfTemplate(o.label, w.AppliedLabelStock, g.Reports.LabelSheetSize());
    // The stock is kept in two places: the window's field feeds SetLabelStock and the settings
    // feed the caption, so both are set together.
    w.AppliedLabelStock = qint16(stock.stock);
    g.Reports.setAveryLabel(qint16(stock.stock));
    SetLabelStock(w, w.AppliedLabelStock);
    // Only formats 1 and 2 are accepted; another number in the template leaves the present format
    // in force.
    if (o.grid && (*o.grid == 1 || *o.grid == 2))
        g.Reports.setReportGridFormat(qint16(*o.grid));
    // These options may be absent, and then the window keeps what it had before the load. Opening
    // a template without them does not reset the switches or the font.
    if (o.removeLines)
        w.bRemoveLines = *o.removeLines;
    if (o.removeHeaders)
        w.bRemoveHeaders = *o.removeHeaders;
    if (o.callFont)
        w.sCurrentFont = *o.callFont;
    w.Pic1->SetFontName(w.sCurrentFont);
    w.sTemplateFile = path;
    // Cleared before relinkPictures runs, since that sets the mark again when a picture had to be
    // searched for.
    w.bDesignChanged = false;
    // The background is painted only where the fill tool would paint it.
    const qint32 background = o.background.value_or(0);
    const bool paintBackground = background > 0 && w.Pic1->FillStyle() >= 1;
    w.lBackgroundColour = paintBackground ? background : 16777215;
    w.Pic1->ClearObjects();
    w.Pic1->AddObjects(read.objects);
    w.LayoutLabelCanvas();
    if (paintBackground) {
        w.Pic1->setFillStyle(1);
        PaintCardBackground(*w.Pic1, background);
        // Red is the lowest byte, then green, then blue: 0x0080FF gives 255, 128 and 0.
        w.iBackgroundR = qint16(background & 0xFF);
        w.iBackgroundG = qint16((background >> 8) & 0xFF);
        w.iBackgroundB = qint16((background >> 16) & 0xFF);
    }
    if (filter == 1)
        stationRefresh(w);
    tickFields(w);
    relinkPictures(w);
    w.Pic1->Redraw();
    SetDesignerCaption(w);
    // The template's stock and grid format reach every holder, this window too.
    if (g.Tables)
        g.Tables->tellReportSettingsSaved(g.Reports);
    // An unknown stock does not fail the load. The design is already open on the stock chosen in
    // its place, and the result is still true.
    if (stock.unknown)
        w.notice(QStringLiteral("The template asks for label stock ") + QString::number(*o.label) +
                     QStringLiteral(", which this sheet size does not offer; the label stays on "
                                    "stock ") +
                     QString::number(stock.stock) + QLatin1Char('.'),
                 QMessageBox::Information);
    return true;
}

void LabelPrintingService::stationRefresh(Form32 &w)
{
    const Globals &g = w.globals();
    // The rig fields stand for each contact's rig and power; a station
    // without a radio (or without its power) leaves them blank.
    const QList<StationText> rows = StationTexts(w) + ContactFieldTexts(w, w.samples);
    // Each text goes through the fitting call because the station's own text can be longer or
    // shorter than the one saved in the template.
    ApplyStationTexts(w, rows, [&w](const QString &name, const QString &text) {
        SetFittedObjectText(*w.Pic1, name, text);
    });
    // Without a station call the object stays on the canvas with no text. Otherwise the call is
    // fitted anew, as its length may differ from the call in the template.
    if (g.MyCall.isEmpty())
        w.Pic1->SetObjectText(QStringLiteral("Call"), QString());
    else
        RefitCallObject(*w.Pic1, QStringLiteral("Call"), g.MyCall);
    // ObjectIndex counts from 1, so a value above 0 means the object exists. The same test is used
    // throughout this class.
    if (const int r = w.Pic1->ObjectIndex(QStringLiteral("report")); r > 0)
        w.Pic1->SetObjectText(QStringLiteral("report"), QString());
}

// Makes the picker agree with the canvas after a load: all ticks go off, then each entry whose
// object is found goes on. The two switches have no object and follow the window's flags. Names
// match in any case here, unlike in LabelFieldOfObject, so a script that spells a name differently
// still gets its tick.
void LabelPrintingService::tickFields(Form32 &w)
{
    for (int i = 0; i < w.List1->count(); ++i) {
        if (w.List1->isTicked(i)) {
            w.bIgnoreItemCheck = true;
            w.List1->setTicked(i, false);
        }
    }
    // Stays at zero unless a report block is found below, so no place is carried over from the
    // previous design.
    w.lReportLeft = w.lReportTop = 0;
    const auto &catalogue = LabelFieldCatalogue();
    for (int i = 1; i <= w.Pic1->ObjectCount(); ++i) {
        const QString name = w.Pic1->ObjectName(i);
        if (name.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0) {
            w.lReportLeft = w.Pic1->ObjectLeft(i);
            w.lReportTop = w.Pic1->ObjectTop(i);
        }
        for (int entry = 0; entry < LabelFieldObjectCount; ++entry) {
            const QLatin1String object(catalogue[size_t(entry)].object);
            if (object.isEmpty() || name.compare(object, Qt::CaseInsensitive) != 0)
                continue;
            if (!w.List1->isTicked(entry)) {
                w.bIgnoreItemCheck = true;
                w.List1->setTicked(entry, true);
            }
            break;
        }
    }
    for (const auto &[entry, on] :
         {std::pair{NoLinesEntry, w.bRemoveLines}, std::pair{NoHeadersEntry, w.bRemoveHeaders}}) {
        if (w.List1->isTicked(entry) != on) {
            w.bIgnoreItemCheck = true;
            w.List1->setTicked(entry, on);
        }
    }
    w.bIgnoreItemCheck = false;
}

void LabelPrintingService::relinkPictures(Form32 &w)
{
    // Names to delete wait here until the loop is over. Deleting inside it would shift the numbers
    // of the objects still to come, and some would be skipped.
    QStringList gone;
    // Taken once, so that the loop covers the objects the template brought.
    const int count = w.Pic1->ObjectCount();
    for (int i = 1; i <= count; ++i) {
        const QString name = w.Pic1->ObjectName(i);
        if (!IsPictureObject(name))
            continue;
        const QString held = w.Pic1->ObjectText(i);
        bool searched = false;
        const QString found = FindDesignPicture(held, w.dataFolder(), w.sTemplateFile, &searched);
        if (searched)
            w.bDesignChanged = true;
        if (!found.isEmpty() && !QImage(found).isNull()) {
            w.Pic1->SetObjectText(name, found);
            ReloadPictureObject(*w.Pic1, name, w.TemplateFolder);
            continue;
        }
        // The string passed starts with the seconds since midnight: at 01:00:00 it is 3600missing.
        StandInForPicture(w, i,
                          QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000) +
                              QStringLiteral("missing"),
                          gone);
    }
    for (const QString &name : std::as_const(gone))
        w.Pic1->DeleteObject(name);
}

// --- The label source -----------------------------------------------------------------

int LabelPrintingService::OpenLabelSources(Form32 &w)
{
    // Every contact of every log until a query narrows it.
    qsl::ContactSourceRequest r;
    r.allLogs = true;
    return loadContacts(w, r);
}

// True only when the selection was copied. False covers three cases: the settings do not ask for a
// selection, the log window is closed, or the copy failed, and only the last leaves a line in the
// trace.
bool LabelPrintingService::ImportLogSelection(Form32 &w)
{
    const Globals &g = w.globals();
    if (!g.Report.useSelection())
        return false;
    const std::optional<QList<qint64>> ids = m_dialogs->logSelectionIds();
    if (!ids)
        return false;
    int missing = 0;
    QString error;
    if (!CopySelectedToLogTemp(g.Log.path(), *ids, &missing, &error)) {
        DebugTrace(QStringLiteral("Label selection not copied: ") + error);
        return false;
    }
    return true;
}

int LabelPrintingService::QueryLabelSource(Form32 &w, bool fromLogSelection)
{
    // The current log or all of them as the sheet bar says, narrowed by the
    // designer's own filter (with its QSO range) or the log window's selection.
    const Globals &g = w.globals();
    qsl::ContactSourceRequest r;
    r.currentLog = g.Log.logName();
    r.allLogs = w.ActiveBar2->isChecked(QStringLiteral("miAllLogs"));
    r.useSelection = fromLogSelection;
    // The selection stands alone: the filter narrows the log, not the
    // contacts the operator picked.
    if (!r.useSelection) {
        r.filterSql = w.LabelFilter;
        r.filterValues = w.LabelFilterValues;
    }
    r.firstQso = g.Report.firstQso();
    r.lastQso = g.Report.lastQso();
    return loadContacts(w, r);
}

// Every load of the label source ends here. It replaces the list and returns its size, or empties
// it and returns -1, so that a failed query cannot leave the previous contacts to be printed.
int LabelPrintingService::loadContacts(Form32 &w, qsl::ContactSourceRequest r)
{
    const Globals &g = w.globals();
    // Filled in here as well, because OpenLabelSources sends its request without a log name.
    r.currentLog = g.Log.logName();
    qsl::ContactSource s = qsl::LoadCardContacts(g.Log.path(), r);
    if (s.filterDropped) {
        w.notice(QStringLiteral("No records found, filter has been removed."),
                 QMessageBox::Information);
        // Filter text, values and the tool's check mark go together. Left in place, the filter
        // would find nothing again at the next query and bring the same notice back.
        w.LabelFilter.clear();
        w.LabelFilterValues.clear();
        w.ActiveBar2->setChecked(QStringLiteral("miFilter"), false);
    }
    if (!s.error.isEmpty()) {
        DebugTrace(QStringLiteral("Label contacts: ") + s.error);
        m_contacts.clear();
        return -1;
    }
    m_contacts = std::move(s.contacts);
    // The old index belonged to the old list, so the preview starts again at the first contact.
    m_current = 0;
    return int(m_contacts.size());
}

// Rows come in the order of m_contacts, but SelectContact finds a contact by its id and not by its
// row.
QList<LabelContact> LabelPrintingService::Contacts(Form32 &)
{
    QList<LabelContact> out;
    out.reserve(m_contacts.size());
    for (const qsl::CardContact &c : std::as_const(m_contacts))
        out << LabelContact{c.id, c.call.toString()};
    return out;
}

// An id that is not in the source leaves m_current where it was, while the position is still
// looked up in the log. The two results are independent.
qint32 LabelPrintingService::SelectContact(Form32 &w, qint64 id)
{
    for (int i = 0; i < m_contacts.size(); ++i) {
        if (m_contacts[i].id == id) {
            m_current = i;
            break;
        }
    }
    // The QSO range counts in the whole log's call order, not the source's.
    const Globals &g = w.globals();
    return qsl::CallOrderPosition(g.Log.path(), g.Log.logName(), id);
}

// --- Report block ---------------------------------------------------------------------

void LabelPrintingService::DrawQslReportBox(Form32 &w, canvas::Pic &pic, bool printCanvas, int left,
                                            int top, int width, int height, const QString &text)
{
    qsl::ReportBoxDrawing box;
    box.printCanvas = printCanvas;
    // Only the print copy is enlarged, by the factor its caller set beforehand: 2 for the preview,
    // 3 for printing. The design canvas is drawn at its own size.
    box.factor = printCanvas ? w.iFactor : 1;
    box.left = left;
    box.top = top;
    box.width = width;
    box.height = height;
    box.text = text;
    box.gridFormat = w.globals().Reports.ReportGridFormat();
    box.removeLines = w.bRemoveLines;
    box.removeHeaders = w.bRemoveHeaders;
    box.unfittedSize = 100;
    box.label = true;
    // Values are present only while labelFor renders a contact; at other times the box gets no
    // contact.
    if (m_values)
        box.contact = &*m_values;
    // Either canvas gives the band in design pixels; the sheets take the
    // one drawn last.
    const int header = qsl::DrawReportBox(pic, box);
    // A negative result brings no new height, so the last one is kept.
    if (header >= 0)
        m_headerHeight = header;
}

// --- Preview and printing -------------------------------------------------------------

printing::PrintSurface &LabelPrintingService::surface(Form32 &w)
{
    // Built at the first preview and reused by later ones, so the two connections below are made
    // once for each surface.
    if (!m_prt) {
        // The cast gives null when the pane has no layout yet, and the new layout then attaches
        // itself to the pane.
        auto *layout = qobject_cast<QVBoxLayout *>(w.prt->layout());
        if (!layout) {
            layout = new QVBoxLayout(w.prt);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        m_prt = new printing::PrintSurface(w.prt);
        m_prt->setObjectName(QStringLiteral("LabelPrintSurface"));
        // A zoom of the operator's own (Ctrl and the wheel) holds on the next
        // page and shows on the view tools.
        QObject::connect(m_prt, &printing::PrintSurface::ZoomChanged, &w, [this, &w] {
            // Mode 0 is the mode in which ShowPreviewPage applies the percentage, so mode and
            // percentage are stored together. Storing only one would undo the operator's zoom on
            // the next page.
            w.previewZoomMode = 0;
            w.previewZoom = m_prt->ZoomPercent();
            for (const char *id : {"miNormal", "miPageLayout"})
                w.ActiveBar2->setChecked(QLatin1String(id), false);
        });
        QObject::connect(m_prt, &printing::PrintSurface::PreviewPageChanged, &w,
                         [&w](int page) { w.previewPageShown(page); });
        layout->addWidget(m_prt);
    }
    return *m_prt;
}

// Takes a snapshot of canvas and settings for one run of sheets. The window's iFactor must be set
// before the call, because the enlarged picture is made with it.
LabelPrintDesign LabelPrintingService::designOf(Form32 &w)
{
    const Globals &g = w.globals();
    LabelPrintDesign d;
    d.layout = m_layout;
    d.paperCode = g.Reports.LabelSheetSize() == 0 ? 1 : 9;
    d.picture = EnlargedDesignPicture(*w.Pic1, *w.Pic2, w.iFactor,
                                      QSize(int(w.canvasPixelsWide()), int(w.canvasPixelsHigh())),
                                      w.lBackgroundColour, [&w] { w.BuildPrintCopy(); });
    w.keepPrintPicture(d.picture, QMessageBox::Warning);
    d.tppX = w.twipsPerPixelX();
    d.tppY = w.twipsPerPixelY();
    canvas::Pic &pic = *w.Pic1;
    if (const int r = pic.ObjectIndex(QStringLiteral("report")); r > 0) {
        d.hasReport = true;
        d.report =
            QRect(pic.ObjectLeft(r), pic.ObjectTop(r), pic.ObjectWidth(r), pic.ObjectHeight(r));
    }
    d.headerHeight = m_headerHeight;
    // Any format other than 2 is drawn as 1, so the drawing code meets only these two.
    d.grid = g.Reports.ReportGridFormat() == 2 ? 2 : 1;
    d.credit = g.Reports.ReportCredit();
    // Expects an object that exists; both uses below check the index first.
    const auto field = [&pic](const QString &name) {
        const int i = pic.ObjectIndex(name);
        return LabelTextField{name, QPoint(pic.ObjectLeft(i), pic.ObjectTop(i)),
                              pic.ObjectAttributes(i)};
    };
    for (const QString &name : qsl::CardFieldNames())
        if (pic.ObjectIndex(name) > 0)
            d.fields << field(name);
    if (pic.ObjectIndex(QStringLiteral("MailingLabel")) > 0)
        d.mailing = field(QStringLiteral("MailingLabel"));
    return d;
}

// Switches the window between design and preview from one flag. Widgets and tool bands of the two
// views are set as opposites, so they cannot both be showing.
void LabelPrintingService::showView(Form32 &w, bool preview)
{
    for (QWidget *design : {static_cast<QWidget *>(w.Picture3), static_cast<QWidget *>(w.List1),
                            static_cast<QWidget *>(w.Label3), static_cast<QWidget *>(w.Picture4),
                            static_cast<QWidget *>(w.Shape1), static_cast<QWidget *>(w.Picture1),
                            static_cast<QWidget *>(w.Picture5)})
        if (design)
            design->setVisible(!preview);
    w.prt->setVisible(preview);
    w.DBList1->setVisible(preview);
    w.StatusBar1->setVisible(preview);
    w.ActiveBar1->setBandVisible(QStringLiteral("Paint"), !preview);
    // The font tools are only hidden here. On the way back to the design PrintPreview calls
    // ShowSelectedTextFonts, which settles whether they are wanted.
    if (preview)
        w.ActiveBar1->setBandVisible(QStringLiteral("Fonts"), false);
    w.ActiveBar2->setBandVisible(QStringLiteral("Print"), preview);
    w.ActiveBar2->setEnabled(QStringLiteral("puLabelSettings"), !preview);
    w.ActiveBar2->setEnabled(QStringLiteral("puFilterSettings"), preview);
    w.ActiveBar2->setEnabled(QStringLiteral("puReportGrid"), !preview);
    w.ActiveBar1->RecalcLayout();
    w.ActiveBar2->RecalcLayout();
    // The frame follows the window, so that the sheet tools are not cut off.
    if (QWidget *h = DesignerHost(&w); h != &w) {
        // The layout has to take in the widgets just shown or hidden first; otherwise adjustSize
        // would work from the old sizes.
        if (w.layout())
            w.layout()->activate();
        h->adjustSize();
    }
}

void LabelPrintingService::ShowPreviewPage(Form32 &w)
{
    if (!m_prt)
        return;
    // The mode is set first, and the percentage counts only in mode 0, where the surface does not
    // work out the zoom by itself.
    m_prt->setZoomMode(w.previewZoomMode);
    if (w.previewZoomMode == 0)
        m_prt->setZoomPercent(w.previewZoom);
    // Page 12 asked of a 10-page preview shows page 10, and anything below 1 shows the first.
    m_prt->setPreviewPage(std::clamp(w.previewPage, 1, PreviewPageCount(w)));
}

// Serves both directions. When no preview is asked for it puts the design view back; otherwise it
// checks the design and the contacts, switches the view and draws the sheets.
void LabelPrintingService::PrintPreview(Form32 &w)
{
    const bool wanted = w.PreviewRequested || w.PreviewOnce;
    // A single request is used up here, whatever follows, while PreviewRequested stays as it is.
    w.PreviewOnce = false;
    if (!wanted) {
        showView(w, false);
        w.ShowSelectedTextFonts();
        SetDesignerCaption(w);
        w.Pic1->Redraw();
        return;
    }
    const bool hasReport = w.List1->isTicked(ReportEntry);
    const bool hasMailing = w.List1->isTicked(MailingLabelEntry);
    // A refusal leaves the request standing: a preview on screen rebuilds
    // at the next call instead of falling back to the design.
    if (!hasReport && !hasMailing) {
        w.notice(QStringLiteral("Labels must contain a report block or a mailing address."),
                 QMessageBox::Information);
        return;
    }
    if (m_contacts.isEmpty()) {
        w.notice(QStringLiteral("No log entries found."), QMessageBox::Warning);
        return;
    }
    // Set before designOf, which enlarges the design by this factor.
    w.iFactor = 2;
    // The sheet of the chosen contact shows while the sheets are drawn.
    QAction *pageTool = w.ActiveBar2->tool(QStringLiteral("miPage"));
    if (pageTool) {
        pageTool->setText(
            QStringLiteral("  ") +
            PreviewPageText(m_current, int(m_contacts.size()), m_layout.rows * m_layout.columns) +
            QStringLiteral("  "));
        w.ActiveBar2->RecalcLayout();
    }
    // The preview's frame and page text show now: drawing the sheets runs in
    // one go, and without a paint here the window would change only after it.
    showView(w, true);
    w.setPreviewCaption(QStringLiteral("Label Print Preview"));
    if (QWidget *h = DesignerHost(&w); h && h->isVisible()) {
        if (w.PrintBand && w.PrintBand->layout())
            w.PrintBand->layout()->activate();
        if (h->layout())
            h->layout()->activate();
        // repaint draws at once; update would wait for the event loop, which does not run again
        // until the sheets are done.
        h->repaint();
    }
    const LabelPrintDesign d = designOf(w);
    printing::PrintSurface &prt = surface(w);
    prt.BeginPreview();
    const int start = std::clamp(m_current, 0, int(m_contacts.size()) - 1);
    // The run starts at the chosen contact: of 1200 contacts with the 801st chosen, the remaining
    // 400 are taken. The 10 sheets passed below hold 300 labels on a stock of 30 to the sheet.
    const QList<qsl::CardContact> run = m_contacts.mid(start, 500);
    DrawSheetRun(prt, d, run, w.globals(), 10, start, true);
    // The run begins with the chosen contact, so its label is on the first page.
    w.previewPage = 1;
    ShowPreviewPage(w);
    if (pageTool)
        pageTool->setText(QStringLiteral("1 of ") + QString::number(PreviewPageCount(w)));
    DebugTrace(QStringLiteral("Label print preview page count: ") +
               QString::number(PreviewPageCount(w)));
}

void LabelPrintingService::DoPrint(Form32 &w)
{
    Globals &g = w.globals();
    const int perSheet = m_layout.rows * m_layout.columns;
    // A layout that was never set gives 0 here, and the sheet number below divides by this value.
    if (perSheet <= 0) {
        w.notice(QStringLiteral("The label stock ") + QString::number(w.AppliedLabelStock) +
                     QStringLiteral(" is not known for this sheet size."),
                 QMessageBox::Warning);
        return;
    }
    // From the design the labels are those of the log as it stands now (an
    // import since the designer opened counts); the preview prints what it shows.
    if (!w.inPreview())
        OpenQsoSource(w);
    // Tested after the source was opened again, since that can replace the list; the count is
    // taken from the new list for the same reason.
    if (m_contacts.isEmpty()) {
        w.notice(QStringLiteral("No log entries found."), QMessageBox::Warning);
        return;
    }
    const int count = int(m_contacts.size());
    if (count > 500 &&
        w.ask(QStringLiteral("Velorin has found ") + QString::number(count) +
                  QStringLiteral(" labels to be printed.  Only the first 500 labels will be "
                                 "included (or use 'Selection')."),
              QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // A print turned down at the question is no print run of the trace.
    DebugTrace(QStringLiteral("Label print page count: ") +
               QString::number(m_prt ? m_prt->PageCount() : 0));
    const bool hasReport = w.Pic1->ObjectIndex(QStringLiteral("report")) > 0;
    const int maxPage = hasReport ? 20 : 1;
    // The division drops the remainder: with 30 labels to a sheet, index 65 gives 2, plus 1 is
    // sheet 3.
    const int current = std::clamp(m_current, 0, count - 1) / perSheet + 1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(current, current);
    // From the design view there is no current sheet to choose; without a
    // report block only the one sheet.
    int choices = 0;
    if (hasReport) {
        choices |= PrintChoicePages;
        if (w.inPreview())
            choices |= PrintChoiceCurrentSheet;
    }
    if (!m_dialogs->printDialog(printer, 1, maxPage, choices))
        return;
    // On this way out nothing is printed, so it returns before the question about marking contacts
    // as sent.
    if (printing::TakeSaveAsPrintFile(printer)) {
        SaveAsQslScript(w);
        return;
    }
    SheetRange range = SheetRange::All;
    // An answer counts only when that choice was offered. A current page or selection reported
    // from the design view therefore falls back to all sheets.
    if (printer.printRange() == QPrinter::PageRange && (choices & PrintChoicePages))
        range = SheetRange::Pages;
    else if ((printer.printRange() == QPrinter::CurrentPage ||
              printer.printRange() == QPrinter::Selection) &&
             (choices & PrintChoiceCurrentSheet))
        range = SheetRange::Current;
    const PrintSheets chosen =
        SheetsOfChoice(range, printer.fromPage(), printer.toPage(), current, maxPage, perSheet);
    const int first = chosen.first, last = chosen.last, start = chosen.startContact;
    // Printing uses a larger copy of the design than the preview does, and the factor has to be in
    // place before designOf.
    w.iFactor = 3;
    // A copy that cannot be kept is told, not passed by last run's file.
    QFile::remove(QDir(w.dataFolder()).filePath(QStringLiteral("temp.bmp")));
    const LabelPrintDesign d = designOf(w);
    // The job has a surface of its own, so the document of a preview on screen is not replaced.
    printing::PrintSurface job;
    job.BeginPreview(); // the pages go to the chosen printer below
    // A page range beyond the last contact is held at the end of the list and gives an empty run.
    const QList<qsl::CardContact> run = m_contacts.mid(std::min(start, count), 500);
    // Both ends count: sheets 2 to 4 make 3.
    const SheetLayout layout = DrawSheetRun(job, d, run, g, last - first + 1, start, false);
    if (!job.PrintPages(printer)) {
        w.notice(QStringLiteral("The labels could not be printed: ") + job.LastError(),
                 QMessageBox::Warning);
        return;
    }
    // The layout numbers contacts within the run, while markSent needs indexes into m_contacts:
    // number 4 of a run starting at 60 is contact 64.
    QList<int> laidOut;
    for (int i : layout.laidOut)
        laidOut << start + i;
    // Reached only after PrintPages has succeeded, so a failed job never leads to contacts being
    // marked.
    markSent(w, laidOut);
}

// Changes the log first and the list in memory second. If the log cannot be written, the list
// keeps its old values and still agrees with it.
void LabelPrintingService::markSent(Form32 &w, const QList<int> &laidOut)
{
    if (w.ask(QStringLiteral("Convert any QSL-S from 'P' to 'Y'?"), QMessageBox::NoIcon,
              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Only contacts on the printed sheets, by id in the log itself.
    QList<qint64> pending;
    for (int i : laidOut)
        if (i < m_contacts.size() && IsPendingQslSent(m_contacts[i].qslSent.toString()))
            pending << m_contacts[i].id;
    if (MarkPendingQslSent(w.globals().Log.path(), pending, QDateTime::currentDateTimeUtc()) < 0) {
        w.notice(QStringLiteral("The printed labels could not be marked sent in the log."),
                 QMessageBox::Warning);
        return;
    }
    // Other holders of the log are told only when there were contacts to mark.
    if (!pending.isEmpty())
        ContactsWritten(w.globals().Log);
    // Brings the loaded contacts into line with the log, so printing again from the same preview
    // does not collect them as pending once more.
    for (qsl::CardContact &c : m_contacts)
        if (pending.contains(c.id))
            c.qslSent = QStringLiteral("Y");
}

// Borrows the design canvas to render one contact. The redraw reaches DrawQslReportBox, which
// shows m_values while they are set, and the image is taken before they are removed.
QImage LabelPrintingService::labelFor(Form32 &w, const qsl::CardContact &c)
{
    m_values = qsl::ReportRowOf(c, [](qint32 f) { return LabelBandText(f); });
    // The label's block shows the band as logged, an unknown one as "UNK".
    m_values->band = m_values->bandUnknown ? QStringLiteral("UNK") : m_values->bandAsStored;
    w.Pic1->Redraw();
    const QImage label = w.Pic1->RenderImage();
    // Reset before the second redraw; the other way round the design would go on showing this
    // contact's report.
    m_values.reset();
    w.Pic1->Redraw();
    return label;
}

void LabelPrintingService::savePreviewAs(Form32 &w)
{
    if (m_contacts.isEmpty()) {
        w.notice(QStringLiteral("No log entries found."), QMessageBox::Warning);
        return;
    }
    // The list is known not to be empty here, which the clamp needs for a valid upper bound.
    const qsl::CardContact &chosen =
        m_contacts[std::clamp(m_current, 0, int(m_contacts.size()) - 1)];
    QString suggested = chosen.call.toString();
    // A slash in a call would be read as a folder in the path: X1Y/P is suggested as X1Y-P.
    suggested.replace(QLatin1Char('/'), QLatin1Char('-'));
    const QStringList filters{QStringLiteral("HTML (Web) File (*.htm)"),
                              QStringLiteral("Bitmap Graphics (*.bmp)"),
                              QStringLiteral("JPG Graphics (*.jpg)")};
    // The dialog opens on the type shown at its previous use.
    int row = m_previewSaveRow;
    const QString path = m_dialogs->saveFile(QStringLiteral("Save Label As"), qslFolder(w), filters,
                                             suggested, &row);
    // Stored before the test for an empty path, so the type shown in a cancelled dialog is
    // remembered too. A row outside the list is ignored.
    if (row >= 1 && row <= filters.size())
        m_previewSaveRow = row;
    if (path.isEmpty())
        return;
    const QString folder = qslFolder(w);
    QDir().mkpath(folder);
    // The web page shows the source's first contact; the pictures the chosen one.
    const qsl::CardContact &c = row == 1 ? m_contacts.first() : chosen;
    // The web page needs a picture as well, and row 1 falls to jpg along with row 3.
    const QString extension = row == 2 ? QStringLiteral("bmp") : QStringLiteral("jpg");
    // The picture goes into the QSL folder under this name; the path from the dialog names the web
    // page.
    const QString name = FreeLabelPictureName(c.call.toString(), extension, folder);
    bool ok = canvas::WritePictureFile(labelFor(w, c), QDir(folder).filePath(name));
    // The page refers to the picture by name, so it is written only once the picture is there.
    if (ok && row == 1) {
        velorin::platform::PrivateSaveFile page(path);
        // Each step runs only if the one before it succeeded, so a page that could not be written
        // in full is not committed.
        ok = page.open(QIODevice::WriteOnly) && page.write(LabelWebPage({name})) >= 0 &&
             page.commit();
    }
    if (!ok)
        w.notice(QStringLiteral("The label could not be written to ") +
                     (row == 1 ? path : QDir(folder).filePath(name)),
                 QMessageBox::Warning);
}

QString LabelPrintingDialogs::openTemplate(const QString &folder, int *filter)
{
    return ChooseOpenFile(
        QStringLiteral("Open Label"), folder,
        {QStringLiteral("Label Template (*.lbt)"), QStringLiteral("All files (*)")}, filter);
}

QString LabelPrintingDialogs::saveFile(const QString &title, const QString &folder,
                                       const QStringList &filters, const QString &suggested,
                                       int *row)
{
    return ChooseSaveFile(title, folder, filters, suggested, row);
}

// Turns the choice bits into dialog options, so that the operator sees only the ranges DoPrint can
// carry out. The answers come back in the printer object, and false means the dialog was
// cancelled.
bool LabelPrintingDialogs::printDialog(QPrinter &printer, int first, int last, int choices)
{
    QPrintDialog dialog(&printer, qApp->activeWindow());
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
    if (choices & PrintChoicePages)
        options |= QAbstractPrintDialog::PrintPageRange;
    if (choices & PrintChoiceCurrentSheet)
        options |= QAbstractPrintDialog::PrintCurrentPage;
    dialog.setOptions(options);
    dialog.setMinMax(first, last);
    return dialog.exec() == QDialog::Accepted;
}

// The basic dialogs know no log window and answer as for a closed one, so ImportLogSelection
// returns false unless a subclass supplies the ids.
std::optional<QList<qint64>> LabelPrintingDialogs::logSelectionIds()
{
    return std::nullopt;
}

std::unique_ptr<LabelPrinting> MakeLabelPrinting(std::unique_ptr<LabelPrintingDialogs> dialogs)
{
    // The service takes ownership and uses the dialogs without testing for null, so a null pointer
    // must not get past this point.
    Q_ASSERT(dialogs);
    return std::make_unique<LabelPrintingService>(std::move(dialogs));
}

} // namespace velorin::designers::labels
