#pragma once

#include <QHash>
#include <QString>

namespace velorin {

// The controls' pop-up help texts, kept in a text topic file in the form
// of HTML Help's text pop-ups: a line ".topic <Form>.<control>" opens a
// topic, the lines after it up to the next ".topic" line are its text.
// Lines before the first topic are comments; a topic without a name or
// without text is left out; of two topics of one name the first counts.
class PopupTexts
{
public:
    // The texts of a topic file; none when it is missing or unreadable.
    static PopupTexts fromFile(const QString &path);
    static PopupTexts fromText(const QString &text);

    // The text of a form's control; empty when it has none. Names compare
    // without regard to letter case.
    QString text(const QString &form, const QString &control) const;
    qsizetype size() const { return m_topics.size(); }

private:
    QHash<QString, QString> m_topics;
};

// The name of the topic file of the pop-up texts.
inline constexpr char kPopupTextFile[] = "VelorinText.txt";

// The topic file the dialogs read: the one of the help folder when it has
// one, else the program's own copy.
QString PopupTextPath(const QString &helpFolder);

} // namespace velorin
