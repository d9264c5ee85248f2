// The XML preferences file: the document parser on its own, then a new store
// opened on a file holding the same bytes, as the application opens one
// (read, a damaged file kept aside, the file written back), read through the
// typed getters XmlPreferences uses for its table of keys, and the document
// it wrote read once more.
//
// Each input gets a store of its own and an empty preferences folder: a
// store kept from one input to the next would carry the earlier inputs'
// values, and their damaged copies would pile up beside its file.
#include "FuzzApplication.h"
#include "FuzzScratch.h"

#include "platform/PlainMessageBox.h"
#include "preferences/PreferencesXml.h"
#include "preferences/XmlPreferences.h"
#include "support/QuietAppServices.h"

#include <QDir>

#include <cstdlib>
#include <memory>

namespace {

const QString kCompany = QStringLiteral("Brannoway");
const QString kApplication = QStringLiteral("KorvelTarnix");
const QString kFileName = QStringLiteral("FuzzSettings");

// The store writes its file under the application's name, which it asks of
// the application object. An exception that reaches the application's error
// exit would end the program: here it ends the run.
class FuzzAppServices : public QuietAppServices<AppServices>
{
public:
    void HandleExceptionByCode(const std::exception&, qint64, qint64, bool) override { std::abort(); }
    QString ExecutableFile() const override { return QStringLiteral("/usr/bin/KorvelTarnix"); }
};

void StartPreferencesFuzzing()
{
    static const bool started = [] {
        StartFuzzApplication();
        // The preferences folder follows XDG_CONFIG_HOME: the scratch
        // folder, never the user's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(FuzzScratch::Path()));
        SetPlainMessageHandler([](const QString&) {});
        static FuzzAppServices application;
        SetAppServices(&application);
        return true;
    }();
    (void)started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartPreferencesFuzzing();
    const FuzzScratch scratch;
    const QByteArray bytes = FuzzBytes(data, size);

    PreferencesXml::ParseEntries(bytes);

    const QString folder = kCompany + QLatin1Char('/') + kApplication;
    if (!QDir(FuzzScratch::Path()).mkpath(folder))
        std::abort();
    const QString path = scratch.Write(folder + QLatin1Char('/') + kFileName + QStringLiteral(".xml"), bytes);

    const std::unique_ptr<XmlPreferences> preferences =
        Preferences::Create<XmlPreferences>(kCompany, kApplication, kFileName);
    if (preferences->FilePath() != path)
        std::abort();
    preferences->GetValue(QStringLiteral("MeasurementFilePath"));
    preferences->GetValueInteger(QStringLiteral("PresetType"));
    preferences->GetValueBoolean(QStringLiteral("CheckForUpdates"));
    preferences->GetValueDouble(QStringLiteral("SatMode"));

    // What the store wrote must read back: the writer leaves out what XML
    // cannot hold rather than write a file its reader refuses.
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        std::abort();
    if (!PreferencesXml::ParseEntries(written.readAll()).ok())
        std::abort();
    return 0;
}
