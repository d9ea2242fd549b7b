#pragma once

#include "main/core/widgets/fontsizetenths.h"
#include "main/designers/log/logdesignfile.h"

#include <QDialog>
#include <optional>

class QFontDialog;
class QPushButton;

namespace velorin::designers::log {

// "Select Font": the face, size and styles of a printed log element (bold,
// italic, underline, strikeout) and the colour its text prints in.
class ElementFontDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ElementFontDialog(const LogElementFont &start, QWidget *parent = nullptr);

    // The element's font as chosen; its size in whole points (halves to even).
    LogElementFont chosen() const;
    // The colour, r + 256 g + 65536 b.
    void setColour(qint32 colour);
    qint32 colour() const { return m_colour; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showColour();
    void pickColour();

    QFontDialog *m_font = nullptr;
    std::optional<FontSizeInTenths> m_size;
    QPushButton *m_colourButton = nullptr;
    qint32 m_colour = 0;
};

} // namespace velorin::designers::log
