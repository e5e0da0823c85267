// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace jv {

// The badge on the application's launcher entry: the Unity launcher-entry "Update" signal on
// the session bus ("count", "count-visible") for application://jorvane.desktop, which docks and
// task bars of the Linux desktops show. Without a session bus nothing is sent.
class LauncherBadge
{
public:
    static LauncherBadge &shared();

    static inline const QString kDesktopId = QStringLiteral("jorvane.desktop");
    static inline const QString kObjectPath =
        QStringLiteral("/com/canonical/unity/launcherentry/jorvane");

    // The text shown: none before the first label was set; empty hides the badge.
    const std::optional<QString> &label() const { return m_label; }
    // Shows `text` (a count in decimal) or hides the badge for the empty text.
    void setLabel(const QString &text);
    // Sends the current label again (a launcher that started after us learns it).
    void resend() const;

private:
    void send(const QString &text) const;

    std::optional<QString> m_label;
};

} // namespace jv
