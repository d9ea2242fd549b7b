#pragma once

#include "main/core/globals.h"
#include "main/core/widgets/programmessage.h"
#include "main/designers/common/designerhost.h"
#include "main/designers/common/designermainwindow.h"
#include "main/designers/common/texteditdialog.h"

#include <QCoreApplication>
#include <memory>

namespace velorin::designers {

// What every designer inside the main window gets from it: its boxes, the
// Text Edit dialog, its maximised windows and Report Settings. `Links` is
// the designer's own links interface.
template <class Links> class FrameDesignerLinks : public Links
{
public:
    FrameDesignerLinks(std::shared_ptr<DesignerMainWindow> window, Globals &g)
        : m_w(std::move(window)), m_g(g)
    {}
    // Told without waiting: the designer may open while the main tick
    // reopens last run's windows.
    void notice(const QString &text, int icon) override { OpenNotice(&window(), text, icon); }
    int ask(const QString &text, int icon, int buttons) override
    {
        return m_w->ask(text, icon, buttons);
    }
    int askTitled(const QString &title, const QString &text, int icon, int buttons) override
    {
        return ShowTitledMessage(&window(), QMessageBox::Icon(icon), title, text,
                                 QMessageBox::StandardButtons(buttons));
    }
    QString editText(const QString &start) override
    {
        return Form29::Edit(&window(), start, m_g.DisplayToolTips);
    }
    void restoreMaximizedWindows() override { m_w->restoreMaximizedWindows(); }
    void reportSettings(qint16 page) override { m_w->openReportSettings(page); }

protected:
    // The Flag and Map fields' pictures, of the entity `services` tells.
    template <class Services> void pictureEntitiesOf(const std::shared_ptr<Services> &services)
    {
        this->entityPictures = {
            QCoreApplication::applicationDirPath(), m_g.WorldFactsDb,
            [services](const QString &call) { return services->countryAbbreviation(call); }};
    }
    QWidget &window() const { return m_w->window(); }

    const std::shared_ptr<DesignerMainWindow> m_w;
    Globals &m_g;
};

} // namespace velorin::designers
