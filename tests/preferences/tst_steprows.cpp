// SPDX-License-Identifier: GPL-3.0-or-later

// The quick-action and favourite editors' rules without a display: the step editor's rows,
// Done's checks and writes, the repeat and prompt choices, the share link and the favourites'
// addresses, defaults and reordering.

#include "PreferencesTestSupport.h"

#include "model/FavouriteUrls.h"
#include "preferences/FavouriteEditing.h"
#include "preferences/QuickActionShare.h"
#include "preferences/StepRows.h"
#include "preferences/StepValues.h"

#include "testmain/TestMain.h"

#include <QJsonDocument>
#include <QUrlQuery>

using namespace jv;
using namespace jv::test;
using Row = StepRows::Row;

namespace {

// Adds "detailType" only when one is given, because a missing entry and a stored 0 are different
// steps: step(5) has none, while step(21, 0) carries an explicit 0.
QVariantMap step(qint64 type, std::optional<qint64> detail = {})
{
    QVariantMap map{{QStringLiteral("type"), type}};
    if (detail)
        map.insert(QStringLiteral("detailType"), *detail);
    return map;
}

// Undoes a share link: cuts off the prefix, decodes the Base64 part and reads it as JSON. A wrong
// prefix, a character outside the alphabet or broken JSON all end in an empty map, so a comparison
// with the expected content fails instead of passing on partial data.
QVariantMap decodeLink(const QString &link)
{
    const QString prefix = QString::fromLatin1(QuickActionShare::kLinkPrefix);
    if (!link.startsWith(prefix))
        return {};
    const QByteArray json = QByteArray::fromBase64(link.mid(prefix.size()).toLatin1(),
                                                   QByteArray::AbortOnBase64DecodingErrors);
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

} // namespace

// Steps, quick actions and favourites are plain QVariantMaps here, so the cases call the rule
// functions directly and compare the maps they return or change. The numbers in "type" and
// "detailType" are the stored form and have to stay as they are for saved data to be read back.
class TestStepRows : public QObject
{
    Q_OBJECT

private slots:
    void rowsFollowTheStepList_data()
    {
        // An index of -1 means a new step is being added; any other value is the position of the
        // step being edited. "select" chooses the editor for a prompt's options, and a count of -1
        // leaves the number of rows unchecked.
        QTest::addColumn<QList<QVariantMap>>("steps");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<Row>>("present");
        QTest::addColumn<QList<Row>>("absent");
        QTest::newRow("new step, empty")
            << QList<QVariantMap>{} << -1 << false << 40
            << QList<Row>{Row::Today, Row::PromptTime, Row::Delete} << QList<Row>{};
        // One due date step already takes ten rows away from the forty of an empty list. Rows such
        // as Delete and Duplicate are offered only while no other step is there.
        QTest::newRow("after a due date")
            << QList<QVariantMap>{step(21, 0)} << -1 << false << 30
            << QList<Row>{Row::NowPlusOneHour, Row::Prompt, Row::Complete}
            << QList<Row>{Row::FollowUpPlus, Row::Duplicate, Row::Skip, Row::Delete};
        // A quick action has room for one prompt, so an existing one removes all prompt rows for
        // the next step.
        QTest::newRow("prompt hides the prompt rows")
            << QList<QVariantMap>{step(24, 0)} << -1 << false << -1 << QList<Row>{Row::DueDate}
            << QList<Row>{Row::Prompt, Row::PromptTagsSwitch, Row::PromptTagsAdd, Row::PromptLists};
        // The step being edited does not block its own rows, so the prompt rows return. The due
        // date at index 0 still counts, which is why Today stays hidden.
        QTest::newRow("editing the prompt shows them")
            << QList<QVariantMap>{step(21, 0), step(24, 0)} << 1 << false << -1
            << QList<Row>{Row::Prompt, Row::PromptLists} << QList<Row>{Row::Today};
        // One tag step hides setting, switching and clearing tags alike, since all three rows act
        // on the same field.
        QTest::newRow("a tag step hides the tag rows")
            << QList<QVariantMap>{step(5)} << -1 << false << -1 << QList<Row>{Row::List}
            << QList<Row>{Row::Tag, Row::Switch, Row::ClearTags};
        // Skip is present just because the step being edited is a skip. The due date beside it
        // still rules out Duplicate, Next and Delete, as it does for a new step.
        QTest::newRow("editing a skip of two")
            << QList<QVariantMap>{step(21, 0), step(11)} << 1 << false << -1
            << QList<Row>{Row::Skip} << QList<Row>{Row::Duplicate, Row::Next, Row::Delete};
        // With "select" on, Delete stays available although a step is already listed, because the
        // options of a prompt are alternatives and not a sequence. Rows that set a date directly,
        // and the prompt itself, are not offered here.
        QTest::newRow("option editor")
            << QList<QVariantMap>{step(16)} << -1 << true << -1
            << QList<Row>{Row::Alert, Row::Title, Row::Tag, Row::Location, Row::Delete}
            << QList<Row>{Row::Today, Row::Prompt, Row::ClearDate};
    }
    void rowsFollowTheStepList()
    {
        QFETCH(QList<QVariantMap>, steps);
        QFETCH(int, index);
        QFETCH(bool, select);
        QFETCH(int, count);
        QFETCH(QList<Row>, present);
        QFETCH(QList<Row>, absent);
        const QList<Row> rows = StepRows::buildSelections({steps, index, select});
        // A negative count marks rows that care only about certain entries, so adding an unrelated
        // row to the editor does not break them.
        if (count >= 0)
            QCOMPARE(rows.size(), count);
        // The title of the row is used as the message, because a bare failed contains() would not
        // say which entry is missing.
        for (const Row row : present)
            QVERIFY2(rows.contains(row), qPrintable(StepRows::title(row)));
        for (const Row row : absent)
            QVERIFY2(!rows.contains(row), qPrintable(StepRows::title(row)));
    }

    void presetsAndLoadedRows()
    {
        // A row can stand for several steps: Tomorrow brings two, Due Date one. Callers therefore
        // have to handle a list and not just its first entry.
        QCOMPARE(StepRows::presetActions(Row::Tomorrow).size(), 2);
        QCOMPARE(StepRows::presetActions(Row::DueDate).size(), 1);
        QCOMPARE(StepRows::title(Row::AlertDate), QStringLiteral("Alert Date"));
        // "9:00" of the preset reads with one hour digit.
        const QVariantMap first = StepRows::presetActions(Row::PromptTime)
                                      .first()
                                      .value(QStringLiteral("select"))
                                      .toList()
                                      .first()
                                      .toMap();
        QCOMPARE(StepValues::parseHourTime(first.value(QStringLiteral("text")).toString()),
                 std::optional<QTime>(QTime(9, 0)));
        // An hour beyond the day gives no value at all; it is neither wrapped to 1:00 nor cut to
        // 23:00.
        QCOMPARE(StepValues::parseHourTime(QStringLiteral("25:00")), std::nullopt);
        // rowOfStep returns a position in the given rows, not a Row value, so the result has to be
        // looked up in the same list it was computed from.
        const QList<Row> rows = StepRows::buildSelections({{step(0, 1)}, 0, false});
        QCOMPARE(rows.at(StepRows::rowOfStep(rows, step(0, 1), 0)), Row::FollowUp);
        // A detail that no row stands for gives 0, the same answer as a match on the first row.
        // The caller cannot tell the two apart and simply ends up on the first row.
        QCOMPARE(StepRows::rowOfStep(rows, step(0, 7), 0), 0);
        const QList<Row> prompts = StepRows::buildSelections({{step(27, 10)}, 0, false});
        // Detail 10 of a type 27 step finds its own row in the prompt list, while detail 5 finds
        // none and falls back to 0.
        QCOMPARE(prompts.at(StepRows::rowOfStep(prompts, step(27, 10), 27)), Row::PromptLists);
        QCOMPARE(StepRows::rowOfStep(prompts, step(27, 5), 27), 0);
    }

    void doneFinishesTheStep_data()
    {
        // "minus" is the sign, "unit" the chosen segment and "number" the raw text of the field.
        // "fromToday" is the box that decides whether the step carries "simple".
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<bool>("minus");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("fromToday");
        QTest::addColumn<QVariantMap>("after");
        // The starting detail 101 is only a placeholder for a relative date. Minus together with
        // segment 2 turns it into 106, and the unticked box adds "simple".
        QTest::newRow("- Days 3, box off")
            << step(21, 101) << true << 2 << "3" << false
            << QVariantMap{{"type", 21}, {"detailType", 106}, {"number", 3}, {"simple", true}};
        // Ticking the box has to remove an earlier "simple" rather than set it to false, since the
        // finished map is compared entry by entry.
        QTest::newRow("box on drops simple")
            << QVariantMap{{"type", 21}, {"detailType", 101}, {"simple", true}} << true << 2 << "3"
            << true << QVariantMap{{"type", 21}, {"detailType", 106}, {"number", 3}};
        // "x1" is not a number. The old 1 must then be removed instead of surviving, or the step
        // would be saved with a value the field no longer shows. Plus with segment 4 gives detail
        // 109.
        QTest::newRow("+ Months, letters")
            << QVariantMap{{"type", 22}, {"detailType", 101}, {"number", 1}} << false << 4 << "x1"
            << true << QVariantMap{{"type", 22}, {"detailType", 109}};
    }
    void doneFinishesTheStep()
    {
        PreferencesFixture fixture;
        QFETCH(QVariantMap, before);
        QFETCH(bool, minus);
        QFETCH(int, unit);
        QFETCH(QString, number);
        QFETCH(bool, fromToday);
        QFETCH(QVariantMap, after);
        StepValues::DoneInputs inputs;
        // The selected item decides which inputs are used. Deriving it from the step's own type
        // makes finishStep take the relative date path for both 21 and 22.
        inputs.dateItem = StepValues::relativeItem(before.value(QStringLiteral("type")).toInt());
        inputs.minus = minus;
        inputs.unitSegment = unit;
        inputs.numberText = number;
        inputs.dateFromToday = fromToday;
        // finishStep changes the map in place and returns a message only on refusal, so an empty
        // result means the step can be saved.
        QCOMPARE(StepValues::finishStep(before, inputs), std::nullopt);
        // Comparing the JSON forms ignores whether a number is held as int or qint64. The expected
        // maps use int, while step() stores qint64.
        QCOMPARE(QJsonDocument::fromVariant(before), QJsonDocument::fromVariant(after));
    }

    void doneRefusesWhatCannotBeSaved()
    {
        PreferencesFixture fixture;
        StepValues::DoneInputs inputs;
        QVariantMap tag = step(5);
        // The lone "#" is the prefix without a name and counts as an empty field.
        inputs.tagText = QStringLiteral("#");
        QCOMPARE(StepValues::finishStep(tag, inputs),
                 std::optional<QString>(QStringLiteral("Please fill in tag field to save.")));
        // A refused step must come back without the text, so that cancelling afterwards leaves no
        // half-finished entry.
        QVERIFY(!tag.contains(QStringLiteral("text")));
        inputs.tagText = QStringLiteral("#work");
        QCOMPARE(StepValues::finishStep(tag, inputs), std::nullopt);
        QCOMPARE(tag.value(QStringLiteral("text")).toString(), QStringLiteral("#work"));
        // The preset for subtasks has no entries yet, so Done has to refuse it until at least one
        // is added.
        QVariantMap subtasks = StepRows::presetActions(Row::Subtasks).first();
        QCOMPARE(StepValues::finishStep(subtasks, inputs),
                 std::optional<QString>(QStringLiteral("Need at least 1")));
        // An empty title is accepted, unlike an empty tag, and is stored as one blank. The inputs
        // still hold "#work" from above, so this also shows that a title step does not pick up the
        // tag field.
        QVariantMap title = StepRows::presetActions(Row::Title).first();
        QCOMPARE(StepValues::finishStep(title, inputs), std::nullopt);
        QCOMPARE(title.value(QStringLiteral("text")).toString(), QStringLiteral(" "));
        // A time step writes "HH:mm".
        QVariantMap due = step(21, 1);
        // timeItem instead of relativeItem sends the same step type down the time path. The hour
        // and minute are then written as padded text, 13 and 5 becoming "13:05".
        inputs.dateItem = StepValues::timeItem(21);
        inputs.time = QTime(13, 5);
        inputs.timeFromToday = false;
        QCOMPARE(StepValues::finishStep(due, inputs), std::nullopt);
        QCOMPARE(due.value(QStringLiteral("text")).toString(), QStringLiteral("13:05"));
        // The box for times works like the one for dates: when it is off, the step is marked
        // "simple".
        QCOMPARE(due.value(QStringLiteral("simple")), QVariant(true));
    }

    // Follows one list through adding, replacing, appending and an invalid index. Each size
    // depends on the calls before it, so the order of the calls matters.
    void commitPlacesTheStep()
    {
        QList<QVariantMap> steps{step(21, 0), step(13)};
        // For a new step the chosen row decides what is added. This row brings four steps, so the
        // list grows from 2 to 6 although a single step was passed.
        StepValues::commitStep(steps, -1, Row::FollowUpPlus, step(99));
        QCOMPARE(steps.size(), 6);
        // A valid index replaces the step at that place. No row is needed, since nothing new is
        // chosen.
        StepValues::commitStep(steps, 1, std::nullopt, step(16));
        QCOMPARE(steps.at(1), step(16));
        StepValues::commitStep(steps, -1, Row::Today, step(21, 3));
        QCOMPARE(steps.last(), step(21, 3));
        // Index 40 lies outside the seven steps. The call is ignored and does not append, so the
        // size stays at 7.
        StepValues::commitStep(steps, 40, Row::Today, step(21, 3));
        QCOMPARE(steps.size(), 7);
    }

    void repeatChoices()
    {
        PreferencesFixture fixture;
        // Item 5 becomes frequency 1 with interval 2. repeatItemOf finds the item again from those
        // two values, so both functions have to change together when a choice is added.
        const QVariantMap twoWeeks = StepValues::fixedRepeatRule(5, true);
        QCOMPARE(twoWeeks.value(QStringLiteral("recurrenceFrequency")).toInt(), 1);
        QCOMPARE(twoWeeks.value(QStringLiteral("recurrenceInterval")).toInt(), 2);
        QCOMPARE(twoWeeks.value(QStringLiteral("after")), QVariant(true));
        QCOMPARE(StepValues::repeatItemOf(twoWeeks), 5);
        QCOMPARE(StepValues::repeatItemOf(StepValues::fixedRepeatRule(3, false)), 3);
        QCOMPARE(StepValues::repeatItemOf(StepValues::fixedRepeatRule(1, false)), 1);
        // An empty map means no repeat and reads as item 0.
        QCOMPARE(StepValues::repeatItemOf({}), 0);
        // Item 0 still keeps the "after" flag, so the choice of when to count from survives
        // without a rule. A map holding only that flag must read as "no repeat" too, although it
        // is not empty.
        const QVariantMap none = StepValues::fixedRepeatRule(0, true);
        QCOMPARE(none, (QVariantMap{{QStringLiteral("after"), true}}));
        QCOMPARE(StepValues::repeatItemOf(none), 0);
    }

    void selectPromptOptions()
    {
        QVariantMap prompt = step(24, 8);
        // A prompt without any "select" entry counts as having no options yet, so adding one is
        // allowed.
        QVERIFY(StepRows::canAddPromptOption(prompt));
        // The list closes once step(12) joins the due date option; with the due date alone, as
        // below, it is open again.
        prompt.insert(QStringLiteral("select"), QVariantList{step(21, 0), step(12)});
        QVERIFY(!StepRows::canAddPromptOption(prompt));
        prompt.insert(QStringLiteral("select"), QVariantList{step(21, 0)});
        QVERIFY(StepRows::canAddPromptOption(prompt));
        // Switching the prompt to another kind drops the options altogether, so no stale choices
        // are saved with a kind that does not use them.
        StepValues::choosePromptKind(prompt, 1);
        QVERIFY(!prompt.contains(QStringLiteral("select")));
        // A prompt among the actions closes the list to further steps, while an ordinary due date
        // step does not.
        QVERIFY(!StepRows::canAddStep({{QStringLiteral("actions"), QVariantList{step(24, 0)}}}));
        QVERIFY(StepRows::canAddStep({{QStringLiteral("actions"), QVariantList{step(21, 0)}}}));
    }

    void shareLinkRoundTrips()
    {
        const QVariantMap quickAction{
            {QStringLiteral("identifier"), QStringLiteral("A1B2")},
            {QStringLiteral("title"), QStringLiteral("Later / soon")},
            {QStringLiteral("deselect"), true},
            {QStringLiteral("actions"),
             QVariantList{
                 step(21, 0),
                 QVariantMap{{QStringLiteral("type"), 8},
                             {QStringLiteral("detailType"), 1},
                             {QStringLiteral("textArray"),
                              QStringList{QStringLiteral("L1"), QStringLiteral("gone")}}},
                 QVariantMap{{QStringLiteral("type"), 24},
                             {QStringLiteral("detailType"), 8},
                             {QStringLiteral("select"),
                              QVariantList{QVariantMap{{QStringLiteral("type"), 8},
                                                       {QStringLiteral("textArray"),
                                                        QStringList{QStringLiteral("L1")}}}}}}}}};
        // List identifiers mean nothing on another device, so the link carries titles instead.
        // This lookup knows only "L1" and answers with an empty text for the rest, as for a list
        // that has been deleted.
        const auto titles = [](const QString &identifier) {
            return identifier == QStringLiteral("L1") ? QStringLiteral("Inbox") : QString();
        };
        const QString link = QuickActionShare::link(quickAction, titles);
        QVERIFY(!link.contains(QLatin1Char('\n')));
        // The title contains a slash, which the link's JSON must write as "\/". The 19 has to
        // equal the length of the link prefix, or the Base64 text would be read from the wrong
        // place.
        QVERIFY(QByteArray::fromBase64(link.mid(19).toLatin1()).contains("\\/"));
        const QVariantMap decoded = decodeLink(link);
        QCOMPARE(QJsonDocument::fromVariant(decoded),
                 QJsonDocument::fromVariant(QuickActionShare::exported(quickAction, titles)));
        const QVariantList steps = decoded.value(QStringLiteral("actions")).toList();
        // The unknown list becomes an empty text in the same position. Entries are not dropped, so
        // the array keeps its length.
        QCOMPARE(steps.at(1).toMap().value(QStringLiteral("textArray")).toStringList(),
                 (QStringList{QStringLiteral("Inbox"), QString()}));
        // List steps nested in a prompt's options are translated as well, not just those at the
        // top level.
        QCOMPARE(steps.at(2)
                     .toMap()
                     .value(QStringLiteral("select"))
                     .toList()
                     .first()
                     .toMap()
                     .value(QStringLiteral("textArray"))
                     .toStringList(),
                 QStringList{QStringLiteral("Inbox")});
        // A quick action without list steps comes back as stored.
        const QVariantMap plain{{QStringLiteral("identifier"), QStringLiteral("X")},
                                {QStringLiteral("actions"), QVariantList{step(13)}}};
        QCOMPARE(QJsonDocument::fromVariant(decodeLink(QuickActionShare::link(plain, titles))),
                 QJsonDocument::fromVariant(plain));
    }

    void favouriteAddresses_data()
    {
        QTest::addColumn<QVariantMap>("favourite");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("view");
        // The view in the address is one higher than the stored one: 10 becomes 11, and the 0 in
        // the last row becomes 1. Without a stored view the address has none, and the query
        // returns an empty text.
        QTest::newRow("list in board by priority")
            << QVariantMap{{"identifier", "L1"}, {"view", 10}} << "view"
            << "L1"
            << "11";
        QTest::newRow("identifier with delimiters")
            << QVariantMap{{"identifier", "a&b=c #d+e"}} << "view"
            << "a&b=c #d+e"
            << "";
        QTest::newRow("goals") << QVariantMap{{"type", 2}, {"identifier", ""}} << "opengoals"
                               << ""
                               << "";
        // Only a numeric type selects another kind. The text "2" is not read as the goals kind
        // above, and the favourite opens as a list.
        QTest::newRow("type as text opens a list")
            << QVariantMap{{"type", "2"}, {"identifier", "L2"}, {"view", 0}} << "view"
            << "L2"
            << "1";
    }
    void favouriteAddresses()
    {
        QFETCH(QVariantMap, favourite);
        QFETCH(QString, host);
        QFETCH(QString, identifier);
        QFETCH(QString, view);
        const QUrl url = FavouriteUrls::url(favourite);
        QCOMPARE(url.scheme(), QStringLiteral("jorvane3"));
        QCOMPARE(url.host(), host);
        const QUrlQuery query(url);
        // FullyDecoded is needed here because the default form leaves some characters
        // percent-encoded, and "a&b=c #d+e" would then not compare equal.
        QCOMPARE(query.queryItemValue(QStringLiteral("identifier"), QUrl::FullyDecoded),
                 identifier);
        QCOMPARE(query.queryItemValue(QStringLiteral("view"), QUrl::FullyDecoded), view);
        // Read back the way the program's URL handler reads it: the whole value stays one.
        if (!identifier.isEmpty())
            QCOMPARE(query.queryItems(QUrl::FullyDecoded).first().second, identifier);
        // Nothing a reader could take for a delimiter or a blank stays as it is, "+" included.
        const QString encoded = url.toString(QUrl::FullyEncoded);
        // Cuts out what stands between the first "=" and the next "&", which is the identifier
        // when there is one. An address without a query has no "=", so the whole text up to an "&"
        // is checked instead.
        const QString value =
            encoded.mid(encoded.indexOf(QLatin1Char('=')) + 1).section(QLatin1Char('&'), 0, 0);
        // "&" is missing from this list because the cut above already ends there. An unescaped one
        // would shorten the identifier and fail the comparison of the decoded value.
        for (const QChar c :
             {QLatin1Char('+'), QLatin1Char(' '), QLatin1Char('#'), QLatin1Char('=')})
            QVERIFY2(!value.contains(c), qPrintable(encoded));
    }

    void favouriteNewTaskAddressAndColours()
    {
        const QVariantMap favourite{
            {QStringLiteral("type"), 1},
            {QStringLiteral("inputParameters"),
             QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Call & write")},
                         {QStringLiteral("listJVIdentifier"), QStringLiteral("L=1")}}}};
        // For type 1 the input parameters become query items under their own names. "&" and "="
        // inside the values must be escaped, or "Call & write" would fall apart into two items.
        const QUrl url = FavouriteUrls::url(favourite);
        QCOMPARE(url.host(), QStringLiteral("openadd"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("taskTitle"), QUrl::FullyDecoded),
                 QStringLiteral("Call & write"));
        QCOMPARE(query.queryItemValue(QStringLiteral("listJVIdentifier"), QUrl::FullyDecoded),
                 QStringLiteral("L=1"));
        // Seven digits are not a colour, which gives grey. A missing entry gives orange instead,
        // so the two cases must not be merged into one fallback.
        QCOMPARE(FavouriteUrls::color({{QStringLiteral("colorHash"), QStringLiteral("1234567")}}),
                 QColor(142, 142, 147));
        QCOMPARE(FavouriteUrls::color({}), QColor(255, 149, 0));
        // Six hex digits are read in pairs as red, green and blue: 27, 45 and 5F are 39, 69 and
        // 95.
        QCOMPARE(FavouriteUrls::color({{QStringLiteral("colorHash"), QStringLiteral("27455F")}}),
                 QColor(0x27, 0x45, 0x5F));
    }

    void favouriteKindDefaults()
    {
        using FavouriteEditing::TitleAndIcon;
        // Title and icon are replaced only while they are still the defaults of some kind. "Goals"
        // with 295 gives way to the new kind's values, while "Mine" with 5 is the user's own and
        // stays.
        QCOMPARE(FavouriteEditing::applyTypeDefaults(3, {QStringLiteral("Goals"), 295}),
                 (TitleAndIcon{QStringLiteral("Reports"), 235}));
        QCOMPARE(FavouriteEditing::applyTypeDefaults(3, {QStringLiteral("Mine"), 5}),
                 (TitleAndIcon{QStringLiteral("Mine"), 5}));
        QCOMPARE(
            FavouriteEditing::applyTypeDefaults(7, {QStringLiteral("New Calendar Event"), 238}),
            (TitleAndIcon{QStringLiteral("Search"), 381}));
        // Kind 0 has no default title of its own, so the old default is cleared but the icon is
        // kept.
        QCOMPARE(FavouriteEditing::applyTypeDefaults(0, {QStringLiteral("Goals"), 295}),
                 (TitleAndIcon{QString(), 295}));
        // Pop-up items and stored views are numbered separately: view 12 is item 6, and item 5 is
        // view 11. Both lookups return an optional, as not every number has a counterpart.
        QCOMPARE(FavouriteEditing::itemOfView(QVariant(qint64(12))), std::optional<int>(6));
        QCOMPARE(FavouriteEditing::viewOfItem(5), std::optional<int>(11));
        QCOMPARE(FavouriteEditing::actionItem({{QStringLiteral("type"), QStringLiteral("scan")}}),
                 3);
    }

    void draggingMovesByTheCounterRule_data()
    {
        // The drop position counts gaps in the list before the move. Dropping row 0 at 3 takes out
        // the 1, shifts the gap to index 2 and gives 2, 3, 1, 4.
        QTest::addColumn<QList<int>>("sources");
        QTest::addColumn<int>("drop");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("first before the last") << QList<int>{0} << 3 << QList<int>{2, 3, 1, 4};
        QTest::newRow("last to the top") << QList<int>{3} << 0 << QList<int>{4, 1, 2, 3};
        // Gap 1 is directly above row 1, so the row goes back to where it was taken from.
        QTest::newRow("same place") << QList<int>{1} << 1 << QList<int>{1, 2, 3, 4};
        // Row 9 does not exist among the four, and with no valid source left the list must stay
        // unchanged.
        QTest::newRow("unreadable rows") << QList<int>{9} << 1 << QList<int>{1, 2, 3, 4};
    }
    void draggingMovesByTheCounterRule()
    {
        QFETCH(QList<int>, sources);
        QFETCH(int, drop);
        QFETCH(QList<int>, order);
        // Starts from a fresh list for each data row, because moveRows changes it in place.
        QList<int> rows{1, 2, 3, 4};
        FavouriteEditing::moveRows(rows, sources, drop);
        QCOMPARE(rows, order);
    }
};

JV_TEST_MAIN(TestStepRows)
#include "tst_steprows.moc"
