// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntentCommandLine.h"

#include "intents/IntentTypes.h"
#include "intents/IntentsService.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace jv::IntentCommandLine {

namespace {

// One option of the command line: its flag, the parameter it sets and how its text is read.
enum class Kind {
    Text,
    Number,
    Boolean,
    Date,
    List,
    ListView,
    Priority,
    GetType,
    Completion,
    Subtasks
};

struct Option
{
    const char *flag;
    const char *parameter;
    Kind kind;
};

struct Verb
{
    const char *name;
    const char *method;
    std::vector<Option> options;
};

const std::vector<Verb> &verbs()
{
    static const std::vector<Verb> table = {
        {"open-list", "OpenList", {{"list", "list", Kind::Text}, {"view", "view", Kind::ListView}}},
        {"get-tasks",
         "GetTasks",
         {{"type", "type", Kind::GetType},
          {"list", "list", Kind::Text},
          {"title", "title", Kind::Text},
          {"is-completed", "isCompleted", Kind::Completion},
          {"has-subtasks", "hasSubtasks", Kind::Subtasks}}},
        {"create",
         "CreateTask",
         {{"list", "list", Kind::Text},
          {"title", "title", Kind::Text},
          {"start", "startDate", Kind::Date},
          {"due", "dueDate", Kind::Date},
          {"alert", "alertDate", Kind::Date},
          {"priority", "priority", Kind::Priority},
          {"location", "location", Kind::Text},
          {"notes", "notes", Kind::Text},
          {"subtasks", "subtasks", Kind::List}}},
        {"edit",
         "EditTask",
         {{"task", "task", Kind::Text},
          {"completed", "isCompleted", Kind::Boolean},
          {"title", "title", Kind::Text},
          {"start", "startDate", Kind::Date},
          {"due", "dueDate", Kind::Date},
          {"alert", "alertDate", Kind::Date},
          {"priority", "priority", Kind::Priority},
          {"location", "location", Kind::Text},
          {"notes", "notes", Kind::Text},
          {"replace-notes", "replaceNotes", Kind::Boolean},
          {"subtasks", "subtasks", Kind::List},
          {"replace-subtasks", "replaceSubtasks", Kind::Boolean}}},
        {"run-quick-action",
         "RunQuickAction",
         {{"task", "task", Kind::Text},
          {"quick-action", "quickAction", Kind::Text},
          {"prompt-selection", "promptSelection", Kind::Number},
          {"prompt-text", "promptText", Kind::Text}}},
        {"delete", "DeleteTask", {{"task", "task", Kind::Text}}},
        {"list-options", "ListOptions", {}},
        {"quick-action-options", "QuickActionOptions", {}},
        {"prompt-options",
         "PromptSelectionOptions",
         {{"task", "task", Kind::Text}, {"quick-action", "quickAction", Kind::Text}}},
    };
    return table;
}

// A value by its name (the position in `names`) or by its number.
std::optional<int> named(const QString &text, std::initializer_list<const char *> names)
{
    int index = 0;
    for (const char *name : names) {
        if (text.toLower() == QLatin1String(name))
            return index;
        ++index;
    }
    bool ok = false;
    const int number = text.toInt(&ok);
    if (ok && number >= 0 && number < int(names.size()))
        return number;
    return std::nullopt;
}

std::optional<QVariant> valueFor(Kind kind, const QString &text)
{
    switch (kind) {
    case Kind::Text:
        return QVariant(text);
    case Kind::Number: {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
    }
    case Kind::Boolean: {
        const QString lower = text.toLower();
        if (lower == QLatin1String("true") || lower == QLatin1String("yes") ||
            lower == QLatin1String("1"))
            return QVariant(true);
        if (lower == QLatin1String("false") || lower == QLatin1String("no") ||
            lower == QLatin1String("0"))
            return QVariant(false);
        return std::nullopt;
    }
    case Kind::Date:
        if (!IntentParameters::dateComponentsFromText(text))
            return std::nullopt;
        return QVariant(text);
    case Kind::List:
        return QVariant(text.isEmpty() ? QStringList() : text.split(u','));
    case Kind::ListView:
        if (auto n = named(text, {"unknown", "list", "day", "week", "month", "board-date",
                                  "board-priority", "board-list", "board-tag"}))
            return QVariant(*n);
        return std::nullopt;
    case Kind::Priority:
        if (auto n = named(text, {"unknown", "none", "low", "medium", "high"}))
            return QVariant(*n);
        return std::nullopt;
    case Kind::GetType:
        if (auto n = named(text, {"unknown", "all", "list", "title"}))
            return QVariant(*n);
        return std::nullopt;
    case Kind::Completion:
        if (auto n = named(text, {"any", "completed", "not-completed"}))
            return QVariant(*n);
        return std::nullopt;
    case Kind::Subtasks:
        if (auto n = named(text, {"any", "has", "completed", "incomplete"}))
            return QVariant(*n);
        return std::nullopt;
    }
    return std::nullopt;
}

QJsonValue jsonOf(const QVariant &value)
{
    return QJsonValue::fromVariant(plainValue(value));
}

// A list named by its title stands for its identifier; an identifier stays as it is.
QString listIdentifierFor(QDBusConnection &bus, const QString &service, const QString &given)
{
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(service, IntentsService::kObjectPath,
                                       IntentsService::kInterface, QStringLiteral("ListOptions")),
        QDBus::Block, 120 * 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return given;
    QString byTitle;
    for (const QVariant &option : plainValue(reply.arguments().first()).toList()) {
        const QVariantMap entry = option.toMap();
        if (entry.value(QStringLiteral("identifier")).toString() == given)
            return given;
        if (byTitle.isEmpty() && entry.value(QStringLiteral("displayString")).toString() == given)
            byTitle = entry.value(QStringLiteral("identifier")).toString();
    }
    return byTitle.isEmpty() ? given : byTitle;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage: jorvane intent VERB [--key value]...\n"
        "\n"
        "Asks the running Jorvane for an intent and prints the answer as JSON.\n"
        "Dates are YYYY-MM-DD (a whole day) or YYYY-MM-DDTHH:MM (a time of that day).\n"
        "\n"
        "  open-list [--list ID] [--view list|day|week|month|board-date|board-priority|\n"
        "            board-list|board-tag]\n"
        "  get-tasks --type all|list|title [--list ID] [--title TEXT]\n"
        "            [--is-completed completed|not-completed]\n"
        "            [--has-subtasks has|completed|incomplete]\n"
        "  create [--title TEXT] [--list ID] [--start DATE] [--due DATE] [--alert DATE]\n"
        "         [--priority none|low|medium|high] [--location SAVED-PLACE] [--notes TEXT]\n"
        "         [--subtasks A,B,...]\n"
        "  edit --task ID [--completed true|false] [--title TEXT] [--start DATE] [--due DATE]\n"
        "       [--alert DATE] [--priority none|low|medium|high] [--location SAVED-PLACE]\n"
        "       [--notes TEXT] [--replace-notes=true|false] [--subtasks A,B,...]\n"
        "       [--replace-subtasks=true|false]\n"
        "  run-quick-action --task ID --quick-action TITLE [--prompt-selection N]\n"
        "                   [--prompt-text TEXT]\n"
        "  delete --task ID --yes\n"
        "  list-options | quick-action-options | prompt-options --quick-action TITLE [--task ID]\n"
        "\n"
        "Exit status: 0 success, 1 failure, 2 a wrong command line.\n");
}

Parsed parse(const QStringList &arguments)
{
    Parsed parsed;
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h") || arguments.first() == QLatin1String("help")) {
        parsed.help = true;
        return parsed;
    }
    const QString verbName = arguments.first();
    const auto verb = std::find_if(verbs().cbegin(), verbs().cend(), [&](const Verb &v) {
        return verbName == QLatin1String(v.name);
    });
    if (verb == verbs().cend()) {
        parsed.error = QStringLiteral("unknown verb “%1”").arg(verbName);
        return parsed;
    }
    Request request;
    request.method = QString::fromLatin1(verb->method);
    request.takesIntent = !verb->options.empty();
    bool confirmed = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString flag = arguments.at(i);
        if (!flag.startsWith(QLatin1String("--"))) {
            parsed.error = QStringLiteral("“%1” is no option").arg(flag);
            return parsed;
        }
        flag = flag.mid(2);
        if (flag == QLatin1String("help")) {
            parsed.help = true;
            return parsed;
        }
        if (flag == QLatin1String("yes") && request.method == QLatin1String("DeleteTask")) {
            confirmed = true;
            continue;
        }
        std::optional<QString> text;
        if (const qsizetype equals = flag.indexOf(u'='); equals >= 0) {
            text = flag.mid(equals + 1);
            flag = flag.left(equals);
        }
        const auto option =
            std::find_if(verb->options.cbegin(), verb->options.cend(),
                         [&](const Option &o) { return flag == QLatin1String(o.flag); });
        if (option == verb->options.cend()) {
            parsed.error = QStringLiteral("“%1” takes no option --%2").arg(verbName, flag);
            return parsed;
        }
        if (!text) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("--%1 needs a value").arg(flag);
                return parsed;
            }
            text = arguments.at(++i);
        }
        const std::optional<QVariant> value = valueFor(option->kind, *text);
        if (!value) {
            parsed.error = QStringLiteral("“%1” is no value for --%2").arg(*text, flag);
            return parsed;
        }
        request.intent.insert(QString::fromLatin1(option->parameter), *value);
    }
    if (request.method == QLatin1String("DeleteTask") && !confirmed) {
        parsed.error = QStringLiteral("delete removes the task: add --yes to confirm");
        return parsed;
    }
    parsed.request = request;
    return parsed;
}

QVariant plainValue(const QVariant &value)
{
    if (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        switch (argument.currentType()) {
        case QDBusArgument::MapType: {
            QVariantMap map;
            argument.beginMap();
            while (!argument.atEnd()) {
                argument.beginMapEntry();
                QString key;
                QDBusVariant entry;
                argument >> key >> entry;
                map.insert(key, plainValue(entry.variant()));
                argument.endMapEntry();
            }
            argument.endMap();
            return map;
        }
        case QDBusArgument::ArrayType: {
            QVariantList list;
            argument.beginArray();
            while (!argument.atEnd()) {
                QDBusVariant element;
                argument >> element;
                list << plainValue(element.variant());
            }
            argument.endArray();
            return list;
        }
        default:
            return argument.asVariant();
        }
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = plainValue(it.value());
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant &element : list)
            element = plainValue(element);
        return list;
    }
    return value;
}

int run(const QStringList &arguments, QTextStream &out, QTextStream &err, QDBusConnection bus,
        const QString &serviceName)
{
    const QString service = serviceName.isEmpty() ? IntentsService::kServiceName : serviceName;
    const Parsed parsed = parse(arguments);
    if (parsed.help) {
        out << usage();
        return 0;
    }
    if (!parsed.request) {
        err << "jorvane intent: " << parsed.error << "\n\n" << usage();
        return 2;
    }
    if (!bus.isConnected()) {
        err << "jorvane intent: no session bus\n";
        return 1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, IntentsService::kObjectPath, IntentsService::kInterface, parsed.request->method);
    QVariantMap intent = parsed.request->intent;
    const QString listKey = QStringLiteral("list");
    if (intent.contains(listKey))
        intent.insert(listKey, listIdentifierFor(bus, service, intent.value(listKey).toString()));
    if (parsed.request->takesIntent)
        call << intent;
    // The retries of a request take up to about six seconds, a first start of the program more.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 120 * 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        QJsonObject failure{{QStringLiteral("error"), reply.errorMessage()},
                            {QStringLiteral("dbusError"), reply.errorName()}};
        out << QJsonDocument(failure).toJson(QJsonDocument::Indented);
        return 1;
    }
    const QVariant answer = plainValue(reply.arguments().first());
    if (answer.typeId() == QMetaType::QVariantList) {
        out << QJsonDocument(jsonOf(answer).toArray()).toJson(QJsonDocument::Indented);
        return 0;
    }
    const QVariantMap response = answer.toMap();
    out << QJsonDocument(QJsonObject::fromVariantMap(response)).toJson(QJsonDocument::Indented);
    const int code = response.value(QStringLiteral("code")).toInt();
    return code == int(IntentResponseCode::Success) ||
                   code == int(IntentResponseCode::ContinueInApp)
               ? 0
               : 1;
}

} // namespace jv::IntentCommandLine
