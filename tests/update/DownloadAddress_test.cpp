#include "update/DownloadAddress.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadAddress, OnlyWebPagesAreOpened)
{
    const struct
    {
        const char* text;
        const char* opened; // nullptr: nothing is opened
    } cases[] = {
        {"https://example.com/download", "https://example.com/download"},
        {"http://example.com/KorvelTarnix 1.7.dmg", "http://example.com/KorvelTarnix%201.7.dmg"},
        {"HTTPS://Example.com/", "https://example.com/"},
        {"  https://example.com/a  ", "https://example.com/a"},
        {"", nullptr},
        {"   ", nullptr},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"example.com/download", nullptr},
        {"javascript:alert(1)", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"smb://server/share", nullptr},
        {"ftp://example.com/file", nullptr},
        {"https:///nohost", nullptr},
        {"http://", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QUrl> url = DownloadAddress(QString::fromUtf8(c.text));
        if (!c.opened) {
            EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromLatin1(c.opened));
    }
}

} // namespace
