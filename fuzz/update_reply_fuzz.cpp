// The update server's reply, read as far as the update check reads it.
#include "FuzzApplication.h"

#include "update/DownloadAddress.h"
#include "update/UpdateReply.h"
#include "update/UpdateVersion.h"
#include "update/UpdateWindowLook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    UpdateDocument document;
    try {
        // Only XmlException counts as an ordinary refusal of the input; any other exception leaves
        // the function and ends the run as a finding.
        document = ParseUpdateDocument(FuzzBytes(data, size));
    } catch (const XmlException&) {
        return 0;
    }
    const std::optional<UpdateRecord> record = ReadUpdateRecord(document, QStringLiteral("Macintosh"));
    // A document can parse and still yield no record; the dereferences below need one.
    if (!record)
        return 0;
    const QString version = Find(*record, QStringLiteral("Version"), true);
    Find(*record, QStringLiteral("Build"), true);
    const QString reason = Find(*record, QStringLiteral("Reason"), true);
    const QString url = Find(*record, QStringLiteral("URL"), true);
    bool newer = false;
    // One version text is compared with two installed versions; the results go unused, since a run
    // fails only by crashing or throwing.
    CheckVersion(version, InstalledVersion{1, 6, 0, 3, 0}, newer);
    CheckVersion(version, InstalledVersion{1, 7, 0, 2, 5}, newer);
    LatestVersionText(version);
    UpdateWindowLook::WithLineFeeds(reason);
    DownloadAddress(url);
    return 0;
}
