#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace velorin::website {

// The date, time, band and mode of the "now" set at one moment.
struct AudioDescrMoment
{
    QString utcDate, utcTime; // the main tick's "5 Mar 2010" and "1530"
    QString band, mode;
};

// Where the clip description reads the moment again when the operator
// switches the time and date.
class AudioDescrClock
{
public:
    virtual ~AudioDescrClock() = default;
    virtual AudioDescrMoment now() const = 0;
};

// What the clip description starts from: the newest contact of the
// logbook, the focus call and the radio's band and mode now.
struct AudioDescrFacts : AudioDescrMoment
{
    QString lastCall, lastBand, lastMode;
    QDateTime lastStart; // UTC; invalid for an empty logbook
    QString focusCall;
    QString accountCall;
    bool includeTimeDate = true; // "DescrTimeDate"
    int failedStep = -1;         // where loading stopped ("Err="), -1 when it did not
};

// Takes the newest contact of the logbook (all logs) into the facts; a
// logbook that cannot be read stops the loading at step 0.
void FillLastContact(AudioDescrFacts &facts, const QString &logbookPath);

// "05 Mar 2010 1530 20M USB", or "20M USB" without the time.
QString LastContactDescription(const AudioDescrFacts &f, bool withTime);
// "5 Mar 2010 1530 20M USB", or "20M USB" without the time.
QString NowDescription(const AudioDescrFacts &f, bool withTime);

// "Audio Description": the DX call, description and credit line of a clip.
// result() is "call|description|credit" (each trimmed) after OK, empty after
// Cancel or with an empty call or description. A "|" in a field is refused.
class vlAudioDescr : public QDialog
{
    Q_OBJECT
public:
    // With a clock the "now" set takes the moment of each time and date switch.
    explicit vlAudioDescr(const AudioDescrFacts &facts, QWidget *parent = nullptr,
                          std::unique_ptr<const AudioDescrClock> clock = nullptr);

    QString result() const { return m_result; }

signals:
    // Store "DescrTimeDate" (on OK).
    void saveTimeDate(bool includeTimeDate);
    // A "|" was refused, or the loading failed; the operator is told in a
    // box that does not wait.
    void refused(const QString &text);
    void loadFailed(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum Set { Last, Now };
    void choose(int option);
    void timeDateClicked();
    void ok();
    void focusCall();
    Set currentSet() const;

    AudioDescrFacts m_facts;
    const std::unique_ptr<const AudioDescrClock> m_clock;
    bool m_shown = false;
    QString m_call[2], m_description[2];
    QLineEdit *m_text1, *m_text2, *m_text3;
    QRadioButton *m_option[3];
    QCheckBox *m_check;
    QString m_result;
};

} // namespace velorin::website
