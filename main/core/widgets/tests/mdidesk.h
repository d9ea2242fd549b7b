/*
 * Builds and shows a main window whose central area holds two sub-windows; main comes first
 * because area is created as its child, and through area it owns both hosts and their widgets.
 */
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace velorin::testing {

// A main window shown with two sub-windows, `form` and `other`.
struct MdiDesk
{
    QMainWindow main;
    QMdiArea *area = new QMdiArea(&main);
    QWidget *form = new QWidget;
    QWidget *other = new QWidget;
    QMdiSubWindow *formHost = nullptr, *otherHost = nullptr;

    MdiDesk()
    {
        main.setCentralWidget(area);
        main.resize(800, 600);
        formHost = area->addSubWindow(form);
        otherHost = area->addSubWindow(other);
        main.show();
        formHost->show();
        otherHost->show();
    }
};

} // namespace velorin::testing
