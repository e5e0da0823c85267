// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// The fifteen ready-made smart lists a new smart list can start from: rules, title, a line
// describing them, the view it opens with, icon, colour and whether it shows events.
class SmartListPresets
{
public:
    static constexpr int count = 15;

    static QList<QVariantMap> filters(int preset);
    static QString title(int preset);
    static QString description(int preset);
    // The view state the preset opens with: 10 (board by date) for 3 to 8, 13 and 14, else 0.
    static int defaultView(int preset);
    static int icon(int preset);
    // None for the presets that take the application colour.
    static std::optional<QColor> color(int preset);
    // Whether applying the preset turns calendar events on (preset 8 leaves them as they are).
    static bool showsCalendars(int preset);
};

} // namespace jv
