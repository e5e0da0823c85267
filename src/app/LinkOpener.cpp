// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinkOpener.h"

#include "AppLog.h"
#include "OpenRequests.h"
#include "QuietQuestion.h"
#include "model/ItemLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace jv {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("LinkOpener", text);
}

bool schemeIn(const QUrl &url, const QStringList &schemes)
{
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

// The local path an address names: a file: URL, or an address without any scheme (an
// attachment written as a bare path, spaces and all). None for anything else.
std::optional<QString> filePath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (!url.scheme().isEmpty())
        return std::nullopt;
    const QString path =
        url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::FullyDecoded);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

bool LinkOpener::isOwnLink(const QUrl &url)
{
    return url.isValid() &&
           url.scheme().compare(QLatin1String("jorvane3"), Qt::CaseInsensitive) == 0;
}

std::function<void(const QUrl &)> &LinkOpener::ownLinks()
{
    static std::function<void(const QUrl &)> open = [](const QUrl &url) {
        OpenRequests::shared().handleURL(url.toString(QUrl::FullyEncoded));
    };
    return open;
}

bool LinkOpener::handOn(const QUrl &target)
{
    // The desktop may know no handler for the program's own scheme (or hand it to another
    // copy of the program): its links are opened here, in this process.
    if (isOwnLink(target)) {
        qCDebug(lcApp, "own link opened in process: %s", qPrintable(target.toDisplayString()));
        ownLinks()(target);
        return true;
    }
    return desktop()(target);
}

std::function<bool(const QUrl &)> &LinkOpener::desktop()
{
    static std::function<bool(const QUrl &)> open = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return open;
}

LinkOpener::Plan LinkOpener::plan(const QUrl &url, bool trusted)
{
    Plan plan;
    if (const std::optional<QString> path = filePath(url)) {
        // A file is never handed to the desktop itself: that would run a script or a
        // launcher as readily as it opens a picture. Only its folder opens, and only when the
        // path says where that is.
        plan.showsFolder = true;
        if (QDir::isAbsolutePath(*path))
            plan.target = QUrl::fromLocalFile(QFileInfo(*path).absolutePath());
        return plan;
    }
    // Code in an address is never handed on, whatever the user answers.
    static const QStringList code = {QStringLiteral("javascript"), QStringLiteral("vbscript"),
                                     QStringLiteral("data")};
    if (!url.isValid() || url.scheme().isEmpty() || schemeIn(url, code))
        return plan;
    plan.target = url;
    plan.ask = !trusted;
    return plan;
}

bool LinkOpener::isOpenableWithoutAsking(const QUrl &url)
{
    static const QStringList schemes = {QStringLiteral("http"),    QStringLiteral("https"),
                                        QStringLiteral("mailto"),  QStringLiteral("tel"),
                                        QStringLiteral("sms"),     QStringLiteral("message"),
                                        QStringLiteral("jorvane3")};
    return schemeIn(url, schemes);
}

bool LinkOpener::isReplyOpenableWithoutAsking(const QUrl &url)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https")};
    return schemeIn(url, schemes);
}

bool LinkOpener::open(const QUrl &url)
{
    const Plan planned = plan(url, isOpenableWithoutAsking(url));
    if (planned.ask || planned.target.isEmpty()) {
        qCInfo(lcApp, "not opening %s", qPrintable(url.toDisplayString()));
        return false;
    }
    return handOn(planned.target);
}

bool LinkOpener::openLocalDocument(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return false;
    return desktop()(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QMessageBox *LinkOpener::question(QWidget *window, const Plan &plan, const QUrl &url,
                                  const QString &text)
{
    auto *ask = new QMessageBox(window);
    ask->setObjectName(QStringLiteral("linkQuestion"));
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setIcon(QMessageBox::Question);
    ask->setWindowTitle(translated("Open Link"));
    ask->setText(text);
    // The whole address, so the user sees where it goes.
    ask->setInformativeText(url.toDisplayString(QUrl::PreferLocalFile));
    QPushButton *cancel = ask->addButton(QMessageBox::Cancel);
    if (!plan.target.isEmpty()) {
        QPushButton *open =
            ask->addButton(plan.showsFolder ? translated("Show in Folder") : translated("Open"),
                           QMessageBox::AcceptRole);
        open->setObjectName(QStringLiteral("openButton"));
        open->setAutoDefault(false);
        const QUrl target = plan.target;
        QObject::connect(ask, &QMessageBox::finished, ask, [ask, open, target](int) {
            if (ask->clickedButton() == open)
                handOn(target);
        });
    }
    ask->setDefaultButton(cancel);
    ask->setEscapeButton(cancel);
    return ask;
}

void LinkOpener::openItemLink(QWidget *window, const ItemLink &link)
{
    const Plan planned = plan(link.url, !link.needsConfirmation);
    if (!planned.ask) {
        handOn(planned.target);
        return;
    }
    QString text;
    if (planned.target.isEmpty() && !planned.showsFolder)
        text = translated("This link cannot be opened.");
    else if (!planned.showsFolder)
        text = translated("Open this link?");
    else if (planned.target.isEmpty())
        text = translated("This link names a file whose folder is not known. It is not opened.");
    else
        text = translated("This link names a file. Show it in its folder?");
    QMessageBox *ask = question(window, planned, link.url, text);
    ask->setWindowModality(Qt::WindowModal);
    ask->open();
}

QMessageBox *LinkOpener::openReply(QWidget *window, const QUrl &url, bool carriesTitle)
{
    Plan planned = plan(url, isReplyOpenableWithoutAsking(url));
    // The title of the user's task leaves the program only when the user says so.
    if (carriesTitle)
        planned.ask = true;
    if (!planned.ask) {
        handOn(planned.target);
        return nullptr;
    }
    if (url.scheme().isEmpty() && !planned.showsFolder) {
        // No address at all (an empty "x-success" or "x-error"): nothing to ask about.
        qCInfo(lcApp, "x-callback reply without an address; not sent");
        return nullptr;
    }
    QString text;
    if (planned.target.isEmpty() && !planned.showsFolder)
        text = translated("Another program asks to open this address. It cannot be opened.");
    else if (planned.showsFolder && planned.target.isEmpty())
        text = translated("Another program asks to open a file whose folder is not known. It is "
                          "not opened.");
    else if (planned.showsFolder)
        text = translated("Another program asks to open a file. Show it in its folder?");
    else if (carriesTitle)
        text = translated(
            "Another program asks for the selected task. Send its title to this address?");
    else
        text = translated("Another program asks to open this address. Open it?");
    QMessageBox *ask = question(window, planned, url, text);
    ask->setObjectName(carriesTitle ? QStringLiteral("replyQuestion")
                                    : QStringLiteral("linkQuestion"));
    QuietQuestion::show(ask);
    return ask;
}

} // namespace jv
