// The update check's proxy comes from the variables every Unix network tool
// reads, without Qt's system look-up (libproxy, which crashes the program
// when it cannot start its thread).
#include "update/EnvironmentProxy.h"

#include <QNetworkProxyQuery>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

QProcessEnvironment Environment(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    return environment;
}

struct ProxyCase
{
    const char* name;
    const char* url;
    std::initializer_list<std::pair<const char*, const char*>> variables;
    QNetworkProxy::ProxyType type;
    const char* host;
    quint16 port;
};

const ProxyCase kCases[] = {
    {"nothing set", "https://updates.brannoway.com/x.xml", {}, QNetworkProxy::NoProxy, "", 0},
    {"https_proxy for https", "https://updates.brannoway.com/x.xml", {{"https_proxy", "http://proxy.lan:3128"}},
     QNetworkProxy::HttpProxy, "proxy.lan", 3128},
    {"HTTPS_PROXY in upper case", "https://updates.brannoway.com/x.xml", {{"HTTPS_PROXY", "http://upper.lan:8080"}},
     QNetworkProxy::HttpProxy, "upper.lan", 8080},
    {"lower case wins over upper case", "https://updates.brannoway.com/x.xml",
     {{"HTTPS_PROXY", "http://upper.lan:8080"}, {"https_proxy", "http://lower.lan:8081"}},
     QNetworkProxy::HttpProxy, "lower.lan", 8081},
    {"http_proxy is not for https", "https://updates.brannoway.com/x.xml", {{"http_proxy", "http://plain.lan:80"}},
     QNetworkProxy::NoProxy, "", 0},
    {"http_proxy for http", "http://updates.brannoway.com/x.xml", {{"http_proxy", "plain.lan:8000"}},
     QNetworkProxy::HttpProxy, "plain.lan", 8000},
    {"all_proxy when the scheme has none", "https://updates.brannoway.com/x.xml",
     {{"ALL_PROXY", "socks5h://127.0.0.1:9050"}}, QNetworkProxy::Socks5Proxy, "127.0.0.1", 9050},
    {"a port left out is 1080", "https://updates.brannoway.com/x.xml", {{"https_proxy", "proxy.lan"}},
     QNetworkProxy::HttpProxy, "proxy.lan", 1080},
    {"no_proxy names the host", "https://updates.brannoway.com/x.xml",
     {{"https_proxy", "proxy.lan:3128"}, {"no_proxy", "localhost,updates.brannoway.com"}}, QNetworkProxy::NoProxy,
     "", 0},
    {"no_proxy names the domain", "https://updates.brannoway.com/x.xml",
     {{"https_proxy", "proxy.lan:3128"}, {"NO_PROXY", "example.org .brannoway.com"}}, QNetworkProxy::NoProxy, "", 0},
    {"no_proxy domain without a dot, with a port", "https://updates.brannoway.com/x.xml",
     {{"https_proxy", "proxy.lan:3128"}, {"no_proxy", "brannoway.com:443"}}, QNetworkProxy::NoProxy, "", 0},
    {"no_proxy needs a whole name", "https://updates.brannoway.com/x.xml",
     {{"https_proxy", "proxy.lan:3128"}, {"no_proxy", "noway.com,dates.brannoway.com"}}, QNetworkProxy::HttpProxy,
     "proxy.lan", 3128},
    {"no_proxy star", "https://updates.brannoway.com/x.xml", {{"https_proxy", "proxy.lan:3128"}, {"no_proxy", "*"}},
     QNetworkProxy::NoProxy, "", 0},
    {"no_proxy address block", "https://10.1.2.3/x.xml", {{"https_proxy", "proxy.lan:3128"}, {"no_proxy", "10.0.0.0/8"}},
     QNetworkProxy::NoProxy, "", 0},
    {"no_proxy IPv6 address", "https://[::1]:8443/x.xml", {{"https_proxy", "proxy.lan:3128"}, {"no_proxy", "::1"}},
     QNetworkProxy::NoProxy, "", 0},
    {"a proxy Qt cannot speak to", "https://updates.brannoway.com/x.xml", {{"https_proxy", "socks4://proxy.lan:1080"}},
     QNetworkProxy::NoProxy, "", 0},
};

class EnvironmentProxyChoice : public ::testing::TestWithParam<ProxyCase>
{
};

TEST_P(EnvironmentProxyChoice, FollowsTheVariables)
{
    const ProxyCase& c = GetParam();
    const QNetworkProxy proxy = ProxyFromEnvironment(QUrl(QString::fromLatin1(c.url)), Environment(c.variables));
    EXPECT_EQ(proxy.type(), c.type);
    if (c.type != QNetworkProxy::NoProxy) {
        EXPECT_EQ(proxy.hostName(), QString::fromLatin1(c.host));
        EXPECT_EQ(proxy.port(), c.port);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvironmentProxyChoice, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProxyCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(EnvironmentProxy, TheProxysUserAndPasswordAreKept)
{
    const QNetworkProxy proxy = ProxyFromEnvironment(QUrl(QStringLiteral("https://updates.brannoway.com/")),
                                                     Environment({{"https_proxy", "http://ann:s%40cret@proxy.lan:3128"}}));
    EXPECT_EQ(proxy.user(), QStringLiteral("ann"));
    EXPECT_EQ(proxy.password(), QStringLiteral("s@cret"));
}

// What the network access manager asks: a query for the request's URL.
TEST(EnvironmentProxy, TheFactoryAnswersForTheRequestsUrl)
{
    EnvironmentProxyFactory factory(Environment({{"https_proxy", "proxy.lan:3128"}}));
    const QList<QNetworkProxy> proxies =
        factory.queryProxy(QNetworkProxyQuery(QUrl(QStringLiteral("https://updates.brannoway.com/x.xml"))));
    ASSERT_EQ(proxies.size(), 1);
    EXPECT_EQ(proxies[0].type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxies[0].hostName(), QStringLiteral("proxy.lan"));
}

} // namespace
