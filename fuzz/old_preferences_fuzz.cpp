// The binary preferences file, and the rewrite of whatever it yielded.
#include "FuzzApplication.h"

#include "preferences/OldPreferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    PreferenceProperties values;
    QString error;
    OldPreferences::DecodePreferences(FuzzBytes(data, size), values, &error);
    // What a damaged file yielded is written back at start-up.
    const QByteArray rewritten = OldPreferences::EncodePreferences(values, &error);
    if (!rewritten.isEmpty()) {
        PreferenceProperties again;
        OldPreferences::DecodePreferences(rewritten, again, &error);
    }
    return 0;
}
