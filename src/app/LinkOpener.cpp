#include "LinkOpener.h"

#include "AppLog.h"
#include "model/ItemLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>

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

void LinkOpener::openItemLink(QWidget *window, const ItemLink &link)
{
    if (!link.needsConfirmation) {
        open(link.url);
        return;
    }
    auto *ask = new QMessageBox(
        QMessageBox::Question, QCoreApplication::translate("LinkOpener", "Open Link"),
        QCoreApplication::translate("LinkOpener", "Open this link?\n\n%1")
            .arg(link.url.toDisplayString(QUrl::PreferLocalFile)),
        QMessageBox::Open | QMessageBox::Cancel, window);
    ask->setDefaultButton(QMessageBox::Cancel);
    ask->setWindowModality(Qt::WindowModal);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    const QUrl url = link.url;
    QObject::connect(ask, &QMessageBox::finished, ask, [url](int result) {
        if (result != QMessageBox::Open)
            return;
        QDesktopServices::openUrl(
            url.isLocalFile() ? QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath())
                              : url);
    });
    ask->open();
}

} // namespace jv
