#pragma once

#include "main/logbook/export/adifexport.h"
#include "main/logbook/export/exportset.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace velorin {

struct Globals;
class SigningRun;

// The Export window: the contacts of the current log or of all logs, whole,
// after a start date or through the report filter (or the log window's
// selection), as an ADIF file, a tab-delimited file or a LoTW file that is
// then signed with TrustedQSL and mailed. The ADIF writer runs in slices;
// every question after the Export click is asked without blocking.
class Form33 : public QDialog
{
    Q_OBJECT

public:
    explicit Form33(Globals &g, QWidget *parent = nullptr);
    ~Form33() override;

    // Message boxes (title "Velorin"): when set, answered at once (tests).
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    // The log window's selected contact ids in selection order; nothing when
    // the log window is not open.
    std::function<std::optional<QList<qint64>>()> selectedIds;
    // The LoTW Upload window: answers the station location the operator
    // confirmed, nothing when the upload was given up.
    std::function<void(QWidget *parent,
                       std::function<void(std::optional<QString> location)> answer)>
        showUploadWindow;
    // Mails the signed file; the answer is "ok" or what went wrong.
    std::function<void(const QString &file, std::function<void(const QString &result)> answer)>
        mailTq8;
    // Opens a text file for reading (the error list).
    std::function<void(const QString &path)> viewFile;
    // Browse: the chosen file, empty when cancelled.
    std::function<QString(const QString &title, const QString &folder, const QString &filter)>
        browseDialog;

    bool b33gottit = false;
    QString s33Location;
    QString sADIFName;
    QString sTabName;

    QString exportFileName() const { return m_exportFile; }
    QString lotwIniPath() const { return m_lotwIni; }
    bool isBusy() const;
    bool isSigning() const { return m_signing != nullptr; }
    // Rows per slice of the ADIF writer.
    void setSliceSize(int rows) { m_slice = rows; }
    ExportKind kind() const;

    void exportClicked();
    void cancelClicked();

signals:
    // The Report Settings dialog is asked for ("Filter...").
    void openReportSettings();
    // QSL marks changed: the log window is to show them.
    void logChanged();
    // The command ran to its end (or stopped); tests wait on it.
    void exportEnded();

public slots:
    void reject() override;

private:
    void kindClicked();
    void writeExport();
    void browse();
    void pathChanged(const QString &text);
    void runSlices();
    void writerEnded();
    void afterMark();
    void afterEndDate();
    void lotwHandOver();
    void sign();
    void startSigning();
    QString exportPathWritten() const;
    void signingEnded();
    void offerMail();
    void setRunning(bool running);
    void setCancelAvailable(bool on);
    void finishCommand();
    void ask(const QString &text, int icon, int buttons, std::function<void(int)> then);
    // A warning; `then` runs once it is read.
    void warn(const QString &text, std::function<void()> then = {});
    QString defaultName();
    int contentsChoice() const;
    QHash<QString, QString> modeTable() const;

    Globals &m_g;
    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8,
        *Option9;
    QCheckBox *TXband;
    QLineEdit *Text1, *Text2;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    QPushButton *m_close = nullptr;
    QProgressBar *ProgressBar1;
    QTimer *m_timer;

    QString m_exportFile;
    QString m_lotwIni;
    bool m_omitFrequencies = false;
    qint32 m_errorCounter = 0;
    ExportSet m_set;
    // A query or a selection has replaced the set the window opened on, even
    // with no rows: that empty set is what a later export finds.
    bool m_setBuilt = false;
    std::unique_ptr<AdifExportRun> m_run;
    std::unique_ptr<SigningRun> m_signing;
    QString m_signingProgram;
    int m_slice = 200;
    bool m_commandRunning = false;
};

} // namespace velorin
