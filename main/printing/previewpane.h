#pragma once

#include <QWidget>

class QPushButton;

namespace velorin::printing {

class PrintSurface;

// A print surface shown with the one control a previewed document needs:
// Print, which asks for the printer and the pages and prints them.
class PreviewPane : public QWidget
{
    Q_OBJECT

public:
    // The surface is named `surfaceName` (the form's name for it).
    explicit PreviewPane(const QString &surfaceName, QWidget *parent = nullptr);

    PrintSurface *surface() const { return m_surface; }
    QPushButton *printButton() const { return m_print; }

    // The operator's Print: the printer dialog, then the chosen pages. A
    // failure is reported by `printFailed`.
    void printDocument();

signals:
    void printFailed(const QString &reason);

private:
    PrintSurface *m_surface;
    QPushButton *m_print;
};

// A window of its own for a previewed document, made hidden: the caller
// draws the document, then shows it. It goes when closed.
PreviewPane *MakePreviewWindow(const QString &caption, QWidget *parent = nullptr);

} // namespace velorin::printing
