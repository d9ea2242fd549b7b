#pragma once

#include <QUrl>
#include <QWidget>

class QAction;
class QTextBrowser;

namespace velorin {

// True when `url` names a file inside the help folder (the folder itself
// and pages of its subfolders included); such pages are shown in the
// program's own help window rather than handed to the desktop.
bool IsHelpPage(const QString &helpFolder, const QUrl &url);

// The program's help window: the shipped pages with their in-page anchors,
// Back, Forward, Contents and Search. Links that leave the help folder go to
// the desktop's browser.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit HelpViewer(const QString &helpFolder, QWidget *parent = nullptr);

    // Shows a page of the help folder (its fragment scrolled to) and brings
    // the window to the front.
    void showPage(const QUrl &url);

    QTextBrowser *browser() const { return m_browser; }

private:
    void follow(const QUrl &link);
    void showSearch();

    QString m_folder;
    QTextBrowser *m_browser;
};

} // namespace velorin
