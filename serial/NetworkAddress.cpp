/*
 * Recognises network addresses by their scheme, case-insensitively, and parses them: the text
 * after the scheme splits at its last colon, the port must be plain digits from 1 to 65535, and
 * the host must be a bracketed IPv6 literal, an IPv4 literal or a host name.
 */
#include "serial/NetworkAddress.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

const QString Rfc2217Scheme = QStringLiteral("rfc2217://");
const QString TcpScheme = QStringLiteral("tcp://");

// Letters, digits, hyphens and dots: a host name as DNS takes it.
bool isHostName(const QString& host) {
    // The first label starts with a letter or digit, each label is at most 63 characters and one
    // trailing dot is allowed; "a.b." matches while "-a" and "a..b" do not.
    static const QRegularExpression name(
        QStringLiteral("\\A[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9-]{1,63})*\\.?\\z"));
    return host.size() <= 253 && name.match(host).hasMatch();
}

} // namespace

bool NetworkAddress::looksLikeOne(const QString& text) {
    return text.startsWith(Rfc2217Scheme, Qt::CaseInsensitive) ||
           text.startsWith(TcpScheme, Qt::CaseInsensitive);
}

std::optional<NetworkAddress> NetworkAddress::parse(const QString& text) {
    NetworkAddress address;
    QString rest;
    if (text.startsWith(Rfc2217Scheme, Qt::CaseInsensitive)) {
        address.kind = Kind::Rfc2217;
        rest = text.mid(Rfc2217Scheme.size());
    } else if (text.startsWith(TcpScheme, Qt::CaseInsensitive)) {
        address.kind = Kind::RawTcp;
        rest = text.mid(TcpScheme.size());
    } else {
        return std::nullopt;
    }

    // The last colon is used so that "[::1]:23" splits before "23"; a colon at index 0 means an
    // empty host and is refused.
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    QString host = rest.left(colon);
    const QString portText = rest.mid(colon + 1);

    bool ok = false;
    const uint port = portText.toUInt(&ok);
    // Checked beside toUInt so that any character other than a digit is refused, whatever toUInt
    // makes of it.
    const bool digitsOnly =
        !portText.isEmpty() && std::all_of(portText.begin(), portText.end(),
                                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!ok || !digitsOnly || port < 1 || port > 65535)
        return std::nullopt;

    if (host.startsWith(u'[')) {
        if (!host.endsWith(u']'))
            return std::nullopt;
        host = host.mid(1, host.size() - 2);
        const QHostAddress ip(host);
        if (ip.protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
    } else if (QHostAddress(host).protocol() != QAbstractSocket::IPv4Protocol &&
               !isHostName(host)) {
        return std::nullopt;
    }
    address.host = host;
    address.port = quint16(port);
    return address;
}
