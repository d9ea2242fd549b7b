#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QGroupBox;
class QFrame;
class QPushButton;

namespace velorin {
struct Globals;
}

namespace velorin::designers::log {

// What Report Settings needs of the rest of the program.
class ReportSettingsServices
{
public:
    virtual ~ReportSettingsServices() = default;
    // The caption of the window that opened the dialog ("Export", "Preview"
    // and "Design" decide the tabs).
    virtual QString callerCaption() = 0;
    // The rows selected in the log window; 0 when it is closed.
    virtual int logSelectionCount() = 0;
    // Whether a Dymo label printer is there, answered later on `context`'s
    // thread (the print server may be slow).
    virtual void askDymo(QObject *context, std::function<void(bool)> answer) = 0;
    // The label designer: whether it is open, and closing it.
    virtual bool labelDesignerLoaded() = 0;
    virtual void closeLabelDesigner() = 0;
    // The program's maximised child windows back to their normal size.
    virtual void restoreMaximizedWindows() = 0;
    // A message box (text, QMessageBox icon) over the dialog; tests answer
    // without a box.
    virtual void notice(const QString &text, int icon);
    virtual QString programFolder() = 0;
};

// "Report Settings": the one place the report settings record is edited.
// The caller picks the first page (Report.openAt) and runs it modally; OK
// writes the whole record, Cancel writes nothing.
class Form31 : public QDialog
{
    Q_OBJECT

public:
    Form31(Globals &g, std::unique_ptr<ReportSettingsServices> services, QWidget *parent = nullptr);
    ~Form31() override;

    qint32 logQsoCount() const { return lLogQSOCount; }

    // The confirmation ("OK", a double click on a stock).
    void confirm();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void build();
    void load();
    void enableFilterControls(bool enable);
    void enableQslFilterControls(bool enable);
    void fillLabelStockList();
    // The stock list of the chosen sheet with the saved stock selected.
    void showStockList();
    void fillDymoLabelList();
    void sheetSizeClicked();
    void labelTabTest();
    void askDymo(std::function<void(bool)> answer);
    void showSheetSize();
    void tell(const QString &text, int icon);
    int sheetSize() const;

    Globals &m_g;
    const std::unique_ptr<ReportSettingsServices> m_s;
    bool bLoading = false;
    bool bFromExport = false;
    bool m_activated = false;
    // The operator has picked a sheet size or a stock (the stock row differs
    // from the opening's); a late Dymo answer leaves them.
    bool m_sheetPicked = false;
    int m_openedStock = -1;
    qint32 lLogQSOCount = 0;

    QTabWidget *SSTab1 = nullptr;
    QRadioButton *Option8 = nullptr, *Option9 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QLineEdit *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr, *Text7 = nullptr,
              *Text8 = nullptr, *Text10 = nullptr, *Text11 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label8 = nullptr, *Label9 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    QLineEdit *Text5 = nullptr, *Text6 = nullptr;
    QCheckBox *Check4 = nullptr;
    QRadioButton *Option4 = nullptr, *Option5 = nullptr;
    QRadioButton *Option6 = nullptr, *Option7 = nullptr, *Option10 = nullptr;
    QGroupBox *Frame7 = nullptr;
    QLineEdit *Text4 = nullptr, *Text9 = nullptr;
    QCheckBox *Check5 = nullptr, *Check6 = nullptr;
    QListWidget *List1 = nullptr, *List2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option11 = nullptr;
    QPushButton *Image1 = nullptr, *Image2 = nullptr;
    QFrame *Shape1 = nullptr, *Shape2 = nullptr;
};

// Runs Report Settings modally over `parent`; true when OK closed it.
bool RunReportSettings(Globals &g, std::unique_ptr<ReportSettingsServices> services,
                       QWidget *parent);

} // namespace velorin::designers::log
