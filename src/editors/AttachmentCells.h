// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace jv {

// The rules of the attachments strip, without a widget: what kind of cell a file gets, which
// cell a click hits, and the duration caption.
class AttachmentCells
{
public:
    static constexpr int cellHeight = 120;
    static constexpr int iconSize = 50;
    static constexpr int captionHeight = 30;
    // The icon's centre lies this far above the cell's, the caption's this far below.
    static constexpr int iconOffset = 5;
    static constexpr int captionOffset = 30;

    enum class Kind { Video, Audio, Picture, Other };

    // By the end of the path, ignoring case ("mov" a film, "m4a" a sound), then whether the
    // file reads as a picture.
    static Kind kindOf(const QString &path);
    static int stripHeight(int count) { return cellHeight * count; }
    // The cell under a point `y` pixels below the strip's top; none outside the cells.
    static std::optional<int> indexAt(int y, int count);
    // "m:ss" below an hour, "h:m:ss" from an hour on; "--:--" for a duration not known.
    static QString durationText(double seconds);
};

} // namespace jv
