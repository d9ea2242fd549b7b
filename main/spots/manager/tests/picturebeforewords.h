#pragma once

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>
#include <QUrl>
#include <optional>

namespace velorin::spots::manager::testing {

// What stands before `words` in their block: the last picture (as the
// document loads it; null when none) and whether the words are bold.
struct PictureBefore
{
    QImage picture;
    bool bold = false;
};

inline PictureBefore PictureBeforeWords(const QTextDocument &doc, const QString &words)
{
    PictureBefore out;
    const int at = int(doc.toPlainText().indexOf(words));
    if (at < 0)
        return out;
    const QTextBlock block = doc.findBlock(at);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.isImageFormat()) {
            const QVariant v =
                doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()));
            out.picture = v.typeId() == QMetaType::QByteArray ? QImage::fromData(v.toByteArray())
                                                              : v.value<QImage>();
        } else if (it.fragment().text().contains(words)) {
            out.bold = f.fontWeight() >= QFont::Bold;
            return out;
        }
    }
    return {};
}

// The format of the box (a one-cell table) that `words` stand in; none when
// they stand in no box.
inline std::optional<QTextTableFormat> BoxAroundWords(const QTextDocument &doc,
                                                      const QString &words)
{
    const int at = int(doc.toPlainText().indexOf(words));
    if (at < 0)
        return std::nullopt;
    const QTextTable *box = QTextCursor(doc.findBlock(at)).currentTable();
    if (!box)
        return std::nullopt;
    return box->format();
}

} // namespace velorin::spots::manager::testing
