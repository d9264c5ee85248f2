#pragma once

#include <QList>
#include <QNetworkProxy>
#include <QProcessEnvironment>
#include <QUrl>

// The proxy for a request, taken from the variables every Unix network tool
// reads: http_proxy, https_proxy, all_proxy and no_proxy, in lower or upper
// case (the lower case one wins when both are set).
//
// Qt's own system proxy look-up goes through libproxy on Debian, which starts
// a thread of its own for every query and crashes (a null mutex) when the
// system refuses it; the update check runs at every launch, so a launch on a
// machine short of threads would end there. Reading the environment needs no
// thread.
//
// The proxy named for the request's scheme is used, else all_proxy. A value
// without a scheme is an HTTP proxy; socks5:// and socks5h:// name a SOCKS 5
// proxy. A proxy Qt cannot speak to (an https:// or socks4:// proxy) or a
// value that names no host gives no proxy. no_proxy is a list separated by
// commas or spaces: "*" (every host), a host name that also covers its
// sub-domains (a leading "." or "*." is the same), an IP address, or an
// address block ("10.0.0.0/8"); a ":port" on an entry is not looked at.
QNetworkProxy ProxyFromEnvironment(const QUrl& url, const QProcessEnvironment& environment);

class EnvironmentProxyFactory : public QNetworkProxyFactory
{
public:
    explicit EnvironmentProxyFactory(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

private:
    QProcessEnvironment fEnvironment;
};
