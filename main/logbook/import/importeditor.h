#pragma once

#include "main/logbook/import/messagebox.h"

#include "main/core/widgets/activationwatch.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/checkfile.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QTextEdit;

namespace velorin {

struct Globals;

// What the Import Editor asks the callsign control, and how it opens the
// log window on a call.
class ImportEditorServices
{
public:
    virtual ~ImportEditorServices() = default;
    virtual QString prefixOf(const QString &call) = 0;
    // Country, five blanks, "#", DXCC number, five blanks, continent.
    virtual QString entityText(const QString &call) = 0;
    virtual QString continentFromDxcc(qint16 dxcc) = 0;
    virtual QString cqZoneFromDxcc(qint16 dxcc) = 0;
    virtual QString ituZoneFromDxcc(qint16 dxcc) = 0;
    virtual void showLogbook(const QString &call) = 0;
    // F1 in the window, which stands outside the main window's keys.
    virtual void showHelp() = 0;
};

// The Import Editor: works through the checks of the last import's check
// log, marks them fixed or ignored, and writes a chosen entity into every
// contact of a call in the imported log.
class Form60 : public QWidget, private WindowKeys
{
    Q_OBJECT

public:
    Form60(Globals &g, std::unique_ptr<ImportEditorServices> services, QWidget *parent = nullptr);
    ~Form60() override;

    AskFunction messageBox;
    std::function<QString()> openFileDialog;

    QString ShowCheckLine(qint32 n);
    void Next();
    void Previous();
    void Beginning();
    void End();
    void MarkCheckFixed();
    void DeleteFixedChecks();
    void UpdateLogEntries();
    void ShowLogbook();
    // Loads another check file (the path box's text).
    void OpenCheckFile();
    void SaveCheckFile();
    qint32 currentLine() const { return m_current; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Esc closes the window wherever its focus is.
    bool windowKeyPressed(QKeyEvent &event) override;
    bool windowKeyReleased(QKeyEvent &) override { return false; }
    void load(const QString &path);
    // Reads the entity grid again in the order of the column clicked.
    void loadGrid(int column);
    int m_gridColumn = 2;
    void noChecks();
    void moveGridTo(const QString &prefix);
    int ask(const QString &text, int icon = 1);
    void setCheckBoxState(const QString &line);

    Globals &m_g;
    const std::unique_ptr<ImportEditorServices> m_services;
    CheckFile m_file;
    QString m_path;
    // The file the text in memory came from: it gets the marks back.
    QString m_loadedFrom;
    qint32 m_current = 0;
    bool m_changed = false;
    bool m_quiet = true;
    std::unique_ptr<DbConnection> m_bandPlan;
    QSqlQueryModel *m_model = nullptr;

    QLineEdit *Text1;
    QPushButton *Command1, *Command2, *Command9;
    QTextEdit *Text2;
    QLineEdit *Text3;
    QLabel *Label8, *Label1;
    QPushButton *Command10, *Command11, *Command3, *Command4, *Command5, *Command6, *Command7;
    QTableView *TDBGrid1;
    QPushButton *Command8, *Command12;
};

} // namespace velorin
