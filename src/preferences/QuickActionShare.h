// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace jv {

// A quick action as one line of text that the program imports again: "jorvane3://qa?data="
// and the Base64 (standard alphabet, one line) of its compact JSON. List steps, also the list
// options of a choice prompt, carry list titles in place of this computer's identifiers; a list
// that cannot be named (hidden, gone) becomes "".
namespace QuickActionShare {

inline constexpr char kLinkPrefix[] = "jorvane3://qa?data=";

// The dictionary the link carries; `listTitle` names a list identifier.
QVariantMap exported(const QVariantMap &quickAction,
                     const std::function<QString(const QString &)> &listTitle);
// The link; empty when the quick action holds a value JSON cannot carry.
QString link(const QVariantMap &quickAction,
             const std::function<QString(const QString &)> &listTitle);
// The title of a list as the item store knows it now: among the shown reminder lists (all of
// them when none is hidden); "" when it has no calendar here or is hidden.
QString listTitleInStore(const QString &identifier);
// A new mail holding the link.
QUrl mailUrl(const QString &link);

} // namespace QuickActionShare
} // namespace jv
