#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

class QLineEdit;
class QListWidget;
class QLabel;

namespace velorin {

// A page of the help folder that holds what was searched for.
struct HelpPageHit
{
    QString file;        // path below the help folder
    QString title;       // its <title>, else the file name
    int count = 0;       // how often the words stand in its text
    int phrase = 0;      // how often the words stand together, in their order
    bool titled = false; // the title holds the words together
};

// The HTML pages of the help folder (and its subfolders) whose text, with the
// markup left out, holds every word of `query`, letter case ignored. The
// pages whose title holds the words together come first, then those where
// they stand together most often, then those with the most hits, then by
// title.
QList<HelpPageHit> SearchHelpPages(const QString &helpFolder, const QString &query);

// The help's search: a text, the pages that hold it, and the chosen page
// asked for by `open`.
class HelpSearchDialog : public QDialog
{
    Q_OBJECT
public:
    explicit HelpSearchDialog(const QString &helpFolder, QWidget *parent = nullptr);

    void search();
    void openSelected();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void open(const QUrl &page);

private:
    QString m_folder;
    QLineEdit *m_text;
    QListWidget *m_list;
    QLabel *m_status;
};

// The one search window of `owner`, made the first time (`made` is then
// true) and brought to the front.
HelpSearchDialog *ShowHelpSearch(const QString &helpFolder, QWidget *owner, bool *made);

} // namespace velorin
