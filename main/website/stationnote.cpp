/*
 * Takes a short station note from the user and hands it to the site client. The dialog only
 * collects the text and sends nothing itself: note() holds the result once the dialog was
 * accepted, and passing it to SendStationNote() is a separate step.
 */
#include "main/website/stationnote.h"

#include "main/core/widgets/namedchild.h"
#include "main/website/dialogcontrols.h"
#include "main/website/siteclient.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velorin::website {

// 12 characters give "18 chars left", 35 give "-5 chars left". The length counts UTF-16 units, so
// a character outside the basic plane takes two.
QString NoteCounterText(const QString &note)
{
    return QString::number(Dialog28::kMaxLength - note.size()) + QStringLiteral(" chars left");
}

QString ActivityMapUrl(const QString &host)
{
    return QStringLiteral("https://") + host + QStringLiteral("/vllactivity.php");
}

void SendStationNote(SiteClient &client, const QString &note,
                     std::function<void(const QString &)> answered)
{
    client.SendSiteField(QStringLiteral("Note"), note, stationweb::FieldValue::Note,
                         std::move(answered));
}

Dialog28::Dialog28(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dialog28"));
    setWindowTitle(QStringLiteral("Sendora Note"));
    auto *intro = new QLabel(QStringLiteral("In the box below, enter text you wish to appear in "
                                            "the Note for your station on the Sendora Activity "
                                            "Map."),
                             this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    m_text = Named<QLineEdit>(this, "Text3");
    // The box refuses longer text, so the counter in this dialog stays between 30 and 0.
    m_text->setMaxLength(kMaxLength);
    // The number is written out here, so a change of kMaxLength needs this text changed as well.
    auto *max = NamedChild<QLabel>("Label27", "30 Characters Max", this);
    // textChanged comes only with the first edit, so the counter starts with the text for an empty
    // note.
    m_counter = new QLabel(NoteCounterText(QString()), this);
    m_counter->setObjectName(QStringLiteral("Label26"));
    const DialogButtons buttons = AddOkCancel(this, "Button1", "Button2");
    auto *counters = new QHBoxLayout;
    counters->addWidget(max);
    counters->addStretch();
    counters->addWidget(m_counter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_text);
    layout->addLayout(counters);
    layout->addLayout(buttons.row);
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_counter->setText(NoteCounterText(t)); });
    connect(buttons.ok, &QPushButton::clicked, this, [this] {
        m_note = m_text->text();
        accept();
    });
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Escape and closing the window end in reject() too, so they clear the note like Cancel does.
    // This matters when the same dialog was accepted before and still holds that note.
    connect(this, &QDialog::rejected, this, [this] { m_note.clear(); });
}

} // namespace velorin::website
