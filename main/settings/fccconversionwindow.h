#pragma once

#include "main/settings/fccconversion.h"
#include "main/settings/prompts.h"

#include <QDialog>
#include <QFutureWatcher>
#include <QList>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace velorin {
struct Globals;
}

namespace velorin::settings {

// "FCC Data Conversion": converts a downloaded FCC licence archive into the
// local licence database off the window thread, with Cancel, and offers a
// test lookup of one call.
class Form52 : public QDialog
{
    Q_OBJECT

public:
    Form52(Globals &g, Prompts prompts, QWidget *parent = nullptr);
    ~Form52() override;

    // The archive the browse button chose.
    void selectArchive(const QString &path);
    void import();
    void cancel();
    void find();
    QString databasePath() const { return m_database; }

signals:
    void conversionFinished(bool ok);

protected:
    void done(int result) override;

private:
    void onProgress(int step, qint64 done, qint64 total);
    void onFinished();

    Globals &m_g;
    Prompts m_prompts;
    QString m_database, m_zipPath;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    QFutureWatcher<FccConversionResult> m_watcher;

    QLineEdit *m_file, *m_call;
    QList<QLabel *> m_steps, m_ticks;
    QLabel *m_table, *m_counter;
    QProgressBar *m_progress;
    QPushButton *m_import, *m_cancel, *m_find;
};

// Command 1085.
void OpenFccConversion(Globals &g, QWidget *parent);

} // namespace velorin::settings
