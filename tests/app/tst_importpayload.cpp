// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/ImportConfirmation.h"
#include "app/ImportPayload.h"
#include "app/ImportStore.h"
#include "app/UrlSchemeHandler.h"
#include "model/JVUser.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>

using namespace jv;
using namespace jv::test;

namespace {

// Gives an empty array when the file cannot be opened, so a missing fixture does not stop the
// caller here. eachKindIsRead() checks for that case before it builds its links.
QByteArray fixture(const char *name)
{
    QFile file(dataPath(QStringLiteral("app/imports/") + QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With the default options this gives the standard alphabet with "=" padding. Callers pass other
// options to get the URL alphabet or to leave the padding out. Base64 output is plain ASCII, so
// Latin-1 loses nothing.
QString base64(const QByteArray &json, QByteArray::Base64Options options = {})
{
    return QString::fromLatin1(json.toBase64(options));
}

// Builds an ordinary list of type Single. titleMapTakesTheLaterList() changes the type afterwards
// to get a smart list with the same title.
List reminderList(const QString &identifier, const QString &title)
{
    List list;
    list.identifier = identifier;
    list.title = title;
    list.type = ListType::Single;
    return list;
}

// Records the outcome of an import link.
class ImportRecorder : public UrlSchemeActions
{
public:
    // Optional, so that a confirmation with an empty payload can still be told from no
    // confirmation at all.
    std::optional<QVariantMap> confirmed;
    // Stays empty until refuseImport() is called. The tests look for a fragment of the message in
    // it and print it when a link was refused unexpectedly.
    QString refused;

    void addTasks(const UrlAddParameters &, const QStringList &) override {}
    void smartAdd(const QString &) override {}
    void openItem(const QString &) override {}
    void openNewTaskWindow() override {}
    void openPage(UrlAction) override {}
    // The kind is not recorded, so the tests tell the payloads apart by their content, such as the
    // title.
    void confirmImport(ImportKind, const QVariantMap &payload) override { confirmed = payload; }
    void refuseImport(ImportKind, const QString &error) override { refused = error; }
    void showTaskWithTitle(const QString &) override {}
    void showTaskWithExternalIdentifier(const QString &) override {}
    void showWidgetItem(const QString &, const std::optional<QString> &, int) override {}
    void search(const QString &, const QString &) override {}
    void openListDescription(const QVariantMap &) override {}
    std::optional<UrlGrammar::SelectedTask> selectedTask() const override { return {}; }
    void sendReply(const QString &, bool) override {}
};

// Builds a quick action with the given number of minimal steps. Each step takes 11 bytes in
// compact form, so 51 of them with their commas come to 611 bytes. That is far below the 64 KiB
// limit, and the step count alone decides the result.
QString stepsJson(int count)
{
    QJsonArray steps;
    for (int i = 0; i < count; ++i)
        steps.append(QJsonObject{{QStringLiteral("type"), 13}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("title"), QStringLiteral("Many")},
                                  {QStringLiteral("actions"), steps}})
            .toJson(QJsonDocument::Compact));
}

} // namespace

// Shared items arriving by link: read from the link's data, checked, listed for the user and
// appended to the user's own items with list titles mapped to the user's lists.
class TestImportPayload : public QObject
{
    Q_OBJECT

private:
    // A snapshot of what an import may change, taken before and after an attempt and compared as a
    // whole. The settings are held by value, while the quick actions and lists of the database are
    // held as counts, which show an item added or removed.
    QVariantMap stored()
    {
        QVariantMap values;
        for (const SettingsKey key :
             {SettingsKey::widgetThemes, SettingsKey::templates, SettingsKey::jvQuickActions2})
            values.insert(settingsKeyName(key), JVUser::shared().object(key));
        values.insert(QStringLiteral("quickActionCount"), JVDB::shared().quickActions().size());
        values.insert(QStringLiteral("listCount"), JVDB::shared().listsArray().size());
        return values;
    }

private slots:
    // Each test starts with no stored settings, no quick actions and exactly two lists. The order
    // of the lists matters: quickActionListsAreMapped() removes the first one and relies on Work
    // being left.
    void init()
    {
        resetProcessState(Wiring::ItemStore);
        clearStoredSettings();
        JVDBTestAccess store;
        store.listsArray() = {reminderList(QStringLiteral("list-home"), QStringLiteral("Home")),
                              reminderList(QStringLiteral("list-work"), QStringLiteral("Work"))};
        store.quickActions().clear();
    }

    void cleanup() { resetProcessState(); }

    // A link of each kind is read, in either base64 alphabet with or without padding and with
    // its data item anywhere in the query.
    void eachKindIsRead_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        // The action is the host part of the link and selects the kind of item. The last column is
        // the title expected in the decoded payload, so it must follow the fixture's content.
        QTest::newRow("quick action") << "qa" << fixture("quickaction.json") << "Tidy up";
        QTest::newRow("template") << "template" << fixture("template.json") << "Trip";
        QTest::newRow("widget theme") << "wtheme" << fixture("widgettheme.json") << "Dusk";
        QTest::newRow("smart list") << "sl" << fixture("smartlist.json") << "Due at work";
    }

    void eachKindIsRead()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        // fixture() returns nothing for a file it cannot open. Stopping here shows that as the
        // cause, instead of a refused link further down.
        QVERIFY(!json.isEmpty());
        // The first link carries the base64 text as it is, with any "+", "/" or "=" unescaped in
        // the query. The second has the same text percent-encoded. The third uses the URL alphabet
        // without padding and puts another query item before the data.
        const QStringList links = {
            QStringLiteral("jorvane3://%1?data=%2").arg(action, base64(json)),
            QStringLiteral("jorvane3://%1?data=%2")
                .arg(action, QString::fromLatin1(QUrl::toPercentEncoding(base64(json)))),
            QStringLiteral("jorvane3://%1?from=mail&data=%2")
                .arg(action,
                     base64(json, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))};
        for (const QString &link : links) {
            ImportRecorder recorder;
            // A true result says only that the link was handled, since refused links give true as
            // well. The recorder tells whether the item was offered to the user, and its refusal
            // text goes into the failure message.
            QVERIFY(UrlSchemeHandler::handle(link, recorder));
            QVERIFY2(recorder.confirmed, qPrintable(recorder.refused + QLatin1Char(' ') + link));
            QCOMPARE(recorder.confirmed->value(QStringLiteral("title")).toString(), title);
        }
    }

    // Links that are broken or hostile are refused with a message for the user, and nothing
    // reaches the store.
    void hostilePayloadsAreRefused_data()
    {
        // The data column holds the base64 text before percent-encoding. A null string there means
        // a link without a data item. The message is a fragment that the refusal must contain, so
        // each row also fixes which check refuses the link.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("message");

        // The characters "*" and "!" belong to neither base64 alphabet.
        QTest::newRow("invalid base64") << "qa"
                                        << "eyJ0aXRsZSI6*!!"
                                        << "base64";
        // Apart from the inserted line break this is ordinary base64 of well-formed JSON. Qt's
        // default decoding skips characters outside the alphabet, so this row holds only while the
        // decoder is strict about them.
        QTest::newRow("base64 with a line break")
            << "qa" << base64(R"({"title":"A","actions":[]})").insert(8, QLatin1Char('\n'))
            << "base64";
        QTest::newRow("not JSON") << "qa" << base64("title=A") << "not a shared item";
        // This parses as JSON, but the outermost value must be an object.
        QTest::newRow("JSON array") << "template" << base64("[1,2]") << "not a shared item";
        QTest::newRow("unknown key")
            << "qa" << base64(R"({"title":"A","run":"rm -rf"})") << "unknown field";
        QTest::newRow("title not text") << "qa" << base64(R"({"title":7})") << "wrong kind";
        QTest::newRow("actions not steps")
            << "qa" << base64(R"({"actions":["delete"]})") << "wrong kind";
        QTest::newRow("step type 28")
            << "qa" << base64(R"({"actions":[{"type":28}]})") << "unknown type";
        // A negative number needs its own row, because a check against an upper bound alone would
        // let it through.
        QTest::newRow("step type -1")
            << "qa" << base64(R"({"actions":[{"type":-1}]})") << "unknown type";
        QTest::newRow("step without type")
            << "qa" << base64(R"({"actions":[{"text":"x"}]})") << "no type";
        // The text "12" could be converted to a number. The expected message is the one for a
        // wrong kind of value, so the type must be a JSON number and is not converted from text.
        QTest::newRow("step type as text")
            << "qa" << base64(R"({"actions":[{"type":"12"}]})") << "wrong kind";
        QTest::newRow("unknown step key")
            << "qa" << base64(R"({"actions":[{"type":1,"script":"x"}]})") << "unknown field";
        // A step of type 24 carries its choices in "select". Here one of the choices is again of
        // type 24 with choices of its own, and that second level is refused.
        QTest::newRow("nested choices")
            << "qa"
            << base64(
                   R"({"actions":[{"type":24,"detailType":8,"select":[{"type":24,"select":[]}]}]})")
            << "cannot offer";
        QTest::newRow("51 steps") << "qa" << base64(stepsJson(51).toUtf8()) << "at most 50";
        // The list text alone is 65 * 1024 = 66560 bytes, and the whole JSON is 66583, above the
        // limit of 65536. The text would also be too long for a single field, as the next row
        // shows with 5000 characters. Expecting the size message therefore requires the size to be
        // checked before the fields.
        QTest::newRow("65 KiB") << "template"
                                << base64(QByteArray(R"({"title":"A","list":")") +
                                          QByteArray(65 * 1024, 'a') + "\"}")
                                << "64 KiB";
        QTest::newRow("long text")
            << "template" << base64(QByteArray(R"({"title":")") + QByteArray(5000, 'a') + "\"}")
            << "longer than";
        // 150 repeated entries and a final one without a comma make 151 elements, over the limit
        // of 100. Each entry is a single letter, so neither the text length nor the total size is
        // reached first.
        QTest::newRow("long array") << "qa"
                                    << base64(QByteArray(R"({"actions":[{"type":3,"textArray":[)") +
                                              QByteArray("\"a\",").repeated(150) + "\"a\"]}]}")
                                    << "more than 100";
        // "taskTitle" is an accepted key of a template's task and "url" is not, so one foreign key
        // is enough to refuse the whole template.
        QTest::newRow("template task key")
            << "template" << base64(R"({"tasks":[{"taskTitle":"A","url":"x"}]})")
            << "unknown field";
        QTest::newRow("template priority text")
            << "template" << base64(R"({"tasks":[{"priority":"high"}]})") << "wrong kind";
        QTest::newRow("theme number")
            << "wtheme" << base64(R"({"title":"T","font":12})") << "not a text";
        QTest::newRow("theme unknown key")
            << "wtheme" << base64(R"({"title":"T","script":"x"})") << "unknown field";
        QTest::newRow("smart list title not text")
            << "sl" << base64(R"({"title":[1]})") << "wrong kind";
        // The null string makes the test build a link with a title but no data item.
        QTest::newRow("no data") << "qa" << QString() << "no shared item";
    }

    void hostilePayloadsAreRefused()
    {
        QFETCH(QString, action);
        QFETCH(QString, data);
        QFETCH(QString, message);
        // Taken before the link is handled, so that the comparison at the end covers both the link
        // and the direct decoding.
        const QVariantMap before = stored();
        ImportRecorder recorder;
        // The data is percent-encoded here, so characters such as "+", "!" or the line break reach
        // the decoder unchanged and are not altered by the parsing of the link.
        const QString link =
            data.isNull() ? QStringLiteral("jorvane3://%1?title=x").arg(action)
                          : QStringLiteral("jorvane3://%1?data=%2")
                                .arg(action, QString::fromLatin1(QUrl::toPercentEncoding(data)));
        QVERIFY(UrlSchemeHandler::handle(link, recorder));
        QVERIFY(!recorder.confirmed);
        QVERIFY2(recorder.refused.contains(message), qPrintable(recorder.refused));
        // Even a payload that reached the store directly is checked again there.
        const ImportPayloadRead read =
            ImportPayload::decode(data, ImportKind(action == QLatin1String("qa") ? 2 : 3));
        // decode() gets the bare base64 text, without a link around it and without
        // percent-encoding. It reports a refusal by leaving the payload unset.
        QVERIFY(!read.payload);
        QCOMPARE(stored(), before);
    }

    // Hands a payload straight to the store without decode(), so only the store's own check can
    // refuse step type 99. importItem() returns an error text, and an empty one means success.
    void storeChecksAgain()
    {
        const QVariantMap before = stored();
        const QVariantMap hostile = {
            {QStringLiteral("title"), QStringLiteral("A")},
            {QStringLiteral("actions"), QVariantList{QVariantMap{{QStringLiteral("type"), 99}}}}};
        QVERIFY(!ImportStore::importItem(ImportKind::QuickAction, hostile).isEmpty());
        QCOMPARE(stored(), before);
    }

    // A quick action's list steps name lists by title; the receiving user's lists of those
    // titles take their place, titles of no list are dropped, and other choices stay as sent.
    void quickActionListsAreMapped()
    {
        const ImportPayloadRead read =
            ImportPayload::decode(base64(fixture("quickaction.json")), ImportKind::QuickAction);
        QVERIFY2(read.payload, qPrintable(read.error));
        // Home is the first list set up by init(). It has to go before the import, because the
        // titles are mapped to the lists that exist at that moment.
        JVDBTestAccess().listsArray().removeFirst(); // only Work is left
        QVERIFY(ImportStore::importItem(ImportKind::QuickAction, *read.payload).isEmpty());
        QCOMPARE(JVDB::shared().quickActions().size(), 1);
        const QVariantMap imported = JVDB::shared().quickActions().first();
        // The imported action must not keep the sender's identifier.
        QVERIFY(imported.value(QStringLiteral("identifier")).toString() !=
                QLatin1String("FROM-ANOTHER-USER"));
        const QVariantList steps = imported.value(QStringLiteral("actions")).toList();
        // Comparing the whole list checks two things at once: the title Work became the identifier
        // of the user's list, and no unmatched title was left beside it.
        QCOMPARE(steps.at(0).toMap().value(QStringLiteral("textArray")).toStringList(),
                 QStringList{QStringLiteral("list-work")});
        // The choices inside a step carry list titles too, so the mapping has to descend into
        // "select" and not stop at the top-level steps.
        const QVariantList choices = steps.at(1).toMap().value(QStringLiteral("select")).toList();
        QCOMPARE(choices.at(0).toMap().value(QStringLiteral("textArray")).toStringList(),
                 QStringList{QStringLiteral("list-work")});
        // This choice holds its value in "text" and names no list, so the mapping must leave it
        // alone.
        QCOMPARE(choices.at(1).toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("#later"));
        // Stored in the shared suite as well.
        QCOMPARE(JVUser::shared().array(SettingsKey::jvQuickActions2).size(), 1);
    }

    // Three lists share the title Work. The second ordinary one replaces the first in the map,
    // giving list-work-2. The smart list comes last but does not win, because its type keeps it
    // out of the map.
    void titleMapTakesTheLaterList()
    {
        List work2 = reminderList(QStringLiteral("list-work-2"), QStringLiteral("Work"));
        List smart = reminderList(QStringLiteral("smart"), QStringLiteral("Work"));
        smart.type = ListType::NewFilter;
        const QHash<QString, QString> map = ImportStore::titleMap(
            {reminderList(QStringLiteral("list-work"), QStringLiteral("Work")), work2, smart});
        QCOMPARE(map.value(QStringLiteral("Work")), QStringLiteral("list-work-2"));
        // Titles are matched with regard to case: "work" is not found in a map that holds "Work".
        // The template then keeps its "list" key with an empty text, and the unmatched title does
        // not stay behind.
        QCOMPARE(
            ImportStore::mappedTemplate({{QStringLiteral("list"), QStringLiteral("work")}}, map)
                .value(QStringLiteral("list")),
            QVariant(QString()));
    }

    void templateThemeAndSmartListAreAppended()
    {
        // One template is there beforehand, so the test can tell appending from replacing.
        JVUser::shared().setValue(
            SettingsKey::templates,
            QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Mine")}}});
        // The same widget theme is imported twice on purpose. Both copies must be stored, each
        // with a uuid of its own.
        for (const auto &[name, kind] : {std::pair{"template.json", ImportKind::Template},
                                         std::pair{"widgettheme.json", ImportKind::WidgetTheme},
                                         std::pair{"widgettheme.json", ImportKind::WidgetTheme},
                                         std::pair{"smartlist.json", ImportKind::SmartList}}) {
            const ImportPayloadRead read = ImportPayload::decode(base64(fixture(name)), kind);
            QVERIFY2(read.payload, qPrintable(read.error));
            const QString error = ImportStore::importItem(kind, *read.payload);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QVariantList templates = JVUser::shared().array(SettingsKey::templates);
        // The user's own template keeps the first place and the imported one follows it. The list
        // of the imported one is mapped by title to the Work list from init().
        QCOMPARE(templates.size(), 2);
        QCOMPARE(templates.at(0).toMap().value(QStringLiteral("title")).toString(),
                 QStringLiteral("Mine"));
        QCOMPARE(templates.at(1).toMap().value(QStringLiteral("list")).toString(),
                 QStringLiteral("list-work"));
        const QVariantList themes = JVUser::shared().array(SettingsKey::widgetThemes);
        QCOMPARE(themes.size(), 2);
        const QString first = themes.at(0).toMap().value(QStringLiteral("uuid")).toString();
        const QString second = themes.at(1).toMap().value(QStringLiteral("uuid")).toString();
        // Neither the sender's uuid nor one shared by both copies is acceptable. The second import
        // must not reuse the value made for the first.
        QVERIFY(first != QLatin1String("THEIRS"));
        QVERIFY(first != second);
        // Importing themes must also raise this flag in the view state, besides storing them.
        QVERIFY(JVData::shared().viewState().widgetStatusChanged());
        // A smart list goes into the database's lists, not into a setting, and is added at the
        // end.
        const QList<List> &lists = JVDB::shared().listsArray();
        QCOMPARE(lists.last().title, std::optional<QString>(QStringLiteral("Due at work")));
    }

    // Without a main window the question still comes, in a window of its own; Cancel stores
    // nothing, Import stores the item.
    void confirmationAlwaysAsks()
    {
        const ImportPayloadRead read =
            ImportPayload::decode(base64(fixture("template.json")), ImportKind::Template);
        QVERIFY(read.payload);
        const QVariantMap before = stored();
        // The null argument stands for the absent main window. QPointer turns null once the dialog
        // is deleted, which lets the test wait for its end without touching a dangling pointer.
        QPointer<ImportConfirmation> dialog =
            ImportConfirmation::ask(ImportKind::Template, *read.payload, nullptr);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->stepList()->count(), 2);
        dialog->reject();
        // The deletion may come only after control returns to the event loop, so this waits for it
        // instead of checking at once.
        QTRY_VERIFY(!dialog);
        QCOMPARE(stored(), before);

        dialog = ImportConfirmation::ask(ImportKind::Template, *read.payload, nullptr);
        // An empty text reports success, so the starting value must be something else. Otherwise a
        // signal that was never sent would look like a successful import.
        QString outcome = QStringLiteral("none");
        connect(dialog, &ImportConfirmation::imported, this,
                [&outcome](const QString &error) { outcome = error; });
        dialog->accept();
        // Checked without waiting, so accept() has to import the item and send the signal before
        // it returns.
        QCOMPARE(outcome, QString());
        QCOMPARE(JVUser::shared().array(SettingsKey::templates).size(), 1);
    }

    // A title of one word thousands of characters long wraps in the question instead of
    // making it as wide as the screen: the question is narrower than the title's first line.
    void aLongTitleWrapsInTheQuestion()
    {
        const ImportPayloadRead read =
            ImportPayload::decode(base64(fixture("template.json")), ImportKind::Template);
        QVERIFY(read.payload);
        // The title is replaced after decoding, so the long text goes straight to the dialog and
        // the checks made on a link's data do not apply to it.
        QVariantMap payload = *read.payload;
        payload.insert(QStringLiteral("title"), QString(4000, QLatin1Char('y')));
        QPointer<ImportConfirmation> dialog =
            ImportConfirmation::ask(ImportKind::Template, payload, nullptr);
        QVERIFY(dialog->isVisible());
        auto *title = dialog->findChild<QLabel *>(QStringLiteral("importTitle"));
        QVERIFY(title);
        // The measure is the width of 200 letters in the label's own font, so the test does not
        // depend on a fixed pixel size. The title has 4000 such letters and no space to break at,
        // so a label that wraps only between words would make the dialog wider than this.
        const int oneLine = title->fontMetrics().horizontalAdvance(QString(200, QLatin1Char('y')));
        QVERIFY2(dialog->width() < oneLine,
                 qPrintable(QStringLiteral("%1 < %2").arg(dialog->width()).arg(oneLine)));
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    // Stored themes of another form are never overwritten.
    void unreadableStoreIsKept()
    {
        // A text stands where the store expects a list of themes. The import must report an error
        // and leave the value as it was, since starting a new list would destroy what is stored.
        JVUser::shared().setValue(SettingsKey::widgetThemes, QStringLiteral("not a list"));
        const ImportPayloadRead read =
            ImportPayload::decode(base64(fixture("widgettheme.json")), ImportKind::WidgetTheme);
        QVERIFY(read.payload);
        QVERIFY(!ImportStore::importItem(ImportKind::WidgetTheme, *read.payload).isEmpty());
        // Read with object() and not array(), because the value is deliberately not a list.
        QCOMPARE(JVUser::shared().object(SettingsKey::widgetThemes).toString(),
                 QStringLiteral("not a list"));
    }

    // The confirmation lists every step; deleting, opening links and the current location
    // are marked.
    void summaryMarksRiskySteps()
    {
        // Six steps give seven lines, because the choice inside the last step gets a line of its
        // own. Type 10 appears twice to show that its text decides the mark: "current1" is marked
        // and "Office" is not.
        const QVariantMap payload = {
            {QStringLiteral("title"), QStringLiteral("Risky")},
            {QStringLiteral("actions"),
             QVariantList{QVariantMap{{QStringLiteral("type"), 13}},
                          QVariantMap{{QStringLiteral("type"), 12}},
                          QVariantMap{{QStringLiteral("type"), 14}},
                          QVariantMap{{QStringLiteral("type"), 10},
                                      {QStringLiteral("text"), QStringLiteral("current1")}},
                          QVariantMap{{QStringLiteral("type"), 10},
                                      {QStringLiteral("text"), QStringLiteral("Office")}},
                          QVariantMap{{QStringLiteral("type"), 24},
                                      {QStringLiteral("detailType"), 8},
                                      {QStringLiteral("select"),
                                       QVariantList{QVariantMap{{QStringLiteral("type"), 12}}}}}}}};
        const ImportSummary summary = ImportPayload::summary(payload, ImportKind::QuickAction);
        QCOMPARE(summary.title, QStringLiteral("Risky"));
        QCOMPARE(summary.kindTitle, QStringLiteral("Quick Action"));
        QList<bool> marked;
        QList<int> depth;
        for (const ImportSummaryLine &line : summary.lines) {
            marked << line.marked;
            depth << line.depth;
        }
        // The step of type 24 is not marked itself, although the type 12 choice below it is. The
        // mark belongs to the line that causes it and does not pass up to the parent.
        QCOMPARE(marked, (QList<bool>{false, true, true, true, false, false, true}));
        // Only the nested choice has depth 1; the steps of the action itself have depth 0.
        QCOMPARE(depth, (QList<int>{0, 0, 0, 0, 0, 0, 1}));
        QVERIFY(summary.lines.at(4).text.contains(QLatin1String("Office")));
    }

    // The confirmation of a template names it and how many tasks it adds.
    void templateSummaryNamesTheTaskCount()
    {
        // The second task is an empty map. It still counts towards the "2 Tasks" in the kind
        // title, and its line falls back to the text "New Task".
        const QVariantMap payload{
            {QStringLiteral("title"), QStringLiteral("Morning")},
            {QStringLiteral("tasks"),
             QVariantList{QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Stretch")}},
                          QVariantMap()}}};
        const ImportSummary summary = ImportPayload::summary(payload, ImportKind::Template);
        QCOMPARE(summary.title, QStringLiteral("Morning"));
        QCOMPARE(summary.kindTitle, QStringLiteral("Templates: 2 Tasks"));
        QCOMPARE(summary.lines.size(), 2);
        QCOMPARE(summary.lines.at(1).text, QStringLiteral("New Task"));
    }
};

// The class with Q_OBJECT is declared in this source file, so the generated moc code has to be
// included here, after the class.
JV_TEST_MAIN(TestImportPayload)
#include "tst_importpayload.moc"
