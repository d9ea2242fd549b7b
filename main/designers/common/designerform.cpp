#include "main/designers/common/designerform.h"

#include "main/canvas/pic.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designerlinks.h"
#include "main/designers/common/designertools.h"
#include "main/designers/common/pastepicture.h"
#include "main/designers/common/selectioncommands.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QTime>

namespace velorin::designers {

DesignerForm::DesignerForm(Globals &g, DesignerTraits traits, QWidget *parent)
    : QWidget(parent), m_g(g), m_traits(std::move(traits))
{}

QString DesignerForm::dataFolder() const
{
    return m_g.DataPath;
}

DesignerForm::~DesignerForm()
{
    // The frame may deactivate the window while it is being taken down.
    m_tools.reset();
}

void DesignerForm::makeTools(const ToolFlags &flags, bool editAfterReset)
{
    m_selection = std::make_unique<SelectionCommands>(*Pic1, *ActiveBar1);
    m_tools =
        std::make_unique<DesignerTools>(*Pic1, *ActiveBar1, *m_selection, flags, editAfterReset);
}

void DesignerForm::ResetDrawTools()
{
    if (m_tools)
        m_tools->reset();
}

void DesignerForm::UpdateObjectMenus()
{
    m_tools->disableObjectMenus();
}

void DesignerForm::UpdateToolButtons()
{
    m_tools->enableToolButtons();
}

void DesignerForm::UpdateBold(const QString &boldOn)
{
    m_selection->updateBold(boldOn);
}

void DesignerForm::UpdateItalic(bool on)
{
    m_selection->updateItalic(on);
}

void DesignerForm::UpdateUnderline(bool on)
{
    m_selection->updateUnderline(on);
}

void DesignerForm::UpdateStrikethrough(bool on)
{
    m_selection->updateStrikethrough(on);
}

void DesignerForm::UpdateSize(const QString &newSize)
{
    m_selection->updateSize(newSize);
}

void DesignerForm::FillToolbarFontList()
{
    m_selection->fillFontList();
}

void DesignerForm::notice(const QString &text, int icon)
{
    DebugTrace(m_traits.traceName + QStringLiteral(": ") + text);
    if (designerLinks().notice)
        designerLinks().notice(text, icon);
}

void DesignerForm::Form_KeyUp(int &keyCode, int shift)
{
    const bool ctrl = shift == 2;
    switch (keyCode) {
    case 46:
        deleteSelected();
        UpdateToolButtons();
        keyCode = 0;
        break;
    case 'Z':
        if (ctrl && bJustCut) {
            bJustCut = false;
            Pic1->Undo();
            Pic1->Redraw();
            setFocus();
        }
        keyCode = 0;
        break;
    case 'V':
        if (ctrl)
            pasteFromClipboard();
        keyCode = 0;
        break;
    case 'C':
        if (ctrl) {
            if (m_traits.copyClearsClipboard)
                QApplication::clipboard()->clear();
            Pic1->CopyToClipboard(QString());
        }
        keyCode = 0;
        break;
    default:
        break;
    }
}

void DesignerForm::pasteFromClipboard()
{
    const PastedPicture pasted =
        PastePictureObject(*Pic1, QDir(dataFolder()).filePath(QStringLiteral("bmps")), now());
    if (!pasted.error.isEmpty())
        notice(pasted.error, QMessageBox::Warning);
    else if (!pasted.name.isEmpty() && m_traits.redrawAfterPaste)
        Pic1->Redraw();
}

void DesignerForm::setCaption(const QString &caption)
{
    SetDesignerTitle(this, caption);
}

QWidget *DesignerForm::host() const
{
    return DesignerHost(const_cast<DesignerForm *>(this));
}

int DesignerForm::ask(const QString &text, int icon, int buttons)
{
    const DesignerLinks &l = designerLinks();
    return l.ask ? l.ask(text, icon, buttons) : int(QMessageBox::No);
}

bool DesignerForm::designerActive() const
{
    const DesignerLinks &l = designerLinks();
    return l.isActive ? l.isActive(this) : DesignerIsActive(this);
}

QTime DesignerForm::now() const
{
    const DesignerLinks &l = designerLinks();
    return l.now ? l.now() : QTime::currentTime();
}

void DesignerForm::setPointer(int pointer)
{
    m_pointer = pointer;
    SetDesignerPointer({this, Pic1->viewport()}, pointer, m_customCursor);
}

} // namespace velorin::designers
