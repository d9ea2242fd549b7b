#include "main/core/widgets/savefilename.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace velorin {

QString FilterExtension(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9_]+))"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace {

// A name typed without an extension gets the one of the kind chosen.
void FollowFilterExtension(QFileDialog &dialog)
{
    dialog.setDefaultSuffix(FilterExtension(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString &filter) { dialog.setDefaultSuffix(FilterExtension(filter)); });
}

QString ChosenFile(QFileDialog &dialog, QString *chosenFilter)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ChooseSaveFileName(QWidget *parent, const QString &title, const QString &start,
                           const QString &filters, QString *chosenFilter)
{
    QFileDialog dialog(parent, title, start, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    FollowFilterExtension(dialog);
    return ChosenFile(dialog, chosenFilter);
}

QString ChooseOpenFileName(QWidget *parent, const QString &title, const QString &start,
                           const QString &filters)
{
    QFileDialog dialog(parent, title, start, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    FollowFilterExtension(dialog);
    return ChosenFile(dialog, nullptr);
}

} // namespace velorin
