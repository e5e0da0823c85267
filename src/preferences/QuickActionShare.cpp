// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuickActionShare.h"

#include "actions/JVQuickAction.h"
#include "actions/QuickActionValues.h"
#include "itemstore/JVDB.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace jv::QuickActionShare {

namespace {

using QuickActionValues::intOf;
using QuickActionValues::stepsOf;
using QuickActionValues::textsOf;

// Turns a quick action into a link that can be imported elsewhere, and puts such a link into a
// mail. link() first has exported() rewrite the steps, then packs the result as compact JSON in
// Base64 behind the prefix. The naming of lists is passed in as a function; listTitleInStore() has
// the fitting signature and reads the shared item store. The caller's dictionary is never changed,
// since the rewriting works on copies.
int typeOf(const QVariantMap &step)
{
    const std::optional<qint64> raw = intOf(step, "type");
    return raw ? int(JVQuickAction::actionType(*raw)) : int(JVQuickAction::None);
}

QVariantMap withTitles(QVariantMap step, const std::function<QString(const QString &)> &listTitle)
{
    const std::optional<QStringList> identifiers = textsOf(step, "textArray");
    if (typeOf(step) != JVQuickAction::ListStep || !identifiers)
        return step;
    QVariantList titles;
    // One title goes in for each identifier, in the same order. A list without a name still takes
    // its place as an empty text.
    for (const QString &identifier : *identifiers)
        titles.append(listTitle ? listTitle(identifier) : QString());
    step.insert(QStringLiteral("textArray"), titles);
    return step;
}

} // namespace

QVariantMap exported(const QVariantMap &quickAction,
                     const std::function<QString(const QString &)> &listTitle)
{
    QVariantMap result = quickAction;
    const std::optional<QList<QVariantMap>> steps = stepsOf(quickAction, "actions");
    // Without a readable step list there is nothing to rewrite, and the dictionary goes out as it
    // came.
    if (!steps)
        return result;
    QVariantList rewritten;
    for (const QVariantMap &step : *steps) {
        const std::optional<QList<QVariantMap>> options = stepsOf(step, "select");
        // Options are steps themselves, so list identifiers can also sit one level down. A prompt
        // that fails this test goes through withTitles(), which leaves steps of other types alone.
        if (typeOf(step) == JVQuickAction::Prompt && intOf(step, "detailType") == 8 && options) {
            QVariantList rewrittenOptions;
            for (const QVariantMap &option : *options)
                rewrittenOptions.append(withTitles(option, listTitle));
            QVariantMap prompt = step;
            prompt.insert(QStringLiteral("select"), rewrittenOptions);
            rewritten.append(prompt);
        } else {
            rewritten.append(withTitles(step, listTitle));
        }
    }
    result.insert(QStringLiteral("actions"), rewritten);
    return result;
}

QString link(const QVariantMap &quickAction,
             const std::function<QString(const QString &)> &listTitle)
{
    const QJsonObject object = QJsonObject::fromVariantMap(exported(quickAction, listTitle));
    QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (json.isEmpty())
        return {};
    // Outside texts "/" cannot stand in JSON, so escaping every one is the writer's form.
    json.replace('/', "\\/");
    return QString::fromLatin1(kLinkPrefix) + QString::fromLatin1(json.toBase64());
}

QString listTitleInStore(const QString &identifier)
{
    JVDB &store = JVDB::shared();
    const std::optional<CalendarSelection> selected = store.selectedRemindersLists();
    if (!selected)
        return {};
    const QList<calstore::Calendar> lists =
        selected->resolve(store.getAllRemindersLists().value_or(QList<calstore::Calendar>()));
    // Two lookups are needed: the identifier is first mapped to a calendar identifier, and that
    // one is then searched among the shown lists.
    const QString calendar = store.calendarMaps().calendarIdentifiers.value(identifier);
    if (calendar.isEmpty())
        return {};
    for (const calstore::Calendar &list : lists) {
        if (list.calendarIdentifier == calendar)
            return list.title;
    }
    return {};
}

QUrl mailUrl(const QString &link)
{
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromUtf8(QUrl::toPercentEncoding(
                           QCoreApplication::translate("QuickActionShare", "Quick Action"))));
    // QUrlQuery leaves "+" as it stands, so the link is percent-encoded first. A "+" from the
    // Base64 becomes "%2B", which a mail program cannot take for a space.
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(link)));
    url.setQuery(query);
    return url;
}

} // namespace jv::QuickActionShare
