#pragma once

#include <QWidget>
#include <functional>

namespace velorin::gorvex {

// Gorvex's window "Velorin Entity Updater": carries the band plan and the
// logbook over the split of the PJ entities.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    // The band plan of the data folder and the logbook of the settings.
    Form1(const QString &bandPlanPath, const QString &logbookPath, QWidget *parent = nullptr);

    enum class Answer { Yes, No, Cancel };
    // The operator's side; tests replace them.
    std::function<Answer(const QString &question)> ask;
    std::function<void(const QString &text)> showMessage;

private:
    void start();

    QString m_bandPlan;
    QString m_logbook;
};

} // namespace velorin::gorvex
