/*
 * Turns the server's XML reply into flat name-to-text records and looks texts up in them.
 * ParseUpdateDocument makes one pass, filing texts under whichever child of the root is open;
 * ReadUpdateRecord then copies out one child's record, and Find takes single texts from it. Letter
 * case is ignored through folded keys in the records and a case-insensitive compare among the
 * children.
 */
#include "update/UpdateReply.h"

#include <QXmlStreamReader>

#include <vector>

namespace {

QString FoldedKey(const QString& name)
{
    return name.toCaseFolded();
}

bool IsBlank(const QString& text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString PercentDecoded(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // An escape needs two more bytes after the percent sign, so a trailing "%4" is copied
        // unchanged.
        if (bytes.at(i) == '%' && i + 2 < bytes.size() && HexValue(bytes.at(i + 1)) >= 0
            && HexValue(bytes.at(i + 2)) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            decoded += char(HexValue(bytes.at(i + 1)) * 16 + HexValue(bytes.at(i + 2)));
            i += 2;
        } else {
            decoded += bytes.at(i);
        }
    }
    // Read as UTF-8 only once complete, since one character may take several escapes, as "%C3%A9"
    // does.
    return QString::fromUtf8(decoded);
}

void UpdateRecord::Set(const QString& name, const QString& text)
{
    fValues.insert(FoldedKey(name), text);
}

bool UpdateRecord::HasKey(const QString& name) const
{
    return fValues.contains(FoldedKey(name));
}

QString UpdateRecord::Value(const QString& name) const
{
    return fValues.value(FoldedKey(name));
}

UpdateDocument ParseUpdateDocument(const QByteArray& content)
{
    UpdateDocument document;
    QXmlStreamReader xml(content);
    // Names of the open elements, outermost first: [root, child, ...].
    std::vector<QString> open;
    // The text node being read; a comment, CDATA section, processing
    // instruction or tag ends it, as in the document's node tree.
    QString text;

    // Files the text under the innermost open element, in the newest child's record: at
    // root/Macintosh/Info/Version it is stored as "Version" for Macintosh, and the level between
    // leaves no trace.
    const auto endTextNode = [&] {
        // Text directly inside the root belongs to no child.
        if (open.size() >= 2 && !text.isEmpty() && !IsBlank(text))
            document.children.last().record.Set(open.back(), text);
        text.clear();
    };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if ((token == QXmlStreamReader::Characters && !xml.isCDATA())
            || token == QXmlStreamReader::EntityReference) {
            text += xml.text();
            continue;
        }
        // Must run before the stack changes, while open.back() still names the text's holder. With
        // "a", a comment, then "b" in one element, "a" is stored first and "b" overwrites it.
        endTextNode();
        if (token == QXmlStreamReader::StartElement) {
            open.push_back(xml.name().toString());
            if (open.size() == 1)
                document.rootName = open.back();
            else if (open.size() == 2)
                document.children.append({open.back(), {}});
        } else if (token == QXmlStreamReader::EndElement) {
            if (!open.empty())
                open.pop_back();
        }
    }
    // An error also ends the loop above, so a partly read document is dropped here, not returned.
    if (xml.hasError()) {
        const QString message = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber())
                                + QStringLiteral(", column ") + QString::number(xml.columnNumber());
        throw XmlException(message.toStdString(), qint64(xml.error()));
    }
    return document;
}

qsizetype FindChild(const UpdateDocument& document, const QString& name)
{
    for (qsizetype i = 0; i < document.children.size(); ++i) {
        if (document.children.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<UpdateRecord> ReadUpdateRecord(const UpdateDocument& document, const QString& name)
{
    const qsizetype index = FindChild(document, name);
    if (index < 0)
        return std::nullopt;
    return document.children.at(index).record;
}

QString Find(const UpdateRecord& record, const QString& key, bool decode)
{
    const QString text = record.Value(key);
    if (!decode)
        return text;
    return PercentDecoded(text);
}
