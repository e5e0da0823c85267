// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrintOptions.h"

#include "platform/Defaults.h"

#include <QVariant>

namespace jv {

namespace {

// Loads the print margins and detail switches from the shared Defaults and writes them back under
// the same keys. Reading goes by the type of the stored value: a numeric 20 gives 20.0, while a
// margin kept as text falls back to 50. The key names in stored() and store() must stay equal, or
// a saved choice would not be found again.
double margin(const Defaults &defaults, const char *key)
{
    const QVariant value = defaults.objectForKey(QLatin1String(key));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    default:
        return 50.0;
    }
}

// Only a real Bool is taken as it is; a value of another type, such as the integer 0, counts as
// true.
bool flag(const Defaults &defaults, const char *key)
{
    const QVariant value = defaults.objectForKey(QLatin1String(key));
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

} // namespace

PrintOptions PrintOptions::stored()
{
    const Defaults &defaults = Defaults::standard();
    PrintOptions options;
    options.leftMargin = margin(defaults, "leftMarginPrint");
    options.rightMargin = margin(defaults, "rightMarginPrint");
    options.topMargin = margin(defaults, "topMarginPrint");
    options.bottomMargin = margin(defaults, "bottomMarginPrint");
    options.showListMemo = flag(defaults, "showListMemoPrint");
    options.showSectionTitle = flag(defaults, "showSectionTitlePrint");
    options.showWatermark = flag(defaults, "showWatermarkPrint");
    return options;
}

void PrintOptions::store() const
{
    Defaults &defaults = Defaults::standard();
    defaults.setDouble(QStringLiteral("leftMarginPrint"), leftMargin);
    defaults.setDouble(QStringLiteral("rightMarginPrint"), rightMargin);
    defaults.setDouble(QStringLiteral("topMarginPrint"), topMargin);
    defaults.setDouble(QStringLiteral("bottomMarginPrint"), bottomMargin);
    defaults.setBool(QStringLiteral("showListMemoPrint"), showListMemo);
    defaults.setBool(QStringLiteral("showSectionTitlePrint"), showSectionTitle);
    defaults.setBool(QStringLiteral("showWatermarkPrint"), showWatermark);
}

} // namespace jv
