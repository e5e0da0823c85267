// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QUrl>

namespace jv {

// The "jorvane3" links the widgets open in the application, each value of the query fully
// percent-encoded so that an identifier such as "x&view=9" stays one value.
namespace WidgetLinks {

// "jorvane3://view?identifier=<list>&view=<openView + 1>": the whole widget.
QUrl viewUrl(const QString &listIdentifier, int openView);
// "jorvane3://widget?identifier=<task>&listIdentifier=<list>&view=<listView>": a task row.
QUrl taskRowUrl(const QString &identifier, const QString &listIdentifier, int listView);
// "jorvane3://widget?identifier=<event>": an event row.
QUrl eventRowUrl(const QString &identifier);
// "jorvane3://openadd": the footer's "+".
QUrl openAddUrl();
// The web, mail and phone links of an item (its URL, then its title and notes), for a row's
// link button: only http, https, mailto and tel, never a file or an import link.
QList<QUrl> webLinks(const JVItem &item);

} // namespace WidgetLinks
} // namespace jv
