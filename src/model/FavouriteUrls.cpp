// SPDX-License-Identifier: GPL-3.0-or-later

#include "FavouriteUrls.h"

#include "AppLinks.h"
#include "JVUserValues.h"

namespace jv::FavouriteUrls {

// Turns a stored favourite into the link that opens it and the colour it is drawn in. url()
// branches on the integer "type"; for a new task it walks presetKeys(), so that order is the order
// of the query items. Both functions check the type of a stored value before using it, so a
// malformed record still gives a result.
const QStringList &presetKeys()
{
    static const QStringList keys{
        QStringLiteral("taskTitle"), QStringLiteral("listJVIdentifier"),
        QStringLiteral("list"),      QStringLiteral("priority"),
        QStringLiteral("notes"),     QStringLiteral("type"),
        QStringLiteral("subtasks"),  QStringLiteral("alertAfter"),
        QStringLiteral("dueAfter"),  QStringLiteral("startAfter"),
        QStringLiteral("dueDate"),   QStringLiteral("dueTime"),
        QStringLiteral("startDate"), QStringLiteral("startTime"),
        QStringLiteral("alertDate"), QStringLiteral("alertTime"),
    };
    return keys;
}

QUrl url(const QVariantMap &favourite)
{
    const std::optional<qint64> type =
        SettingsValue::integer(favourite.value(QStringLiteral("type")));
    static const char *const pages[] = {"opengoals", "openreports",  "opentoday",
                                        "opennext",  "openaddevent", "opensearch"};
    // Subtracting 2 turns the type into an index: 2 gives "opengoals", 7 gives "opensearch". A
    // page added to the array needs the upper bound raised too.
    if (type && *type >= 2 && *type <= 7)
        return AppLinks::make(QString::fromLatin1(pages[*type - 2]));
    if (type && *type == 1) {
        QList<std::pair<QString, QString>> items;
        const QVariant stored = favourite.value(QStringLiteral("inputParameters"));
        const QVariantMap preset = SettingsValue::isMap(stored) ? stored.toMap() : QVariantMap();
        for (const QString &key : presetKeys()) {
            const QVariant value = preset.value(key);
            // A number is skipped here, not converted, so a preset must hold its integers as text,
            // the form that newTaskPresetStrings() builds.
            if (SettingsValue::isText(value))
                items.append({key, value.toString()});
        }
        return AppLinks::make(QStringLiteral("openadd"), items);
    }
    QList<std::pair<QString, QString>> items;
    if (const QVariant identifier = favourite.value(QStringLiteral("identifier"));
        SettingsValue::isText(identifier))
        items.append({QStringLiteral("identifier"), identifier.toString()});
    // A stored view of 0 goes out as "1", so whoever reads the link has to take the one off again.
    if (const std::optional<qint64> view =
            SettingsValue::integer(favourite.value(QStringLiteral("view"))))
        items.append({QStringLiteral("view"), QString::number(*view + 1)});
    if (items.isEmpty())
        return QUrl(QStringLiteral("jorvane3://"));
    return AppLinks::make(QStringLiteral("view"), items);
}

QColor color(const QVariantMap &favourite)
{
    const QVariant hash = favourite.value(QStringLiteral("colorHash"));
    if (!SettingsValue::isText(hash))
        return QColor(255, 149, 0);
    const QString text = hash.toString();
    if (text.size() != 6)
        return QColor(142, 142, 147);
    // Read as a hexadecimal scanner does: an optional "0x", then digits up to the first that
    // is not one.
    qsizetype at = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? 2 : 0;
    quint32 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text.at(at).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            break;
        value = value * 16 + quint32(digit);
    }
    // Each byte is one channel: "FF9500" gives 255, 149, 0. Fewer digits fill the low bytes:
    // "0x9500" has four after its prefix and gives 0, 149, 0, and "12zzzz" stops at 0x12, which
    // lands in blue.
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

} // namespace jv::FavouriteUrls
