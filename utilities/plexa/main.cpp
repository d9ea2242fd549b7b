#include "utilities/plexa/plexawindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    velorin::plexa::MainForm window;
    window.show();
    return app.exec();
}
