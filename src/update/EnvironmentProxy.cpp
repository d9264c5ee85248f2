/*
 * Picks one proxy for a request from a copy of the process environment. Qt calls queryProxy, which
 * hands a URL to ProxyFromEnvironment; that tests no_proxy first, then reads the variable of the
 * URL's scheme, then all_proxy, and turns the value found into a QNetworkProxy. Paths without a
 * usable proxy return an explicit NoProxy, since a default-constructed QNetworkProxy means "use
 * the application's default" to Qt.
 */
#include "update/EnvironmentProxy.h"

#include "platform/Logging.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The variable's value in lower case, else in upper case.
QString Variable(const QProcessEnvironment& environment, const QString& lowerName)
{
    // A variable that is set but blank counts as unset, so an empty http_proxy still lets
    // HTTP_PROXY take effect.
    const QString lower = environment.value(lowerName).trimmed();
    return lower.isEmpty() ? environment.value(lowerName.toUpper()).trimmed() : lower;
}

// The host part of a no_proxy entry, without a port or the brackets of an
// IPv6 address; an address or address block is given back as it is.
QString EntryHost(QString entry)
{
    if (entry.startsWith(QLatin1Char('['))) {
        // "[::1]:8080" has its closing bracket at index 4, so mid(1, 3) gives "::1". Without a
        // closing bracket the result is empty, which HostMatches matches to no host.
        const qsizetype close = entry.indexOf(QLatin1Char(']'));
        return close < 0 ? QString() : entry.mid(1, close - 1);
    }
    // More than one colon: an IPv6 address, which has no port here.
    if (entry.count(QLatin1Char(':')) == 1)
        entry.truncate(entry.indexOf(QLatin1Char(':')));
    return entry;
}

bool HostMatches(const QString& host, const QString& rawEntry)
{
    const QString entry = EntryHost(rawEntry);
    if (entry == QLatin1String("*"))
        return true;
    const QHostAddress address(host);
    if (!address.isNull()) {
        if (entry.contains(QLatin1Char('/'))) {
            const auto block = QHostAddress::parseSubnet(entry);
            // parseSubnet reports a malformed block with a prefix length of -1; such an entry
            // matches nothing.
            return block.second >= 0 && address.isInSubnet(block);
        }
        const QHostAddress entryAddress(entry);
        if (!entryAddress.isNull())
            return address.isEqual(entryAddress);
    }
    QString domain = entry;
    if (domain.startsWith(QLatin1String("*.")))
        domain.remove(0, 2);
    else if (domain.startsWith(QLatin1Char('.')))
        domain.remove(0, 1);
    if (domain.isEmpty())
        return false;
    return host.compare(domain, Qt::CaseInsensitive) == 0
           || host.endsWith(QLatin1Char('.') + domain, Qt::CaseInsensitive);
}

bool Bypassed(const QString& host, const QString& noProxy)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    const QStringList entries = noProxy.split(separators, Qt::SkipEmptyParts);
    return std::any_of(entries.begin(), entries.end(),
                       [&host](const QString& entry) { return HostMatches(host, entry); });
}

QNetworkProxy ProxyFromValue(const QString& value)
{
    // Without "://", QUrl would take "proxy" in "proxy:3128" for the scheme. The prefix makes it
    // the host, with 3128 as the port.
    const QUrl url = QUrl(value.contains(QLatin1String("://")) ? value : QStringLiteral("http://") + value);
    const QString scheme = url.scheme().toLower();
    // NoProxy doubles as the mark for a scheme that neither branch below accepts.
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    if (scheme == QLatin1String("http"))
        type = QNetworkProxy::HttpProxy;
    else if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h"))
        type = QNetworkProxy::Socks5Proxy;
    if (type == QNetworkProxy::NoProxy || !url.isValid() || url.host().isEmpty()) {
        // The user info is left out because the value may carry a proxy password, which must not
        // reach the log.
        qCWarning(lcUpdate).noquote() << "The proxy" << url.toDisplayString(QUrl::RemoveUserInfo)
                                      << "cannot be used; the request goes without one";
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    // 1080 is what curl and most other tools take when the value has no port.
    return QNetworkProxy(type, url.host(), quint16(url.port(1080)), url.userName(), url.password());
}

} // namespace

QNetworkProxy ProxyFromEnvironment(const QUrl& url, const QProcessEnvironment& environment)
{
    const QString host = url.host();
    // Tested before any proxy variable is read, so an exclusion wins over all of them.
    if (!host.isEmpty() && Bypassed(host, Variable(environment, QStringLiteral("no_proxy"))))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QString scheme = url.scheme().toLower();
    QString value;
    // Other schemes, such as the protocol tag of a socket's query, go straight to all_proxy.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        value = Variable(environment, scheme + QStringLiteral("_proxy"));
    if (value.isEmpty())
        value = Variable(environment, QStringLiteral("all_proxy"));
    return value.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : ProxyFromValue(value);
}

// The environment is held by value, so variables changed after construction have no effect on this
// factory.
EnvironmentProxyFactory::EnvironmentProxyFactory(QProcessEnvironment environment)
    : fEnvironment(std::move(environment))
{
}

QList<QNetworkProxy> EnvironmentProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    QUrl url = query.url();
    if (url.isEmpty()) {
        // A socket's query names its peer and protocol instead of a URL.
        url.setScheme(query.protocolTag());
        url.setHost(query.peerHostName());
    }
    return {ProxyFromEnvironment(url, fEnvironment)};
}
