#pragma once

#include "main/core/hookmembers.h"
#include "main/spots/dupekey.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velorin::spots::manager {

// The small dialogs hand their value over in `dialogReturnText`: the opener
// puts the current value in, the dialog reads it on loading and leaves the
// new value (or its cancel value) there when it closes.

// "Spot Priority": 10 (highest) to 0; Cancel answers "100".
class Form56 : public QDialog
{
    Q_OBJECT

public:
    Form56(QString &dialogReturnText, QWidget *parent = nullptr);
    void ok();
    void cancel();
    // Esc and the close box too leave the cancel value.
    void reject() override;

private:
    QString &m_text;
    QList<QRadioButton *> m_options; // Option1 (10) .. Option11 (0)
};

// "DX Mode": "Phone", "CW" or "RTTY/PSK"; Cancel answers empty.
class Form67 : public QDialog
{
    Q_OBJECT

public:
    Form67(QString &dialogReturnText, QWidget *parent = nullptr);
    void ok();
    void cancel();
    // Esc and the close box too leave the cancel value.
    void reject() override;

private:
    QString &m_text;
    QList<QRadioButton *> m_options;
};

// "Band": a band list such as "/20/1/UNK/", or "a specified band" when no
// box is ticked; Cancel answers empty.
class Form72 : public QDialog
{
    Q_OBJECT

public:
    Form72(QString &dialogReturnText, bool toolTips, QWidget *parent = nullptr);
    void ok();
    QList<QCheckBox *> boxes() const { return m_boxes; }

private:
    QString &m_text;
    QList<QCheckBox *> m_boxes;
};
// The band list of the ticked tokens in the table's order.
QString BandListText(const QList<bool> &ticked);
const QStringList &BandListTokens();

// The duplicate rule in words, as the dialog shows it.
QString DupeRuleText(const SpotDupeRule &rule);
// A stored rule that is not nine "0"/"1" flags each followed by "|" gives
// the default.
SpotDupeRule ValidSpotDupeRule(const QString &stored);

// "Spot Dupe Rules": which parts of a spot beside the DX call make its
// duplicate key.
class Form99 : public QDialog
{
    Q_OBJECT

public:
    Form99(const SpotDupeRule &current, QWidget *parent = nullptr);

    SpotDupeRule rule() const { return m_rule; }
    QString ruleText() const;
    // A click on box 1..6 (Check1..Check6) or option 1..3 (Option1..Option3).
    void clickCheck(int box);
    void clickOption(int option);
    void ok();
    void reloadSpotList();

signals:
    // The rule is the intake's from now on (OK and Reload Spot List).
    void applied(const velorin::spots::SpotDupeRule &rule);
    // Empties the spot list and fetches the web spots again.
    void reloadAsked();

private:
    void showFlags();
    void enableControls();

    SpotDupeRule m_rule;
    QList<QCheckBox *> m_checks;     // Check1..Check6
    QList<QRadioButton *> m_options; // Option1..Option3
    QLabel *m_text = nullptr;
};

// "Send": one command line to the cluster through the packet node or the
// telnet node.
class Dialog16 : public QDialog
{
    Q_OBJECT

public:
    struct Links
    {
        bool telnetConnected = false;
        bool tncInitialized = false;
        using Members = MemberList<&Links::telnetConnected, &Links::tncInitialized>;
    };
    explicit Dialog16(Links links, QWidget *parent = nullptr);

    // The packet server's answer when it arrives after the dialog opened.
    void setTncInitialized(bool ready);
    void send();
    QComboBox *combo() const { return m_combo; }

signals:
    // The command line for the telnet node, or with its line end for the
    // packet node.
    void telnetSend(const QString &text);
    void sendTextToTnc(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseDestination();

    Links m_links;
    QComboBox *m_combo = nullptr;
    QRadioButton *m_packet = nullptr;
    QRadioButton *m_telnet = nullptr;
    QPushButton *m_send = nullptr;
    bool m_destinationPicked = false;
};

} // namespace velorin::spots::manager
