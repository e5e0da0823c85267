// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareMenu.h"

#include "AppLog.h"
#include "LinkOpener.h"
#include "UrlGrammar.h"

#include "platform/AtomicFile.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace jv::ShareMenu {

QString mailLink(const QString &subject, const QString &text)
{
    return QStringLiteral("mailto:?subject=") + UrlGrammar::encodeQueryValue(subject) +
           QStringLiteral("&body=") + UrlGrammar::encodeQueryValue(text);
}

QString fileNameFor(const QString &subject)
{
    QString name = subject.trimmed();
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name)
        if (refused.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('-');
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QObject::tr("Tasks");
    return name.left(120) + QStringLiteral(".txt");
}

QMenu *shareMenuForText(const QString &subject, const QString &text, QWidget *parent,
                        const QString &styledHtml)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("shareMenu"));
    QAction *copy = menu->addAction(QObject::tr("Copy"));
    copy->setObjectName(QStringLiteral("shareCopy"));
    QObject::connect(copy, &QAction::triggered, menu, [text, styledHtml] {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        if (styledHtml.isEmpty()) {
            clipboard->setText(text);
            return;
        }
        // The styled text beside the plain one, for programs that paste formatted text.
        auto *data = new QMimeData;
        data->setText(text);
        data->setHtml(styledHtml);
        clipboard->setMimeData(data);
    });
    QAction *mail = menu->addAction(QObject::tr("E-mail"));
    mail->setObjectName(QStringLiteral("shareMail"));
    QObject::connect(mail, &QAction::triggered, menu,
                     [subject, text] { LinkOpener::open(QUrl(mailLink(subject, text))); });
    QAction *save = menu->addAction(QObject::tr("Save as File..."));
    save->setObjectName(QStringLiteral("shareSave"));
    QObject::connect(save, &QAction::triggered, menu, [subject, text, parent] {
        const QString path = QFileDialog::getSaveFileName(
            parent, QObject::tr("Save as File"), QDir::home().filePath(fileNameFor(subject)),
            QObject::tr("Text (*.txt)"));
        if (path.isEmpty())
            return;
        // Replaced by a new file of its own, never written through a link.
        const FileResult saved = AtomicFile::replace(path, text.toUtf8());
        if (!saved.ok())
            qCWarning(lcApp, "could not save %s: %s", qPrintable(path),
                      qPrintable(saved.description));
    });
    return menu;
}

} // namespace jv::ShareMenu
