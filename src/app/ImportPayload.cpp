// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImportPayload.h"

#include "actions/TemplateRecords.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

#include <cmath>

namespace jv::ImportPayload {

namespace {

// Reads a shared item from the base64 text of a link, checks it and describes it for the
// confirmation dialog. decode goes from text to bytes to a JSON object; checkObject then applies
// the limits common to the kinds, followed by the rules of the one kind, and the payload is filled
// only when all of that has passed. validate runs the same checks on a map that is already
// decoded. Checks report through a translated text, where an empty string means passed. summary
// and describeStep do not validate, so they cope with missing entries themselves.
QString tr(const char *text)
{
    // The context must stay equal to the one in the QT_TRANSLATE_NOOP entries of describeStep, or
    // the step names are not found in the translations.
    return QCoreApplication::translate("ImportPayload", text);
}

bool isInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // JSON has one number type, so 3.0 counts as an integer and 2.5 does not. Below 1e15 a double
    // holds each whole number exactly, which makes the later toInteger() lossless.
    return std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 1e15;
}

// Keys, kinds and lengths every kind shares: texts and arrays of bounded size, objects only
// as deep as the formats go.
QString checkShape(const QJsonValue &value, int depth)
{
    // The item itself is depth 0 and each array or object adds one. In a quick action a step is at
    // 2, a choice in its "select" at 4, that choice's repeat rule at 5 and the rule's values at 6.
    // The limit also bounds the recursion.
    if (depth > 8)
        return tr("The item is nested too deeply.");
    if (value.isString() && value.toString().size() > kMaxTextLength)
        return tr("A text of the item is longer than %1 characters.").arg(kMaxTextLength);
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // The count is tested before the entries, so an oversized list is refused without being
        // walked.
        if (array.size() > kMaxArrayLength)
            return tr("A list in the item has more than %1 entries.").arg(kMaxArrayLength);
        for (const QJsonValue &element : array)
            if (const QString error = checkShape(element, depth + 1); !error.isEmpty())
                return error;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.size() > 64)
            return tr("The item has too many fields.");
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key().size() > 64)
                return tr("The item has a field with a name that is too long.");
            if (const QString error = checkShape(it.value(), depth + 1); !error.isEmpty())
                return error;
        }
    }
    // Numbers, booleans and null have no limit here; hasKind judges them where a schema applies.
    return {};
}

// The JSON shapes a schema can ask for. The array kinds also bind the elements, so after checkKeys
// the callers can use toObject() on each element without testing it again.
enum class Kind { Text, Integer, Bool, TextArray, Object, ObjectArray, Any };

bool hasKind(const QJsonValue &value, Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return value.isString();
    case Kind::Integer:
        return isInteger(value);
    case Kind::Bool:
        return value.isBool();
    case Kind::TextArray: {
        if (!value.isArray())
            return false;
        const QJsonArray array = value.toArray();
        // An empty array passes, as all_of is true when there is nothing to test.
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue &element) { return element.isString(); });
    }
    case Kind::Object:
        return value.isObject();
    case Kind::ObjectArray: {
        if (!value.isArray())
            return false;
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(),
                           [](const QJsonValue &element) { return element.isObject(); });
    }
    case Kind::Any:
        return true;
    }
    return false;
}

using Schema = QList<std::pair<const char *, Kind>>;

// Only the keys of the schema, each of its kind.
QString checkKeys(const QJsonObject &object, const Schema &schema, const QString &what)
{
    // The loop runs over the fields of the object, not over the schema, so an absent field is no
    // error. A field that must be there needs a test of its own, as "type" has in checkStep.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto known = std::find_if(schema.begin(), schema.end(), [&it](const auto &entry) {
            return it.key() == QLatin1String(entry.first);
        });
        if (known == schema.end())
            return tr("%1 has an unknown field “%2”.").arg(what, it.key().left(64));
        if (!hasKind(it.value(), known->second))
            return tr("%1 has a field “%2” of the wrong kind.").arg(what, it.key());
    }
    return {};
}

// Steps and their choices share this schema. It therefore lets "select" through for a choice too,
// and checkStep refuses it there.
const Schema &stepSchema()
{
    static const Schema schema = {
        {"type", Kind::Integer},        {"detailType", Kind::Integer},
        {"number", Kind::Integer},      {"text", Kind::Text},
        {"textArray", Kind::TextArray}, {"isStart", Kind::Bool},
        {"simple", Kind::Bool},         {"isReplace", Kind::Bool},
        {"select", Kind::ObjectArray},  {"recurrenceRuleDict", Kind::Object},
    };
    return schema;
}

// Checks one step and, through itself, the choices it offers. The recursion ends after one level,
// because a choice with a "select" of its own is refused before its entries are looked at.
QString checkStep(const QJsonObject &step, bool isOption)
{
    const QString what = isOption ? tr("A choice of a step") : tr("A step");
    if (QString error = checkKeys(step, stepSchema(), what); !error.isEmpty())
        return error;
    // Without this test a missing type would read as 0, a valid type, and the step would pass as
    // one that duplicates the task.
    if (!step.contains(QStringLiteral("type")))
        return tr("%1 has no type.").arg(what);
    const qint64 type = step.value(QStringLiteral("type")).toInteger();
    // The range matches the 28 names in describeStep, which repeats this test. A new type has to
    // be added in all of these places.
    if (type < 0 || type > 27)
        return tr("%1 has the unknown type %2.").arg(what).arg(type);
    // The presence of the key decides, so even an empty "select" is refused in a choice.
    if (step.contains(QStringLiteral("select"))) {
        if (isOption)
            return tr("A choice of a step cannot offer choices of its own.");
        const QJsonArray options = step.value(QStringLiteral("select")).toArray();
        // The limit holds for the choices of one step, not for their sum over the quick action.
        if (options.size() > kMaxSteps)
            return tr("A step offers more than %1 choices.").arg(kMaxSteps);
        for (const QJsonValue &option : options)
            if (QString error = checkStep(option.toObject(), true); !error.isEmpty())
                return error;
    }
    // Without a rule this is an empty object and the loop does not run. The names of the rule's
    // fields are not restricted here and lists are accepted as values; only a nested object is
    // refused.
    const QJsonObject rule = step.value(QStringLiteral("recurrenceRuleDict")).toObject();
    for (auto it = rule.begin(); it != rule.end(); ++it)
        if (it.value().isObject())
            return tr("The repeat rule of a step has a field “%1” of the wrong kind.")
                .arg(it.key());
    return {};
}

QString checkQuickAction(const QJsonObject &object)
{
    static const Schema schema = {{"identifier", Kind::Text},
                                  {"title", Kind::Text},
                                  {"actions", Kind::ObjectArray},
                                  {"deselect", Kind::Bool}};
    if (QString error = checkKeys(object, schema, tr("The quick action")); !error.isEmpty())
        return error;
    // checkKeys has made sure that "actions", if present, is a list of objects. If it is absent
    // the list is empty, and a quick action without steps passes.
    const QJsonArray steps = object.value(QStringLiteral("actions")).toArray();
    if (steps.size() > kMaxSteps)
        return tr("The quick action has %1 steps; at most %2 can be imported.")
            .arg(steps.size())
            .arg(kMaxSteps);
    for (const QJsonValue &step : steps)
        if (QString error = checkStep(step.toObject(), false); !error.isEmpty())
            return error;
    return {};
}

QString checkTemplate(const QJsonObject &object)
{
    static const Schema schema = {{"identifier", Kind::Text},
                                  {"uuid", Kind::Text},
                                  {"title", Kind::Text},
                                  {"list", Kind::Text},
                                  {"tasks", Kind::ObjectArray}};
    if (QString error = checkKeys(object, schema, tr("The template")); !error.isEmpty())
        return error;
    // None of these fields is required: a task without "taskTitle" passes and is listed as "New
    // Task" by summary.
    static const Schema taskSchema = {{"taskTitle", Kind::Text},  {"priority", Kind::Integer},
                                      {"notes", Kind::Text},      {"subtasks", Kind::TextArray},
                                      {"startAfter", Kind::Text}, {"dueAfter", Kind::Text},
                                      {"alertAfter", Kind::Text}, {"dueDate", Kind::Integer},
                                      {"dueTime", Kind::Text},    {"startDate", Kind::Integer},
                                      {"startTime", Kind::Text},  {"alertDate", Kind::Integer},
                                      {"alertTime", Kind::Text},  {"listJVIdentifier", Kind::Text},
                                      {"type", Kind::Text},       {"list", Kind::Text}};
    const QJsonArray tasks = object.value(QStringLiteral("tasks")).toArray();
    if (tasks.size() > kMaxTemplateTasks)
        return tr("The template has more than %1 tasks.").arg(kMaxTemplateTasks);
    for (const QJsonValue &task : tasks)
        if (QString error = checkKeys(task.toObject(), taskSchema, tr("A task of the template"));
            !error.isEmpty())
            return error;
    return {};
}

QString checkWidgetTheme(const QJsonObject &object)
{
    // The values of a theme are all texts, so a set of names does the work of a schema. Whether a
    // text names a real colour or font is not tested here.
    static const QSet<QString> keys = {QStringLiteral("uuid"),
                                       QStringLiteral("title"),
                                       QStringLiteral("locale"),
                                       QStringLiteral("font"),
                                       QStringLiteral("backgroundColor"),
                                       QStringLiteral("textColor"),
                                       QStringLiteral("subTextColor"),
                                       QStringLiteral("overdueTextColor"),
                                       QStringLiteral("calendarBackgroundColor"),
                                       QStringLiteral("calendarTextColor"),
                                       QStringLiteral("todayCircleColor"),
                                       QStringLiteral("todayNumberColor"),
                                       QStringLiteral("specialColor"),
                                       QStringLiteral("holidayColor"),
                                       QStringLiteral("heatmapColor"),
                                       QStringLiteral("heatmapLowColor"),
                                       QStringLiteral("sundayColor"),
                                       QStringLiteral("mondayColor"),
                                       QStringLiteral("tuesdayColor"),
                                       QStringLiteral("wednesdayColor"),
                                       QStringLiteral("thursdayColor"),
                                       QStringLiteral("fridayColor"),
                                       QStringLiteral("saturdayColor")};
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!keys.contains(it.key()))
            return tr("The widget theme has an unknown field “%1”.").arg(it.key().left(64));
        if (!it.value().isString())
            return tr("The widget theme has a field “%1” that is not a text.").arg(it.key());
        // This limit comes on top of kMaxTextLength, which checkShape has already applied.
        if (it.value().toString().size() > 200)
            return tr("The widget theme's field “%1” is too long.").arg(it.key());
    }
    return {};
}

QString checkSmartList(const QJsonObject &object)
{
    // The list's own reader (listFromSharedDictionary) checks its keys and rules when the
    // import runs; here only what every kind shares and a text title.
    if (object.contains(QStringLiteral("title")) &&
        !object.value(QStringLiteral("title")).isString())
        return tr("The smart list has a field “title” of the wrong kind.");
    return {};
}

QString checkObject(const QJsonObject &object, ImportKind kind)
{
    // The shape comes first, so the checks of each kind work on data whose depth, list lengths and
    // text lengths are already bounded.
    if (QString error = checkShape(object, 0); !error.isEmpty())
        return error;
    // There is no default case, which lets the compiler warn when a new kind is not handled.
    switch (kind) {
    case ImportKind::WidgetTheme:
        return checkWidgetTheme(object);
    case ImportKind::QuickAction:
        return checkQuickAction(object);
    case ImportKind::Template:
        return checkTemplate(object);
    case ImportKind::SmartList:
        return checkSmartList(object);
    }
    return {};
}

} // namespace

// Returns either an error text or a payload, never both. The cheap tests on the text come before
// decoding and parsing.
ImportPayloadRead decode(const QString &data, ImportKind kind)
{
    ImportPayloadRead read;
    // Base64 grows the data by a third; anything much longer is refused before decoding.
    if (data.size() > kMaxPayloadBytes * 4 / 3 + 8) {
        // With 64 KiB, 65536 bytes, the bound is 87381 + 8 = 87389 characters. A full-sized item
        // with padding takes 87384 and still gets through; the exact size is tested after
        // decoding.
        read.error = tr("The shared item is larger than 64 KiB.");
        return read;
    }
    // Empty text would decode without an error and fail only as JSON, with a less fitting message.
    if (data.isEmpty()) {
        read.error = tr("The link carries no shared item.");
        return read;
    }
    const QByteArray text = data.toLatin1();
    bool decoded = false;
    QByteArray bytes;
    // The two alphabets differ in two characters: "+" and "/" against "-" and "_". Decoding must
    // abort on errors, because lenient decoding skips foreign characters and would return wrong
    // bytes on the first try instead of moving on to the second alphabet. A text that mixes both
    // alphabets fails both tries.
    for (const auto alphabet : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
        // Mail programs drop or encode the padding; both forms are read.
        auto result = QByteArray::fromBase64Encoding(
            text, alphabet | QByteArray::AbortOnBase64DecodingErrors);
        if (result) {
            bytes = *result;
            decoded = true;
            break;
        }
    }
    // toLatin1 replaces characters outside Latin-1, so the bytes are turned back and compared: a
    // text that was altered on the way does not count as valid.
    if (!decoded || QString::fromLatin1(text) != data) {
        read.error = tr("The link's data is not valid base64.");
        return read;
    }
    // The bound on the text leaves some room, so the real size is tested here.
    if (bytes.size() > kMaxPayloadBytes) {
        read.error = tr("The shared item is larger than 64 KiB.");
        return read;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // Valid JSON is not enough: a list at the top level is refused too.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        read.error = tr("The link's data is not a shared item.");
        return read;
    }
    const QJsonObject object = document.object();
    if (QString error = checkObject(object, kind); !error.isEmpty()) {
        read.error = error;
        return read;
    }
    // Filled last, so a caller never finds a payload that failed a check.
    read.payload = object.toVariantMap();
    return read;
}

QString validate(const QVariantMap &payload, ImportKind kind)
{
    // The map goes back to JSON so that decode and validate share one set of rules. The limit on
    // the total size in bytes is not part of them.
    return checkObject(QJsonObject::fromVariantMap(payload), kind);
}

QString kindTitle(ImportKind kind)
{
    switch (kind) {
    case ImportKind::WidgetTheme:
        return tr("Widget Theme");
    case ImportKind::QuickAction:
        return tr("Quick Action");
    case ImportKind::Template:
        return tr("Templates");
    case ImportKind::SmartList:
        return tr("Smart List");
    }
    return {};
}

ImportSummaryLine describeStep(const QVariantMap &step)
{
    // The position in this table is the type number of the step: names[12] is "Delete the task".
    // Entries must not be reordered. The macro only marks the texts for translation; the lookup
    // happens below, in the language of the moment.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("ImportPayload", "Duplicate the task"),
        QT_TRANSLATE_NOOP("ImportPayload", "Change the title"),
        QT_TRANSLATE_NOOP("ImportPayload", "Change the notes"),
        QT_TRANSLATE_NOOP("ImportPayload", "Add subtasks"),
        QT_TRANSLATE_NOOP("ImportPayload", "Set the priority"),
        QT_TRANSLATE_NOOP("ImportPayload", "Toggle a tag"),
        QT_TRANSLATE_NOOP("ImportPayload", "Switch tags"),
        QT_TRANSLATE_NOOP("ImportPayload", "Clear tags"),
        QT_TRANSLATE_NOOP("ImportPayload", "Move to another list"),
        QT_TRANSLATE_NOOP("ImportPayload", "Set the repeat rule"),
        QT_TRANSLATE_NOOP("ImportPayload", "Set a location alarm"),
        QT_TRANSLATE_NOOP("ImportPayload", "Skip to the next occurrence"),
        QT_TRANSLATE_NOOP("ImportPayload", "Delete the task"),
        QT_TRANSLATE_NOOP("ImportPayload", "Complete the task"),
        QT_TRANSLATE_NOOP("ImportPayload", "Open the task's link"),
        QT_TRANSLATE_NOOP("ImportPayload", "Open the task in the calendar"),
        QT_TRANSLATE_NOOP("ImportPayload", "Clear the date"),
        QT_TRANSLATE_NOOP("ImportPayload", "Clear the time"),
        QT_TRANSLATE_NOOP("ImportPayload", "Clear the start date"),
        QT_TRANSLATE_NOOP("ImportPayload", "Set the date from the view"),
        QT_TRANSLATE_NOOP("ImportPayload", "Switch the alert"),
        QT_TRANSLATE_NOOP("ImportPayload", "Set the due date"),
        QT_TRANSLATE_NOOP("ImportPayload", "Set the start date"),
        QT_TRANSLATE_NOOP("ImportPayload", "Set the alert date"),
        QT_TRANSLATE_NOOP("ImportPayload", "Ask when run"),
        QT_TRANSLATE_NOOP("ImportPayload", "Nothing"),
        QT_TRANSLATE_NOOP("ImportPayload", "Add a timestamp to the notes"),
        QT_TRANSLATE_NOOP("ImportPayload", "Choose when run")};
    ImportSummaryLine line;
    const QVariant typeValue = step.value(QStringLiteral("type"));
    // A missing type gives an invalid QVariant, which cannot be converted, and becomes -1. The
    // range test after it keeps names[] from being read out of bounds, since this function also
    // gets steps that nobody has validated.
    const qint64 type = typeValue.canConvert<qint64>() ? typeValue.toLongLong() : -1;
    if (type < 0 || type > 27) {
        line.text = tr("Unknown step");
        return line;
    }
    line.text = tr(names[type]);
    const QString text = step.value(QStringLiteral("text")).toString();
    const QStringList texts = step.value(QStringLiteral("textArray")).toStringList();
    // The cut at 80 characters affects only the line shown; the payload keeps the whole text.
    if ((type == 1 || type == 2 || type == 5) && !text.isEmpty())
        line.text += QStringLiteral(": ") + text.left(80);
    // The texts are joined first and cut afterwards, so the line stays short however many entries
    // the list has.
    if ((type == 3 || type == 6 || type == 7 || type == 8) && !texts.isEmpty())
        line.text += QStringLiteral(": ") + texts.join(QStringLiteral(", ")).left(120);
    switch (type) {
    // Deleting the task and opening its link are marked whatever the step contains.
    case 12:
    case 14:
        line.marked = true;
        break;
    case 10:
        // A location alarm is marked only when it reads the current location. "current0" gives
        // "Set a location alarm: the current location" with a mark; another text is appended as it
        // stands, without one.
        if (text == QLatin1String("current0") || text == QLatin1String("current1")) {
            line.text += tr(": the current location");
            line.marked = true;
        } else if (!text.isEmpty()) {
            line.text += QStringLiteral(": ") + text.left(80);
        }
        break;
    default:
        break;
    }
    return line;
}

// Builds what the dialog shows. A widget theme or smart list yields only kind and title; a quick
// action adds a line for each step and choice, a template one for each task.
ImportSummary summary(const QVariantMap &payload, ImportKind kind)
{
    ImportSummary result;
    result.kindTitle = kindTitle(kind);
    const QVariant title = payload.value(QStringLiteral("title"));
    // Only a real text becomes the title; toString() alone would also turn a number into one.
    if (title.typeId() == QMetaType::QString)
        result.title = title.toString();
    if (kind == ImportKind::QuickAction) {
        const QVariantList steps = payload.value(QStringLiteral("actions")).toList();
        for (const QVariant &step : steps) {
            const QVariantMap map = step.toMap();
            result.lines.append(describeStep(map));
            // Choices follow directly after their step, one level deeper. One level is enough,
            // because checkStep refuses choices inside a choice. Each carries its own mark, so a
            // harmless step can be followed by a marked choice.
            for (const QVariant &option : map.value(QStringLiteral("select")).toList()) {
                ImportSummaryLine line = describeStep(option.toMap());
                line.depth = 1;
                result.lines.append(line);
            }
        }
    } else if (kind == ImportKind::Template) {
        const QVariantList tasks = payload.value(QStringLiteral("tasks")).toList();
        // The confirmation says how many tasks the template adds.
        if (!tasks.isEmpty())
            result.kindTitle +=
                QStringLiteral(": ") + TemplateRecords::tasksCountText(tasks.size());
        for (const QVariant &task : tasks) {
            const QString taskTitle = task.toMap().value(QStringLiteral("taskTitle")).toString();
            // An untitled task still gets its line, so the lines agree with the count in the kind
            // title.
            result.lines.append({taskTitle.isEmpty() ? tr("New Task") : taskTitle.left(120)});
        }
    }
    return result;
}

} // namespace jv::ImportPayload
