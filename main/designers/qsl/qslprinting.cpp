/*
 * Carries a card from design to paper: it reads and writes templates, shows contacts in a preview
 * page, prints sheets and mails a packed template. One service object works for one designer
 * window and keeps the contact list, the current index and the running print job, while the window
 * holds the card's size, flags and canvas. A pick in the contact list sets the current contact and
 * leads to PrintPreview; DoPrint starts a job that finishRun always closes. The preview page and
 * its print surface are made on first need, so code that uses them calls ensurePage or prt first.
 */
#include "main/designers/qsl/qslprinting.h"

#include "main/canvas/canvasattributes.h"
#include "main/canvas/canvascontrol.h"
#include "main/canvas/canvasscript.h"
#include "main/canvas/objectpainter.h"
#include "main/core/contactchanges.h"
#include "main/core/filearchive.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/mailclient.h"
#include "main/core/storedtables.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/designerformat.h"
#include "main/designers/common/fieldpicker.h"
#include "main/designers/common/filedialogs.h"
#include "main/designers/common/ownerdrawn.h"
#include "main/designers/common/printcopy.h"
#include "main/designers/common/templatefiles.h"
#include "main/designers/common/textfit.h"
#include "main/designers/qsl/qslcardtexts.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/designers/qsl/qslprintrun.h"
#include "main/designers/qsl/qslreportbox.h"
#include "main/designers/qsl/qsltemplate.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/qslsentmark.h"
#include "main/logbookwindows/logfiles/logcopy.h"
#include "main/printing/papersizes.h"
#include "main/printing/printsurface.h"
#include "platform/datafolder.h"
#include "platform/privatefile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageWriter>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QSet>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace velorin::designers::qsl {

namespace {

const QString MakerUrl = QStringLiteral("https://velorin.example.org");
const QString PreviewCaption = QStringLiteral("QSL Card Print Preview");

QString DesignCaption(const QString &file)
{
    // A path containing "qcd" in any case is called a card, any other a template: "/x/a.qcd"
    // becomes "QSL Card Designer (Card a.qcd)".
    return QStringLiteral("QSL Card Designer (") +
           (file.contains(QLatin1String("qcd"), Qt::CaseInsensitive)
                ? QStringLiteral("Card ")
                : QStringLiteral("Template ")) +
           FileNameOf(file) + QLatin1Char(')');
}

} // namespace

// The service behind one designer window. Its methods receive the window as an argument, but the
// page's handlers and the settings connection keep a reference to it, so an instance must not be
// used with a second window.
class CardPrintingService final : public QslCardPrinting
{
public:
    explicit CardPrintingService(std::shared_ptr<CardPrintingDialogs> dialogs)
        : m_dialogs(std::move(dialogs))
    {}
    ~CardPrintingService() override
    {
        // The preview page and the connection call back into this object: they go first.
        QObject::disconnect(m_reportSaves);
        // The run was built on the print surface, which lives in the page, so it is dropped before
        // the page. The page pointer is already null when the window has deleted the page, and the
        // delete then does nothing.
        m_run.reset();
        delete m_page.data();
    }

    // Without Tables nothing is connected, and the disconnect in the destructor then has nothing
    // to do. The window is the connection's context, so the handler cannot run after the window is
    // gone. It passes false: a save that leaves the grid format alone keeps the report box as it
    // is.
    void Attach(Form28 &w) override
    {
        // Follows the orientation and grid format saved elsewhere.
        if (w.globals().Tables)
            m_reportSaves = QObject::connect(
                w.globals().Tables.get(), &StoredTables::reportSettingsSaved, &w,
                [this, &w](const ReportSettings &saved) { FollowReportSettings(w, saved, false); });
    }
    void FollowReportSettings(Form28 &w, const ReportSettings &saved, bool rebuildReport) override;
    // Before the card turns: the save question for unsaved changes; false
    // after Cancel.
    bool mayTurnCard(Form28 &w);
    void LeaveAllLogs(Form28 &) override
    {
        // The flag is cleared even when no preview bar exists yet; the button is brought into line
        // only if there is one.
        m_allLogs = false;
        if (m_bar)
            if (auto *a = m_bar->findChild<QAction *>(QStringLiteral("miAllLogs")))
                a->setChecked(false);
    }
    // Back from Report Settings: the contacts by the filter as it now stands.
    void Activated(Form28 &w) override
    {
        // The log window's selection in force shows on the filter switch.
        if (w.globals().Report.useSelection()) {
            // The filter button belongs to the preview page and exists only after this call.
            ensurePage(w);
            m_filterAction->setChecked(true);
        }
        if (!m_filterPending)
            return;
        // Cleared before the source opens, so another activation arriving meanwhile finds nothing
        // left to do.
        m_filterPending = false;
        OpenQsoSource(w);
        if (previewShown())
            selectContact(w, 0);
    }

    // --- Templates ---------------------------------------------------------------
    bool OpenQslScript(Form28 &w, bool &force) override;
    bool SaveQslScript(Form28 &w) override;
    void SaveAsQslScript(Form28 &w) override;
    void NewQSLDesign(Form28 &w) override;
    QString lastError() const override { return m_error; }

    // --- Contacts, preview, print --------------------------------------------------
    void OpenQsoSource(Form28 &w) override { openSource(w, false); }
    qint32 ContactPosition(Form28 &w, qint64 id) override;
    void PrintPreview(Form28 &w) override;
    void DoPrintPreview(Form28 &w) override;
    void DoPrint(Form28 &w) override;
    void ShowPrinterDialog(Form28 &w, const QString &control) override;
    qint16 PreviewPaperSize(Form28 &w) override
    {
        // Until the preview page exists, the paper code kept in the window is the answer.
        return m_prt ? qint16(m_prt->PaperSize()) : qint16(w.prtPaperSize);
    }
    void ClosePreview(Form28 &) override
    {
        // A run exists only after DoPrint has made the surface, so m_prt needs no test here. The
        // order is abort, drop the run, then discard the document the run was writing into.
        if (m_run)
            m_prt->AbortDocument();
        m_run.reset();
        if (m_prt)
            m_prt->DiscardDocument();
    }
    void ShowContactMenu(Form28 &w, const QPoint &globalPosition) override;
    void DrawQslReportBox(Form28 &w, canvas::Pic &pic, bool printCanvas, int left, int top,
                          int width, int height, const QString &definition) override;
    void ShareTemplate(Form28 &w, const QString &zipPath, bool submit) override;
    // `withSample`: a submission, which carries a picture of the finished card.
    bool CreateTemplateZip(Form28 &w, const QString &zipPath, bool withSample);
    // The card as the design canvas shows it; an existing file only after Yes.
    void SaveCardImage(Form28 &w, QString path);
    // Save As's archive row: the saved template with its pictures.
    void saveTemplateZip(Form28 &w, const QString &zipPath);
    // Unpacks beside the archive; the template to open, nothing on failure.
    std::optional<QString> ExtractTemplateZip(Form28 &w, const QString &zipPath);
    bool sendingMail() const { return m_sendingMail; }

private:
    void ensurePage(Form28 &w);
    // `everyCopiedRow`: the filter switch's road, the log window's whole
    // selection, of whatever log; a selection that cannot be copied is dropped.
    void openSource(Form28 &w, bool everyCopiedRow);
    // The contacts a preview or print takes before any command chose them.
    void ensureSource(Form28 &w);
    void toolClick(Form28 &w, const QString &id);
    bool knowsPageTool(const QString &id) const override;
    void selectContact(Form28 &w, int index);
    void listSelected(Form28 &w, int row);
    void fillList();
    bool previewShown() const { return m_page && m_page->isVisible(); }
    bool PreparePrintFile(Form28 &w);
    CardRunDesign designOf(Form28 &w) const;
    // The way to the surface for code that cannot know whether the preview page has been made; it
    // makes the page if needed.
    printing::PrintSurface &prt(Form28 &w)
    {
        ensurePage(w);
        return *m_prt;
    }
    void finishRun(Form28 &w, bool cancelled);
    bool writeDesign(Form28 &w, const QString &path, bool withCardTexts);
    // Save As writes under the busy pointer; Save leaves the pointer alone.
    bool writeWaiting(Form28 &w, const QString &path, bool withCardTexts);
    bool loadDesign(Form28 &w, const QString &path, int filter);
    void applyStationFields(Form28 &w);
    void applyTicks(Form28 &w);
    void relinkPictures(Form28 &w);
    void prepareSurfaces(Form28 &w, qint32 background);
    // The contact's texts last composed for the field objects, and back.
    void composedTexts(Form28 &w);
    void placeholderTexts(Form28 &w);
    QString qslFolder(const Form28 &w) const { return platform::SuiteQslFolder(w.dataFolder()); }
    // Null for an empty list or an index outside it, so callers test the result before reading a
    // contact.
    const CardContact *current() const
    {
        return m_current >= 0 && m_current < m_contacts.size() ? &m_contacts[m_current] : nullptr;
    }

    // Shared with a mail still going out after the window closed.
    const std::shared_ptr<CardPrintingDialogs> m_dialogs;
    QString m_error;
    // An archive that cannot be unpacked is told without an icon.
    int m_errorIcon = QMessageBox::Warning;
    // fillList adds one row per contact in this order, so a list row and an index into this list
    // are the same number.
    QList<CardContact> m_contacts;
    int m_current = 0;
    // The index that follows the sheet shown last, as the preview run reported it. Next and
    // Previous count from here, not from m_current.
    int m_nextAfterSheet = 0;
    bool m_allLogs = false;
    bool m_filter = false;
    // Set when a contact is picked. PrintPreview then shows the preview even without
    // bShowPreviewWindow, and clears the flag.
    bool m_listPreviewRequest = false;
    bool m_ignoreListSelect = false;
    bool m_markingRow = false; // the preview marks its own contact: no pick
    // True when the paper takes a single card. Paging then moves by one contact a sheet instead of
    // two.
    bool m_cardPaper = false;
    // The header height DrawReportBox returned last; designOf hands it to the print run, so the
    // box must have been drawn before.
    int m_headerHeight = 0;
    QString m_reportText;
    // The field texts composed by the last preview or print run. Saving a card puts the first six
    // into the canvas objects.
    std::array<QString, 7> m_composed{};
    // The preview's Save As opens on the type chosen at its last use.
    int m_previewSaveRow = 1;
    // A member because the drawing request holds a pointer to it.
    ReportRow m_fillRow;
    // The enlarged card from PreparePrintFile; designOf copies it into each run's design.
    QImage m_card;

    QPointer<QWidget> m_page;
    QPointer<QToolBar> m_bar;
    QPointer<QListWidget> m_list;
    QPointer<printing::PrintSurface> m_prt;
    QPointer<QAction> m_pageLabel, m_filterAction, m_normal, m_pageLayout;
    // Non-null only while a print job is laying out its sheets. DoPrint and PrintPreview return
    // early while it is set.
    std::unique_ptr<CardPrintRun> m_run;
    QPointer<QProgressDialog> m_progress;
    QMetaObject::Connection m_reportSaves;
    QPointer<QTimer> m_slices;
    bool m_sendingMail = false;
    bool m_filterPending = false;
    // Set by openSource and ensureSource alike. It keeps ensureSource from replacing contacts that
    // a command has already chosen.
    bool m_sourceOpened = false;
};

// --- The preview page ---------------------------------------------------------------

void CardPrintingService::ensurePage(Form28 &w)
{
    if (m_page)
        return;
    // A child of the window, so it goes with it; the QPointer then turns null by itself.
    m_page = new QWidget(&w);
    m_page->setObjectName(QStringLiteral("PrintPreviewPage"));
    auto *v = new QVBoxLayout(m_page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_bar = new QToolBar(QStringLiteral("Print"), m_page);
    m_bar->setObjectName(QStringLiteral("ActiveBar2"));
    ShowBarToolTips(w.globals().DisplayToolTips, *m_bar);
    // The object name doubles as the command id: toolClick receives it, and findChild uses it to
    // reach the All Logs button. With the page as context, the connections end when the page does.
    const auto add = [&](const char *id, const char *caption, const char *tip,
                         const char *description = "") {
        QAction *a = m_bar->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(id));
        a->setToolTip(QString::fromLatin1(tip));
        a->setStatusTip(QString::fromLatin1(description));
        const QString name = QString::fromLatin1(id);
        QObject::connect(a, &QAction::triggered, m_page, [this, &w, name] { toolClick(w, name); });
        return a;
    };
    add("print", "Print...", "Print", "Print current file");
    m_filterAction = add("miFilter", "Filter", "Filter Log");
    m_filterAction->setCheckable(true);
    QAction *all = add("miAllLogs", "All Logs", "Include All Logs");
    all->setCheckable(true);
    add("miFirst", "First", "First Log Entry");
    add("miPrevious", "Previous", "Go to Previous Call");
    // The caption is a placeholder until PrintPreview writes the label of the sheet shown.
    m_pageLabel = add("miPage", "1A:50", "");
    add("miNext", "Next", "Go to Next Call");
    add("miLast", "Last", "Last Log Entry");
    m_normal = add("miNormal", "Normal", "Page Width View", "View normal");
    m_normal->setCheckable(true);
    m_pageLayout = add("miPageLayout", "Page Layout", "Page View", "View page layout");
    m_pageLayout->setCheckable(true);
    m_pageLayout->setChecked(true);
    QAction *zoom = add("miZoom", "Zoom", "Zoom");
    auto *zoomMenu = new QMenu(m_page);
    zoomMenu->setObjectName(QStringLiteral("Zoom"));
    for (const auto &[id, caption] :
         {std::pair{"puFullPage", "Full Page"}, std::pair{"puPageWidth", "Page Width"},
          std::pair{"pu400", "400%"}, std::pair{"pu200", "200%"}, std::pair{"pu100", "100%"},
          std::pair{"pu50", "50%"}, std::pair{"pu25", "25%"}}) {
        QAction *a = zoomMenu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(id));
        const QString name = QString::fromLatin1(id);
        QObject::connect(a, &QAction::triggered, m_page, [this, &w, name] { toolClick(w, name); });
    }
    zoom->setMenu(zoomMenu);
    // The arrow drops the menu down; the tool itself zooms in.
    if (auto *button = qobject_cast<QToolButton *>(m_bar->widgetForAction(zoom)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    add("save", "&Save", "Save", "Saves current active file");
    add("miClose", "Close", "Back to Designer");
    v->addWidget(m_bar);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_list = new QListWidget(m_page);
    m_list->setObjectName(QStringLiteral("DBList1"));
    m_list->setFixedWidth(150);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A click, the arrow keys or a row selected from code pick the contact;
    // the focus arriving in a list without a current row picks none. The
    // row shown picked is the one the cards start from: only the left
    // button moves it.
    LeftButtonSelectsOnly(m_list);
    // PrintPreview marks its own contact as the current row with m_markingRow set. Without the
    // test that marking would count as a pick and start the preview again from inside itself.
    OnItemChosen(m_list, m_page, [this, &w](QListWidgetItem *item) {
        if (!m_markingRow)
            listSelected(w, m_list->row(item));
    });
    // The contact list offers the menu in the preview only.
    QObject::connect(m_list, &QWidget::customContextMenuRequested, m_page,
                     [this, &w](const QPoint &p) {
                         if (w.inPreview())
                             ShowContactMenu(w, m_list->mapToGlobal(p));
                     });
    row->addWidget(m_list);
    // The contacts may have been read before the page existed.
    fillList();
    m_prt = new printing::PrintSurface(m_page);
    m_prt->setObjectName(QStringLiteral("prt"));
    m_prt->setPaperSize(CardPaperCode(w.prtPaperSize));
    if (w.globals().DisplayToolTips)
        m_prt->setToolTip(QStringLiteral("QSL preview"));
    // A changed zoom clears both view buttons. A command that wants one of them checked must
    // therefore set it after the zoom call, as toolClick does.
    QObject::connect(m_prt, &printing::PrintSurface::ZoomChanged, m_page, [this] {
        m_normal->setChecked(false);
        m_pageLayout->setChecked(false);
    });
    row->addWidget(m_prt, 1);
    v->addLayout(row, 1);
    // Inserted before the layout's last item, which so stays at the bottom: with three items the
    // page becomes the one at index 2.
    if (auto *outer = qobject_cast<QVBoxLayout *>(w.layout()))
        outer->insertWidget(outer->count() - 1, m_page);
    m_page->hide();
}

void CardPrintingService::fillList()
{
    if (!m_list)
        return;
    const bool ignore = m_ignoreListSelect;
    // Emptying and filling the list would otherwise report row changes and pick contacts while the
    // list is half built.
    QSignalBlocker block(m_list);
    m_list->clear();
    for (const CardContact &c : std::as_const(m_contacts)) {
        auto *item = new QListWidgetItem(c.call.toString(), m_list);
        item->setData(Qt::UserRole, c.id);
    }
    m_ignoreListSelect = ignore;
}

void CardPrintingService::selectContact(Form28 &w, int index)
{
    if (m_contacts.isEmpty())
        return;
    // Callers may pass an index beyond either end: with 10 contacts, -3 becomes 0 and 12 becomes
    // 9.
    index = std::clamp(index, 0, int(m_contacts.size()) - 1);
    ensurePage(w);
    // Setting the row that is already current raises no change signal, so the pick is made
    // directly. For another row the list's handler calls listSelected.
    if (m_list->currentRow() == index)
        listSelected(w, index);
    else
        m_list->setCurrentRow(index);
}

void CardPrintingService::listSelected(Form28 &w, int row)
{
    if (m_ignoreListSelect) {
        m_ignoreListSelect = false;
        return;
    }
    if (row < 0 || row >= m_contacts.size())
        return;
    m_listPreviewRequest = true;
    m_current = row;
    // Kept beside m_current because PrintPreview and DoPrint start from the window's record, not
    // from m_current.
    w.lStartRecord = row;
    const Globals &g = w.globals();
    // Looked up in the log by the contact's id, as the row number here depends on the filter and
    // the logs included.
    const qint32 number = CallOrderPosition(g.Log.path(), g.Log.logName(), m_contacts[row].id);
    w.globals().Report.pickContact(number);
    w.StatusBar1->showMessage(QStringLiteral("QSO Number %1 in Call order").arg(number));
    // A pick made while the design is shown only records the contact; the sheet is drawn only with
    // the preview on and the window once activated.
    if (w.bWasActivated && w.bShowPreviewWindow)
        PrintPreview(w);
}

bool CardPrintingService::knowsPageTool(const QString &id) const
{
    static const QSet<QString> names{"puQSLSettings", "puFilterSettings", "puReportGrid",
                                     "miFilter", "miAllLogs", "save", "miZoom", "puFullPage",
                                     "miPageLayout", "puPageWidth", "miNormal", "print", "miClose",
                                     "miFirst", "miPrevious", "miNext", "miLast",
                                     // the page indicator: a caption, a click on it does nothing
                                     "miPage"};
    // The percentage commands count as known when ZoomPercentOfTool finds a value for them, so
    // they need no entry of their own in the set.
    return names.contains(id) || ZoomPercentOfTool(id);
}

void CardPrintingService::toolClick(Form28 &w, const QString &id)
{
    if (!knowsPageTool(id)) {
        ReportUnknownTool(w, id);
        return;
    }
    const auto is = [&](const char *name) { return id == QLatin1String(name); };
    const int n = int(m_contacts.size());
    if (is("puQSLSettings") || is("puFilterSettings") || is("puReportGrid")) {
        if (is("puFilterSettings")) {
            m_filter = true;
            m_filterAction->setChecked(true);
            // Set before the dialog opens, because reportSettings activates the window again as
            // the dialog closes, and Activated reads this mark to open the filtered source.
            m_filterPending = true;
        }
        // The dialog is modal and the window can be gone when it returns, so this branch touches
        // nothing afterwards.
        w.reportSettings(is("puQSLSettings") ? 1 : is("puFilterSettings") ? 0 : 4);
    } else if (is("miFilter")) {
        Globals &g = w.globals();
        // The switch toggled itself before the command: it was on when it
        // is off now, be it for a filter or for the log window's selection.
        if (!m_filterAction->isChecked()) {
            m_filter = false;
            g.Report.setUseSelection(false);
        } else {
            m_filter = true;
            // A selection in the log window takes precedence: openSource ignores the report filter
            // while useSelection is on.
            g.Report.setUseSelection(w.m_links->logSelectionCount() > 0);
            // Report Settings opens on its filter page; the source below
            // takes its choices (the window's activation as it closes
            // must not open a source of its own first).
            const QPointer<Form28> alive(&w);
            w.reportSettings(0);
            if (!alive)
                return;
        }
        // The button follows the flag again after the dialog; openSource clears both if the filter
        // finds nothing.
        m_filterAction->setChecked(m_filter);
        // The switch takes every contact the log window selected, also of
        // other logs when it shows all of them.
        openSource(w, g.Report.useSelection());
        // Picks the first contact of the new source, and the pick itself draws the preview.
        selectContact(w, 0);
    } else if (is("miAllLogs")) {
        m_allLogs = !m_allLogs;
        if (auto *a = m_bar->findChild<QAction *>(QStringLiteral("miAllLogs")))
            a->setChecked(m_allLogs);
        OpenQsoSource(w);
        // Starts from lStartRecord, limited to the new list, and not from the last contact, where
        // openSource leaves m_current.
        PrintPreview(w);
    } else if (is("save")) {
        SaveAsQslScript(w);
    } else if (is("miZoom")) {
        m_prt->setZoomPercent(m_prt->ZoomPercent() + 20);
        m_normal->setChecked(false);
        m_pageLayout->setChecked(false);
    } else if (is("puFullPage") || is("miPageLayout")) {
        // The zoom call comes before the buttons, as its change signal unchecks both of them.
        m_prt->setZoomMode(3);
        m_normal->setChecked(false);
        m_pageLayout->setChecked(true);
    } else if (is("puPageWidth") || is("miNormal")) {
        m_prt->setZoomMode(4);
        m_normal->setChecked(true);
        m_pageLayout->setChecked(false);
    } else if (const std::optional<int> percent = ZoomPercentOfTool(id)) {
        m_prt->setZoomPercent(*percent);
        m_prt->setZoomMode(0);
        m_normal->setChecked(false);
        m_pageLayout->setChecked(false);
    } else if (is("print")) {
        DoPrint(w);
    } else if (is("miClose")) {
        // Off before the PrintPreview call at the end of this branch, which thereby leads back to
        // the design.
        w.bShowPreviewWindow = false;
        w.StatusBar1->clearMessage();
        w.ResetDrawTools();
        w.ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
        m_filter = false;
        m_filterAction->setChecked(false);
        w.globals().Report.setUseSelection(false);
        w.Pic1->setEditObjects(true);
        PrintPreview(w);
    } else if (is("miFirst")) {
        selectContact(w, 0);
    } else if (is("miPrevious")) {
        // Back over the sheet shown and the one before it. With two cards a sheet and contacts 4
        // and 5 shown, the next index is 6 and this goes to 2; on card paper, contact 4 leaves 5
        // and this goes to 3.
        selectContact(w, std::max(0, m_nextAfterSheet - (m_cardPaper ? 2 : 4)));
    } else if (is("miNext")) {
        // The run left the source on the contact after its sheet.
        selectContact(w, std::min(n - 1, m_nextAfterSheet));
    } else if (is("miLast")) {
        // The last sheet begins one contact earlier on two-card paper: with 10 contacts it starts
        // at index 8, on card paper at 9.
        selectContact(w, std::max(0, n - 1 - (m_cardPaper ? 0 : 1)));
    }
}

// --- Report box ---------------------------------------------------------------------

void CardPrintingService::FollowReportSettings(Form28 &w, const ReportSettings &saved,
                                               bool rebuildReport)
{
    // Settings the window's own opening made are taken at its activation.
    if (!w.bWasActivated)
        return;
    // An orientation chosen elsewhere: the card turns, its objects stay.
    // The preview shows the card as it is; leaving it follows.
    const bool portrait = saved.QSLPortrait();
    // mayTurnCard stands last because it can ask a question: it runs only when the orientation
    // really differs and no preview is shown.
    if (portrait != w.bDesignPortrait && !previewShown() && mayTurnCard(w)) {
        w.bDesignPortrait = portrait;
        // The card size is changed before the surfaces are made and the window laid out, and the
        // canvas is redrawn once both are done.
        w.vCardWidth = portrait ? 3.5 : 5.5;
        w.vCardHeight = portrait ? 5.5 : 3.5;
        prepareSurfaces(w, w.lBackgroundColour);
        w.DesignerLayout();
        w.Pic1->Redraw();
        w.bDesignChanged = true;
    }
    const qint16 format = saved.ReportGridFormat();
    // An unchanged format or one below 1 ends here, unless the caller asked for a new box in any
    // case.
    if ((w.iReportGrid == format || format < 1) && !rebuildReport)
        return;
    w.iReportGrid = format;
    // The box is made anew in the new format, and added where the card has
    // none: a grid format is chosen to be seen.
    w.RemoveReportObject();
    w.AddReportObject();
    // Raised around the tick so that it is not taken for the user's: the box has just been added,
    // and the picker row only has to show it.
    w.bIgnoreItemCheck = true;
    w.List1->setTicked(ReportEntry, true);
    w.bIgnoreItemCheck = false;
    w.Pic1->Redraw();
    w.bDesignChanged = true;
}

bool CardPrintingService::mayTurnCard(Form28 &w)
{
    // Unsaved changes are the only reason to ask; without them the card may turn at once.
    if (!w.bDesignChanged)
        return true;
    const int answer = w.ask(QStringLiteral("Save QSL Changes?"), QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) {
        // The card stays as it is, and the setting goes back to it; a
        // resize meanwhile laid the canvas out for the refused orientation.
        w.globals().Reports.setQSLPortrait(w.bDesignPortrait);
        w.DesignerLayout();
        w.Pic1->Redraw();
        return false;
    }
    // A failed save with an empty m_error means the user left the save dialog or refused to
    // replace a file, so there is nothing to report. The card turns in either case, with its
    // objects kept.
    if (answer == QMessageBox::Yes && !SaveQslScript(w) && !m_error.isEmpty())
        w.notice(m_error, QMessageBox::Warning);
    return true;
}

void CardPrintingService::DrawQslReportBox(Form28 &w, canvas::Pic &pic, bool printCanvas, int left,
                                           int top, int width, int height,
                                           const QString &definition)
{
    ReportBoxDrawing b;
    b.printCanvas = printCanvas;
    b.factor = w.iFactor;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    b.text = definition;
    b.gridFormat = w.iReportGrid;
    b.removeLines = w.bRemoveLines;
    b.removeHeaders = w.bRemoveHeaders;
    // The box is drawn without a contact unless bFillReport was set for this drawing and there is
    // a current contact.
    if (w.bFillReport && current()) {
        m_fillRow = ReportRowOf(*current(),
                                [&w](qint32 f) { return GetBandFromFrequency(w.globals(), f); });
        // The box shows the band as logged; no band and no frequency leave it empty.
        m_fillRow.band = m_fillRow.bandUnknown ? QString() : m_fillRow.bandAsStored;
        // The box's short mark, as its other unknown cells; the print run keeps "unknown".
        if (current()->call.isNull())
            m_fillRow.call = QStringLiteral("unk");
        b.contact = &m_fillRow;
    }
    // A negative result brings no header height, and the value of the last drawing then stays.
    const int header = DrawReportBox(pic, b);
    if (header >= 0)
        m_headerHeight = header;
    // Holds for one drawing only. Whoever wants the contact in the box sets it again before each
    // redraw.
    w.bFillReport = false;
}

// --- Contacts -----------------------------------------------------------------------

void CardPrintingService::openSource(Form28 &w, bool everyCopiedRow)
{
    Globals &g = w.globals();
    ContactSourceRequest r;
    r.currentLog = g.Log.logName();
    // Copied selection rows may come from several logs, so everyCopiedRow lifts the limit to the
    // current log as the All Logs button does.
    r.allLogs = m_allLogs || everyCopiedRow;
    r.useSelection = g.Report.useSelection();
    if (r.useSelection) {
        const BusyPointer busy;
        int missing = 0;
        QString error;
        // With the log window closed there is nothing to copy: LogTemp, which
        // other features share, keeps what it holds.
        const std::optional<QList<qint64>> ids = w.m_links->logSelectionIds();
        if (!ids)
            error = QStringLiteral("the log window is closed");
        // The missing list is tested first, since *ids may be read only when there is one. A
        // failed copy is traced and not shown to the user.
        if (!ids || !CopySelectedToLogTemp(g.Log.path(), *ids, &missing, &error)) {
            DebugTrace(QStringLiteral("QSL selection not copied: ") + error);
            // The filter switch then takes the report filter, as with the
            // log window closed; an empty LogTemp is no selection.
            if (everyCopiedRow) {
                g.Report.setUseSelection(false);
                r.useSelection = false;
                r.allLogs = m_allLogs;
            }
        }
    }
    // With rows selected in the log those rows are the cards, whatever the
    // report filter (its boxes are off for a selection).
    if (m_filter && !r.useSelection) {
        r.filterSql = g.Report.filterSql();
        r.filterValues = g.Report.filterValues();
        r.firstQso = g.Report.firstQso();
        r.lastQso = g.Report.lastQso();
    }
    // The first of up to two loads; the second is made only for a selection that turned out empty.
    ContactSource s = LoadCardContacts(g.Log.path(), r);
    // The loader can answer with a lower first number than was asked for. The stored range then
    // takes that number and keeps its end.
    if (s.firstQso < r.firstQso)
        g.Report.setRange(s.firstQso, g.Report.lastQso());
    // A selection that holds nothing falls back to the log, as a filter does.
    if (s.error.isEmpty() && s.contacts.isEmpty() && r.useSelection && !s.filterDropped) {
        // The second load drops the selection and the filter and takes the log alone, or every log
        // if All Logs is on. filterDropped is set after it, because the result replaces s as a
        // whole.
        r.useSelection = false;
        r.allLogs = m_allLogs;
        r.filterSql.clear();
        r.filterValues.clear();
        s = LoadCardContacts(g.Log.path(), r);
        s.filterDropped = true;
    }
    // An error is only traced; the contacts that came with the result are used as they are.
    if (!s.error.isEmpty())
        DebugTrace(QStringLiteral("QSL contacts: ") + s.error);
    if (s.filterDropped) {
        w.notice(QStringLiteral("No records found, filter has been removed."),
                 QMessageBox::Information);
        m_filter = false;
        // The source can be opened before the preview page exists, when there is no button to
        // clear.
        if (m_filterAction)
            m_filterAction->setChecked(false);
    }
    // The list widget is filled from m_contacts, so the move has to come before fillList.
    m_contacts = std::move(s.contacts);
    // Rests on the last contact: 10 contacts give 9, and an empty list gives 0.
    m_current = m_contacts.isEmpty() ? 0 : int(m_contacts.size()) - 1;
    m_sourceOpened = true;
    fillList();
}

void CardPrintingService::ensureSource(Form28 &w)
{
    // A source opened earlier stays, even one that came out empty.
    if (m_sourceOpened)
        return;
    // Every contact of every log in call order, as at the window's opening.
    ContactSourceRequest r;
    r.currentLog = w.globals().Log.logName();
    r.allLogs = true;
    ContactSource s = LoadCardContacts(w.globals().Log.path(), r);
    if (!s.error.isEmpty())
        DebugTrace(QStringLiteral("QSL contacts: ") + s.error);
    m_contacts = std::move(s.contacts);
    // Starts at the first contact, unlike openSource. There is no notice for an empty list here;
    // PrintPreview gives one if the preview needs contacts.
    m_current = 0;
    m_sourceOpened = true;
    fillList();
}

qint32 CardPrintingService::ContactPosition(Form28 &, qint64 id)
{
    // A hit also makes the contact the current one. An unknown id returns 0, the same as the first
    // contact, and leaves m_current alone.
    for (int i = 0; i < m_contacts.size(); ++i) {
        if (m_contacts[i].id == id) {
            m_current = i;
            return i;
        }
    }
    return 0;
}

// --- Preview and print ----------------------------------------------------------------

bool CardPrintingService::PreparePrintFile(Form28 &w)
{
    // Enlarged by iFactor, which the caller must have set: 2 for the preview, 3 for printing. It
    // also has to run before designOf, which copies m_card.
    m_card = EnlargedDesignPicture(*w.Pic1, *w.Pic2, w.iFactor,
                                   QSize(int(w.cardPixelsWide()), int(w.cardPixelsHigh())),
                                   w.lBackgroundColour, [&w] { w.CaptureObjectAttributes(); });
    // The picture in memory is enough for success, even when keepPrintPicture reports that it
    // could not keep it.
    return w.keepPrintPicture(m_card, QMessageBox::NoIcon) || !m_card.isNull();
}

CardRunDesign CardPrintingService::designOf(Form28 &w) const
{
    // A copy of what the run needs, taken at its start: a print job lays out its sheets over many
    // timer ticks and uses these values throughout.
    CardRunDesign d;
    d.card = m_card;
    d.factor = w.iFactor;
    d.tppX = w.twipsPerPixelX();
    d.tppY = w.twipsPerPixelY();
    d.cardWidthInches = w.vCardWidth;
    d.cardHeightInches = w.vCardHeight;
    const int report = w.Pic1->ObjectIndex(QStringLiteral("report"));
    // Canvas objects are numbered from 1, so an index of 0 or less means there is no such object.
    d.hasReport = report > 0;
    d.reportIndex = report;
    if (d.hasReport) {
        d.reportLeft = w.Pic1->ObjectLeft(report);
        d.reportTop = w.Pic1->ObjectTop(report);
        d.reportWidth = w.Pic1->ObjectWidth(report);
        d.reportHeight = w.Pic1->ObjectHeight(report);
        d.reportObjectText = w.Pic1->ObjectText(report);
    }
    d.reportHeaderHeight = m_headerHeight;
    d.grid = w.iReportGrid;
    d.trimGuidesOff = w.bTrimGuidesOff;
    // Only fields present on the canvas are passed on, with their place and attributes.
    for (const QString &name : CardFieldNames()) {
        const int i = w.Pic1->ObjectIndex(name);
        if (i > 0)
            d.fields << CardFieldObject{name, w.Pic1->ObjectLeft(i), w.Pic1->ObjectTop(i),
                                        w.Pic1->ObjectAttributes(i)};
    }
    d.composed = m_composed;
    d.designMode = !w.inPreview();
    const Globals &g = w.globals();
    d.cardRequest = w.cardRequest().pending();
    d.requestId = w.cardRequest().id;
    d.offsetH = g.Reports.QSLIndexCardH();
    d.offsetV = g.Reports.QSLIndexCardV();
    return d;
}

void CardPrintingService::PrintPreview(Form28 &w)
{
    printing::PrintSurface &p = prt(w);
    if (m_run)
        return; // a print job is laying out its sheets
    // Loads contacts only if no command has opened a source yet.
    ensureSource(w);
    p.BeginPreview();
    w.iFactor = 2;
    const bool preview = w.bShowPreviewWindow || m_listPreviewRequest;
    // Only the preview needs contacts: the way back to the design is never refused.
    if (m_contacts.isEmpty() && preview) {
        w.notice(QStringLiteral("No log entries found."), QMessageBox::Warning);
        return;
    }
    const PaperInfo paper = PaperOfCode(p.PaperSize());
    // The card size goes in as twips: 5.5 by 3.5 inches are 7920 by 5040. The result decides the
    // sheet label here and the step width of the paging commands.
    m_cardPaper =
        PlanSheet(paper, int(1440 * w.vCardWidth), int(1440 * w.vCardHeight), 0, 0).cardPaper;
    if (!m_contacts.isEmpty()) {
        // The record may come from a longer list than the present one: 12 with 10 contacts becomes
        // 9.
        m_current = std::clamp(int(w.lStartRecord), 0, int(m_contacts.size()) - 1);
        m_pageLabel->setText(QStringLiteral("  ") +
                             SheetLabel(m_current, int(m_contacts.size()), m_cardPaper) +
                             QStringLiteral("  "));
    }
    if (preview) {
        m_listPreviewRequest = false;
        w.setPreviewCaption(PreviewCaption);
        // Renews m_card from the present design; designOf below copies it into the run.
        PreparePrintFile(w);
        w.ActiveBar1->setBandVisible(QStringLiteral("Paint"), false);
        w.ActiveBar1->setBandVisible(QStringLiteral("Fonts"), false);
        w.ActiveBar1->RecalcLayout();
        w.content()->hide();
        w.StatusBar1->show();
        // Takes the size of the design area it replaces, but at least 900 by 640.
        m_page->setFixedSize(std::max(w.content()->width(), 900),
                             std::max(w.content()->height(), 640));
        m_page->show();
        // A run local to this call that lays out one sheet at once, whereas DoPrint keeps its run
        // in m_run across timer ticks. Its results are copied out before it ends.
        CardPrintRun run(p, designOf(w), m_contacts,
                         [&w](qint32 f) { return GetBandFromFrequency(w.globals(), f); });
        run.RunAll(paper, m_current, 1);
        m_reportText = run.result().reportText;
        m_composed = run.result().composed;
        m_nextAfterSheet = run.result().nextIndex;
        if (!m_list->hasFocus())
            m_list->setFocus();
        {
            // The mark is put back when the block ends. The row is only shown as current here; the
            // handler skips listSelected while the mark is set.
            const QScopedValueRollback marking(m_markingRow, true);
            m_list->setCurrentRow(m_current);
        }
        return;
    }
    // Back to design mode.
    p.DiscardDocument();
    // Hidden before the FollowReportSettings call at the end, which does not turn the card while
    // the preview page is visible.
    m_page->hide();
    w.StatusBar1->hide();
    w.setCaption(DesignCaption(w.sTemplateFile));
    w.ActiveBar1->setBandVisible(QStringLiteral("Paint"), true);
    w.ActiveBar1->RecalcLayout();
    w.content()->show();
    w.Pic1->Redraw();
    // An orientation saved while the preview was up.
    FollowReportSettings(w, w.globals().Reports, false);
}

void CardPrintingService::DoPrintPreview(Form28 &w)
{
    m_filter = false;
    w.ResetDrawTools();
    w.ActiveBar1->setChecked(QStringLiteral("tbQSLSelect"), true);
    ensurePage(w);
    m_filterAction->setChecked(false);
    w.bShowPreviewWindow = true;
    OpenQsoSource(w);
    // Reset after the source was opened, because openSource leaves the current contact on the last
    // one, and this command begins at the first.
    w.lStartRecord = 0;
    m_current = 0;
    PrintPreview(w);
}

PrintPlan PlanPrintDialog(bool designMode, bool hasReport, int contacts, bool cardPaper, int start)
{
    PrintPlan p;
    p.contacts = contacts;
    // The cap is for the preview's contacts alone, as design mode prints a single sheet. It turns
    // 12000 contacts into 5000, which is 2500 two-card pages.
    if (!designMode && contacts > 5000) {
        p.warnTooMany = true;
        p.contacts = 5000;
    }
    PrintChoice &c = p.choice;
    c.allowSelection = c.allowPages = !designMode;
    // Two cards share a page and an odd last one gets its own: 11 contacts give (11 + 1) / 2 = 6
    // pages, or 11 on card paper.
    c.maxPage = designMode ? 1 : cardPaper ? p.contacts : (p.contacts + 1) / 2;
    c.maxPage = std::max(1, c.maxPage);
    // The page that holds the current contact: index 4 is on page 4 / 2 + 1 = 3, on card paper on
    // page 5.
    c.fromPage = c.toPage = cardPaper ? start + 1 : start / 2 + 1;
    // Without a report box the plan is one page, and the dialog offers neither a selection nor a
    // page range.
    if (!hasReport) {
        c.allowSelection = c.allowPages = false;
        c.maxPage = 1;
    }
    // Done last, since maxPage may have dropped to 1 above: a current page of 3 then becomes 1.
    c.fromPage = c.toPage = std::clamp(c.fromPage, 1, c.maxPage);
    return p;
}

PrintStart StartOfChoice(const PrintChoice &c, bool cardPaper, int currentStart)
{
    switch (c.range) {
    case PrintChoice::Range::Selection:
        // The first value is the number of sheets, the second the index of the first contact.
        return {1, currentStart};
    case PrintChoice::Range::Pages: {
        // A reversed range shrinks to its first page: 5 to 3 is read as 5 to 5.
        const int from = std::max(1, c.fromPage), to = std::max(from, c.toPage);
        // Pages 3 to 5 are three sheets, beginning at contact index 4 with two cards a page and at
        // 2 on card paper.
        return {to - from + 1, cardPaper ? from - 1 : (from - 1) * 2};
    }
    case PrintChoice::Range::All:
        break;
    }
    // The sheet count comes from the dialog's highest page, so the 5000-contact cap applies here.
    return {std::max(1, c.maxPage), 0};
}

void CardPrintingService::DoPrint(Form28 &w)
{
    // A second print command during a running job is ignored.
    if (m_run)
        return;
    printing::PrintSurface &p = prt(w);
    ensureSource(w);
    QPrinter &printer = p.printer();
    const bool designMode = !w.inPreview();
    const int contacts = int(m_contacts.size());
    // The paper before the dialog: the page range offered is worked out with it, while the run
    // takes the paper chosen in the dialog.
    const PaperInfo before = PaperOfCode(p.PaperSize());
    const bool cardPaper =
        PlanSheet(before, int(1440 * w.vCardWidth), int(1440 * w.vCardHeight), 0, 0).cardPaper;
    PrintPlan plan = PlanPrintDialog(designMode, w.Pic1->ObjectIndex(QStringLiteral("report")) > 0,
                                     contacts, cardPaper, int(w.lStartRecord));
    if (plan.warnTooMany &&
        w.ask(QStringLiteral("Velorin has found %1 cards to be printed.  Only the first 5000 "
                             "cards will be included (or use 'Selection').")
                  .arg(contacts),
              QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    PrintChoice choice = plan.choice;
    // The printer object is used again for each job, so its settings are prepared before the
    // dialog reads them.
    printing::OfferAllPagesOneCopy(printer);
    if (!m_dialogs->printDialog(printer, choice))
        return;
    // The choice to save a print file leads to Save As, and no job is started.
    if (printing::TakeSaveAsPrintFile(printer)) {
        SaveAsQslScript(w);
        return;
    }
    const PrintStart start =
        designMode ? PrintStart{1, 0} : StartOfChoice(choice, cardPaper, int(w.lStartRecord));
    // The paper as the dialog left it.
    const QSizeF points = printer.pageLayout().pageSize().size(QPageSize::Point);
    // Points times 20 are twips: a page of 612 by 792 points becomes 12240 by 15840.
    PaperInfo paper{int(RoundEven(points.width() * 20)), int(RoundEven(points.height() * 20)), 1};
    // When the lookup answers 256, the surface keeps the paper code it has.
    p.setPaperSize(printing::PaperCodeForPageSize(printer.pageLayout().pageSize()) == 256
                       ? p.PaperSize()
                       : printing::PaperCodeForPageSize(printer.pageLayout().pageSize()));
    // Set before PreparePrintFile, which enlarges the card by this factor, and before designOf,
    // which passes it to the run.
    w.iFactor = 3;
    const QString temp = QDir(w.dataFolder()).filePath(QStringLiteral("temp.bmp"));
    if (QFile::exists(temp))
        QFile::remove(temp);
    PreparePrintFile(w);
    p.BeginPrinting();
    // Only a selection can get here with a negative value, since it takes lStartRecord unchanged;
    // pages, all and design mode start at 0 or above.
    if (start.start < 0) {
        w.notice(QStringLiteral("Velorin Print has encountered a bad record number (%1).")
                     .arg(start.start),
                 QMessageBox::Warning);
        return;
    }
    // The 5000-card limit bounds the sheets the dialog offers, not the
    // source: Selection prints the current contact wherever it stands.
    m_run = std::make_unique<CardPrintRun>(p, designOf(w), m_contacts, [&w](qint32 f) {
        return GetBandFromFrequency(w.globals(), f);
    });
    m_run->Begin(paper, start.start, start.sheets);
    // With slices off, the whole job is laid out in this call, without a progress box or a timer.
    if (!m_dialogs->slices) {
        while (m_run->Sheet()) {
        }
        finishRun(w, false);
        return;
    }
    m_progress = new QProgressDialog(QStringLiteral("Printing QSL cards..."),
                                     QStringLiteral("Cancel"), 0, m_run->sheetCount(), &w);
    m_progress->setWindowTitle(QStringLiteral("Velorin"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(500);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    // The test for m_run covers a Cancel that arrives when the job has already ended.
    QObject::connect(m_progress, &QProgressDialog::canceled, m_page, [this, &w] {
        if (m_run)
            finishRun(w, true);
    });
    // A child of the page, so the timer goes with it when the window closes during a job.
    m_slices = new QTimer(m_page);
    QObject::connect(m_slices, &QTimer::timeout, m_page, [this, &w] {
        if (!m_run)
            return;
        bool more = true;
        // Up to 20 sheets a tick, then control returns to the event loop, so the window repaints
        // and Cancel is noticed.
        for (int i = 0; i < 20 && more; ++i)
            more = m_run->Sheet();
        // setValue handles waiting events for a modal dialog, so Cancel can end the job inside
        // this call. The finishRun that may follow then finds no run and returns.
        if (m_progress)
            m_progress->setValue(m_run->result().sheets);
        if (!more)
            finishRun(w, false);
    });
    // An interval of 0 fires again as soon as the waiting events are handled.
    m_slices->start(0);
}

void CardPrintingService::finishRun(Form28 &w, bool cancelled)
{
    if (m_slices) {
        m_slices->stop();
        m_slices->deleteLater();
    }
    // Taken out of the member first, so from here on the service counts as idle and a second call
    // ends at the test for run below.
    std::unique_ptr<CardPrintRun> run = std::move(m_run);
    if (m_progress) {
        QPointer<QProgressDialog> progress = m_progress;
        m_progress = nullptr;
        // Closing a progress dialog emits canceled, which would come back here as a cancellation.
        // The member was cleared before for the same reason: the dialog deletes itself on closing.
        progress->blockSignals(true);
        progress->close();
    }
    if (!run)
        return;
    // A cancelled job is thrown away as a whole: the document is aborted, no contact is marked,
    // and the surface returns to preview mode.
    if (cancelled) {
        m_prt->AbortDocument();
        m_prt->DiscardDocument();
        m_prt->BeginPreview();
        return;
    }
    if (run->result().failed) {
        // Stopped by a failing step with the trace switch on: nothing goes
        // to the printer and nothing is marked.
        m_prt->AbortDocument();
        m_prt->DiscardDocument();
        m_prt->BeginPreview();
        return;
    }
    // Ends the document; the contacts are marked as sent only if this succeeds.
    const bool printed = run->End();
    // Kept for a later Save As, which writes these texts into the card file.
    m_reportText = run->result().reportText;
    m_composed = run->result().composed;
    m_prt->BeginPreview();
    if (!printed) {
        // The document's end is outside the run's steps: its failure is the
        // caller's box alone.
        w.notice(QStringLiteral("The QSL cards were not printed: ") + m_prt->LastError(),
                 QMessageBox::Warning);
        return;
    }
    Globals &g = w.globals();
    // Marking printed cards as sent is an option; without it the log stays as it is.
    if (!g.Reports.ConvertPtoYQSL())
        return;
    QList<qint64> pending;
    const QList<qint64> &printedIds = run->result().printed;
    // Both conditions must hold: if contacts 7 and 9 were printed and only 9 has the pending mark,
    // only 9 is changed.
    for (const CardContact &c : std::as_const(m_contacts))
        if (IsPendingQslSent(c.qslSent.toString()) && printedIds.contains(c.id))
            pending << c.id;
    // A negative result is the failure; the contacts in memory then keep their old mark, like the
    // log.
    if (MarkPendingQslSent(g.Log.path(), pending, QDateTime::currentDateTimeUtc()) < 0) {
        QslPrintStepFailed(
            QStringLiteral("The printed cards could not be marked sent in the log."));
        w.notice(QStringLiteral("The printed cards could not be marked sent in the log."),
                 QMessageBox::Warning);
        return;
    }
    // Other windows are told only when at least one contact was due to be marked.
    if (!pending.isEmpty())
        ContactsWritten(g.Log);
    // The loaded contacts follow the log, so printing the same list again does not find them
    // pending.
    for (CardContact &c : m_contacts)
        if (pending.contains(c.id))
            c.qslSent = QStringLiteral("Y");
}

void CardPrintingService::ShowPrinterDialog(Form28 &w, const QString &)
{
    printing::PrintSurface &p = prt(w);
    // The main window's Print Setup shows the preview again when the paper changed.
    if (p.PageSetupDialog(&w))
        w.prtPaperSize = p.PaperSize();
}

void CardPrintingService::ShowContactMenu(Form28 &w, const QPoint &globalPosition)
{
    // The window's own right button offers it in design mode too; its
    // commands work on the print bar, which may not exist yet.
    ensurePage(w);
    QMenu menu(&w);
    menu.setObjectName(QStringLiteral("RightMouse"));
    for (const auto &[id, caption] : {std::pair{"puQSLSettings", "QSL Settings..."},
                                      std::pair{"puFilterSettings", "&Filter Settings..."},
                                      std::pair{"puReportGrid", "Report Grid..."}}) {
        QAction *a = menu.addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(id));
    }
    // exec waits for the choice and returns null when the menu is dismissed. The action's object
    // name is the command id that toolClick expects.
    if (QAction *chosen = menu.exec(globalPosition))
        toolClick(w, chosen->objectName());
}

// --- Templates ----------------------------------------------------------------------

namespace {

// The picture objects that travel with a template: bmp objects whose file
// reads as a picture.
QStringList DesignPictures(Form28 &w)
{
    QStringList files;
    // Looking up the paths must not count as an edit, so the changed mark is put back as it was
    // before returning.
    const bool changed = w.bDesignChanged;
    for (int i = 1; i <= w.Pic1->ObjectCount(); ++i) {
        if (!w.Pic1->ObjectName(i).toLower().startsWith(QLatin1String("bmp")))
            continue;
        const QString path = w.GetPicturePath(i);
        // The file is loaded to find out whether it is a picture; one that cannot be read is left
        // out without a message.
        if (!path.isEmpty() && !QImage(path).isNull())
            files << path;
    }
    w.bDesignChanged = changed;
    return files;
}

} // namespace

bool CardPrintingService::writeDesign(Form28 &w, const QString &path, bool)
{
    Globals &g = w.globals();
    TemplateOptions o;
    o.externalFiles = DesignPictures(w);
    o.background = w.lBackgroundColour;
    o.removeLines = w.bRemoveLines;
    o.removeHeaders = w.bRemoveHeaders;
    // The grid format goes into the template only if the card has a report box.
    if (w.Pic1->ObjectIndex(QStringLiteral("report")) > 0)
        o.grid = g.Reports.ReportGridFormat();
    o.height = w.vCardHeight;
    o.width = w.vCardWidth;
    o.callFont = w.sCurrentFont;
    o.trimGuidesRemoved = w.bTrimGuidesOff;
    // A missing target folder is made first; if that fails, the write below fails and gives the
    // reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The options travel as comment lines in the script, and loadDesign gets them back through
    // ReadTemplateOptions. A failure leaves its text in m_error for the caller to show.
    if (!w.Pic1->SaveScript(path,
                            TemplateCommentLines(QDate::currentDate(), g.MyCall, MakerUrl, o))) {
        m_error = QStringLiteral("The QSL design could not be written to ") + path +
                  QStringLiteral(": ") + w.Pic1->LastError();
        return false;
    }
    return true;
}

bool CardPrintingService::writeWaiting(Form28 &w, const QString &path, bool withCardTexts)
{
    // Shows the busy pointer until this function returns, so a message the caller gives afterwards
    // appears with the normal one.
    const BusyPointer busy;
    return writeDesign(w, path, withCardTexts);
}

void CardPrintingService::composedTexts(Form28 &w)
{
    // The fields but the combined rig and power line.
    for (int i = 0; i < CardFieldNames().size() && i < 6; ++i)
        if (w.Pic1->ObjectIndex(CardFieldNames()[i]) > 0)
            w.Pic1->SetObjectText(CardFieldNames()[i], m_composed[size_t(i)]);
}

void CardPrintingService::placeholderTexts(Form28 &w)
{
    ShowContactSamples(w, FieldSources());
}

bool CardPrintingService::SaveQslScript(Form28 &w)
{
    m_error.clear();
    QString target = w.sTemplateFile;
    // A template that still exists is overwritten without a question; the dialog comes up only for
    // a design without a file.
    if (target.isEmpty() || !QFile::exists(target)) {
        int row = 1;
        target =
            m_dialogs->saveFile(QStringLiteral("Save QSL Design Template"), qslFolder(w),
                                {QStringLiteral("QSL Design Template (*.qtt)")}, QString(), &row);
        // False with m_error empty is a cancelled save, false with a text a failed one. Callers
        // use this to decide whether there is something to report.
        if (target.isEmpty())
            return false;
        // A name with any dot is kept as typed; "card" becomes "card.qtt".
        if (!FileNameOf(target).contains(QLatin1Char('.')))
            target += QStringLiteral(".qtt");
        if (!AskReplace(w, target))
            return false;
    }
    // The changed mark stays until the file is written.
    if (!writeDesign(w, target, false))
        return false;
    // The file also becomes the default script in the report settings, and only after it was
    // written.
    w.sTemplateFile = target;
    w.globals().Reports.setQSLDefaultScript(target);
    w.bDesignChanged = false;
    return true;
}

void CardPrintingService::SaveAsQslScript(Form28 &w)
{
    m_error.clear();
    const bool designMode = !w.inPreview();
    bool designWritten = false;
    if (designMode) {
        const QStringList filters{QStringLiteral("QSL Design Template (*.qtt)"),
                                  QStringLiteral("Bitmap Graphics File (*.bmp)"),
                                  QStringLiteral("JPG Graphics File (*.jpg)"),
                                  QStringLiteral("Compressed (*.zip)")};
        // The suggestion keeps the part before the first dot: "card.v2.qcd" is offered as
        // "card.qtt".
        const QString name = FileNameOf(w.sTemplateFile);
        const QString suggested = name.contains(QLatin1Char('.'))
                                      ? name.section(QLatin1Char('.'), 0, 0) + ".qtt"
                                      : name + QStringLiteral(".qtt");
        int row = 1;
        QString path = m_dialogs->saveFile(QStringLiteral("Save QSL Template As"), qslFolder(w),
                                           filters, suggested, &row);
        if (path.isEmpty())
            return;
        static const char *extensions[] = {"qtt", "bmp", "jpg", "zip"};
        // The row indexes the four extensions below, so a value outside 1 to 4 is pulled in first.
        row = std::clamp(row, 1, 4);
        path = ForcedExtension(path, QString::fromLatin1(extensions[row - 1]));
        if (row == 4) {
            saveTemplateZip(w, path);
            return;
        }
        if (row == 1) {
            if (!AskReplace(w, path))
                return;
            // A template is saved with the sample texts, not with those of a contact.
            placeholderTexts(w);
            if (!writeWaiting(w, path, false)) {
                w.notice(m_error, QMessageBox::Warning);
                return;
            }
            w.sTemplateFile = path;
            w.bDesignChanged = false;
            designWritten = true;
        } else if (row == 2 || row == 3) {
            if (!AskReplace(w, path))
                return;
            // A picture export leaves the template file and the changed mark alone; designWritten
            // stays false, so nothing is read back.
            if (!w.Pic1->SaveBitmap(path, QString())) {
                w.notice(QStringLiteral("The card picture could not be written to ") + path,
                         QMessageBox::Warning);
                return;
            }
        }
    } else {
        const QStringList filters{
            QStringLiteral("QSL Card File (*.qcd)"), QStringLiteral("HTML (Web) File (*.htm)"),
            QStringLiteral("Bitmap Graphics (*.bmp)"), QStringLiteral("JPG Graphics (*.jpg)"),
            QStringLiteral("Compressed (*.zip)")};
        int row = m_previewSaveRow;
        QString path = m_dialogs->saveFile(QStringLiteral("Save QSL As"), qslFolder(w), filters,
                                           w.globals().Log.logName(), &row);
        // Remembered before the test for an empty path, so the type is kept even when no name
        // comes back.
        if (row >= 1 && row <= filters.size())
            m_previewSaveRow = row;
        if (path.isEmpty())
            return;
        if (row == 5) {
            // Packs the saved template file with its pictures, not the card with the contact
            // shown.
            saveTemplateZip(w, ForcedExtension(path, QStringLiteral("zip")));
            return;
        }
        if (row <= 1) {
            if (!FileNameOf(path).contains(QLatin1Char('.')))
                path += QStringLiteral(".qcd");
            if (!AskReplace(w, path))
                return;
            // The card carries the contact shown.
            composedTexts(w);
            if (w.Pic1->ObjectIndex(QStringLiteral("report")) > 0)
                w.Pic1->SetObjectText(QStringLiteral("report"), m_reportText);
            const bool ok = writeWaiting(w, path, true);
            // The samples return whether or not the file was written, so the contact's texts do
            // not stay in the design.
            placeholderTexts(w);
            if (!ok) {
                w.notice(m_error, QMessageBox::Warning);
                return;
            }
            w.sTemplateFile = path;
            designWritten = true;
        } else {
            const QString extension = row == 2   ? QStringLiteral("htm")
                                      : row == 3 ? QStringLiteral("bmp")
                                                 : QStringLiteral("jpg");
            path = ForcedExtension(path, extension);
            // A page written before is replaced without a question.
            const bool picture = row != 2;
            if (picture && !AskReplace(w, path))
                return;
            // A card picture shows the shown contact, also with the texts
            // composed for its fields; the page the source's first contact.
            if (picture)
                composedTexts(w);
            // For the web page the current contact is set to the first one while the picture is
            // made. The old index is kept in shown and put back below.
            const int shown = std::exchange(m_current, picture ? m_current : 0);
            // DrawQslReportBox fills in the contact only with this set, and clears it after one
            // drawing.
            w.bFillReport = true;
            w.Pic1->Redraw();
            const QImage card = w.Pic1->RenderImage();
            w.bFillReport = false;
            m_current = shown;
            if (picture)
                placeholderTexts(w);
            // Drawn again so the canvas shows the design with its samples and no longer the
            // contact.
            w.Pic1->Redraw();
            bool ok = false;
            if (row == 2) {
                // The card goes beside the page, under a name no picture there has.
                const QFileInfo pageFile(path);
                // The new name avoids overwriting a picture in the page's folder, which an earlier
                // page may still show.
                const QString picture = FreeNumberedName(
                    pageFile.path(), pageFile.completeBaseName(), QStringLiteral("jpg"));
                const QString picturePath = pageFile.dir().filePath(picture);
                // The page is written in UTF-8 and says so, beside the old
                // page and then put in its place: a failure leaves the old one.
                ok = canvas::WritePictureFile(card, picturePath) &&
                     platform::WritePrivateFile(
                         path, "<HTML>\r\n<HEAD>\r\n"
                               "<meta http-equiv=Content-Type content=\"text/html; "
                               "charset=utf-8\"> \r\n"
                               "<META NAME=\" GENERATOR\" Content=\"Quorvane Velorin 1#\" >\r\n"
                               "<TITLE>Velorin Instant Web Page</TITLE>\r\n"
                               "</HEAD>\r\n<BODY bgcolor=\"#EBEAE0\">\r\n<center>\r\n<img src=\"" +
                                   picture.toHtmlEscaped().toUtf8() +
                                   "\">\r\n<br>\r\n<hr>\r\n</center>\r\n</BODY>\r\n</HTML>\r\n");
            } else {
                ok = canvas::WritePictureFile(card, path);
            }
            if (!ok)
                w.notice(QStringLiteral("The card could not be written to ") + path,
                         QMessageBox::Warning);
            return;
        }
    }
    // Only files whose path contains ".qtt" are loaded again; a saved .qcd card just gets its
    // caption.
    if (designWritten) {
        // The written design is read back in.
        const BusyPointer busy;
        w.setCaption(DesignCaption(w.sTemplateFile));
        if (w.sTemplateFile.contains(QLatin1String(".qtt"))) {
            w.sQSLScript = w.sTemplateFile;
            loadDesign(w, w.sTemplateFile, 1);
            w.setCaption(DesignCaption(w.sTemplateFile));
        }
    }
    if (w.sTemplateFile.contains(QLatin1String("qtt")))
        placeholderTexts(w);
    // The reload painted the card afresh, without the grid the button shows.
    if (w.ActiveBar1->isChecked(QStringLiteral("miGrid")))
        w.ShowLayoutGrid();
}

bool CardPrintingService::OpenQslScript(Form28 &w, bool &force)
{
    m_error.clear();
    if (w.bDesignChanged) {
        const int answer = w.ask(QStringLiteral("Save QSL Changes?"), QMessageBox::Question,
                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return false;
        // The open stops when the save did not happen, so unsaved changes are not replaced. A
        // cancelled save has no text in m_error and shows no message.
        if (answer == QMessageBox::Yes && !SaveQslScript(w)) {
            if (!m_error.isEmpty())
                w.notice(m_error, QMessageBox::Warning);
            return false;
        }
    }
    int filter = 1;
    // The helper decides between the script already known and the dialog, which is passed as a
    // function and so opens only if it is called. filter receives the type chosen there.
    const QString path = TemplateToOpen(w.sQSLScript, force, filter, [&](int *chosen) {
        return m_dialogs->openTemplate(qslFolder(w), chosen);
    });
    if (path.isEmpty())
        return false;
    if (!QFile::exists(path)) {
        w.notice(QStringLiteral("File not found."), QMessageBox::Warning);
        // As after an open, no field stays highlighted.
        w.List1->highlightNone();
        return false;
    }
    QString templatePath = path;
    // An archive is unpacked first, and the template found in it is loaded in its place.
    if (path.contains(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        const std::optional<QString> unpacked = ExtractTemplateZip(w, path);
        if (!unpacked) {
            w.notice(m_error, m_errorIcon);
            return false;
        }
        templatePath = *unpacked;
    }
    if (!loadDesign(w, templatePath, filter)) {
        w.notice(m_error, QMessageBox::Warning);
        return false;
    }
    // Keeps the path that was opened, for an archive the .zip itself, while loadDesign has put the
    // unpacked template into sTemplateFile.
    w.sQSLScript = path;
    return true;
}

bool CardPrintingService::loadDesign(Form28 &w, const QString &path, int filter)
{
    Globals &g = w.globals();
    // Read in full before the window is touched: a file that cannot be read leaves the present
    // design as it is.
    std::optional<TemplateScript> script = ReadTemplateScript(path, QStringLiteral("QSL"), m_error);
    if (!script)
        return false;
    const QByteArray &content = script->content;
    canvas::ScriptReadResult &read = script->read;
    const ReadOptions o = ReadTemplateOptions(content);
    w.sTemplateFile = path;
    w.setCaption(DesignCaption(path));
    w.bDesignChanged = false;
    w.Pic1->ClearObjects();
    w.Pic1->AddObjects(read.objects);
    w.vCardHeight = o.height > 0 ? o.height : 3.5;
    w.vCardWidth = o.width > 0 ? o.width : 5.5;
    // If either measure is missing, both go back to 5.5 by 3.5 inches, so one stored value is not
    // combined with a default.
    if (o.height <= 0 || o.width <= 0)
        w.vCardHeight = 3.5, w.vCardWidth = 5.5;
    // The orientation is derived from the size: 3.5 wide and 5.5 high is portrait, and an equal
    // width and height count as landscape.
    w.bDesignPortrait = w.vCardWidth < w.vCardHeight;
    g.Reports.setQSLPortrait(w.bDesignPortrait);
    // Switches the template does not mention keep the window's present setting.
    if (o.removeLines)
        w.bRemoveLines = *o.removeLines;
    if (o.removeHeaders)
        w.bRemoveHeaders = *o.removeHeaders;
    if (o.trim)
        w.bTrimGuidesOff = true;
    // Only the formats 1 and 2 are taken from a template; another number leaves the setting
    // unchanged.
    if (o.grid && (*o.grid == 1 || *o.grid == 2))
        g.Reports.setReportGridFormat(qint16(*o.grid));
    w.sCurrentFont = o.callFont.value_or(QStringLiteral("Arial"));
    w.Pic1->SetFontName(w.sCurrentFont);
    // Station texts go in only for filter 1; with another type the objects keep the texts stored
    // in the file.
    if (filter == 1)
        applyStationFields(w);
    applyTicks(w);
    relinkPictures(w);
    // Comes after the card size is set and before the layout and the redraw, the same order as
    // when the card turns.
    prepareSurfaces(w, o.background.value_or(0));
    w.DesignerLayout();
    w.Pic1->Redraw();
    w.List1->highlightNone();
    // The template's grid format reaches every holder, this window too.
    w.tellReportSettings();
    return true;
}

void CardPrintingService::applyStationFields(Form28 &w)
{
    const Globals &g = w.globals();
    // The per-contact fields show their samples, the QSL note's too; the
    // rig and power fields as the current radio allows.
    placeholderTexts(w);
    ApplyStationTexts(
        w, StationTexts(w) + ContactFieldTexts(w, FieldSources()),
        [&w](const QString &name, const QString &text) { w.SetFieldText(name, text); });
    // The box loses its stored text but keeps its place, which is noted in the window.
    if (const int r = w.Pic1->ObjectIndex(QStringLiteral("report")); r > 0) {
        w.Pic1->SetObjectText(QStringLiteral("report"), QString());
        w.lReportLeft = w.Pic1->ObjectLeft(r);
        w.lReportTop = w.Pic1->ObjectTop(r);
    }
    // The call sign as wide as the text it replaces; without a call of the
    // station's the field stays, empty.
    if (g.MyCall.isEmpty())
        w.Pic1->SetObjectText(QStringLiteral("Call"), QString());
    else
        RefitCallObject(*w.Pic1, QStringLiteral("Call"), g.MyCall);
}

void CardPrintingService::applyTicks(Form28 &w)
{
    // The 25 rows are cleared first, so ticks of the previous design do not survive into this one.
    for (int i = 0; i < FieldEntryCount; ++i) {
        w.bIgnoreItemCheck = true;
        w.List1->setTicked(i, false);
    }
    for (int i = 1; i <= w.Pic1->ObjectCount(); ++i) {
        const QString name = w.Pic1->ObjectName(i);
        // Names compare in lower case: a template's "report" ticks "Report".
        const auto &catalogue = QslFieldCatalogue();
        for (int entry = 0; entry < FieldObjectCount; ++entry) {
            // compare returns 0 for equal names, so a non-zero result moves on to the next entry.
            // The first match ticks its row and ends the search.
            if (name.compare(QLatin1String(catalogue[size_t(entry)].object), Qt::CaseInsensitive))
                continue;
            w.bIgnoreItemCheck = true;
            w.List1->setTicked(entry, true);
            break;
        }
        if (name == QLatin1String("report")) {
            w.lReportLeft = w.Pic1->ObjectLeft(i);
            w.lReportTop = w.Pic1->ObjectTop(i);
        }
    }
    w.ShowDesignSwitches();
}

void CardPrintingService::relinkPictures(Form28 &w)
{
    const int count = w.Pic1->ObjectCount();
    QStringList gone;
    for (int i = 1; i <= count; ++i) {
        const QString name = w.Pic1->ObjectName(i);
        if (!IsPictureObject(name))
            continue;
        const QString found = w.GetPicturePath(i);
        if (!found.isEmpty() && !QImage(found).isNull()) {
            // The object is pointed at the file where it was found on this computer, which may
            // differ from the path stored in the template.
            w.Pic1->SetObjectText(name, found);
            RefreshPictureObject(*w.Pic1, name);
            continue;
        }
        // The name ends in the seconds since midnight: at 10:00:00 it is "missing36000". The
        // replaced object's name is collected in gone.
        StandInForPicture(w, i,
                          QStringLiteral("missing") +
                              QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000),
                          gone);
    }
    // Deleted only after the loop, as removing objects during it would shift the numbers it counts
    // by.
    for (const QString &name : std::as_const(gone))
        w.Pic1->DeleteObject(name);
}

void CardPrintingService::prepareSurfaces(Form28 &w, qint32 background)
{
    w.createDesignBitmaps();
    // A value of 0 or below means no colour was stored; the card is then white, 16777215 being
    // 0xFFFFFF, and no background is painted.
    w.lBackgroundColour = background > 0 ? background : 16777215;
    if (background > 0)
        w.PaintCardBackground();
}

void CardPrintingService::NewQSLDesign(Form28 &w)
{
    if (w.bDesignChanged) {
        // The mark is off while the question and the save run, and comes back if the save did not
        // happen.
        w.bDesignChanged = false;
        const int answer = w.ask(QStringLiteral("Save QSL Changes?"), QMessageBox::Question,
                                 QMessageBox::Yes | QMessageBox::No);
        // A save that did not happen keeps the design.
        if (answer == QMessageBox::Yes && !SaveQslScript(w)) {
            w.bDesignChanged = true;
            if (!m_error.isEmpty())
                w.notice(m_error, QMessageBox::Warning);
            return;
        }
    }
    // Reached when there was nothing to save, when the answer was not Yes or when the save
    // succeeded.
    w.StartEmptyDesign();
}

// --- Template e-mail ----------------------------------------------------------------

TemplateMail TemplateMailText(const QString &myCall, bool submit, const QString &siteUrl)
{
    // The lines of the body are joined with carriage return and line feed, the line end of mail
    // texts.
    const QString crlf = QStringLiteral("\r\n");
    TemplateMail m;
    m.subject = QStringLiteral("QSL Card Template from ") + myCall;
    // A submission asks for the template to be published and leaves room for a description and
    // credits. The other text tells a fellow operator how to open the archive, and is the only one
    // to use siteUrl.
    if (submit)
        m.body = QStringLiteral("Here is a new QSL template from ") + myCall + '.' + crlf + crlf +
                 QStringLiteral("Description: ") + crlf + crlf + QStringLiteral("Credits: ") +
                 crlf + crlf +
                 QStringLiteral("Please include this QSL Template on the Velorin website") + crlf +
                 QStringLiteral("for others to use and enjoy.  (Please do not include any") + crlf +
                 QStringLiteral("copyrighted art or designs with this submission.)") + crlf + crlf +
                 QStringLiteral("QSL Template by Velorin");
    else
        m.body =
            QStringLiteral("Here is a new Velorin QSL template from ") + myCall + '.' + crlf +
            crlf +
            QStringLiteral("Do NOT unzip the file--Velorin will extract the files for you.") +
            crlf + crlf +
            QStringLiteral("Save the file in any convenient folder, then open the Velorin") + crlf +
            QStringLiteral("QSL Designer window.  Choose Open from the File menu and set the") +
            crlf + QStringLiteral("File Type to Compressed (.zip). Open the QSL Template file.") +
            crlf + crlf + QStringLiteral("QSL Template by Velorin, ") + siteUrl;
    return m;
}

void CardPrintingService::saveTemplateZip(Form28 &w, const QString &zipPath)
{
    // The archive takes the template from disk, so a design that was never written has nothing to
    // pack.
    if (w.sTemplateFile.isEmpty() || !QFile::exists(w.sTemplateFile)) {
        w.notice(QStringLiteral("The QSL Template must be saved first."), QMessageBox::Warning);
        return;
    }
    if (!CreateTemplateZip(w, zipPath, false))
        w.notice(m_error, QMessageBox::Warning);
}

void CardPrintingService::SaveCardImage(Form28 &w, QString path)
{
    // A new file needs no question and gets ".jpg" if its path has no dot; an existing one is
    // replaced only after the user agrees.
    if (!path.isEmpty() && !QFile::exists(path)) {
        if (!path.contains(QLatin1Char('.')))
            path += QStringLiteral(".jpg");
    } else if (!AskReplace(w, path)) {
        return;
    }
    // A name without a picture suffix is still written as a JPEG.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // The format follows the suffix when Qt can write it, "png" for example; any other suffix, or
    // none, gives a JPEG.
    const QByteArray format =
        QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray("jpg");
    if (!canvas::WritePictureFile(w.Pic1->RenderImage(), path, format))
        DebugTrace(QStringLiteral("QSL card picture not written: ") + path);
}

bool CardPrintingService::CreateTemplateZip(Form28 &w, const QString &zipPath, bool withSample)
{
    QList<ArchiveEntry> entries;
    QStringList names;
    const auto add = [&](const QString &file) {
        const QString name = FileNameOf(file);
        // The archive stores bare file names, so two files of the same name in different folders
        // would collide. The first one stays, and the second counts as done without being added.
        if (names.contains(name, Qt::CaseInsensitive))
            return true;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            m_error = file + QStringLiteral(": ") + f.errorString();
            return false;
        }
        entries << ArchiveEntry{name, f.readAll()};
        names << name;
        return true;
    };
    // Added first, so the template wins if a picture has the same file name.
    if (!add(w.sTemplateFile))
        return false;
    if (withSample) {
        const QString name = FileNameOf(w.sTemplateFile);
        // The sample goes beside the template: "/q/card.qtt" gives "/q/card_sample.jpg".
        const QString sample = w.sTemplateFile.left(w.sTemplateFile.size() - name.size()) +
                               name.section(QLatin1Char('.'), 0, 0) + QStringLiteral("_sample.jpg");
        SaveCardImage(w, sample);
        // A sample that does not exist is passed over and the archive is made without it; one that
        // exists but cannot be read stops the packing.
        if (QFile::exists(sample) && !add(sample))
            return false;
    }
    // Only files that read as pictures go along, whatever a received
    // template names.
    for (const QString &picture : DesignPictures(w))
        if (!add(picture))
            return false;
    QString error;
    if (!WriteArchive(zipPath, entries, &error)) {
        m_error = QStringLiteral("The template archive could not be written: ") + error;
        return false;
    }
    return true;
}

std::optional<QString> CardPrintingService::ExtractTemplateZip(Form28 &w, const QString &zipPath)
{
    // Failures of the unpacking itself are told without an icon; a missing template further down
    // changes this back to a warning.
    m_errorIcon = QMessageBox::NoIcon;
    // qint64(64) << 20 is 67108864 bytes, 64 MiB; the same figure limits each single extraction
    // below.
    const FileArchive archive(zipPath, ArchiveLimits{64, qint64(64) << 20});
    if (!archive.isOpen()) {
        m_error = QStringLiteral("ZIP extraction failed: ") + archive.error();
        return std::nullopt;
    }
    const QDir folder = QFileInfo(zipPath).absoluteDir();
    QStringList templates;
    for (const FileArchive::Entry &e : archive.entries()) {
        const QString target = folder.filePath(e.name);
        const QFileInfo there(target);
        // Noted before the checks that may skip writing, so a template already present in the
        // folder can still be chosen.
        if (e.name.endsWith(QLatin1String(".qtt"), Qt::CaseInsensitive))
            templates << e.name;
        if (there.isSymLink() || (there.exists() && !there.isFile()))
            continue; // never written through a link or over a folder
        // A file the archive reports as the same is skipped without a question. After a No the
        // existing file stays, and if it is the template, it is the one opened.
        if (there.exists() && (archive.sameAs(e, target) || !AskReplace(w, target)))
            continue;
        QString error;
        bool extracted = false;
        {
            // Not over the replace question above.
            const BusyPointer busy;
            extracted = archive.extract(e, target, qint64(64) << 20, &error);
        }
        // The first failure ends the unpacking; files written before it stay in the folder.
        if (!extracted) {
            m_error = QStringLiteral("ZIP extraction failed: ") + error;
            return std::nullopt;
        }
    }
    if (!archive.refused().isEmpty())
        DebugTrace(QStringLiteral("QSL template archive: left out ") +
                   archive.refused().join(QStringLiteral(", ")));
    // The template named like the archive comes first, otherwise a single one is taken. "card.zip"
    // with card.qtt and old.qtt opens card.qtt; with a.qtt and b.qtt there is no choice, and it
    // fails.
    const QString own = QFileInfo(zipPath).completeBaseName() + QStringLiteral(".qtt");
    QString chosen;
    for (const QString &t : std::as_const(templates))
        if (t.compare(own, Qt::CaseInsensitive) == 0)
            chosen = t;
    if (chosen.isEmpty() && templates.size() == 1)
        chosen = templates.first();
    if (chosen.isEmpty()) {
        m_errorIcon = QMessageBox::Warning;
        m_error = QStringLiteral("QSL Template file not found.");
        return std::nullopt;
    }
    return folder.filePath(chosen);
}

void CardPrintingService::ShareTemplate(Form28 &w, const QString &zipPath, bool submit)
{
    m_error.clear();
    // The archive of the mail still going out is its attachment: it is not
    // packed again under it.
    if (m_sendingMail) {
        w.notice(QStringLiteral("The last QSL template e-mail is still being sent."),
                 QMessageBox::Information);
        return;
    }
    // A submission also carries the sample picture, as submit is passed on as withSample.
    if (!CreateTemplateZip(w, zipPath, submit)) {
        w.notice(m_error, QMessageBox::Warning);
        return;
    }
    const Globals &g = w.globals();
    // Passing a template on goes to whom the operator names; a maker's
    // address without "@" is asked for as any mail's recipient is.
    QString to = submit ? g.QSLTemplatesMail : QString();
    if (!to.contains(QLatin1Char('@')))
        to = m_dialogs->askRecipient(to);
    // An answer without "@" ends here as well as Cancel, which askRecipient returns as an empty
    // text. The archive made for this mail is removed again.
    if (!to.contains(QLatin1Char('@'))) {
        // Cancel too, as the program's mail sender says it.
        w.notice(QStringLiteral("Email address not found."), QMessageBox::NoIcon);
        QFile::remove(zipPath);
        return;
    }
    const TemplateMail mail = TemplateMailText(g.MyCall, submit, g.QSLTemplatesURL);
    const MailSettings settings = MailSettingsFromStore(g.MailHost, g.MailMyAddress);
    // Set before the job starts and cleared in the finished handler, so a second request cannot
    // rewrite the archive while it is being sent.
    m_sendingMail = true;
    QPointer<Form28> window(&w);
    // Both the watcher's parent and the handler's context are the window. If it closes first, the
    // handler does not run and this object is not touched.
    auto *watcher = new QFutureWatcher<QString>(&w);
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, &w, [this, watcher, window] {
        const QString answer = watcher->result();
        // Deleted later, because this code runs inside the watcher's own signal.
        watcher->deleteLater();
        // Cleared before the notice, so the service is free again while the message is still open.
        m_sendingMail = false;
        TraceMailFailure(answer);
        if (window && answer.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            window->notice(QStringLiteral("Mail error: ") + answer, QMessageBox::Warning);
    });
    // The job removes the archive itself: the window may be gone when it ends.
    watcher->setFuture(QtConcurrent::run([dialogs = m_dialogs, settings, to, mail, zipPath] {
        // Runs on a worker thread with copies of the settings, address, text and path. It shares
        // the dialogs object and uses neither the window nor the service.
        const QString answer = dialogs->sendMail(settings, to, mail.subject, mail.body, zipPath);
        QFile::remove(zipPath);
        return answer;
    }));
}

QString CardPrintingDialogs::openTemplate(const QString &folder, int *filter)
{
    // The chosen type goes back through filter and reaches loadDesign, which puts in the station
    // texts for 1.
    return ChooseOpenFile(QStringLiteral("Open QSL"), folder,
                          {QStringLiteral("QSL Template (*.qtt)"),
                           QStringLiteral("Compressed (*.zip)"), QStringLiteral("All files (*)")},
                          filter);
}

QString CardPrintingDialogs::saveFile(const QString &title, const QString &folder,
                                      const QStringList &filters, const QString &suggested,
                                      int *row)
{
    return ChooseSaveFile(title, folder, filters, suggested, row);
}

bool CardPrintingDialogs::printDialog(QPrinter &printer, PrintChoice &c)
{
    QPrintDialog dialog(&printer, qApp->activeWindow());
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize;
    if (c.allowSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    if (c.allowPages)
        options |= QAbstractPrintDialog::PrintPageRange;
    dialog.setOptions(options);
    // The limits and the suggested pages come from PlanPrintDialog; the range ends are written to
    // the printer, where they are read again after the dialog.
    dialog.setMinMax(c.minPage, c.maxPage);
    printer.setFromTo(c.fromPage, c.toPage);
    // On Cancel the choice is left as it came in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
    // The dialog's current page is treated like a selection: both print one sheet from the current
    // contact.
    case QAbstractPrintDialog::CurrentPage:
        c.range = PrintChoice::Range::Selection;
        break;
    case QAbstractPrintDialog::PageRange:
        c.range = PrintChoice::Range::Pages;
        c.fromPage = printer.fromPage();
        c.toPage = printer.toPage();
        break;
    // Anything else means the whole plan; the sheet count is then taken from maxPage, not from the
    // page numbers.
    default:
        c.range = PrintChoice::Range::All;
    }
    return true;
}

QString CardPrintingDialogs::askRecipient(const QString &suggested)
{
    bool ok = false;
    const QString to =
        QInputDialog::getText(qApp->activeWindow(), QStringLiteral("Velorin"),
                              QStringLiteral("Please enter the recipient's email address below:"),
                              QLineEdit::Normal, suggested, &ok);
    // Cancel gives an empty text, which the caller's test for "@" turns down like a bad address.
    return ok ? to.trimmed() : QString();
}

QString CardPrintingDialogs::sendMail(const MailSettings &settings, const QString &to,
                                      const QString &subject, const QString &body,
                                      const QString &attachment)
{
    // Called from a worker thread by ShareTemplate, which takes the answer "ok" in any case as
    // success and shows any other text as the error.
    return MailClient(settings).send(MailMessage{to, subject, body, attachment});
}

std::unique_ptr<QslCardPrinting> MakeCardPrinting(std::shared_ptr<CardPrintingDialogs> dialogs)
{
    // The service calls the dialogs without testing the pointer, so it must not be null; the
    // assertion checks this in debug builds only.
    Q_ASSERT(dialogs);
    return std::make_unique<CardPrintingService>(std::move(dialogs));
}

} // namespace velorin::designers::qsl
