#pragma once

#include "foundation/Exceptions.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <string>

// Reading the update server's reply: an XML document whose root holds, among
// its direct children, one element per platform ("Macintosh" for us) with the
// texts "Version", "Build", "Reason" and "URL" somewhere inside it.
//
// The reply is outside input. It is read with QXmlStreamReader, which fetches
// no external entity and caps entity expansion; the reader walks the document
// without recursion, so deep nesting costs memory in proportion to the (size-
// limited) reply and nothing more. Nothing read here is ever run or used as a
// path; the texts are only shown and compared.

// A document that is not well-formed XML. The number is the reader's error
// kind (QXmlStreamReader::Error).
class XmlException : public RuntimeException
{
public:
    XmlException(std::string message, qint64 errorNumber)
        : RuntimeException(std::move(message)), fErrorNumber(errorNumber)
    {
    }
    qint64 ErrorNumber() const { return fErrorNumber; }

private:
    qint64 fErrorNumber;
};

// Element name to text, names matched without regard to letter case. An
// element that held no text has no entry.
class UpdateRecord
{
public:
    void Set(const QString& name, const QString& text);
    bool HasKey(const QString& name) const;
    // The text under the name, or the empty text.
    QString Value(const QString& name) const;
    qsizetype Count() const { return fValues.size(); }

private:
    QHash<QString, QString> fValues;
};

// The parsed reply as far as the update check looks at it: the root's direct
// child elements in document order, each with the texts found inside it.
struct UpdateDocument
{
    struct Child
    {
        QString name;
        UpdateRecord record;
    };
    QString rootName;
    QList<Child> children;
};

// Parses the whole reply. Inside each direct child of the root, every run of
// text is stored under the name of the element that directly holds it, at any
// depth; a later text under the same name replaces an earlier one. CDATA
// sections, comments and attributes give nothing, and text made only of white
// space (the indentation between elements) is left out.
// Throws XmlException when the reply is not well-formed XML.
UpdateDocument ParseUpdateDocument(const QByteArray& content);

// Index of the first direct child of the root named `name` (without regard
// to case), or -1.
qsizetype FindChild(const UpdateDocument& document, const QString& name);

// The record of that child, or nothing when the root has no such child.
std::optional<UpdateRecord> ReadUpdateRecord(const UpdateDocument& document, const QString& name);

// The text under `key`, or the empty text. With `decode` the text is
// percent-decoded first ("%41" becomes "A"; "+" stays "+"; a "%" without two
// hexadecimal digits after it stays as it is); the bytes it gives are read as
// UTF-8.
QString Find(const UpdateRecord& record, const QString& key, bool decode);

// Percent-decoding as Find does it.
QString PercentDecoded(const QString& text);
