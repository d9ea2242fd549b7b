#pragma once

#include "main/core/globals.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/texteditdialog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <memory>

namespace velorin::designers {

// What every designer inside the main window gets from it: its boxes, the
// Text Edit dialog, its maximised windows and Report Settings. `Links` is
// the designer's own links interface.
template <class Links> class FrameDesignerLinks : public Links
{
public:
    FrameDesignerLinks(MDIForm1 &window, Globals &g) : m_w(window), m_g(g) {}
    // Told without waiting: the designer may open while the main tick
    // reopens last run's windows.
    void notice(const QString &text, int icon) override { OpenNotice(&m_w, text, icon); }
    int ask(const QString &text, int icon, int buttons) override
    {
        return m_w.messageBox ? m_w.messageBox(text, icon, buttons) : int(QMessageBox::No);
    }
    QString editText(const QString &start) override
    {
        return Form29::Edit(&m_w, start, m_g.DisplayToolTips);
    }
    void restoreMaximizedWindows() override
    {
        RestoreMaximizedWindows(m_w.findChild<QMdiArea *>(), &m_w);
    }
    void reportSettings() override { m_w.opener().open(QStringLiteral("OpenReportSettings")); }

protected:
    // The Flag and Map fields' pictures, of the entity `services` tells.
    template <class Services> void pictureEntitiesOf(const std::shared_ptr<Services> &services)
    {
        this->entityPictures = {
            QCoreApplication::applicationDirPath(), m_g.WorldFactsDb,
            [services](const QString &call) { return services->countryAbbreviation(call); }};
    }

    MDIForm1 &m_w;
    Globals &m_g;
};

} // namespace velorin::designers
