// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgetintents/IntentHandler.h"
#include "extensions/widgets/FavoritesWidgetProvider.h"
#include "extensions/widgets/FavoritesWidgetView.h"
#include "extensions/widgets/WidgetCommandLine.h"
#include "extensions/widgets/WidgetConfigureDialog.h"
#include "extensions/widgets/WidgetHost.h"
#include "extensions/widgets/data/FavouriteHelpers.h"
#include "model/FavouriteUrls.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace jv;

namespace {

// Every wait here is for a condition (the host's reload, a drawn row, an answer); its bound only
// has to outlast a loaded machine.
constexpr int kLoadedWait = 60000;

const QString kSmall = QStringLiteral("com.lumbrook.jorvane.JVWidget.favorites");
const QString kMedium = QStringLiteral("com.lumbrook.jorvane.JVWidget.favorites.medium");

QVariantMap favourite(const QString &favID, const QString &title, const QVariant &colorHash = {})
{
    QVariantMap record{{QStringLiteral("favID"), favID},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("icon"), qint64(210)},
                       {QStringLiteral("identifier"), QString(QStringLiteral("L-") + favID)},
                       {QStringLiteral("view"), qint64(0)}};
    // Without a colour the key is left out altogether, which is the case that yields the orange
    // default, unlike an empty text.
    if (colorHash.isValid())
        record.insert(QStringLiteral("colorHash"), colorHash);
    return record;
}

// A, B, a record without "favID", and a second record that claims A's "favID".
QVariantList storedFavourites()
{
    // The key itself is removed, because an empty `favID` would be a different case from a missing
    // one.
    QVariantMap noId = favourite(QString(), QStringLiteral("No id"));
    noId.remove(QStringLiteral("favID"));
    // The order matters to several tests: the first "A" has to win over the second, the Configure
    // dialog lists the titles in this order, and the host test takes B by its position, `at(2)`.
    return {favourite(QStringLiteral("A"), QStringLiteral("Alpha"), QStringLiteral("FF0000")), noId,
            favourite(QStringLiteral("B"), QStringLiteral("Beta")),
            favourite(QStringLiteral("A"), QStringLiteral("Alpha again"))};
}

// Every configuration made here has the same id, so saving a second one would not give a second
// widget. Any kind other than `kMedium` gets the small family.
WidgetConfig config(const QString &kind, const QByteArray &intent)
{
    WidgetConfig c;
    c.id = QStringLiteral("favourites-1");
    c.kind = kind;
    c.family = kind == kMedium ? WidgetFamily::medium : WidgetFamily::small;
    // Text that does not parse gives an empty object, so a typing mistake in a row's JSON behaves
    // like "nothing set" instead of failing here.
    c.intent = QJsonDocument::fromJson(intent).object();
    return c;
}

// Reduces favourites to their titles, keeping order and duplicates, so one comparison checks which
// records were chosen and in which slots' order.
QStringList titles(const QList<QVariantMap> &favourites)
{
    QStringList result;
    for (const QVariantMap &f : favourites)
        result.append(f.value(QStringLiteral("title")).toString());
    return result;
}

// Each step falls back to an empty value when a key or row is missing, so a layout that is too
// short fails the caller's comparison rather than reading out of range.
QVariantList cells(const QVariantMap &layout, int row)
{
    return layout.value(QStringLiteral("rows"))
        .toList()
        .value(row)
        .toMap()
        .value(QStringLiteral("cells"))
        .toList();
}

// Items a Repeater made are reached through the item tree, not the object tree.
QList<QQuickItem *> items(QQuickItem *from, const QString &name)
{
    // Walks depth first and adds a parent before its children, with siblings in the order of
    // `childItems()`. That order is what lets the host test take index 1 as the second favourite.
    // A null start gives an empty list, so callers can poll before the root item exists.
    QList<QQuickItem *> found;
    if (!from)
        return found;
    // Hidden items are skipped, so the count is of what the user can see. Their children are still
    // visited, but Qt reports those as invisible too.
    if (from->objectName() == name && from->isVisible())
        found.append(from);
    for (QQuickItem *child : from->childItems())
        found += items(child, name);
    return found;
}

} // namespace

// The favourites widgets: the address and colour of a favourite, the slots of the medium
// widget, the options, the grid and the colour styles without a display; then one render, a
// click in the host and the command line.
class TestFavoritesWidget : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so a test may replace or remove the
    // favourites without affecting the next. Only `jvFavs` is restored; a test that stores
    // anything else has to remove it itself.
    void init() { JVUser::shared().setValue(SettingsKey::jvFavs, storedFavourites()); }

    void favouriteUrl_data()
    {
        QTest::addColumn<QVariantMap>("favourite");
        QTest::addColumn<QString>("url");
        // The query read back as the application's link handler reads it.
        QTest::addColumn<QStringList>("items");
        // QVariantMap keeps its keys sorted, so plain iteration would give `listJVIdentifier`,
        // `priority`, `taskTitle`. The link expected below starts with `taskTitle`, which shows
        // that the order comes from the link builder. The number under `dueDate` and the `unknown`
        // key are there to be left out.
        const QVariantMap preset{{QStringLiteral("priority"), QStringLiteral("2")},
                                 {QStringLiteral("listJVIdentifier"), QStringLiteral("L=1")},
                                 {QStringLiteral("taskTitle"), QStringLiteral("a&b")},
                                 {QStringLiteral("dueDate"), qint64(3)},
                                 {QStringLiteral("unknown"), QStringLiteral("x")}};
        QTest::newRow("new task without presets")
            << QVariantMap{{QStringLiteral("type"), 1}} << "jorvane3://openadd" << QStringList();
        QTest::newRow("new task presets in their order, texts only")
            << QVariantMap{{QStringLiteral("type"), 1}, {QStringLiteral("inputParameters"), preset}}
            << "jorvane3://openadd?taskTitle=a%26b&listJVIdentifier=L%3D1&priority=2"
            << QStringList{"taskTitle=a&b", "listJVIdentifier=L=1", "priority=2"};
        // The text looks like a valid query item, yet presets are accepted only as a dictionary,
        // so the link carries no query.
        QTest::newRow("presets that are no dictionary")
            << QVariantMap{{QStringLiteral("type"), 1},
                           {QStringLiteral("inputParameters"), QStringLiteral("taskTitle=x")}}
            << "jorvane3://openadd" << QStringList();
        // The view in the link is the stored one plus one: 0 becomes 1 here, and 10 becomes 11 in
        // the next row.
        QTest::newRow("list in view 0")
            << QVariantMap{{QStringLiteral("identifier"), QStringLiteral("L1")},
                           {QStringLiteral("view"), 0}}
            << "jorvane3://view?identifier=L1&view=1" << QStringList{"identifier=L1", "view=1"};
        QTest::newRow("list in the board by date")
            << QVariantMap{{QStringLiteral("identifier"), QStringLiteral("L1")},
                           {QStringLiteral("view"), 10}}
            << "jorvane3://view?identifier=L1&view=11" << QStringList{"identifier=L1", "view=11"};
        // Unescaped, the ampersand would add a second `view` item and the `#` would cut off the
        // rest as a fragment. The plus is escaped as well, since some readers turn a bare plus
        // into a blank.
        QTest::newRow("identifier that looks like more items")
            << QVariantMap{{QStringLiteral("identifier"), QStringLiteral("x&view=99#y z+")},
                           {QStringLiteral("view"), 2}}
            << "jorvane3://view?identifier=x%26view%3D99%23y%20z%2B&view=3"
            << QStringList{"identifier=x&view=99#y z+", "view=3"};
        QTest::newRow("list view only") << QVariantMap{{QStringLiteral("view"), 1}}
                                        << "jorvane3://view?view=2" << QStringList{"view=2"};
        // A record with nothing to open still gives a link, made of the scheme alone.
        QTest::newRow("neither identifier nor view")
            << QVariantMap{{QStringLiteral("title"), QStringLiteral("t")}} << "jorvane3://"
            << QStringList();
        // Values of the wrong type are not converted: the number 5 and the text "2" count as
        // missing, with the same result as the row above.
        QTest::newRow("wrongly typed identifier and view")
            << QVariantMap{{QStringLiteral("identifier"), 5}, {QStringLiteral("view"), "2"}}
            << "jorvane3://" << QStringList();
        // The type has to be a number, so the text "2" does not select the goals page. With no
        // view stored, the link has no `view` item either.
        QTest::newRow("type as text opens a list")
            << QVariantMap{{QStringLiteral("type"), QStringLiteral("2")},
                           {QStringLiteral("identifier"), QStringLiteral("L2")}}
            << "jorvane3://view?identifier=L2" << QStringList{"identifier=L2"};
        // The position is the type minus 2: type 2 gives `opengoals` and type 7 gives
        // `opensearch`. Reordering the names changes the expected mapping.
        const char *const pages[] = {"opengoals", "openreports",  "opentoday",
                                     "opennext",  "openaddevent", "opensearch"};
        // Each record also has an identifier, which must not show up in the link of a page.
        for (int type = 2; type <= 7; ++type)
            QTest::addRow("page %d", type)
                << QVariantMap{{QStringLiteral("type"), type},
                               {QStringLiteral("identifier"), QStringLiteral("L1")}}
                << QStringLiteral("jorvane3://") + QLatin1String(pages[type - 2]) << QStringList();
        // The first number past the page types falls back to opening a list instead of giving an
        // empty link.
        QTest::newRow("type 8 opens a list")
            << QVariantMap{{QStringLiteral("type"), 8},
                           {QStringLiteral("identifier"), QStringLiteral("L1")}}
            << "jorvane3://view?identifier=L1" << QStringList{"identifier=L1"};
    }
    void favouriteUrl()
    {
        QFETCH(QVariantMap, favourite);
        QFETCH(QString, url);
        QFETCH(QStringList, items);
        // The link is checked twice. The encoded text catches separators that were left bare, and
        // the query read back with full decoding catches values that were encoded twice or split
        // into several items.
        const QUrl built = FavouriteHelpers::favoriteURL(favourite);
        QCOMPARE(built.toString(QUrl::FullyEncoded), url);
        QStringList read;
        for (const auto &[key, value] : QUrlQuery(built).queryItems(QUrl::FullyDecoded))
            read.append(key + QLatin1Char('=') + value);
        QCOMPARE(read, items);
    }

    // Three outcomes are told apart. A value that is absent or no text gives orange (255, 149, 0);
    // a text that is not six characters long gives grey (142, 142, 147); a six-character text is
    // read as a hexadecimal number.
    void favouriteColour_data()
    {
        QTest::addColumn<QVariant>("colorHash");
        QTest::addColumn<QColor>("color");
        QTest::newRow("red") << QVariant(QStringLiteral("FF0000")) << QColor(255, 0, 0);
        // Pair by pair, 27 is 39, 45 is 69 and 5f is 95.
        QTest::newRow("lower case") << QVariant(QStringLiteral("27455f")) << QColor(39, 69, 95);
        QTest::newRow("number sign, seven characters")
            << QVariant(QStringLiteral("#FF0000")) << QColor(142, 142, 147);
        QTest::newRow("empty text") << QVariant(QString()) << QColor(142, 142, 147);
        QTest::newRow("none") << QVariant() << QColor(255, 149, 0);
        // The number has the very value of red, but only a text is read as a colour.
        QTest::newRow("a number") << QVariant(qint64(0xFF0000)) << QColor(255, 149, 0);
        // With its prefix the text is six characters long, so it is read: 0x00FF is 255, which
        // lands in the lowest byte and gives full blue.
        QTest::newRow("hex prefix") << QVariant(QStringLiteral("0x00FF")) << QColor(0, 0, 255);
        // Reading stops at the first G and keeps 0x12, which is 18. It is not padded to six
        // digits, so it ends up in the blue byte rather than the red one.
        QTest::newRow("read up to a letter that is no digit")
            << QVariant(QStringLiteral("12GG34")) << QColor(0, 0, 0x12);
        // No digit is read, so the number is 0 and the colour black; the length alone had already
        // ruled out grey.
        QTest::newRow("nothing readable") << QVariant(QStringLiteral("zzzzzz")) << QColor(0, 0, 0);
    }
    void favouriteColour()
    {
        QFETCH(QVariant, colorHash);
        QFETCH(QColor, color);
        QVariantMap record{{QStringLiteral("title"), QStringLiteral("t")}};
        // The "none" row leaves the key out instead of storing an invalid value, as a favourite
        // without a colour has it.
        if (colorHash.isValid())
            record.insert(QStringLiteral("colorHash"), colorHash);
        QCOMPARE(FavouriteHelpers::favoriteDisplayValues(record).color, color);
    }

    // Each field is judged by itself. The wrongly typed title becomes empty, and the icon given as
    // the text "200" is not read as the number 200 but replaced by `CheckOn`.
    void displayValuesFallBackFieldByField()
    {
        const FavouriteHelpers::DisplayValues none = FavouriteHelpers::favoriteDisplayValues(
            {{QStringLiteral("title"), 7}, {QStringLiteral("icon"), QStringLiteral("200")}});
        QCOMPARE(none.title, QString());
        QCOMPARE(none.iconName, QStringLiteral("CheckOn"));
        QVERIFY(none.assetIcon);
        // A number with no icon of its own has a different fallback from a value of the wrong
        // type: `ListIconBasic` instead of `CheckOn`.
        const FavouriteHelpers::DisplayValues basic =
            FavouriteHelpers::favoriteDisplayValues({{QStringLiteral("icon"), qint64(5000)}});
        QCOMPARE(basic.iconName, QStringLiteral("ListIconBasic"));
        QVERIFY(basic.assetIcon);
        // Icon 200 is a symbol, not an asset. The difference matters to the layout, which sizes
        // the two kinds differently; see iconSizes().
        const FavouriteHelpers::DisplayValues symbol =
            FavouriteHelpers::favoriteDisplayValues({{QStringLiteral("icon"), qint64(200)}});
        QVERIFY(!symbol.assetIcon);
        QVERIFY(!symbol.iconName.isEmpty());
    }

    // The slots are `list1` to `list8`, and the identifier "00" stands for None. The expected
    // titles hold only the slots that resolve to a stored favourite, in slot order and with the
    // gaps closed; when none resolves, a single "New Task" takes their place.
    void mediumSlots_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("intent");
        QTest::addColumn<QStringList>("titles");
        const QVariant fixture = storedFavourites();
        QTest::newRow("None, A, unset, unset, B")
            << fixture
            << QByteArray(R"({"list1": {"identifier": "00"}, "list2": {"identifier": "A"},
                              "list5": {"identifier": "B"}})")
            << QStringList{"Alpha", "Beta"};
        // A favourite may fill several slots. Both resolve to the first record with that `favID`,
        // so "Alpha again" does not appear.
        QTest::newRow("the same favourite twice")
            << fixture
            << QByteArray(R"({"list1": {"identifier": "A"}, "list3": {"identifier": "A"}})")
            << QStringList{"Alpha", "Alpha"};
        QTest::newRow("a deleted favourite drops out")
            << fixture
            << QByteArray(R"({"list1": {"identifier": "gone"}, "list2": {"identifier": "B"}})")
            << QStringList{"Beta"};
        // A slot is resolved by its identifier alone: a `display` text naming a favourite does not
        // select it, and an empty identifier selects nothing.
        QTest::newRow("slots without identifiers")
            << fixture << QByteArray(R"({"list1": {"display": "A"}, "list2": {"identifier": ""},
                              "list3": {"identifier": "B"}})")
            << QStringList{"Beta"};
        QTest::newRow("all None") << fixture << QByteArray(R"({"list1": {"identifier": "00"},
            "list2": {"identifier": "00"}, "list3": {"identifier": "00"},
            "list4": {"identifier": "00"}, "list5": {"identifier": "00"},
            "list6": {"identifier": "00"}, "list7": {"identifier": "00"},
            "list8": {"identifier": "00"}})")
                                  << QStringList{"New Task"};
        QTest::newRow("nothing set") << fixture << QByteArray("{}") << QStringList{"New Task"};
        QTest::newRow("only a deleted favourite")
            << fixture << QByteArray(R"({"list1": {"identifier": "gone"}})")
            << QStringList{"New Task"};
        // One entry of another type makes the whole list unusable, so even the well-formed A
        // beside it is not found.
        QTest::newRow("favourites that are no array of dictionaries")
            << QVariant(QVariantList{favourite(QStringLiteral("A"), QStringLiteral("Alpha")),
                                     QStringLiteral("text")})
            << QByteArray(R"({"list1": {"identifier": "A"}})") << QStringList{"New Task"};
        // An invalid QVariant tells the test to remove the setting, which differs from storing an
        // empty list.
        QTest::newRow("no favourites stored")
            << QVariant() << QByteArray(R"({"list1": {"identifier": "A"}})")
            << QStringList{"New Task"};
    }
    void mediumSlots()
    {
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, intent);
        QFETCH(QStringList, titles);
        // Replaces what init() stored, and the next init() puts it back.
        if (stored.isValid())
            JVUser::shared().setValue(SettingsKey::jvFavs, stored);
        else
            JVUser::shared().remove(SettingsKey::jvFavs);
        const FavoritesEntry entry = FavoritesWidgetProvider::entry(
            FavoritesWidgetSize::medium, config(kMedium, intent), QDateTime::currentDateTime());
        // The fetched variable `titles` hides the helper of that name, hence the leading `::`.
        QCOMPARE(::titles(entry.favsArray), titles);
        // No fixture record has this title, so it identifies the rows that fall back to the
        // sample.
        if (titles == QStringList{"New Task"}) {
            // The sample: a new task in orange with icon 200, opening the new-task window.
            const QVariantMap sample = entry.favsArray.first();
            QCOMPARE(sample.value(QStringLiteral("icon")).toLongLong(), 200);
            QVERIFY(!sample.contains(QStringLiteral("colorHash")));
            QCOMPARE(FavouriteHelpers::favoriteURL(sample),
                     QUrl(QStringLiteral("jorvane3://openadd")));
            QCOMPARE(FavouriteHelpers::favoriteDisplayValues(sample).color, QColor(255, 149, 0));
        }
    }

    // The small widget has a single parameter, `list`, in place of the numbered slots. It follows
    // the same rules: the first record with the `favID` is used, and a missing or deleted choice
    // gives the new-task sample.
    void smallFavourite_data()
    {
        QTest::addColumn<QByteArray>("intent");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::newRow("chosen") << QByteArray(R"({"list": {"identifier": "B"}})") << "Beta"
                                << "jorvane3://view?identifier=L-B&view=1";
        QTest::newRow("two records with one favID: the first")
            << QByteArray(R"({"list": {"identifier": "A"}})") << "Alpha"
            << "jorvane3://view?identifier=L-A&view=1";
        QTest::newRow("deleted") << QByteArray(R"({"list": {"identifier": "gone"}})") << "New Task"
                                 << "jorvane3://openadd";
        QTest::newRow("none chosen") << QByteArray("{}") << "New Task"
                                     << "jorvane3://openadd";
    }
    void smallFavourite()
    {
        QFETCH(QByteArray, intent);
        QFETCH(QString, title);
        QFETCH(QString, url);
        const FavoritesEntry entry = FavoritesWidgetProvider::entry(
            FavoritesWidgetSize::small, config(kSmall, intent), QDateTime::currentDateTime());
        QCOMPARE(::titles(entry.favsArray), QStringList{title});
        QCOMPARE(FavouriteHelpers::favoriteURL(entry.favsArray.first()).toString(), url);
    }

    // The identifiers are letters that the provider turns into numbers. An unset option gives 1
    // and "b" gives 2 for both mode and colour, while "c" gives colour 3. A theme that is not set
    // is "z".
    void options_data()
    {
        QTest::addColumn<QByteArray>("intent");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("themeDark");
        QTest::newRow("nothing set") << QByteArray("{}") << 1 << 1 << "z"
                                     << "z";
        QTest::newRow("Icon Only, Mono, themes")
            << QByteArray(R"({"mode": {"identifier": "b"}, "color": {"identifier": "b"},
                              "themeId": {"identifier": "dark"},
                              "themeDarkId": {"identifier": "black"}})")
            << 2 << 2 << "dark"
            << "black";
        QTest::newRow("Fill") << QByteArray(R"({"color": {"identifier": "c"}})") << 1 << 3 << "z"
                              << "z";
        // An empty identifier is still an identifier, so it does not count as unset. It gets the
        // result of an unknown letter, mode 2 and colour 3, as the next row shows.
        QTest::newRow("empty identifiers: Icon Only and Fill")
            << QByteArray(R"({"mode": {"identifier": ""}, "color": {"identifier": ""}})") << 2 << 3
            << "z"
            << "z";
        QTest::newRow("unknown letters")
            << QByteArray(R"({"mode": {"identifier": "q"}, "color": {"identifier": "q"}})") << 2
            << 3 << "z"
            << "z";
        // Here the objects exist but hold no `identifier`, and that does count as unset: both
        // options are back at 1.
        QTest::newRow("objects without identifiers")
            << QByteArray(R"({"mode": {"display": "x"}, "color": {}, "themeId": {}})") << 1 << 1
            << "z"
            << "z";
    }
    void options()
    {
        QFETCH(QByteArray, intent);
        QFETCH(int, mode);
        QFETCH(int, color);
        QFETCH(QString, theme);
        QFETCH(QString, themeDark);
        // The options do not depend on the size, so each row is checked with both kinds.
        for (const auto &[size, kind] : {std::pair(FavoritesWidgetSize::small, kSmall),
                                         std::pair(FavoritesWidgetSize::medium, kMedium)}) {
            const FavoritesEntry entry =
                FavoritesWidgetProvider::entry(size, config(kind, intent), QDateTime());
            QCOMPARE(entry.mode, mode);
            QCOMPARE(entry.color, color);
            QCOMPARE(entry.theme, theme);
            QCOMPARE(entry.themeDark, themeDark);
        }
    }

    // The Configure dialog of the medium widget offers None and the stored favourites in each
    // of the eight slots (None first, chosen when nothing is stored); what it keeps is what the
    // provider reads.
    void configureDialogOffersTheSlots()
    {
        // Links three parts that must agree: the handler supplies the choices, the dialog stores
        // the chosen ones as intent values, and the provider reads those back into favourites.
        const std::optional<WidgetIntentHandler> handler =
            IntentHandler::handlerForIntent(QStringLiteral("FavoritesMacMediumIntent"));
        QVERIFY(handler);
        WidgetOptionSource source;
        // The intent's name is ignored, since this source serves one handler. The choices are read
        // from the user's defaults, where init() has stored the favourites.
        source.options = [&handler](const QString &, const QString &parameter) {
            return handler->options(parameter, &JVUser::shared().defaults());
        };
        // The handler's answer is an optional within an optional. `value_or` flattens it, so a
        // parameter the handler has no answer for and one without a default both reach the dialog
        // as no value.
        source.defaultValue = [&handler](const QString &, const QString &parameter) {
            return handler->defaultValue(parameter).value_or(std::nullopt);
        };
        WidgetConfigureDialog dialog(handler->intent(), {}, source);
        QList<QComboBox *> slotChoices;
        // Slots are told from the dialog's other choices by their first item. The filter relies on
        // no other combo box starting with "None", which the count of eight confirms.
        for (QComboBox *combo : dialog.findChildren<QComboBox *>()) {
            if (combo->count() > 0 && combo->itemText(0) == QLatin1String("None"))
                slotChoices.append(combo);
        }
        QCOMPARE(slotChoices.size(), 8);
        for (QComboBox *combo : std::as_const(slotChoices)) {
            QCOMPARE(combo->currentIndex(), 0);
            QStringList offered;
            for (int i = 0; i < combo->count(); ++i)
                offered.append(combo->itemText(i));
            // The record without a `favID` is not offered, while the second record claiming A's
            // is. Index 1 is therefore Alpha and index 2 Beta.
            QCOMPARE(offered, (QStringList{"None", "Alpha", "Beta", "Alpha again"}));
        }
        // Beta goes into the second slot and Alpha into the fifth, against their stored order, so
        // the result "Beta, Alpha" proves that the slot decides the order.
        slotChoices.at(1)->setCurrentIndex(2);
        slotChoices.at(4)->setCurrentIndex(1);
        WidgetConfig widget = config(kMedium, "{}");
        // The configuration starts empty and takes everything from the dialog, so the titles below
        // cannot come from anywhere else.
        widget.intent = dialog.intentValues();
        QCOMPARE(::titles(FavoritesWidgetProvider::entry(FavoritesWidgetSize::medium, widget,
                                                         QDateTime())
                              .favsArray),
                 (QStringList{"Beta", "Alpha"}));
    }

    // The entry carries the time passed in rather than the current one. With no `reloadAfter`,
    // nothing in the timeline brings about a later reload; a changed favourite shows once
    // something else reloads the widget, as the host test does.
    void timelineHasOneEntryAndNeverReloads()
    {
        const QDateTime now(QDate(2026, 3, 16), QTime(9, 30));
        const Timeline<FavoritesEntry> timeline = FavoritesWidgetProvider::timeline(
            config(kMedium, R"({"list1": {"identifier": "B"}})"), now);
        QCOMPARE(timeline.entries.size(), 1);
        QCOMPARE(timeline.entries.first().date, now);
        QVERIFY(!timeline.reloadAfter);

        // The placeholder fills all eight slots with samples without looking at the stored
        // favourites. Its theme is an empty text, not the "z" that a real entry has when no theme
        // is chosen.
        const FavoritesEntry sample = FavoritesWidgetProvider::placeholder(now);
        QCOMPARE(::titles(sample.favsArray),
                 (QStringList{"New Task", "Shopping", "New Errand", "New Doc", "Clipboard", "Today",
                              "Goals", "Reports"}));
        QCOMPARE(sample.theme, QString());
        QCOMPARE(sample.mode, 1);
        QCOMPARE(sample.color, 1);
    }

    // Up to four favourites share one row. Above that there are two rows, with half the count,
    // rounded up, as columns: 5 gives 3 columns and one empty cell, 7 gives 4 columns and one
    // empty cell.
    void grid_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        // Favourites in each row; "-" marks an empty cell.
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("1: one full row") << 1 << 1 << QStringList{"A"};
        QTest::newRow("4: one row") << 4 << 4 << QStringList{"AAAA"};
        QTest::newRow("5: three columns, 3 + 2") << 5 << 3 << QStringList{"AAA", "AA-"};
        QTest::newRow("6: three columns") << 6 << 3 << QStringList{"AAA", "AAA"};
        QTest::newRow("7: four columns, 4 + 3") << 7 << 4 << QStringList{"AAAA", "AAA-"};
        QTest::newRow("8: two rows of four") << 8 << 4 << QStringList{"AAAA", "AAAA"};
    }
    void grid()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QStringList, rows);
        FavoritesWidgetView::Input in;
        in.size = FavoritesWidgetSize::medium;
        in.widgetSize = QSizeF(360, 170);
        // "z" means that no theme is chosen, so the layout uses the default colours.
        in.entry.theme = in.entry.themeDark = QStringLiteral("z");
        // The titles are the running numbers, which lets the order be checked along with the
        // shape.
        for (int i = 0; i < count; ++i)
            in.entry.favsArray.append(favourite(QString::number(i), QString::number(i)));
        const QVariantMap layout = FavoritesWidgetView::layout(in);
        QCOMPARE(layout.value(QStringLiteral("columns")).toInt(), columns);
        QStringList shape;
        QStringList order;
        for (int r = 0; r < layout.value(QStringLiteral("rows")).toList().size(); ++r) {
            QString line;
            for (const QVariant &cell : cells(layout, r)) {
                const QVariantMap c = cell.toMap();
                // Empty cells are as wide as the others. This keeps the favourites of a short
                // second row under the columns of the first: with five favourites each cell is 360
                // / 3 = 120 wide.
                QCOMPARE(c.value(QStringLiteral("width")).toReal(), 360.0 / columns);
                line += c.value(QStringLiteral("spacer")).toBool() ? QLatin1Char('-')
                                                                   : QLatin1Char('A');
                // Empty cells are kept out of the order, so only favourites are compared with the
                // running numbers.
                if (!c.value(QStringLiteral("spacer")).toBool())
                    order.append(c.value(QStringLiteral("title")).toString());
            }
            shape.append(line);
        }
        QCOMPARE(shape, rows);
        QStringList expected;
        for (int i = 0; i < count; ++i)
            expected.append(QString::number(i));
        QCOMPARE(order, expected);
    }

    // An invalid QColor in the `fill` column stands for a cell without a fill.
    void styles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("color");
        QTest::addColumn<QColor>("icon");
        QTest::addColumn<QColor>("title");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("showTitle");
        const QColor red(255, 0, 0);
        // The colours that are not the favourite's own are looked up rather than written out, so a
        // change to the palette does not break these rows.
        const QColor primary = WidgetThemes::primary(WidgetColorScheme::light);
        const QColor background = WidgetThemes::assetColor(QStringLiteral("WidgetBackgroundColor"),
                                                           WidgetColorScheme::light);
        const QColor accent =
            WidgetThemes::assetColor(QStringLiteral("AccentColor"), WidgetColorScheme::light);
        QTest::newRow("Default") << 1 << 1 << red << primary << QColor() << true;
        QTest::newRow("Icon Only") << 2 << 1 << red << primary << QColor() << false;
        // Mono drops the favourite's red entirely: icon and title both take the accent colour.
        QTest::newRow("Mono") << 1 << 2 << accent << accent << QColor() << true;
        // Fill swaps the roles: the favourite's colour goes behind the cell, and icon and title
        // take the background colour to stand out from it.
        QTest::newRow("Fill") << 1 << 3 << background << background << red << true;
        // This fallback differs from the provider's. There an unknown letter becomes 3, which is
        // Fill; here an unknown number is drawn as Default.
        QTest::newRow("any other value is Default") << 1 << 7 << red << primary << QColor() << true;
    }
    void styles()
    {
        QFETCH(int, mode);
        QFETCH(int, color);
        QFETCH(QColor, icon);
        QFETCH(QColor, title);
        QFETCH(QColor, fill);
        QFETCH(bool, showTitle);
        for (const FavoritesWidgetSize size :
             {FavoritesWidgetSize::small, FavoritesWidgetSize::medium}) {
            FavoritesWidgetView::Input in;
            in.size = size;
            in.widgetSize = QSizeF(170, 170);
            in.entry.mode = mode;
            in.entry.color = color;
            in.entry.theme = in.entry.themeDark = QStringLiteral("z");
            in.entry.favsArray = {
                favourite(QStringLiteral("A"), QStringLiteral("Alpha"), QStringLiteral("FF0000"))};
            const QVariantMap c = cells(FavoritesWidgetView::layout(in), 0).value(0).toMap();
            QCOMPARE(QColor(c.value(QStringLiteral("iconColor")).toString()), icon);
            QCOMPARE(QColor(c.value(QStringLiteral("titleColor")).toString()), title);
            // A missing or empty colour name makes an invalid QColor, which equals the `QColor()`
            // expected where there is no fill.
            QCOMPARE(QColor(c.value(QStringLiteral("fill")).toString()), fill);
            QCOMPARE(c.value(QStringLiteral("showTitle")).toBool(), showTitle);
            // The icon's address ends with the colour it is drawn in. `mid(1)` takes off the
            // number sign, so for red it must end with "ff0000".
            QVERIFY(c.value(QStringLiteral("icon"))
                        .toString()
                        .endsWith(icon.name(QColor::HexRgb).mid(1)));
        }
    }

    // The widget finds its theme in the stored themes itself, with no list widget having
    // loaded them: background, Default titles and Fill icons take the theme's colours; the
    // dark appearance takes the dark theme, or the light one when the dark one is "z".
    void themes_data()
    {
        QTest::addColumn<QString>("themeId");
        QTest::addColumn<QString>("themeDarkId");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        // The stored theme gives its components between 0 and 1. Times 255, the background 0.2,
        // 0.4, 0.6 is 51, 102, 153, and the text 1.0, 0.8, 0.0 is 255, 204, 0.
        const QColor custom(51, 102, 153);
        const QColor customText(255, 204, 0);
        const QColor black(0, 0, 0);
        const QColor white(255, 255, 255);
        QTest::newRow("custom theme") << "T1"
                                      << "z" << false << custom << customText;
        QTest::newRow("dark appearance without a dark theme")
            << "T1"
            << "z" << true << custom << customText;
        QTest::newRow("dark appearance with a dark theme") << "T1"
                                                           << "black" << true << black << white;
        QTest::newRow("light appearance ignores the dark theme")
            << "z"
            << "black" << false
            << WidgetThemes::assetColor(QStringLiteral("WidgetBackgroundColor"),
                                        WidgetColorScheme::light)
            << WidgetThemes::primary(WidgetColorScheme::light);
        // An id that matches no stored theme is treated like "z", so a widget whose theme was
        // deleted gets the default colours.
        QTest::newRow("a deleted theme")
            << "gone"
            << "z" << false
            << WidgetThemes::assetColor(QStringLiteral("WidgetBackgroundColor"),
                                        WidgetColorScheme::light)
            << WidgetThemes::primary(WidgetColorScheme::light);
    }
    void themes()
    {
        QFETCH(QString, themeId);
        QFETCH(QString, themeDarkId);
        QFETCH(bool, dark);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        // "T1" exists only through this setting, whereas "black" is not stored here and still
        // resolves.
        JVUser::shared().setValue(
            SettingsKey::widgetThemes,
            QVariantList{QVariantMap{
                {QStringLiteral("uuid"), QStringLiteral("T1")},
                {QStringLiteral("title"), QStringLiteral("Mine")},
                {QStringLiteral("backgroundColor"), QStringLiteral("{0.2, 0.4, 0.6, 1.0}")},
                {QStringLiteral("textColor"), QStringLiteral("{1.0, 0.8, 0.0, 1.0}")}}});
        FavoritesWidgetView::Input in;
        in.size = FavoritesWidgetSize::medium;
        in.widgetSize = QSizeF(360, 170);
        in.scheme = dark ? WidgetColorScheme::dark : WidgetColorScheme::light;
        in.entry.theme = themeId;
        in.entry.themeDark = themeDarkId;
        // The title colour under test belongs to the Default style, which `in.entry.color` has
        // until it is set to Fill further down.
        in.entry.favsArray = {favourite(QStringLiteral("A"), QStringLiteral("Alpha"))};
        QVariantMap layout = FavoritesWidgetView::layout(in);
        QCOMPARE(QColor(layout.value(QStringLiteral("backgroundColor")).toString()), background);
        QCOMPARE(
            QColor(
                cells(layout, 0).value(0).toMap().value(QStringLiteral("titleColor")).toString()),
            text);
        // Switches to Fill, where the icon takes the background colour. The layout is a plain
        // value, so it has to be computed again after the change.
        in.entry.color = 3;
        layout = FavoritesWidgetView::layout(in);
        QCOMPARE(
            QColor(cells(layout, 0).value(0).toMap().value(QStringLiteral("iconColor")).toString()),
            background);
        // init() restores only the favourites, so the theme has to be removed here to keep it from
        // later tests.
        JVUser::shared().remove(SettingsKey::widgetThemes);
    }

    // The size depends on whether the icon is a symbol or an asset: 60 or 80 in the small widget,
    // 30 or 32 in the medium one. In both medium rows `iconSize` and `titleTop` add up to 38.
    void iconSizes_data()
    {
        QTest::addColumn<int>("size"); // 0 small, 1 medium
        QTest::addColumn<qint64>("icon");
        QTest::addColumn<int>("color");
        QTest::addColumn<int>("iconSize");
        QTest::addColumn<int>("titleTop");
        QTest::newRow("small symbol") << 0 << qint64(200) << 1 << 60 << 15;
        QTest::newRow("small asset (icon 0)") << 0 << qint64(0) << 1 << 80 << 10;
        // Only the small widget's asset icons lose the `titleTop` distance in the Fill style, 10
        // becoming 0. Symbols keep their 15, and the medium asset has 6 even with Fill.
        QTest::newRow("small asset, Fill") << 0 << qint64(1) << 3 << 80 << 0;
        QTest::newRow("small symbol, Fill") << 0 << qint64(200) << 3 << 60 << 15;
        QTest::newRow("medium symbol") << 1 << qint64(200) << 1 << 30 << 8;
        QTest::newRow("medium asset") << 1 << qint64(0) << 3 << 32 << 6;
    }
    void iconSizes()
    {
        QFETCH(int, size);
        QFETCH(qint64, icon);
        QFETCH(int, color);
        QFETCH(int, iconSize);
        QFETCH(int, titleTop);
        FavoritesWidgetView::Input in;
        in.size = size == 0 ? FavoritesWidgetSize::small : FavoritesWidgetSize::medium;
        in.widgetSize = QSizeF(170, 170);
        in.entry.color = color;
        in.entry.theme = in.entry.themeDark = QStringLiteral("z");
        // The record holds nothing but the icon. The sizes do not need a title or a colour, which
        // fall back to their defaults.
        in.entry.favsArray = {{{QStringLiteral("icon"), icon}}};
        const QVariantMap c = cells(FavoritesWidgetView::layout(in), 0).value(0).toMap();
        QCOMPARE(c.value(QStringLiteral("iconSize")).toInt(), iconSize);
        QCOMPARE(c.value(QStringLiteral("titleTop")).toInt(), titleTop);
    }

    // Drawn as --render draws it: the Fill style covers the widget in the favourite's colour,
    // with the icon in the background colour in the middle; the Default style leaves the
    // theme's background and draws the icon in the favourite's colour.
    void renderFillsWithTheFavouritesColour()
    {
        JVUser::shared().setValue(
            SettingsKey::jvFavs,
            QVariantList{
                favourite(QStringLiteral("A"), QStringLiteral("Alpha"), QStringLiteral("FF0000"))});
        // Counts exact matches only and ignores transparency. Blended pixels along the edges of
        // the icon do not count, so the checks below ask for more than 100 pixels instead of a
        // precise number.
        const auto countOf = [](const QImage &image, const QColor &color) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += QColor(image.pixel(x, y)).rgb() == color.rgb() ? 1 : 0;
            return count;
        };
        const QColor red(255, 0, 0);
        const QColor white(255, 255, 255);
        // The identifier "c" becomes colour 3, the Fill style.
        const WidgetConfig fill =
            config(kSmall, R"({"list": {"identifier": "A"}, "color": {"identifier": "c"}})");
        const QImage filled = FavoritesWidgetView::render(
            fill, FavoritesWidgetProvider::timeline(fill, QDateTime()).entries.first(),
            WidgetColorScheme::light);
        // The image is measured in device pixels, so the 170 by 170 widget is multiplied by the
        // image's pixel ratio. The sample points are fractions of the size for the same reason.
        QCOMPARE(filled.size(), QSize(170, 170) * filled.devicePixelRatio());
        // A tenth of the width in, at half height, is beside the icon in the middle: pixel (17,
        // 85) at a ratio of 1. It shows what lies behind the icon.
        QCOMPARE(QColor(filled.pixel(filled.width() / 10, filled.height() / 2)), red);
        // White is the background colour in the light appearance, so with the widget covered in
        // red the white pixels come from what is drawn on top.
        QVERIFY(countOf(filled, white) > 100);

        const WidgetConfig plain = config(kSmall, R"({"list": {"identifier": "A"}})");
        const QImage drawn = FavoritesWidgetView::render(
            plain, FavoritesWidgetProvider::timeline(plain, QDateTime()).entries.first(),
            WidgetColorScheme::light);
        // The reverse of the filled image: white at the same sample point, and red only where
        // something is drawn.
        QCOMPARE(QColor(drawn.pixel(drawn.width() / 10, drawn.height() / 2)), white);
        QVERIFY(countOf(drawn, red) > 100);
    }

    // In the host: a button's click goes to the host's opener with the favourite's address, and
    // a favourite deleted in the application leaves the widget at its next reload.
    void hostOpensTheClickedFavouriteAndDropsADeletedOne()
    {
        // Configurations saved earlier would give the host more widgets, so the store is emptied
        // first.
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        WidgetConfig widget =
            config(kMedium, R"({"list1": {"identifier": "A"}, "list2": {"identifier": "B"}})");
        QVERIFY(WidgetConfigs::save(widget));
        WidgetHost host({});
        QList<QUrl> opened;
        // The opener and the spy are in place before `start()`, so neither a link nor the first
        // reload can be missed.
        host.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
        QSignalSpy reloaded(&host, &WidgetHost::reloaded);
        host.start();
        // The first reload finishes some time after `start()` returns, and the window's favourites
        // depend on it.
        QTRY_VERIFY_WITH_TIMEOUT(!reloaded.isEmpty(), kLoadedWait);
        WidgetWindow *window = host.window(widget.id);
        QVERIFY(window);
        // The items are created after the new data arrives, so their number is polled rather than
        // read once.
        QTRY_COMPARE_WITH_TIMEOUT(items(window->rootObject(), QStringLiteral("favourite")).size(),
                                  2, kLoadedWait);
        // A drawn frame has the rows placed.
        window->render();
        // The second item is clicked because clicking the first could not show that each button
        // has its own address.
        QQuickItem *second = items(window->rootObject(), QStringLiteral("favourite")).at(1);
        // The item's coordinates are relative to itself, while the click needs a position in the
        // window; mapping through the scene accounts for its parents' offsets.
        const QPointF center =
            second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, kLoadedWait);
        QCOMPARE(opened.first(), QUrl(QStringLiteral("jorvane3://view?identifier=L-B&view=1")));

        // Keeps only B, so the `list1` slot still names A but no longer resolves.
        JVUser::shared().setValue(SettingsKey::jvFavs, QVariantList{storedFavourites().at(2)});
        // Storing the favourites is not relied on to refresh the widget; the reload is asked for
        // explicitly, and the number of items then drops from two to one.
        host.reload(widget.id);
        QTRY_COMPARE_WITH_TIMEOUT(items(window->rootObject(), QStringLiteral("favourite")).size(),
                                  1, kLoadedWait);
        WidgetConfigs::remove(widget.id);
    }

    // In the dump of links, each favourite of the medium widget is a `button` line, while the
    // small widget has one link for its whole area, printed as `widget`.
    void commandLine_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("intent");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("links of the medium widget")
            << "--dump-links" << kMedium
            << QByteArray(R"({"list1": {"identifier": "B"}, "list3": {"identifier": "A"}})")
            << QByteArray("button jorvane3://view?identifier=L-B&view=1\n"
                          "button jorvane3://view?identifier=L-A&view=1\n");
        QTest::newRow("link of the small widget without a favourite")
            << "--dump-links" << kSmall << QByteArray("{}")
            << QByteArray("widget jorvane3://openadd\n");
        // The entry line gives the time, the number of favourites and their `favID`s, then the
        // options. The None in `list2` is neither counted nor printed, hence "2 A B", and the
        // missing mode is printed as 1. The last line reflects a timeline without a reload.
        QTest::newRow("timeline")
            << "--dump-timeline" << kMedium
            << QByteArray(R"({"list1": {"identifier": "A"}, "list2": {"identifier": "00"},
                              "list3": {"identifier": "B"}, "color": {"identifier": "c"}})")
            << QByteArray("entry 2026-03-16T09:30:00 2 A B mode 1 color 3\npolicy never\n");
    }
    void commandLine()
    {
        QFETCH(QString, mode);
        QFETCH(QString, kind);
        QFETCH(QByteArray, intent);
        QFETCH(QByteArray, output);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("c.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(intent);
        // Closed before the run, so the whole intent is on disk when the command line reads it.
        file.close();
        QByteArray printed;
        // No exit code is negative here, so -1 means that the exit callback has not come yet. The
        // run may finish after `run()` returns, which is why the status is polled.
        int status = -1;
        WidgetCommandLine::run(
            {QStringLiteral("jorvane-widgets"), mode, kind, QStringLiteral("--config"),
             file.fileName(), QStringLiteral("--now"), QStringLiteral("2026-03-16T09:30:00")},
            [&printed](const QByteArray &text) { printed += text; },
            [&status](int code) { status = code; });
        QTRY_VERIFY_WITH_TIMEOUT(status >= 0, kLoadedWait);
        QCOMPARE(status, 0);
        // Compared only once the exit status has arrived, when all the pieces passed to the output
        // callback have been joined.
        QCOMPARE(printed, output);
        // Clears the installed clock, so a time fixed through `--now` does not carry over into the
        // next row.
        Clock::install(nullptr);
    }
};

JV_TEST_MAIN(TestFavoritesWidget)
#include "tst_favoriteswidget.moc"
