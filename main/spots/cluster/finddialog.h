#pragma once

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace velorin::cluster {

// Where the next match of `what` starts in `text`, searching from `from`
// (0-based); -1 when there is none.
qsizetype FindNextMatch(const QString &text, const QString &what, qsizetype from, bool matchCase);

// The "Find" dialog of the cluster windows: searches a copy of a pane's text
// taken when it opens and selects each match in the pane, one Find Next at a
// time, without wrapping around.
class Dialog10 : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog10(QTextEdit *target, QWidget *parent = nullptr);

    void findNext();

private:
    void activate();

    QPointer<QTextEdit> m_target;
    QString m_searchText;
    qsizetype m_searchPos = 0; // where the next search starts
    QLineEdit *m_what = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QPushButton *m_findNext = nullptr;
};

} // namespace velorin::cluster
