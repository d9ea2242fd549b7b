#pragma once

#include "main/logbook/import/messagebox.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QTimer;
template <typename T> class QFutureWatcher;

namespace velorin {

struct Globals;
class TrxRowSource;
struct AdifFileRead;
struct AdifFileRequest;
class ImportRun;
class ImportEntitySource;

// What the window keeps from one opening to the next in a run: the format and
// the file last chosen. The controls start empty again; a path typed into the
// box imports in the format chosen before.
struct ImportChoice
{
    QString importType;
    QString importFileName;
};

// The Import window: the operator picks a format, a file and the log that
// receives the contacts; an ADIF or LoTW file is read and counted on a
// worker, then the import runs in slices, both with a progress dialog whose
// Cancel leaves the logbook as it was.
class Form26 : public QDialog
{
    Q_OBJECT

public:
    Form26(Globals &g, ImportEntitySource &entities, QWidget *parent = nullptr);
    ~Form26() override;

    // Every message box goes through here (title "Velorin"); tests answer it.
    AskFunction messageBox;
    // The end box of a TRX Manager import ("Conversion Done").
    AskFunction conversionDone;
    // The open-file dialog: the chosen path, empty when cancelled.
    std::function<QString(const QString &title, const QString &folder, const QString &filter)>
        openFileDialog;
    // Shows the LoTW Download window; the saved report's path, empty when
    // nothing was downloaded.
    std::function<QString()> downloadLotw;
    // Opens a TRX Manager log; null with the reason when it cannot.
    std::function<std::unique_ptr<TrxRowSource>(const QString &path, QString *error)> openTrxLog;

    QString sImportFileName;
    QString sImportType;

    ImportChoice choice() const { return {sImportType, sImportFileName}; }
    void restoreChoice(const ImportChoice &kept);

    bool isImporting() const;
    // The operator asked to correct the import's checks in the Import
    // Editor: the window closed for it, and its opener shows the editor.
    bool importEditorWanted() const { return m_editorWanted; }
    // The window's progress bar; the Log Update window shows its reading there.
    QProgressBar *progressBar() const { return ProgressBar1; }
    // Records handled per slice before the window thread gets its turn.
    void setSliceSize(int records) { m_sliceSize = records; }

    void done(int result) override;

signals:
    void importFinished();
    // A LoTW download wants the Log Update window for the contacts it did
    // not match.
    void logUpdateWanted();
    // The closing steps on the main window: its caption (an import may have
    // changed the current log) and its list of the newest contacts.
    void updateMainCaption();
    void refreshLatestContacts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formatClicked();
    void browse();
    void fileTextChanged(const QString &text);
    void startImport();
    void startAdif();
    void startLotw(bool downloaded);
    void startScp();
    void startTrx();
    // What follows the reading of an ADIF file.
    enum class AfterReading { Adif, Lotw, DownloadedLotw };
    // The file as named when Import was pressed: the path read and the file
    // box's text, which the check log and the contacts' source show.
    struct NamedFile
    {
        QString path, shown;
    };
    bool fileNamed(const AdifFileRequest &file);
    void readFile(const AdifFileRequest &request, AfterReading next);
    void fileRead(AfterReading next, AdifFileRead file, const NamedFile &named);
    void importAdif(AdifFileRead file, const NamedFile &named);
    void importLotw(AdifFileRead file, bool downloaded, const NamedFile &named);
    void runSlices();
    void cancelImport();
    void endImport();
    void showProgress(const QString &label);
    void beginProgress();
    void closeProgress();
    void idle();
    // The window's activation step: the log box names the current log.
    void showCurrentLog();
    int ask(const QString &text, int icon, int buttons);
    QString targetLog() const;

    Globals &m_g;
    ImportEntitySource &m_entities;
    QListWidget *List1;
    QLineEdit *Text1;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    QComboBox *Combo1;
    QProgressBar *ProgressBar1;
    QProgressDialog *m_progress = nullptr;
    QTimer *m_slice;
    QFutureWatcher<AdifFileRead> *m_reading = nullptr;
    std::unique_ptr<ImportRun> m_run;
    QString m_logNameAtLoad;
    bool m_editorWanted = false;
    int m_sliceSize = 200;
};

} // namespace velorin
