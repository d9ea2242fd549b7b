/*
 * Shows the help folder's pages in a window of their own, a QTextBrowser below a toolbar. A page
 * asked for through showPage and a clicked link both pass IsHelpPage before the browser gets them,
 * so the folder's border is drawn in one place. The browser's signals drive the rest: its history
 * switches Back and Forward, and a new source renames the window. The search window hands its
 * chosen page back to showPage.
 */
#include "main/mainwindow/help/helpviewer.h"

#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/helpsearch.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace velorin {

bool IsHelpPage(const QString &helpFolder, const QUrl &url)
{
    // QDir takes an empty path for the current directory, so without this test an empty folder
    // name would let pages below the working directory through.
    if (helpFolder.isEmpty() || !url.isLocalFile())
        return false;
    // The closing slash keeps a neighbour out: with /opt/help, the file /opt/help2/a.htm does not
    // match, and /opt/help/../a.htm is first cleaned to /opt/a.htm and does not match either.
    const QString folder = QDir::cleanPath(QDir(helpFolder).absolutePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()).startsWith(folder);
}

HelpViewer::HelpViewer(const QString &helpFolder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_folder(helpFolder), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Velorin Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("Browser1"));
    m_browser->setSearchPaths({m_folder});
    // The pages' own look, as far as the rich-text engine draws it.
    if (QFile css(QDir(m_folder).absoluteFilePath(QStringLiteral("velorin.css")));
        css.open(QIODevice::ReadOnly | QIODevice::Text))
        m_browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    // Links are followed here, so that a page outside the folder never
    // loads into the viewer.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                   QStringLiteral("&Back"), m_browser, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("mnuBack"));
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    QAction *forward =
        bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"),
                       m_browser, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("mnuForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    QAction *contents = bar->addAction(QStringLiteral("&Contents and Index"), this,
                                       [this] { showPage(HelpPageUrl(m_folder, QString())); });
    contents->setObjectName(QStringLiteral("mnuContents"));
    QAction *search = bar->addAction(QStringLiteral("&Search"), this, &HelpViewer::showSearch);
    search->setObjectName(QStringLiteral("mnuSearch"));
    search->setShortcut(QKeySequence::Find);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Velorin Help")
                                       : title + QStringLiteral(" - Velorin Help"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser, 1);
    resize(820, 640);
}

void HelpViewer::showPage(const QUrl &url)
{
    // A page outside the folder leaves the present one in place, yet the window still comes
    // forward.
    if (IsHelpPage(m_folder, url))
        m_browser->setSource(url);
    show();
    raise();
    activateWindow();
}

void HelpViewer::follow(const QUrl &link)
{
    // Seen from sub/Spots.html, ../Log.htm becomes Log.htm in the help folder, and a bare
    // #fragment stays on the same page. A target that is neither a help page nor http or https is
    // dropped.
    const QUrl target = m_browser->source().resolved(link);
    if (IsHelpPage(m_folder, target))
        m_browser->setSource(target);
    else if (target.scheme() == QLatin1String("http") || target.scheme() == QLatin1String("https"))
        QDesktopServices::openUrl(target);
}

void HelpViewer::showSearch()
{
    bool made = false;
    HelpSearchDialog *dialog = ShowHelpSearch(m_folder, this, &made);
    // Connecting on a later call too would run showPage several times for one chosen page.
    if (made)
        connect(dialog, &HelpSearchDialog::open, this, &HelpViewer::showPage);
}

} // namespace velorin
