#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The document format of the XML preferences file, apart from any file:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Preferences App="KorvelTarnix"><LinMode>1</LinMode>...</Preferences>
//
// one child element of the root per key, holding the value as its only text,
// with no whitespace between the elements.
namespace PreferencesXml {

using Entry = QPair<QString, QString>;

// The DOM's code for a name or text that XML cannot hold
// (INVALID_CHARACTER_ERR); what the write diagnostics report for such an entry.
inline constexpr qint64 kInvalidCharacterError = 5;

struct ParseResult
{
    // QXmlStreamReader::Error of the first problem; 0 when the document parsed.
    qint64 errorCode = 0;
    QString errorString;
    // One entry per text node, keyed by the name of the element that holds
    // it, in document order; a key may come more than once.
    QList<Entry> entries;
    // The namespace prefixes the document declares (prefix, namespace name),
    // on any element, the first declaration of each prefix; what a key with
    // that prefix needs to be written back as namespace-valid XML.
    QList<QPair<QString, QString>> namespaces;

    bool ok() const { return errorCode == 0; }
};

// Reads a whole document. Only text yields entries: the root's name and
// attributes, comments, processing instructions and CDATA sections do not.
// Text directly inside the root is keyed by the root's name; text of nested
// elements by its own parent, whatever lies above. Whitespace-only text is
// kept where an element holds nothing but text (a value of blanks), and
// dropped where it stands between child elements (indentation). On a parse
// error no entries are given. External entities are never fetched.
ParseResult ParseEntries(const QByteArray& document);

struct WriteResult
{
    QByteArray document;
    // Index, in `entries`, of the first entry left out because its key is no
    // XML element name or its value holds a character XML 1.0 cannot carry;
    // -1 when every entry was written.
    qsizetype firstRejected = -1;
};

// The whole document for `entries` in their order, under the root
// "Preferences" with the attribute App = `appName`. An entry that cannot be
// written as it is, is left out (see firstRejected) so that the others are
// not lost with it. The root declares each of `namespaces` whose prefix a
// written key carries.
WriteResult WriteDocument(const QString& appName, const QList<Entry>& entries,
                          const QList<QPair<QString, QString>>& namespaces = {});

// An XML 1.0 element name, with at most one namespace prefix ("ext:Key", as
// a key another program added is read): a name that reads back as the same
// key.
bool IsValidElementName(const QString& name);

// Whether every character of `text` is one that XML 1.0 documents may hold
// (no controls other than tab, line feed and carriage return, no unpaired
// surrogates, no U+FFFE or U+FFFF).
bool IsValidText(const QString& text);

} // namespace PreferencesXml
