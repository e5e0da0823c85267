// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

#include <fontconfig/fontconfig.h>

namespace jv::WidgetFonts {

namespace {

// Turns a theme's font name and weight into a QFont, and two theme colours into four heat-map
// shades. A font is found in two steps: a fixed table gives a PostScript name, a generic family or
// nothing, then fontconfig is asked whether that name is installed. When neither the mapped name
// nor the theme's own name is found, the system font stays. Fontconfig's answers are kept in one
// table that callers share behind a mutex.
bool heavy(QFont::Weight weight)
{
    return weight == QFont::Medium || weight == QFont::DemiBold || weight == QFont::Bold;
}

// Weights are compared exactly, not as ranges. "Gill Sans" gives "GillSans-SemiBold" at DemiBold,
// "GillSans-Bold" at Bold and plain "GillSans" at Normal.
QString byWeight(QFont::Weight weight, const char *mediumOrSemibold, const char *bold,
                 const char *otherwise)
{
    if (weight == QFont::Medium || weight == QFont::DemiBold)
        return QString::fromLatin1(mediumOrSemibold);
    if (weight == QFont::Bold)
        return QString::fromLatin1(bold);
    return QString::fromLatin1(otherwise);
}

bool fontconfigLookup(const QString &family)
{
    if (!FcInit())
        return false;
    const QByteArray name = family.toUtf8();
    bool found = false;
    // The name is tried as a family first, then as a PostScript name such as "GillSans-Bold". The
    // set, the object set and the pattern belong to this function, so each pass frees them before
    // the loop may stop.
    for (const char *object : {FC_FAMILY, FC_POSTSCRIPT_NAME}) {
        FcPattern *pattern = FcPatternCreate();
        FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8 *>(name.constData()));
        FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet *set = FcFontList(nullptr, pattern, objects);
        found = set && set->nfont > 0;
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (found)
            break;
    }
    return found;
}

} // namespace

QString namedFont(const QString &family, QFont::Weight weight)
{
    // The empty result tells `themeFont` to keep the system font without asking fontconfig.
    if (family.isEmpty() || family == QLatin1String("System") || family == QLatin1String("Rounded"))
        return {};
    if (family == QLatin1String("Mono"))
        return QStringLiteral("monospace");
    if (family == QLatin1String("New York"))
        return QStringLiteral("serif");
    if (family == QLatin1String("Gaegu"))
        return QStringLiteral("Gaegu-Regular");
    if (family == QLatin1String("Hanna"))
        return QStringLiteral("BMHANNAAir");
    if (family == QLatin1String("Yeonsung"))
        return QStringLiteral("BMYEONSUNG");
    if (family == QLatin1String("Times New Roman"))
        return heavy(weight) ? QStringLiteral("TimesNewRomanPS-BoldMT")
                             : QStringLiteral("TimesNewRomanPSMT");
    if (family == QLatin1String("Marker Felt"))
        return QStringLiteral("MarkerFelt-Thin");
    if (family == QLatin1String("Optima"))
        return heavy(weight) ? QStringLiteral("Optima-Bold") : QStringLiteral("Optima-Regular");
    if (family == QLatin1String("Futura"))
        return QStringLiteral("Futura-Medium");
    if (family == QLatin1String("Gill Sans"))
        return byWeight(weight, "GillSans-SemiBold", "GillSans-Bold", "GillSans");
    if (family == QLatin1String("Menlo"))
        return heavy(weight) ? QStringLiteral("Menlo-Bold") : QStringLiteral("Menlo-Regular");
    if (family == QLatin1String("American Typewriter"))
        return byWeight(weight, "AmericanTypewriter-Semibold", "AmericanTypewriter-Bold",
                        "AmericanTypewriter");
    if (family == QLatin1String("Baskerville"))
        return byWeight(weight, "Baskerville-SemiBold", "Baskerville-Bold", "Baskerville");
    // "Chalkduster", "Verdana" and any other name stand for themselves.
    return family;
}

bool fontconfigHas(const QString &family)
{
    // Each name is looked up once and its answer kept while the process lives, "not found"
    // included: a font installed later is not noticed under a name already asked for. The lock is
    // held through the lookup, so two threads never look up the same name twice.
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&mutex);
    const auto it = known.constFind(family);
    if (it != known.cend())
        return *it;
    const bool found = fontconfigLookup(family);
    known.insert(family, found);
    return found;
}

QFont themeFont(const QString &family, qreal pointSize, QFont::Weight weight)
{
    const QString named = namedFont(family, weight);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (named == QLatin1String("monospace")) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    } else if (named == QLatin1String("serif")) {
        font.setFamilies({QStringLiteral("serif")});
        font.setStyleHint(QFont::Serif);
    } else if (!named.isEmpty() && fontconfigHas(named)) {
        font.setFamilies({named});
    } else if (!named.isEmpty() && named != family && fontconfigHas(family)) {
        // A PostScript name fontconfig lacks; the family itself may still be installed.
        font.setFamilies({family});
    }
    // Size and weight come last because a branch above may replace the whole font, which would
    // drop them.
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

std::array<QColor, 4> heatmapColors(const QColor &first, const QColor &second)
{
    // One invalid colour is enough to give up the blend; the four shades then differ in alpha
    // only.
    if (!first.isValid() || !second.isValid()) {
        std::array<QColor, 4> faded;
        const double opacities[] = {0.4, 0.55, 0.7, 0.85};
        for (int k = 0; k < 4; ++k) {
            faded[k] = first;
            faded[k].setAlphaF(float(opacities[k]));
        }
        return faded;
    }
    const QColor a = first.toRgb();
    const QColor b = second.toRgb();
    std::array<QColor, 4> shades;
    for (int k = 1; k <= 4; ++k) {
        // With red at 0.0 in `first` and 1.0 in `second`, k = 1..4 gives 0.8, 0.6, 0.4 and 0.2, so
        // neither end colour is itself a shade.
        const auto at = [k](float low, float high) { return high - k * (high - low) / 5.0f; };
        shades[k - 1] = QColor::fromRgbF(at(a.redF(), b.redF()), at(a.greenF(), b.greenF()),
                                         at(a.blueF(), b.blueF()), 1.0f);
    }
    return shades;
}

} // namespace jv::WidgetFonts
