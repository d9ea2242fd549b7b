/*
 * Builds a page that shows one word-wrapped label and holds no controls.
 */
#include "audioctl/audioproppage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velorin::audio {

CAudioPropPage::CAudioPropPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CAudioPropPage"));
    setWindowTitle(QStringLiteral("General"));
    // The page is the parent of both label and layout, so it deletes them.
    auto *text = new QLabel(
        QStringLiteral(
            "TODO: Place controls to manipulate properties of Audio Control on this dialog."),
        this);
    text->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
}

} // namespace velorin::audio
