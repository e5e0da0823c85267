// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/PreviewContent.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace jv {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("PreviewContent", text);
}

// The bytes a picture of this size takes decoded (32 bits a pixel).
qint64 decodedBytes(const QSize &size)
{
    return qint64(size.width()) * qint64(size.height()) * 4;
}

} // namespace

bool PreviewContent::isImage(const QString &path)
{
    QImageReader reader(path);
    return reader.canRead() && reader.size().isValid();
}

bool PreviewContent::isPdf(const QByteArray &head)
{
    // Readers accept the header anywhere in the first kilobyte.
    return head.left(1024).contains("%PDF-");
}

bool PreviewContent::looksLikeText(const QByteArray &head)
{
    if (head.contains('\0'))
        return false;
    // Valid UTF-8 survives the round trip; a character cut by the end of the block (up to
    // three bytes) is no error.
    for (qsizetype cut = 0; cut <= 3 && cut <= head.size(); ++cut) {
        const QByteArray part = head.chopped(cut);
        if (QString::fromUtf8(part).toUtf8() == part)
            return true;
    }
    return false;
}

QImage PreviewContent::readImage(const QString &path, const QSize &bounds, QString *message)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(imageAllocationLimitMB);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
        if (message)
            *message = tr("This file cannot be shown as a picture.");
        return {};
    }
    // The full size is checked before anything is decoded: a scaled read still decodes the
    // whole picture for most formats.
    if (decodedBytes(size) > qint64(imageAllocationLimitMB) * 1024 * 1024) {
        if (message)
            *message = tr("The picture is too large to preview (%1 x %2 pixels).")
                           .arg(size.width())
                           .arg(size.height());
        return {};
    }
    if (bounds.isValid() && (size.width() > bounds.width() || size.height() > bounds.height()))
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull() && message)
        *message = tr("The picture could not be read: %1").arg(reader.errorString());
    return image;
}

PreviewContent PreviewContent::load(const QString &path)
{
    PreviewContent content;
    const QFileInfo info(path);
    if (!info.isFile()) {
        content.message = tr("The file %1 does not exist.").arg(path);
        return content;
    }
    {
        QImageReader probe(path);
        if (probe.canRead()) {
            content.kind = Kind::Image;
            content.image = readImage(path, QSize(4096, 4096), &content.message);
            if (content.image.isNull())
                content.kind = Kind::Unsupported;
            return content;
        }
    }
    content.kind = Kind::Unsupported;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.message = tr("The file %1 cannot be read.").arg(path);
        return content;
    }
    const QByteArray head = file.read(textLimitBytes + 1);
    if (isPdf(head)) {
        // The dialog opens the document itself; it says so when the pages cannot be read.
        content.kind = Kind::Pdf;
        return content;
    }
    if (!looksLikeText(head.left(8192))) {
        content.message = tr("This kind of file cannot be previewed here.");
        return content;
    }
    content.kind = Kind::Text;
    content.textTruncated = head.size() > textLimitBytes;
    content.text = QString::fromUtf8(head.left(textLimitBytes));
    return content;
}

} // namespace jv
