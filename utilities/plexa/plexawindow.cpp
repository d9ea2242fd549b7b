#include "utilities/plexa/plexawindow.h"

#include "main/core/widgets/returnpressesbuttons.h"
#include "utilities/plexa/ctrlzcopy.h"
#include "utilities/plexa/progressbar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace velorin::plexa {

namespace {

QString ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString HexNumber(int number)
{
    return QString::number(number, 16).toUpper();
}

} // namespace

MainForm::MainForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Velorin Ctrl-Z Remover"));
    showMessage = [this](const QString &text, const QString &title, QMessageBox::Icon icon) {
        QMessageBox(icon, title, text, QMessageBox::Ok, this).exec();
    };

    auto *banner =
        new QLabel(QStringLiteral("Copy Input to Output Replacing All Ctrl-Z Characters"), this);
    banner->setObjectName(QStringLiteral("Label1"));
    banner->setAutoFillBackground(true);
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    bannerPalette.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    banner->setPalette(bannerPalette);

    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("txtInput"));
    m_output = new QLineEdit(this);
    m_output->setObjectName(QStringLiteral("txtOutput"));
    const QIcon folder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    auto *browseIn = new QPushButton(folder, QString(), this);
    browseIn->setObjectName(QStringLiteral("cmdBrowseInput"));
    browseIn->setToolTip(QStringLiteral("Browse for input file"));
    auto *browseOut = new QPushButton(folder, QString(), this);
    browseOut->setObjectName(QStringLiteral("cmdBrowseOutput"));
    browseOut->setToolTip(QStringLiteral("Browse for output file"));
    m_replaceBy = new QComboBox(this);
    m_replaceBy->setObjectName(QStringLiteral("cboReplaceBy"));
    m_replaceBy->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_replaceBy->addItems(ReplacementEntries());
    m_replaceBy->setCurrentIndex(-1);
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QStringLiteral("cmdStart"));
    m_start->setEnabled(false);
    m_status = new QLabel(QStringLiteral("Awaiting parameters"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    // The status line is set a size smaller than the rest (8.25 against 9.75 pt).
    QFont statusFont = m_status->font();
    statusFont.setPointSizeF(statusFont.pointSizeF() * 8.25 / 9.75);
    m_status->setFont(statusFont);
    m_progress = new ProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbWorking"));
    m_quantum = new QTimer(this);
    m_quantum->setObjectName(QStringLiteral("tmrQuantum"));
    m_quantum->setInterval(1);

    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto *grid = new QGridLayout;
    grid->addWidget(label("Label2", "Input file:"), 0, 0);
    grid->addWidget(m_input, 0, 1);
    grid->addWidget(browseIn, 0, 2);
    grid->addWidget(label("Label3", "Output file:"), 1, 0);
    grid->addWidget(m_output, 1, 1);
    grid->addWidget(browseOut, 1, 2);
    grid->addWidget(label("Label4", "Replace by:"), 2, 0);
    grid->addWidget(m_replaceBy, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_start, 3, 1, 1, 2, Qt::AlignRight);
    // The progress bar covers the status line while a copy runs.
    auto *statusStack = new QVBoxLayout;
    statusStack->addWidget(m_status);
    statusStack->addWidget(m_progress);
    m_progress->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(banner);
    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(6, 6, 6, 6);
    middle->addLayout(grid);
    layout->addLayout(middle);
    layout->addLayout(statusStack);
    m_progress->setMinimumHeight(m_status->sizeHint().height() + 4);
    resize(450, 200);

    // Each browse button follows its own name box when tabbing.
    setTabOrder(m_input, browseIn);
    setTabOrder(browseIn, m_output);
    setTabOrder(m_output, browseOut);
    setTabOrder(browseOut, m_replaceBy);
    setTabOrder(m_replaceBy, m_start);

    connect(m_input, &QLineEdit::textChanged, this, &MainForm::updateStartButton);
    connect(m_output, &QLineEdit::textChanged, this, &MainForm::updateStartButton);
    connect(m_replaceBy, &QComboBox::activated, this, &MainForm::updateStartButton);
    connect(browseIn, &QPushButton::clicked, this, &MainForm::browseInput);
    connect(browseOut, &QPushButton::clicked, this, &MainForm::browseOutput);
    connect(m_start, &QPushButton::clicked, this, &MainForm::start);
    connect(m_quantum, &QTimer::timeout, this, &MainForm::copySlice);
    // Enter on a focused button presses it, as Space does.
    LetReturnPressButtons(this);
}

MainForm::~MainForm() = default;

void MainForm::updateStartButton()
{
    // A running copy keeps Start off whatever a browse button fills in.
    const bool ready = !m_copy && !m_input->text().isEmpty() && !m_output->text().isEmpty();
    m_start->setEnabled(ready);
    if (ready)
        m_status->setText(QStringLiteral("Ready"));
}

void MainForm::setInputsEnabled(bool enabled)
{
    m_input->setEnabled(enabled);
    m_output->setEnabled(enabled);
    m_replaceBy->setEnabled(enabled);
    m_start->setEnabled(enabled);
    m_progress->setVisible(!enabled);
    m_status->setVisible(enabled);
}

void MainForm::browseInput()
{
    const QString name =
        QFileDialog::getOpenFileName(this, QStringLiteral("Select input file"), m_lastDialogFile,
                                     QStringLiteral("All files (*)"));
    if (name.isEmpty())
        return;
    m_lastDialogFile = name;
    m_input->setText(name);
}

void MainForm::browseOutput()
{
    const QString name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Select output file"), m_lastDialogFile,
                                     QStringLiteral("All files (*)"));
    if (name.isEmpty())
        return;
    m_lastDialogFile = name;
    m_output->setText(name);
}

void MainForm::start()
{
    if (m_copy)
        return;
    const QString input = m_input->text();
    const QString output = m_output->text();
    if (SameFile(input, output)) {
        showMessage(QStringLiteral("Input and output cannot be the same file"),
                    ProgramName() + QStringLiteral(" input error"), QMessageBox::Warning);
        m_input->setFocus();
        return;
    }
    // No entry chosen replaces by NUL, the list's first entry.
    const quint8 replaceBy = quint8(qMax(0, m_replaceBy->currentIndex()));
    try {
        m_copy = std::make_unique<CtrlZCopy>(input, output, replaceBy);
    } catch (const CtrlZCopy::OpenError &e) {
        // The number alone: the box reads the same for every cause.
        const bool in = e.inputFailed;
        showMessage(QStringLiteral("Error &H") + HexNumber(e.error.number) +
                        (in ? QStringLiteral(" opening input file")
                            : QStringLiteral(" opening output file")),
                    ProgramName() + (in ? QStringLiteral(" input file open error")
                                        : QStringLiteral(" output file open error")),
                    QMessageBox::NoIcon);
        m_input->setFocus();
        return;
    }
    m_progress->setProperty("Min", 0);
    m_progress->setProperty("Max", 100);
    m_progress->setProperty("Value", 0);
    setInputsEnabled(false);
    m_quantum->start();
}

void MainForm::copySlice()
{
    if (!m_copy) {
        m_quantum->stop();
        return;
    }
    try {
        if (m_copy->slice() == CtrlZCopy::Step::Complete) {
            finish(m_copy->completionText());
            return;
        }
    } catch (const HugeFileError &e) {
        // The output stays as it was: the copy was written beside it.
        finish(QStringLiteral("Error &H") + HexNumber(e.number) + QStringLiteral(": ") +
               QString(e.description).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        return;
    }
    m_progress->setValue(ProgressValue(m_copy->doneBytes(), m_copy->totalBytes()));
}

void MainForm::finish(const QString &status)
{
    m_quantum->stop();
    m_copy.reset();
    m_status->setText(status);
    setInputsEnabled(true);
    m_input->setFocus();
}

} // namespace velorin::plexa
