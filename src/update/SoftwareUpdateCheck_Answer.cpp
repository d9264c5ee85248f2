// Reading the update reply and acting on it.
#include "foundation/WindowServices.h"
#include "platform/PlainMessageBox.h"
#include "update/DownloadAddress.h"
#include "update/SoftwareUpdateAvailable.h"
#include "update/SoftwareUpdateCheck.h"
#include "update/SoftwareUpdateCurrent.h"
#include "update/SoftwareUpdateSTRs.h"
#include "update/UpdateInstalledVersion.h"
#include "update/UpdateReply.h"
#include "update/UpdateVersion.h"
#include "update/UpdateWindowLook.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

// The search result stays in its own optional until it is known to hold something, so a failed
// lookup cannot disturb the caller's record.
bool SoftwareUpdateCheck::ReadRecord(const UpdateDocument& document, const QString& name, UpdateRecord& record)
{
    std::optional<UpdateRecord> found = ReadUpdateRecord(document, name);
    if (!found) {
        ShowPlainMessage(QStringLiteral("SoftwareUpdateCheck.ReadRecord.FindChild - there was an issue parsing the "
                                        "XML file ")
                         + name);
        return false;
    }
    record = std::move(*found);
    return true;
}

QString SoftwareUpdateCheck::Find(const UpdateRecord& record, const QString& key, bool decode)
{
    // The leading :: picks the free function; without it the member hides that name and this line
    // would call itself without end.
    return ::Find(record, key, decode);
}

bool SoftwareUpdateCheck::CheckVersion(const QString& version, const QString&, bool& newer)
{
    // Here too :: reaches past the member of the same name. On true, ActOnReply takes the
    // installed version as current or ahead; on false it goes on to AskUpgrade.
    return ::CheckVersion(version, InstalledVersionOfApp(), newer);
}

QString SoftwareUpdateCheck::XMLVersionToString(const QString& version)
{
    return LatestVersionText(version);
}

void SoftwareUpdateCheck::CurrentIsLatest(const QString& version, const QString&, bool newer)
{
    auto window = std::make_unique<SoftwareUpdateCurrent>();
    window->mLatest()->setText(XMLVersionToString(version));
    // The constructor has already put in the up-to-date line, so only the ahead case needs another
    // text.
    if (newer)
        window->DescriptionText()->setText(SoftwareUpdateSTRs::IDS_SU_NewerVersion());
    window->ShowModal();
}

void SoftwareUpdateCheck::AskUpgrade(const QString& version, const QString&, const QString& reason,
                                     const QString& url)
{
    // The window must live until this function returns: the pressed button and the box read below
    // belong to it.
    auto window = std::make_unique<SoftwareUpdateAvailable>();
    window->mInfo()->setText(UpdateWindowLook::WithLineFeeds(reason));
    window->mLatest()->setText(XMLVersionToString(version));
    const QPushButton* pressed = window->ShowModal();
    // No button ended the run, so no page is opened and no preference is touched.
    if (!pressed)
        return;

    const bool never = window->IDNEVER()->isChecked();
    // The answer is told by comparing addresses with the window's own buttons; IDLATER matches
    // neither branch and changes nothing.
    if (pressed == window->IDOK()) {
        if (never) {
            CheckedWindowServices().fCheckForUpdates = false;
            CheckedWindowServices().PrefsWrite();
        } else {
            OpenDownloadPage(url);
        }
    } else if (pressed == window->IDCANCEL()) {
        if (never)
            CheckedWindowServices().fCheckForUpdates = false;
        // Written on a plain Cancel too, when the flag was left alone.
        CheckedWindowServices().PrefsWrite();
    }
}
