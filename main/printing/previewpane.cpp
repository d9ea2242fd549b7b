/*
 * Puts a Print button above a print surface and can wrap the two in a window of their own. The
 * button leads to the printer dialog, then to printing the chosen pages; a failure leaves as a
 * signal, which the preview window shows as a warning. The pane does not draw the document: its
 * owner does so through surface().
 */
#include "main/printing/previewpane.h"

#include "main/core/widgets/defaultbuttonenter.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/returnpressesbuttons.h"
#include "main/printing/printsurface.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::printing {

PreviewPane::PreviewPane(const QString &surfaceName, QWidget *parent)
    : QWidget(parent), m_surface(new PrintSurface(this)),
      m_print(new QPushButton(QStringLiteral("&Print..."), this))
{
    m_surface->setObjectName(surfaceName);
    // It lies over other controls (the award window's grid).
    setAutoFillBackground(true);
    m_print->setObjectName(surfaceName + QStringLiteral("Print"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(2, 2, 2, 0);
    row->addWidget(m_print);
    row->addStretch();
    layout->addLayout(row);
    // The stretch of 1 gives the surface all height the button row does not need.
    layout->addWidget(m_surface, 1);
    connect(m_print, &QPushButton::clicked, this, &PreviewPane::printDocument);
    // Its windows are no dialogs: the button would take only Space.
    LetReturnPressButtons(this);
}

void PreviewPane::printDocument()
{
    // An empty document or a cancelled dialog ends here without a signal, as neither is a failure.
    if (m_surface->PageCount() == 0 || !m_surface->PrintDialog(this))
        return;
    QPrinter &printer = m_surface->printer();
    // Without a page range, 1 and 0 are passed; PrintPages takes an end of 0 as the last page.
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (!m_surface->PrintPages(printer, range ? printer.fromPage() : 1,
                               range ? printer.toPage() : 0))
        emit printFailed(m_surface->LastError());
}

PreviewPane *MakePreviewWindow(const QString &caption, QWidget *parent)
{
    auto *window = new QWidget(parent, Qt::Window);
    // Closing deletes the window and with it the pane and the document, so the returned pointer
    // must not be used after that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    auto *pane = new PreviewPane(QStringLiteral("PrintPreview"), window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane);
    // The window is the connection's context, so the lambda cannot run once the window is gone.
    QObject::connect(pane, &PreviewPane::printFailed, window, [window](const QString &reason) {
        ShowProgramMessage(window, QMessageBox::Warning, reason, QMessageBox::Ok);
    });
    window->resize(900, 650);
    // A window of its own, not opened by the window frame.
    GiveEnterToDefaultButton(window);
    return pane;
}

} // namespace velorin::printing
