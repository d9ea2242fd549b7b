/*
 * Shows the report settings in five tabs and, on OK, writes them to the shared settings together
 * with the report's filter and QSO range. The constructor runs build(), which creates and connects
 * the widgets, and then load(), which fills them. bLoading holds back the sheet size handler until
 * the first showEvent(), which also picks the opening tab. confirm() stores nothing if the dates
 * fail, while a few values, such as the Dymo label file, are stored before OK. Dymo answers arrive
 * through a callback, so m_sheetPicked and m_openedStock help tell whether the operator has acted
 * meanwhile.
 */
#include "main/designers/log/reportsettingsdialog.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/selectonentry.h"
#include "main/designers/log/labelstocklist.h"
#include "main/designers/log/reportfilter.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/lotwsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velorin::designers::log {

namespace {

// The numbers are the page positions in SSTab1, so they must follow the order of the addTab()
// calls in build(). showEvent() also uses the report mode directly as one of them.
enum Tab { FilterTab = 0, QslTab = 1, LabelTab = 2, LogTab = 3, GridTab = 4 };

template <typename T> T *Named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The filter stops before its end date, so tomorrow takes in today's contacts.
QString Tomorrow()
{
    return ReportDateText(QDate::currentDate().addDays(1));
}

// The current log's contacts; a log that cannot be counted counts 0 and
// says why in `error`.
qint32 CountLogContacts(const QString &logbook, const QString &logName, QString &error)
{
    DbConnection c(logbook);
    if (!c.isOpen()) {
        error = c.errorText();
        return 0;
    }
    QSqlQuery q(c.db());
    const bool prepared =
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE log_name = ? COLLATE NOCASE"));
    q.addBindValue(logName);
    if (!prepared || !q.exec() || !q.next()) {
        error = q.lastError().text();
        return 0;
    }
    return q.value(0).toInt();
}

} // namespace

void ReportSettingsServices::notice(const QString &text, int icon)
{
    // The active modal window is the parent, so the notice opens over that window rather than
    // behind it.
    ShowProgramMessage(QApplication::activeModalWidget(), QMessageBox::Icon(icon), text,
                       QMessageBox::Ok);
}

// build() must run before load(), which writes into the widgets. The services object is owned by
// the dialog and must not be null.
Form31::Form31(Globals &g, std::unique_ptr<ReportSettingsServices> services, QWidget *parent)
    : QDialog(parent), m_g(g), m_s(std::move(services))
{
    Q_ASSERT(m_s);
    setObjectName(QStringLiteral("Form31"));
    setWindowTitle(QStringLiteral("Report Settings"));
    build();
    load();
}

Form31::~Form31() = default;

// The buttons are connected through clicked, which setChecked() does not emit, so load() can set
// them without running the handlers. currentChanged and currentRowChanged also fire when code
// changes the tab or row, and need more care.
void Form31::build()
{
    auto *top = new QVBoxLayout(this);
    SSTab1 = Named(new QTabWidget(this), "SSTab1");
    top->addWidget(SSTab1);

    // Report Filter.
    auto *filterPage = new QWidget;
    auto *fl = new QVBoxLayout(filterPage);
    Option8 = Named(new QRadioButton(QStringLiteral("Use Filter Specifications Defined Below")),
                    "Option8");
    Option9 =
        Named(new QRadioButton(QStringLiteral("Use Selections From Advanced Log")), "Option9");
    fl->addWidget(Option8);
    fl->addWidget(Option9);
    Frame2 = Named(new QGroupBox(QStringLiteral("Specifications")), "Frame2");
    auto *g2 = new QGridLayout(Frame2);
    auto box = [](const char *name) { return Named(new QLineEdit, name); };
    auto label = [](const char *name, const QString &text) {
        return Named(new QLabel(text), name);
    };
    Label1 = label("Label1", QStringLiteral("&QSO Date After"));
    Text1 = box("Text1");
    Label2 = label("Label2", QStringLiteral("QSO Date &Before"));
    Text2 = box("Text2");
    Label3 = label("Label3", QStringLiteral("&Call"));
    Text3 = box("Text3");
    Label4 = label("Label4", QStringLiteral("QSO Start Number"));
    Text7 = box("Text7");
    Label8 = label("Label8", QStringLiteral("QSO End Number"));
    Text8 = box("Text8");
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Label3->setBuddy(Text3);
    Check3 = Named(new QCheckBox, "Check3");
    Label12 = label("Label12", QStringLiteral("QSL Sent field is"));
    Text11 = box("Text11");
    Check1 = Named(new QCheckBox, "Check1");
    Label11 = label("Label11", QStringLiteral("QSL Received field is"));
    Text10 = box("Text10");
    Check2 = Named(new QCheckBox(QStringLiteral("QSL Sent field is 'N'")), "Check2");
    // One row counter serves both loops. Labels in the first span columns 0 and 1, so that the
    // boxes of both line up in column 2.
    int r = 0;
    for (auto [l, t] : {std::pair{Label1, Text1},
                        {Label2, Text2},
                        {Label3, Text3},
                        {Label4, Text7},
                        {Label8, Text8}}) {
        g2->addWidget(l, r, 0, 1, 2);
        g2->addWidget(t, r++, 2);
    }
    for (auto [c, l, t] : {std::tuple{Check3, Label12, Text11}, {Check1, Label11, Text10}}) {
        g2->addWidget(c, r, 0);
        g2->addWidget(l, r, 1);
        g2->addWidget(t, r++, 2);
    }
    g2->addWidget(Check2, r++, 0, 1, 3);
    fl->addWidget(Frame2);
    Label9 = label("Label9", QString());
    fl->addWidget(Label9);
    SSTab1->addTab(filterPage, QStringLiteral("Report Filter"));
    SelectLeadingOnEntry(Text1, 20);
    SelectLeadingOnEntry(Text2, 20);
    SelectLeadingOnEntry(Text3, 10);
    SelectLeadingOnEntry(Text7, 10);
    SelectLeadingOnEntry(Text8, 10);

    // QSL.
    auto *qslPage = new QWidget;
    auto *ql = new QVBoxLayout(qslPage);
    auto *frame4 = Named(new QGroupBox(QStringLiteral("QSL Index Card Offsets")), "Frame4");
    auto *f4 = new QGridLayout(frame4);
    Text5 = box("Text5");
    Text6 = box("Text6");
    f4->addWidget(new QLabel(QStringLiteral("Horizontal")), 0, 0);
    f4->addWidget(Text5, 0, 1);
    f4->addWidget(new QLabel(QStringLiteral("Vertical")), 1, 0);
    f4->addWidget(Text6, 1, 1);
    ql->addWidget(frame4);
    auto *frame8 = Named(new QGroupBox(QStringLiteral("When QSL is printed")), "Frame8");
    Check4 = Named(new QCheckBox(QStringLiteral("Change QSL Sent from P to Y")), "Check4");
    (new QVBoxLayout(frame8))->addWidget(Check4);
    ql->addWidget(frame8);
    auto *frame9 = Named(new QGroupBox(QStringLiteral("QSL Card Design Orientation")), "Frame9");
    auto *f9 = new QHBoxLayout(frame9);
    Option4 = Named(new QRadioButton(QStringLiteral("Portrait")), "Option4");
    Option5 = Named(new QRadioButton(QStringLiteral("Landscape")), "Option5");
    f9->addWidget(Option4);
    f9->addWidget(Option5);
    ql->addWidget(frame9);
    ql->addStretch();
    SSTab1->addTab(qslPage, QStringLiteral("QSL"));

    // Label.
    auto *labelPage = new QWidget;
    auto *ll = new QGridLayout(labelPage);
    auto *frame10 = Named(new QGroupBox(QStringLiteral("Sheet Size")), "Frame10");
    auto *f10 = new QVBoxLayout(frame10);
    // Radio buttons exclude one another within the same parent widget; the group box keeps these
    // three apart from the others.
    Option6 = Named(new QRadioButton(QStringLiteral("Letter")), "Option6");
    Option7 = Named(new QRadioButton(QStringLiteral("A4")), "Option7");
    Option10 = Named(new QRadioButton(QStringLiteral("Dymo")), "Option10");
    for (QRadioButton *b : {Option6, Option7, Option10})
        f10->addWidget(b);
    ll->addWidget(frame10, 0, 0);
    Frame7 = Named(new QGroupBox(QStringLiteral("On first page of labels")), "Frame7");
    auto *f7 = new QGridLayout(Frame7);
    Text4 = box("Text4");
    Text9 = box("Text9");
    f7->addWidget(new QLabel(QStringLiteral("Start on row")), 0, 0);
    f7->addWidget(Text4, 0, 1);
    f7->addWidget(new QLabel(QStringLiteral("Start in column")), 1, 0);
    f7->addWidget(Text9, 1, 1);
    ll->addWidget(Frame7, 1, 0);
    auto *frame6 = Named(new QGroupBox(QStringLiteral("When label is printed")), "Frame6");
    auto *f6 = new QVBoxLayout(frame6);
    Check6 = Named(new QCheckBox(QStringLiteral("Include Velorin credit")), "Check6");
    Check5 = Named(new QCheckBox(QStringLiteral("Change QSL Sent from P to Y")), "Check5");
    f6->addWidget(Check6);
    f6->addWidget(Check5);
    ll->addWidget(frame6, 2, 0);
    auto *frame3 = Named(new QGroupBox(QStringLiteral("Label Format")), "Frame3");
    auto *f3 = new QVBoxLayout(frame3);
    // Both lists share this frame and one shows at a time: List1 for sheet stocks, List2 for Dymo
    // label files.
    List1 = Named(new QListWidget, "List1");
    List2 = Named(new QListWidget, "List2");
    f3->addWidget(List1);
    f3->addWidget(List2);
    List2->hide();
    ll->addWidget(frame3, 0, 1, 3, 1);
    SSTab1->addTab(labelPage, QStringLiteral("Label"));

    // Log.
    auto *logPage = new QWidget;
    auto *lgl = new QVBoxLayout(logPage);
    auto *frame1 = Named(new QGroupBox(QStringLiteral("Log Report Order")), "Frame1");
    auto *f1 = new QVBoxLayout(frame1);
    Option1 = Named(new QRadioButton(QStringLiteral("&Date/Time")), "Option1");
    Option2 = Named(new QRadioButton(QStringLiteral("C&all")), "Option2");
    Option3 = Named(new QRadioButton(QStringLiteral("As &Entered")), "Option3");
    Option11 = Named(new QRadioButton(QStringLiteral("&Log Order")), "Option11");
    for (QRadioButton *b : {Option1, Option2, Option3, Option11})
        f1->addWidget(b);
    lgl->addWidget(frame1);
    lgl->addStretch();
    SSTab1->addTab(logPage, QStringLiteral("Log"));

    // Report Grid: each layout's button in a frame that marks the chosen one.
    auto *gridPage = new QWidget;
    auto *gl = new QVBoxLayout(gridPage);
    auto *frame5 =
        Named(new QGroupBox(QStringLiteral("QSL and Label Report Grid Format")), "Frame5");
    auto *f5 = new QHBoxLayout(frame5);
    // Takes the member pointers by reference and sets both. raise() comes last because it orders
    // siblings, and the two get their common parent only when the cell joins f5.
    auto framed = [f5](QFrame *&shape, QPushButton *&image, const char *shapeName,
                       const char *imageName, const QString &text) {
        shape = Named(new QFrame, shapeName);
        shape->setFrameShape(QFrame::Box);
        shape->setLineWidth(2);
        image = Named(new QPushButton(text), imageName);
        image->setFlat(true);
        // A picture to pick, not a command: Enter stays with OK.
        image->setAutoDefault(false);
        image->setMinimumSize(140, 60);
        // The frame is drawn around the picture, behind it, and holds
        // nothing: hiding it leaves the picture to be seen and pressed.
        auto *inset = new QVBoxLayout;
        inset->setContentsMargins(6, 6, 6, 6);
        inset->addWidget(image);
        auto *cell = new QGridLayout;
        cell->addWidget(shape, 0, 0);
        cell->addLayout(inset, 0, 0);
        f5->addLayout(cell);
        image->raise();
    };
    // The numbers cross: Shape2 frames Image1, layout 1, and Shape1 frames Image2, layout 2.
    // load() and confirm() rely on this pairing.
    framed(Shape2, Image1, "Shape2", "Image1",
           QStringLiteral("Date | Time | Band | Mode | RST\nLayout 1"));
    framed(Shape1, Image2, "Shape1", "Image2",
           QStringLiteral("Date | UTC | MHz | 2-Way | RST\nLayout 2"));
    gl->addWidget(frame5);
    gl->addStretch();
    SSTab1->addTab(gridPage, QStringLiteral("Report Grid"));

    auto *buttons = new QHBoxLayout;
    auto *ok = Named(new QPushButton(QStringLiteral("OK")), "Command1");
    auto *cancel = Named(new QPushButton(QStringLiteral("Cancel")), "Command2");
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &Form31::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Option8, &QRadioButton::clicked, this, [this] { enableFilterControls(true); });
    connect(Option9, &QRadioButton::clicked, this, [this] { enableFilterControls(false); });
    connect(Image1, &QPushButton::clicked, this, [this] {
        Shape2->show();
        Shape1->hide();
    });
    connect(Image2, &QPushButton::clicked, this, [this] {
        Shape1->show();
        Shape2->hide();
    });
    LeftDoubleClickOnly(*List1);
    LeftButtonSelectsOnly(List1);
    // A double click on a stock does the same as OK, with the same checks.
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { confirm(); });
    LeftButtonSelectsOnly(List2);
    connect(List2, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which must not be looked up.
        if (row < 0 || !List2->item(row))
            return;
        const QString path = m_g.DataPath + QStringLiteral("/QSL/") + List2->item(row)->text();
        // Stored as soon as the row changes, without waiting for confirm(). This also runs when
        // fillDymoLabelList() selects a row.
        if (QFileInfo::exists(path))
            m_g.Reports.setQSLDymoLabel(path);
    });
    for (QRadioButton *b : {Option6, Option7, Option10})
        connect(b, &QRadioButton::clicked, this, [this] {
            // Only a press after loading counts as the operator's choice; a late Dymo answer in
            // load() leaves such a choice alone.
            if (!bLoading)
                m_sheetPicked = true;
            sheetSizeClicked();
        });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == LabelTab)
            labelTabTest();
    });
}

void Form31::tell(const QString &text, int icon)
{
    m_s->notice(text, icon);
}

void Form31::enableQslFilterControls(bool enable)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{Text10, Text11, Check1, Check2, Check3, Label11, Label12})
        w->setEnabled(enable);
}

// The QSL widgets are in this list too, but the last call sets them again, so `enable` does not
// decide their state. Outside an export they stay usable even after enableFilterControls(false).
void Form31::enableFilterControls(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             Text1, Text2, Text7, Text8, Text11, Text10, Text3, Check1, Check2, Check3, Label1,
             Label4, Label2, Label8, Label12, Label11, Label3, Label9})
        w->setEnabled(enable);
    // The frame itself stays enabled so the QSL boxes can follow their own rule.
    enableQslFilterControls(!bFromExport);
}

// 0 is Letter, 1 is A4 and 2 is Dymo, the numbers stored as LabelSheetSize and used by
// showSheetSize(). 2 is also the answer when no button is checked.
int Form31::sheetSize() const
{
    if (Option6->isChecked())
        return 0;
    if (Option7->isChecked())
        return 1;
    return 2;
}

// Fills by the checked button, not the saved size, and leaves the first row current; the saved
// stock is restored only by showStockList().
void Form31::fillLabelStockList()
{
    List1->clear();
    const int size = Option6->isChecked() ? 0 : Option7->isChecked() ? 1 : 2;
    List1->addItems(LabelStockItems(size));
    List1->setCurrentRow(0);
}

void Form31::showStockList()
{
    fillLabelStockList();
    // The row is looked up in the same item list that was just filled, so it matches the widget's
    // rows.
    List1->setCurrentRow(LabelStockRow(LabelStockItems(sheetSize()), m_g.Reports.AveryLabel()));
}

// Reads the buttons, while showSheetSize() reads the saved size. Dymo hides the start position,
// the credit and the stock list.
void Form31::sheetSizeClicked()
{
    if (bLoading)
        return;
    const bool dymo = Option10->isChecked();
    List1->setVisible(!dymo);
    List2->setVisible(dymo);
    Check6->setVisible(!dymo);
    Frame7->setVisible(!dymo);
    fillLabelStockList();
}

void Form31::fillDymoLabelList()
{
    List2->clear();
    const QDir folder(m_g.DataPath + QStringLiteral("/QSL"));
    int remembered = -1;
    if (folder.exists()) {
        const QFileInfoList files = folder.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo &f : files) {
            // Upper case makes the test take .LWL and .lwl alike.
            const QString upper = f.absoluteFilePath().toUpper();
            if (!upper.contains(QLatin1String(".LWL")) && !upper.contains(QLatin1String(".LABEL")))
                continue;
            // The count before adding is the row the file is about to get: the third file kept
            // gets row 2.
            if (f.absoluteFilePath() == m_g.Reports.QSLDymoLabel())
                remembered = List2->count();
            List2->addItem(f.fileName());
        }
    }
    // Without a remembered file the first one is selected, and the row handler stores it as the
    // Dymo label.
    if (List2->count() > 0)
        List2->setCurrentRow(remembered >= 0 ? remembered : 0);
}

void Form31::askDymo(std::function<void(bool)> answer)
{
    m_s->askDymo(this, std::move(answer));
}

void Form31::labelTabTest()
{
    // The Dymo choice stays off until the print server has answered.
    Option10->setEnabled(false);
    askDymo([this](bool dymo) {
        if (dymo) {
            fillDymoLabelList();
            Option10->setEnabled(true);
            return;
        }
        // Without Dymo a saved size of 2 falls back to Letter here, even when Option10 is not the
        // checked button.
        if (m_g.Reports.LabelSheetSize() == 2)
            m_g.Reports.setLabelSheetSize(0);
        Option10->setEnabled(false);
        if (Option10->isChecked()) {
            // Choosing Letter here is the operator's choice of it: the
            // controls and the stock list follow.
            Option6->setChecked(true);
            // setChecked() does not emit clicked, so the handler is called by hand.
            sheetSizeClicked();
        }
    });
}

// Sets the widgets from the saved size itself because sheetSizeClicked() does nothing while
// bLoading is set. A size outside 0 to 2 changes nothing.
void Form31::showSheetSize()
{
    switch (m_g.Reports.LabelSheetSize()) {
    case 0:
    case 1:
        (m_g.Reports.LabelSheetSize() == 0 ? Option6 : Option7)->setChecked(true);
        List2->hide();
        List1->show();
        Check6->show();
        Frame7->show();
        break;
    case 2:
        Option10->setChecked(true);
        List2->show();
        List1->hide();
        Check6->hide();
        Frame7->hide();
        break;
    default:
        break;
    }
}

// Fills the dialog from the shared settings. Later steps build on earlier ones: bFromExport steers
// the QSL boxes and the end of the range; the default dates come before a saved filter that may
// replace them; and the sheet button comes before the stock list that depends on it.
void Form31::load()
{
    // 1, 3: the LoTW settings give the export's start date.
    Text10->setText(m_g.Report.QSLReceivedValue());
    Text11->setText(m_g.Report.QSLSentValue());
    Text4->setText(QString::number(m_g.Reports.LabelStartRow()));
    Text9->setText(QString::number(m_g.Reports.LabelStartColumn()));
    // The caller's window caption decides the tabs: it is searched for Export, Preview and Design,
    // so renaming such a window changes what opens here.
    const QString caller = m_s->callerCaption();
    QString exportStart;
    bFromExport = caller.contains(QLatin1String("Export"));
    if (bFromExport)
        exportStart = LotwUploadValue(LotwIniPath(m_g.DataPath, m_s->programFolder()),
                                      QStringLiteral("enddate"));
    enableQslFilterControls(!bFromExport);

    // 4, 5: the tabs this caller may use.
    const qint16 mode = m_g.Report.ReportMode();
    QList<int> available = {FilterTab, QslTab, LabelTab, LogTab, GridTab};
    // A preview offers just the tab of its report: mode 2 Label, mode 3 Log, and otherwise Report
    // Filter.
    if (caller.contains(QLatin1String("Preview"))) {
        if (mode == 2) {
            available = {LabelTab};
            // A disabled stock list also keeps confirm() from storing a stock.
            List1->setEnabled(false);
        } else if (mode == 3) {
            available = {LogTab};
        } else {
            m_g.Report.openAt(0);
            available = {FilterTab};
        }
    } else if (caller.contains(QLatin1String("Design")) && mode == 4) {
        available = {GridTab};
        List1->setEnabled(false);
    }
    {
        // Disabling the current tab moves the page on; that is no change of
        // tab by the operator, so the Label page's Dymo test must not run.
        const QSignalBlocker quiet(SSTab1);
        for (int t = 0; t < SSTab1->count(); ++t)
            SSTab1->setTabEnabled(t, available.contains(t));
    }
    m_s->restoreMaximizedWindows();

    // Stays set until the first showEvent(), so a sheet button handler run before then does
    // nothing.
    bLoading = true;
    Check6->setChecked(m_g.Reports.ReportCredit());

    // 9, 10: the current log's contacts.
    QString countError;
    const qint32 count = CountLogContacts(m_g.Log.path(), m_g.Log.logName(), countError);
    if (!countError.isEmpty())
        DebugTrace(QStringLiteral("Print Filter Error: ") + countError + QLatin1Char(' ') +
                   objectName());
    // A failed count is treated like an empty log here; the reason goes to the trace.
    if (count == 0) {
        Label9->setText(QStringLiteral("No QSO records found"));
        Text7->setText(QStringLiteral("0"));
        Text8->setText(QStringLiteral("0"));
    } else {
        Text7->setText(QString::number(m_g.Report.firstQso()));
        Label9->setText(QStringLiteral("Currently selected QSO is ") +
                        QString::number(m_g.Report.SelectedQSONumber()));
        // An export starts with the log's last contact as the end. Otherwise a stored end of 0
        // stands for the whole log: with 250 contacts the box shows 250.
        if (bFromExport)
            m_g.Report.setLastQso(count);
        Text8->setText(QString::number(m_g.Report.lastQso() == 0 ? count : m_g.Report.lastQso()));
    }
    // confirm() limits the QSO range by this count, so contacts added while the dialog is open are
    // not taken in.
    lLogQSOCount = count;

    if (m_g.DisplayToolTips) {
        Text1->setToolTip(QStringLiteral("Starting date for log filter"));
        Text2->setToolTip(QStringLiteral("Ending date for log filter"));
        Text3->setToolTip(QStringLiteral("Letters/numbers to be used in call filter"));
        Check3->setToolTip(QStringLiteral("Only show calls when contact set to Print"));
        Check2->setToolTip(QStringLiteral("Only show calls for unsent cards"));
        Check1->setToolTip(QStringLiteral("Only show calls when card not received"));
        Option1->setToolTip(QStringLiteral("Log shown in date/time order"));
        Option2->setToolTip(QStringLiteral("Log shown in call order"));
        Option3->setToolTip(QStringLiteral("Log shown order as entered"));
        List1->setToolTip(QStringLiteral("Supported Avery labels for label report"));
        Text5->setToolTip(QStringLiteral("Horizontal offset in 1000ths of an inch"));
        Text6->setToolTip(QStringLiteral("Vertical offset in 1000ths of an inch"));
    }
    // These are defaults; a saved filter with its own dates replaces them below.
    Text1->setText(exportStart.isEmpty() ? QStringLiteral("1-Jan-1900") : exportStart);
    Text2->setText(Tomorrow());

    // 13: the Dymo button is enabled only by the Label tab's own test.
    const bool labelTab = available.contains(LabelTab);
    if (m_g.Reports.LabelSheetSize() == 2) {
        // Letter until the print server answers; a Dymo printer without
        // its label folder keeps the Dymo sheet.
        m_g.Reports.setLabelSheetSize(0);
        if (labelTab && !m_g.labelPrinters().dymoReady())
            askDymo([this](bool dymo) {
                // Keeps the path up to its last slash: /data/QSL/a.label gives /data/QSL/.
                const QString folder = m_g.Reports.QSLDymoLabel().left(
                    m_g.Reports.QSLDymoLabel().lastIndexOf(QLatin1Char('/')) + 1);
                // The answer may come when the operator is already at work. It counts only if
                // there is a Dymo printer, no sheet button was pressed, the stock row and saved
                // size are as the opening left them, and the label folder holds no files.
                if (!dymo || m_sheetPicked || List1->currentRow() != m_openedStock ||
                    m_g.Reports.LabelSheetSize() != 0 ||
                    !QDir(folder).entryList(QDir::Files).isEmpty())
                    return;
                tell(QStringLiteral("Please update your Dymo drivers to the latest version."),
                     QMessageBox::NoIcon);
                m_g.Reports.setLabelSheetSize(2);
                showSheetSize();
                // The stock list follows the sheet as the opening fills it.
                showStockList();
            });
    }
    Option10->setEnabled(false);
    // Sets the checked button that showStockList() reads next.
    showSheetSize();

    // 14: the stock list and the saved stock.
    showStockList();
    // Remembered so that a late Dymo answer can tell whether the operator has moved to another
    // stock.
    m_openedStock = List1->currentRow();

    // 15: the filter's own parts come back whole.
    if (m_g.Report.filter().set) {
        const ReportFilter &f = m_g.Report.filter();
        // The kept pattern * shows as an empty box; CallPattern() turns an empty box back into *.
        Text3->setText(f.call == QLatin1String("*") ? QString() : f.call);
        if (!f.startDate.isEmpty())
            Text1->setText(f.startDate);
        if (!f.endDate.isEmpty())
            Text2->setText(f.endDate);
    }
    Check1->setChecked(m_g.Reports.QSLNotReceived());
    Check2->setChecked(m_g.Reports.QSLNotSent());
    Check3->setChecked(m_g.Reports.QSLNotPrinted());

    // 17, 19: the order.
    switch (m_g.Reports.LogOrder()) {
    // The numbers 1 to 4 are those confirm() stores. Any other value falls back on the separate
    // date and call flags below.
    case 1:
        Option1->setChecked(true);
        break;
    case 2:
        Option2->setChecked(true);
        break;
    case 3:
        Option3->setChecked(true);
        break;
    case 4:
        Option11->setChecked(true);
        break;
    default:
        (m_g.Reports.OrderByDate()   ? Option1
         : m_g.Reports.OrderByCall() ? Option2
                                     : Option3)
            ->setChecked(true);
    }
    Text5->setText(QString::number(m_g.Reports.QSLIndexCardH()));
    Text6->setText(QString::number(m_g.Reports.QSLIndexCardV()));
    Check4->setChecked(m_g.Reports.ConvertPtoYQSL());
    Check5->setChecked(m_g.Reports.ConvertPtoYLabel());
    // Shape1 marks layout 2 and Shape2 layout 1. With any other saved format neither shows, and
    // confirm() then stores 1 unless a layout is picked.
    Shape1->setVisible(m_g.Reports.ReportGridFormat() == 2);
    Shape2->setVisible(m_g.Reports.ReportGridFormat() == 1);
    (m_g.Reports.QSLPortrait() ? Option4 : Option5)->setChecked(true);

    // 24: the source of the report.
    const int selected = m_s->logSelectionCount();
    // A selection in the log window is preferred: with 12 contacts the button reads "Use 12
    // selected QSO's from Advanced Log". Without one the button is off and the filter has to be
    // used.
    if (selected > 0) {
        Option9->setText(QStringLiteral("Use ") + QString::number(selected) +
                         QStringLiteral(" selected QSO's from Advanced Log"));
        Option9->setEnabled(true);
        Option9->setChecked(true);
        enableFilterControls(false);
    } else {
        Option8->setChecked(true);
        Option9->setEnabled(false);
        enableFilterControls(true);
    }
}

void Form31::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing sets up the tab, so showing the dialog again keeps the operator's
    // place.
    if (m_activated)
        return;
    m_activated = true;
    // Must come before labelTabTest(), which may end in sheetSizeClicked(), and that does nothing
    // while loading.
    bLoading = false;
    const int mode = m_g.Report.ReportMode();
    if (mode >= 0 && mode < SSTab1->count() && SSTab1->isTabEnabled(mode)) {
        // setCurrentIndex() emits nothing for the tab already current, so the Dymo test is run by
        // hand. load() can have left the Label tab current with its signals blocked.
        if (SSTab1->currentIndex() == mode && mode == LabelTab)
            labelTabTest();
        SSTab1->setCurrentIndex(mode);
    } else {
        for (int t = 0; t < SSTab1->count(); ++t)
            if (SSTab1->isTabEnabled(t)) {
                SSTab1->setCurrentIndex(t);
                break;
            }
    }
}

void Form31::confirm()
{
    // Nothing is written until every box has passed.
    const DateCheck dates = CheckReportDates(Text1->text(), Text2->text(), QDate::currentDate());
    // Empty boxes come back with their defaults, so the operator sees the dates being used.
    Text1->setText(dates.startText);
    Text2->setText(dates.endText);
    if (!dates.ok()) {
        tell(dates.message, QMessageBox::Information);
        return;
    }
    // Offsets above 30000, as typed, are cut with a word; a number outside
    // the field's range leaves the field as it was.
    auto offset = [this](QLineEdit *box, const QString &message) {
        // 40000 brings the notice, becomes 30000 and is saved as that. -40000 brings none, is
        // outside -32768 to 32767 and returns nothing, so the saved offset stays. Neither stops
        // the confirmation.
        if (LeadingValue(box->text()) > 30000) {
            tell(message, QMessageBox::Warning);
            box->setText(QStringLiteral("30000"));
        }
        return LeadingNumber(box->text(), 32767);
    };
    const std::optional<qint64> h =
        offset(Text5, QStringLiteral("Max Horizontal offset is 30000."));
    const std::optional<qint64> v = offset(Text6, QStringLiteral("Max Vertical offset is 30000."));

    Globals &g = m_g;
    g.Reports.setReportCredit(Check6->isChecked());
    g.Reports.setQslConditions(Check1->isChecked(), Check2->isChecked(), Check3->isChecked());
    g.Report.setQslValues(Text11->text(), Text10->text());
    // The same numbers load() reads back; 4 is the log window's order.
    const qint16 order = Option1->isChecked()   ? 1
                         : Option2->isChecked() ? 2
                         : Option3->isChecked() ? 3
                                                : 4;
    g.Reports.setLogOrder(order);
    g.Report.setOrderByLog(order == 4);

    ReportFilter parts;
    parts.set = true;
    parts.call = CallPattern(Text3->text());
    parts.startDate = Text1->text();
    parts.endDate = Text2->text();
    QslConditions qsl;
    // From the export the QSL conditions never apply.
    qsl.enabled = !bFromExport;
    qsl.notReceived = Check1->isChecked();
    qsl.receivedValue = Text10->text();
    qsl.notSent = Check2->isChecked();
    qsl.notPrinted = Check3->isChecked();
    qsl.sentValue = Text11->text();
    // The dates passed CheckReportDates() above and are read again here with the same default
    // locale, so both are valid.
    const ReportFilterTexts texts = BuildReportFilter(parts, qsl);
    // The SQL goes with its values to the report, while the readable text is stored separately.
    g.Report.setFilter(parts, texts.sql, texts.values);
    g.Reports.setLogQuery(texts.logQuery);

    if (h)
        g.Reports.setQSLIndexCardH(qint16(*h));
    if (v)
        g.Reports.setQSLIndexCardV(qint16(*v));
    // The start boxes take a whole number or leave the field as it was.
    if (const auto row = SettingToWhole(Text4->text(), -32768, 32767))
        g.Reports.setLabelStartRow(qint16(*row));
    // The limits are those of qint16, so the casts lose nothing.
    if (const auto column = SettingToWhole(Text9->text(), -32768, 32767))
        g.Reports.setLabelStartColumn(qint16(*column));
    if (List1->isEnabled() && List1->currentItem())
        g.Reports.setAveryLabel(qint16(LabelStockNumber(List1->currentItem()->text())));
    g.Reports.setConvertPtoYLabel(Check5->isChecked());
    g.Reports.setConvertPtoYQSL(Check4->isChecked());
    // The frame's own state: its page is hidden while another one is shown.
    g.Reports.setReportGridFormat(Shape1->isHidden() ? 1 : 2);

    if (Option9->isChecked()) {
        // The selection takes the place of a range, so the range is opened to the whole log.
        g.Report.setRange(1, lLogQSOCount);
        g.Report.setUseSelection(true);
    } else {
        // The stored range goes in as the fallback for a number too large to read.
        const QsoRange r = ConfirmQsoRange(Text7->text(), Text8->text(), lLogQSOCount,
                                           {g.Report.firstQso(), g.Report.lastQso()});
        g.Report.setRange(r.first, r.last);
        g.Report.setUseSelection(false);
    }
    g.Reports.setQSLPortrait(Option4->isChecked());
    g.Reports.setLabelSheetSize(qint16(sheetSize()));
    // Comes after the last setter, so that whoever is told finds every setting already stored.
    // Tables may be null.
    if (g.Tables)
        g.Tables->tellReportSettingsSaved(g.Reports);
    accept();
}

// Runs for OK, Cancel and closing alike, since QDialog passes them all through done(). With a
// saved Dymo sheet the label designer is closed; after OK that is the size just confirmed.
void Form31::done(int result)
{
    if (m_g.Reports.LabelSheetSize() == 2 && m_s->labelDesignerLoaded())
        m_s->closeLabelDesigner();
    QDialog::done(result);
}

// Blocks until the dialog ends and returns true only when confirm() went through. The services
// pass into the dialog's ownership.
bool RunReportSettings(Globals &g, std::unique_ptr<ReportSettingsServices> services,
                       QWidget *parent)
{
    Form31 dialog(g, std::move(services), parent);
    // Integer division gives 133 and 66.
    dialog.move(2000 / 15, 1000 / 15);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace velorin::designers::log
