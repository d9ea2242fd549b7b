/*
 * Supplies the window's messages, questions and dialogs through the program's message helpers,
 * with the active window as parent. Messages and questions hold a NormalPointer while they show,
 * and a question comes back as a plain yes or no.
 */
#include "main/spots/manager/spotmanagerservices.h"

#include "calldata/entity/geometry.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/programmessage.h"
#include "main/spots/manager/spotdialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace velorin::spots::manager {

double SpotManagerCallbook::bearing(double lat1, double lon1, double lat2, double lon2)
{
    return calldata::GreatCircleBearing(lat1, lon1, lat2, lon2);
}

std::optional<QString> SpotManagerServices::askPriority(const QString &current)
{
    // Cuts the fraction and puts a space in front: "12.7" becomes " 12", and text that is no
    // number becomes " 0".
    QString answer = QLatin1Char(' ') + QString::number(qint64(current.toDouble()));
    Form56 dialog(answer, QApplication::activeWindow());
    runDialog(dialog);
    // Always holds a value, whatever result the dialog ended with, so an empty optional never
    // signals a cancel here.
    return answer;
}

void SpotManagerServices::message(const QString &text)
{
    // Named so that it lives until the message call has returned.
    const NormalPointer normal;
    ShowProgramMessage(QApplication::activeWindow(), QMessageBox::Warning, text, QMessageBox::Ok);
}

void SpotManagerServices::warningNotice(const QString &text)
{
    ShowProgramNotice(QApplication::activeWindow(), QMessageBox::Warning, text);
}

void SpotManagerServices::notice(const QString &text)
{
    const NormalPointer normal;
    ShowProgramMessage(QApplication::activeWindow(), QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void SpotManagerServices::inform(const QString &text)
{
    message(text);
}

void SpotManagerServices::request(const QString &text)
{
    const NormalPointer normal;
    ShowProgramMessage(QApplication::activeWindow(), QMessageBox::Question, text, QMessageBox::Ok);
}

bool SpotManagerServices::confirmYesNo(const QString &text)
{
    const NormalPointer normal;
    // Any result other than Yes counts as a no.
    return ShowProgramMessage(QApplication::activeWindow(), QMessageBox::Question, text,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool SpotManagerServices::confirm(const QString &text)
{
    const NormalPointer normal;
    return ShowProgramMessage(QApplication::activeWindow(), QMessageBox::Question, text,
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

int SpotManagerServices::runDialog(QDialog &dialog)
{
    // Blocks in the dialog's own event loop until it closes, then returns its result code.
    return dialog.exec();
}

bool SpotManagerServices::playClip(const QString &, qint32, qint32)
{
    // No clip is played here, whatever the arguments, so stopClip has nothing to stop.
    return false;
}

void SpotManagerServices::stopClip() {}

} // namespace velorin::spots::manager
