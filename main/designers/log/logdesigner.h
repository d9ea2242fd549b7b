#pragma once

#include "main/core/widgets/windowhelpers.h"

#include "main/core/hookmembers.h"

#include "main/designers/log/logcolumns.h"
#include "main/designers/log/logdesignfile.h"
#include <QJsonObject>

#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class QToolBar;

namespace velorin {
struct Globals;
namespace printing {
class PrintSurface;
}
namespace designers {
class DesignerBar;
}
} // namespace velorin

namespace velorin::designers::log {

class LogDocumentBuilder;
struct LogDocumentContent;
struct PrintedLogQuery;

// What the Log Designer keeps from one opening to the next: the window is
// made anew at each opening, this state lives for the whole run.
struct LogDesignerState
{
    LogDesign design;
    bool bGridLines = true;
    bool bComments = false;
    bool bEmptyColumns = false;
    bool bAllLogs = false;
    bool filterOn = false; // the preview's Filter tool
    bool bDesignChanged = false;
    QString sDesignName;
    int previewPaper = 1; // prt's paper and orientation
    int previewOrientation = 0;
};

// What the designer asks of the program around it. Tests answer without
// dialogs.
class LogDesignerLinks
{
public:
    virtual ~LogDesignerLinks() = default;
    virtual bool printerInstalled() = 0;
    virtual void notice(const QString &text, int icon) = 0;
    // Yes, No or Cancel (QMessageBox buttons).
    virtual int ask(const QString &text, int icon, int buttons) = 0;
    // Report Settings, modal, on `page` first.
    virtual void openReportSettings(qint16 page) = 0;
    // The log window's selected contacts; nothing when it is closed.
    virtual std::optional<QList<qint64>> logSelection() = 0;
    // The log window's order as its grid shows it ("call DESC"); empty when
    // it showed none.
    virtual QString logGridOrder() = 0;
    // The log window's grid columns as they stand (the named grid layout);
    // nothing when the log window is closed.
    virtual std::optional<QJsonObject> logGridLayout() = 0;
    // File dialogs: the chosen path (empty for Cancel); `filterIndex`
    // gets the chosen filter, from 1.
    virtual QString openFile(const QString &title, const QString &folder,
                             const QString &filter) = 0;
    virtual QString saveFile(const QString &title, const QString &folder, const QString &filter,
                             const QString &start, int *filterIndex) = 0;
    virtual std::optional<LogElementFont> chooseFont(const LogElementFont &start) = 0;
    // The printer dialog for the print document: pages from and to (0 for
    // every page); false for Cancel.
    virtual bool printDialog(printing::PrintSurface &prt, int *from, int *to) = 0;
    virtual bool pageSetup(printing::PrintSurface &surface) = 0;
    virtual QString programFolder() = 0;
};

// The Log Designer: the page elements and log columns of the printed log,
// their fonts, a designer preview and the print preview of the whole log.
class Form30 : public QWidget, public ToolDispatch
{
    Q_OBJECT
    Q_PROPERTY(int prtPaperSize READ prtPaperSize WRITE setPrtPaperSize)
    Q_PROPERTY(int prt1PaperSize READ prt1PaperSize WRITE setPrt1PaperSize)
    Q_PROPERTY(int prtOrientation READ prtOrientation WRITE setPrtOrientation)
    Q_PROPERTY(bool inPreview READ inPreview)

public:
    Form30(Globals &g, std::shared_ptr<LogDesignerState> state,
           std::unique_ptr<LogDesignerLinks> links, QWidget *parent = nullptr);
    ~Form30() override;

    Q_INVOKABLE void OpenLogDesignFile();
    // Open as the operator asks for it: a changed design is offered for saving first.
    Q_INVOKABLE void OpenAskingToSave();
    Q_INVOKABLE void SaveAsLog();
    Q_INVOKABLE void PrintPreview();
    Q_INVOKABLE void DoPrint();
    Q_INVOKABLE void PrintmeLog();
    Q_INVOKABLE void ResizePage();
    Q_INVOKABLE void ShowPrinterDialog(const QString &control);

    int prtPaperSize() const;
    void setPrtPaperSize(int code);
    int prt1PaperSize() const;
    void setPrt1PaperSize(int code);
    int prtOrientation() const;
    void setPrtOrientation(int orientation);

    // Reads the item list into the design and redraws the designer preview.
    void ApplyDesignItems();
    void RefreshDesignPreview();
    // A tool of the bars, by its id.
    void toolClick(const QString &id);
    bool knowsTool(const QString &name) const override;
    // Opens the design at `path` without a dialog.
    void openDesign(const QString &path);
    void finishOpening(const QString &path);
    // Saves the design (designer) or the printed log (preview) to `path`;
    // false with a message when it could not be written.
    bool saveTo(const QString &path, int filterIndex);

    bool building() const;
    bool inPreview() const;
    printing::PrintSurface *printDocument() const { return prt; }
    printing::PrintSurface *designerPreview() const { return prt1; }
    const LogDesignerState &state() const { return *m_s; }
    QStringList contactCalls() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    // The steps of every activation, and of the first showing.
    void activate();
    void buildControls();
    void buildBars();
    void load();
    void placeHost();
    void savePlacement();
    QWidget *host() const;
    void applyDefaultDesign();
    void checkItem(const QString &text);
    bool askToSave(); // false: the command stops
    enum class Saving { Saved, Cancelled, Failed };
    Saving saveDesign(); // SaveAsLog with its result
    void setFontButton(const QString &entry);
    void chooseElementFont();
    void designerMode();
    void previewMode();
    void setPageIndicator();
    void setViewTool(const QString &id);
    void contactClicked(int row);
    void importLogSelection();
    LogDocumentContent contentFor(const PrintedLogQuery &q, int limit, bool designer,
                                  bool *more = nullptr, int *total = nullptr);
    PrintedLogQuery query(bool designer);
    void buildPreview(bool askCap);
    void startPrintDocument(LogDocumentContent content);
    void status(const QString &text);
    void tell(const QString &text, int icon);
    int ask(const QString &text, int icon, int buttons);
    void reportSettings(qint16 page);
    int qsoCount() const;

    Globals &m_g;
    std::shared_ptr<LogDesignerState> m_s;
    const std::unique_ptr<LogDesignerLinks> m_links;
    LogColumnTable vLogColumns;
    bool bListSetByCode = false;
    bool m_inPreview = false;
    void showView(bool preview);
    bool m_fillingContacts = false; // the list's own selection picks no contact
    bool m_placed = false;
    // The host's place taken at the start of each query build from a normal
    // window: where Back to Designer returns it (lSavedDesign*).
    QRect m_savedDesignPlace;
    std::unique_ptr<LogDocumentBuilder> m_builder;
    QList<qint64> m_printedIds;
    QList<int> m_rowPages;
    QList<int> m_rowTops;

    designers::DesignerBar *ActiveBar1 = nullptr;
    QToolBar *PreviewBand = nullptr, *PrintBand = nullptr;
    QListWidget *List3 = nullptr;
    QListWidget *DBList1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr;
    QLabel *Label3 = nullptr, *Label4 = nullptr;
    printing::PrintSurface *prt1 = nullptr, *prt = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *Panel1 = nullptr, *Panel2 = nullptr;
    QString m_introText;
    int m_firstPageNumber = 0; // the last one the box gave
};

} // namespace velorin::designers::log
