#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QTranslator>

#include <cstring>
#include <utility>

// A translation installed for the length of one test: answers the texts of
// the "KorvelTarnix" context from a fixed table of text keys, and nothing
// else, as a real translation file would. The key "LanguageCode" names its
// language. Removed again when it goes out of scope, also when a check fails.
class TableTranslator : public QTranslator
{
public:
    explicit TableTranslator(QHash<QByteArray, QString> table)
        : fTable(std::move(table))
    {
        QCoreApplication::installTranslator(this);
    }
    ~TableTranslator() override { QCoreApplication::removeTranslator(this); }

    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override
    {
        if (context == nullptr || std::strcmp(context, "KorvelTarnix") != 0)
            return {};
        // A null string tells Qt that this translator has nothing for the key.
        return fTable.value(QByteArray(sourceText));
    }

    bool isEmpty() const override { return fTable.isEmpty(); }

private:
    QHash<QByteArray, QString> fTable;
};
