/*
 * Shows a single atlas page in a two-page stack: a PDF viewer and a label that takes its place
 * when the page cannot be shown. Both a Show event and the activation signal end in activatePage,
 * which compares the map's current page name with m_lastPage and loads only on a difference. The
 * window's state travels through g.Map as well, read at the first show and handed back on close.
 */
#include "main/spots/map/detailmap.h"

#include "main/core/widgets/activationwatch.h"

#include "main/core/globals.h"
#include "main/core/widgets/namedchild.h"
#include "main/core/widgets/windowhelpers.h"
#include "platform/filecase.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <utility>

namespace velorin::radio::map {

Form19::Form19(Globals &g, QWidget *parent) : QWidget(parent), m_g(g)
{
    setObjectName(QStringLiteral("Form19"));
    setWindowTitle(QStringLiteral("Detail Map"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    m_document = new QPdfDocument(this);
    WebBrowser1 = NamedChild<QPdfView>("WebBrowser1", this);
    WebBrowser1->setDocument(m_document);
    WebBrowser1->setPageMode(QPdfView::PageMode::MultiPage);
    WebBrowser1->setZoomMode(QPdfView::ZoomMode::FitInView);
    missing = NamedChild<QLabel>("missing", this);
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    m_stack->addWidget(WebBrowser1);
    m_stack->addWidget(missing);
    resize(9675 / 15, 6330 / 15);
    connect(new ActivationWatch(this), &ActivationWatch::activated, this, &Form19::activatePage);
}

Form19::~Form19() = default;

QString Form19::pagePath(const QString &page) const
{
    // Only a plain file name of the maps folder.
    const QString name = QFileInfo(page).fileName();
    // Any folder part is dropped, so "other/Europe.pdf" is looked up as "Europe.pdf".
    return platform::FindPathAnyCase(m_g.DataPath + QStringLiteral("/maps/") + name);
}

bool Form19::pageShown() const
{
    // Both tests count: the viewer is the stack's first widget and so is current before any
    // document has loaded.
    return m_stack->currentWidget() == WebBrowser1 &&
           m_document->status() == QPdfDocument::Status::Ready;
}

void Form19::activatePage()
{
    const QString page = m_g.Map.document();
    if (page == m_lastPage)
        return;
    // Recorded before the file is checked, so a page that fails also counts as the last one and is
    // not tried again until the name changes.
    m_lastPage = page;
    const QString path = pagePath(page);
    // Closed before the checks, so the early returns leave no earlier page loaded behind the
    // notice.
    m_document->close();
    if (!QFileInfo(path).isFile()) {
        missing->setText(
            QStringLiteral("The atlas page %1 is missing.").arg(QDir::toNativeSeparators(path)));
        m_stack->setCurrentWidget(missing);
        return;
    }
    if (m_document->load(path) != QPdfDocument::Error::None) {
        missing->setText(QStringLiteral("The atlas page %1 cannot be read.")
                             .arg(QDir::toNativeSeparators(path)));
        m_stack->setCurrentWidget(missing);
        return;
    }
    m_stack->setCurrentWidget(WebBrowser1);
}

bool Form19::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        activatePage();
    // The type test comes first so that other events do not use up m_firstShow.
    if (event->type() == QEvent::Show && std::exchange(m_firstShow, false))
        ShowInKeptState(HostWindowOf(this), m_g.Map.detailWindowState());
    return QWidget::event(event);
}

void Form19::closeEvent(QCloseEvent *event)
{
    // Kept whatever the state; the settings written at exit store it.
    m_g.Map.keepDetailWindowState(qint16(KeptWindowState(HostWindowOf(this))));
    QWidget::closeEvent(event);
}

} // namespace velorin::radio::map
