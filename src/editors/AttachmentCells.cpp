// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/AttachmentCells.h"

#include "model/JVFormatter.h"
#include "window/PreviewContent.h"

#include <cmath>

namespace jv {

// Holds the strip's rules as plain functions of their arguments, with nothing kept between calls.
AttachmentCells::Kind AttachmentCells::kindOf(const QString &path)
{
    if (path.endsWith(QStringLiteral("mov"), Qt::CaseInsensitive))
        return Kind::Video;
    if (path.endsWith(QStringLiteral("m4a"), Qt::CaseInsensitive))
        return Kind::Audio;
    return PreviewContent::isImage(path) ? Kind::Picture : Kind::Other;
}

std::optional<int> AttachmentCells::indexAt(int y, int count)
{
    // Division rounds toward zero, so without this test y = -5 would hit cell 0.
    if (y < 0 || count <= 0)
        return std::nullopt;
    const int index = y / cellHeight;
    return index < count ? std::optional<int>(index) : std::nullopt;
}

QString AttachmentCells::durationText(double seconds)
{
    // Tested before the cast, which is undefined for NaN and infinity and otherwise cuts the
    // fraction: 59.9 becomes 59.
    if (!std::isfinite(seconds) || seconds < 0)
        return QStringLiteral("--:--");
    return JVFormatter::durationString(qint64(seconds));
}

} // namespace jv
