#include "preferences/PreferencesXml.h"

#include <algorithm>

#include <QStringList>
#include <QStringView>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace PreferencesXml {

namespace {

// XML 1.0 (fifth edition), productions [4] and [4a], less ":".
bool IsNameStartChar(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// XML 1.0 production [2].
bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The code points of `text`; an unpaired surrogate comes out as itself, which
// none of the character classes above admits.
template <class Visit>
bool AllCodePoints(const QString& text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        if (!visit(code, i == 0))
            return false;
    }
    return true;
}

bool IsXmlWhitespace(QStringView text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

// An element being read: its name, whether it holds child elements, and the
// entries that its own text nodes gave.
struct OpenElement
{
    QString name;
    bool hasChildElements = false;
    QList<qsizetype> textEntries;
};

// Writes the value as text. The writer would put a carriage return out as it
// is, and every reader turns a bare one into a line feed; as a character
// reference it reads back unchanged.
void WriteValue(QXmlStreamWriter& writer, const QString& value)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\r')
            continue;
        if (i > from)
            writer.writeCharacters(value.mid(from, i - from));
        writer.writeEntityReference(QStringLiteral("#xD"));
        from = i + 1;
    }
    if (from < value.size())
        writer.writeCharacters(value.mid(from));
}

} // namespace

bool IsValidElementName(const QString& name)
{
    const auto isNCName = [](const QString& part) {
        return !part.isEmpty()
               && AllCodePoints(part, [](char32_t c, bool first) { return first ? IsNameStartChar(c) : IsNameChar(c); });
    };
    // A key another program put in the file may carry a namespace prefix; it
    // is read with its prefix and written back the same way.
    const QStringList parts = name.split(QLatin1Char(':'));
    return parts.size() <= 2 && std::all_of(parts.cbegin(), parts.cend(), isNCName);
}

bool IsValidText(const QString& text)
{
    return AllCodePoints(text, [](char32_t c, bool) { return IsXmlChar(c); });
}

ParseResult ParseEntries(const QByteArray& document)
{
    ParseResult result;
    QList<Entry> entries;
    QList<bool> dropped;
    QList<OpenElement> open;
    // Qt may hand one text node over in several chunks; chunks that follow each other
    // with nothing between belong to the same node.
    bool continuesText = false;

    QXmlStreamReader reader(document);
    // Keys are the names as written, prefix and all.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters && !reader.isCDATA() && !open.isEmpty()) {
            if (continuesText) {
                entries.last().second += reader.text();
            } else {
                open.last().textEntries.append(entries.size());
                entries.append({open.last().name, reader.text().toString()});
                dropped.append(false);
            }
            continuesText = true;
            continue;
        }
        continuesText = false;
        if (token == QXmlStreamReader::StartElement) {
            // Without namespace processing the declarations are attributes.
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QStringView name = attribute.qualifiedName();
                if (!name.startsWith(u"xmlns:"))
                    continue;
                const QString prefix = name.mid(6).toString();
                const bool known = std::any_of(result.namespaces.cbegin(), result.namespaces.cend(),
                                               [&](const auto& declared) { return declared.first == prefix; });
                if (!known && prefix != QLatin1String("xml") && prefix != QLatin1String("xmlns"))
                    result.namespaces.append({prefix, attribute.value().toString()});
            }
            if (!open.isEmpty())
                open.last().hasChildElements = true;
            open.append(OpenElement{reader.qualifiedName().toString(), false, {}});
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            const OpenElement element = open.takeLast();
            if (element.hasChildElements) {
                for (qsizetype index : element.textEntries) {
                    if (IsXmlWhitespace(entries.at(index).second))
                        dropped[index] = true;
                }
            }
        }
    }
    if (reader.hasError()) {
        result.errorCode = qint64(reader.error());
        result.errorString = reader.errorString();
        result.namespaces.clear();
        return result;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!dropped.at(i))
            result.entries.append(entries.at(i));
    }
    return result;
}

WriteResult WriteDocument(const QString& appName, const QList<Entry>& entries,
                          const QList<QPair<QString, QString>>& namespaces)
{
    WriteResult result;
    QXmlStreamWriter writer(&result.document);
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Preferences"));
    writer.writeAttribute(QStringLiteral("App"), appName);
    // A prefixed key needs its prefix declared, or the file is no longer
    // namespace-well-formed and strict readers refuse it.
    for (const auto& declaration : namespaces) {
        const QString& prefix = declaration.first;
        const QString& name = declaration.second;
        const bool used = std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) {
            return entry.first.startsWith(prefix + QLatin1Char(':'));
        });
        if (used && IsValidElementName(prefix))
            writer.writeAttribute(QStringLiteral("xmlns:") + prefix, name);
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries.at(i);
        if (!IsValidElementName(entry.first) || !IsValidText(entry.second)) {
            if (result.firstRejected < 0)
                result.firstRejected = i;
            continue;
        }
        writer.writeStartElement(entry.first);
        WriteValue(writer, entry.second);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return result;
}

} // namespace PreferencesXml
