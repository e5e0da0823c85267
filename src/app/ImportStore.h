// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ImportPayload.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

namespace jv {

class List;

// Adds a confirmed shared item to the user's own: widget themes and templates in the shared
// suite, quick actions and smart lists in the item store. An import only appends; list titles
// in the item become the identifiers of the user's lists of that title.
namespace ImportStore {

// The reminder lists by exact title; of two lists with one title the later one wins.
QHash<QString, QString> titleMap(const QList<List> &lists);
// The quick action with a new identifier and its list titles turned into list identifiers
// (titles that name no list are dropped).
QVariantMap mappedQuickAction(QVariantMap payload, const QHash<QString, QString> &titles);
// The template with its list title turned into that list's identifier (empty when none).
QVariantMap mappedTemplate(QVariantMap payload, const QHash<QString, QString> &titles);

// Each returns an empty text when the item was stored, else why not (for the user). The
// payload is checked again, so nothing unchecked reaches the store.
QString importItem(ImportKind kind, const QVariantMap &payload);
QString importWidgetTheme(const QVariantMap &payload);
QString importQuickAction(const QVariantMap &payload);
QString importTemplate(const QVariantMap &payload);
QString importSmartList(const QVariantMap &payload);

} // namespace ImportStore
} // namespace jv
