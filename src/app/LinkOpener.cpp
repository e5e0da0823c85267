#include "LinkOpener.h"

#include "AppLog.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace jv {

bool LinkOpener::isOpenableWithoutAsking(const QUrl &url)
{
    static const QStringList schemes = {QStringLiteral("http"),    QStringLiteral("https"),
                                        QStringLiteral("mailto"),  QStringLiteral("tel"),
                                        QStringLiteral("sms"),     QStringLiteral("message"),
                                        QStringLiteral("jorvane3")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool LinkOpener::open(const QUrl &url)
{
    if (!isOpenableWithoutAsking(url)) {
        qCInfo(lcApp, "not opening %s", qPrintable(url.toDisplayString()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool LinkOpener::openLocalDocument(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

} // namespace jv
