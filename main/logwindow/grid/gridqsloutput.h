#pragma once

#include <QObject>

namespace velorin {

class GridLabelPrinter;
class GridSelection;
class LogGridModel;
class LogGridQuery;
class QsoListMailer;
struct LogGridHost;

// Where the grid's contacts go out: the QSL designer, an eQSL upload, the
// Dymo and Brother labels (the Print/Submit QSL Now choice picks one) and the
// e-mailed list of the selected contacts.
class GridQslOutput : public QObject
{
    Q_OBJECT

public:
    GridQslOutput(const LogGridHost &host, const LogGridModel &model,
                  const GridSelection &selection, LogGridQuery &query);
    ~GridQslOutput() override;

    // The Print/Submit QSL Now choice (ALQSLNow): 0 designer, 1 eQSL,
    // 2 Dymo, 3 Brother.
    qint32 nowMode() const { return m_nowMode; }
    void setNowMode(qint32 mode) { m_nowMode = mode; }
    void printOrSubmitCurrent();
    void submitCurrentToEqsl();
    void printDymo();
    void printBrother();
    void emailList();
    // The eQSL answer is to be shown in a box.
    void askAnswerBox() { m_answerBox = true; }

    bool labelQueuesKnown() const;
    bool brotherReady() const;

signals:
    void eqslUploadAsked(qint64 id);
    // The label queues are known.
    void queuesAnswered();
    // A label run stored its marks.
    void labelsDone();

private:
    const LogGridHost &m_host;
    const LogGridModel &m_model;
    const GridSelection &m_selection;
    LogGridQuery &m_query;
    GridLabelPrinter *m_labels = nullptr;
    QsoListMailer *m_mailer = nullptr;
    qint32 m_nowMode = 0;
    bool m_answerBox = false;
};

} // namespace velorin
