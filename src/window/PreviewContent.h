// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace jv {

// What the preview dialog shows for a file, decided without a widget: a picture (read through
// QImageReader with an allocation limit, so a file that claims a huge size is refused before
// anything is decoded), a PDF document (the dialog lays out its pages), a text file (the start of
// it), or nothing it can show, which the dialog offers to open through the desktop.
class PreviewContent
{
public:
    enum class Kind { Image, Pdf, Text, Unsupported, Missing };

    // The most an image may take once decoded, and the most text shown.
    static constexpr int imageAllocationLimitMB = 128;
    static constexpr qint64 textLimitBytes = 512 * 1024;

    Kind kind = Kind::Missing;
    QImage image;
    QString text;
    bool textTruncated = false;
    // Why nothing is shown (a missing file, a picture too large, a PDF), for the user.
    QString message;

    static PreviewContent load(const QString &path);

    // A picture at most `bounds` large (aspect kept), read scaled so that a large file is never
    // decoded whole; a null image when the file is no picture or too large.
    static QImage readImage(const QString &path, const QSize &bounds, QString *message = nullptr);
    // True when the file reads as a picture (its header names a format and a size).
    static bool isImage(const QString &path);
    // True when the file starts as a PDF document does ("%PDF-"), whatever its name.
    static bool isPdf(const QByteArray &head);
    // True when the bytes look like text: valid UTF-8 without NUL in the first block.
    static bool looksLikeText(const QByteArray &head);
};

} // namespace jv
