// The XML preferences file: the document parser on its own, then the store
// reading the same bytes from its file through the typed getters that
// XmlPreferences uses for its table of keys.
#include "FuzzApplication.h"

#include "platform/PlainMessageBox.h"
#include "preferences/PreferencesXml.h"
#include "preferences/XmlPreferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

struct Store
{
    QTemporaryDir home;
    std::unique_ptr<XmlPreferences> preferences;
    QString path;

    Store()
    {
        // The preferences folder follows XDG_CONFIG_HOME; keep it away from
        // the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        SetPlainMessageHandler([](const QString&) {});
        preferences = std::make_unique<XmlPreferences>(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"),
                                                       QStringLiteral("FuzzSettings"));
        path = preferences->FilePath();
        QDir().mkpath(QFileInfo(path).path());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static Store store;
    const QByteArray bytes = FuzzBytes(data, size);

    PreferencesXml::ParseEntries(bytes);

    QFile file(store.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(bytes);
    file.close();
    XmlPreferences& preferences = *store.preferences;
    preferences.GetValue(QStringLiteral("MeasurementFilePath"));
    preferences.GetValueInteger(QStringLiteral("PresetType"));
    preferences.GetValueBoolean(QStringLiteral("CheckForUpdates"));
    preferences.GetValueDouble(QStringLiteral("SatMode"));
    // What was read must write out again.
    PreferencesXml::ParseEntries(PreferencesXml::WriteDocument(QStringLiteral("KorvelTarnix"),
                                                               preferences.Entries()).document);
    return 0;
}
