// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppIntentsCommandLine.h"

#include "AppEntities.h"
#include "FocusFilter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace jv::AppIntentsCommandLine {

namespace {

// Runs one command against the suite and writes its result as JSON. run() picks the command:
// "entities" and "resolve" go through AppEntities and jsonOf, while "focus" stores a choice
// through FocusFilter and prints the outcome with statusOf. Usage errors go through wrong(), whose
// return value is the exit status, so run() can return it directly.
QJsonArray jsonOf(const QList<AppEntity> &entities)
{
    QJsonArray array;
    for (const AppEntity &entity : entities)
        array.append(QJsonObject{{QStringLiteral("id"), entity.id},
                                 {QStringLiteral("displayString"), entity.displayString}});
    return array;
}

// Reads everything back from the suite instead of taking a choice from the caller, so after a
// change the output shows what the suite holds. "active" comes from its own stored flag, not from
// the two arrays.
QJsonObject statusOf(const Defaults &suite)
{
    const FocusFilterChoice choice = FocusFilter::current(suite);
    return {{QStringLiteral("title"), FocusFilter::title()},
            {QStringLiteral("subtitle"), FocusFilter::subtitle(choice)},
            {QStringLiteral("lists"), QJsonArray::fromStringList(choice.lists)},
            {QStringLiteral("calendars"), QJsonArray::fromStringList(choice.calendars)},
            {QStringLiteral("active"), FocusFilter::isActive(suite)}};
}

void print(QTextStream &out, const QJsonDocument &document)
{
    // Indented JSON already ends with a line break, so none is added.
    out << document.toJson(QJsonDocument::Indented);
}

int wrong(QTextStream &err, const QString &problem)
{
    err << "jorvane-appintents: " << problem << "\n\n" << usage();
    return 2;
}

// Parts are not trimmed: "A,,B" gives "A" and "B", but "A, B" gives "A" and " B".
QStringList identifiers(const QString &text)
{
    QStringList result;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        result << part;
    return result;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "Usage: jorvane-appintents COMMAND\n"
        "\n"
        "  entities lists|calendars                the lists or calendars Jorvane offers\n"
        "  resolve ID...                           the lists and calendars with these identifiers\n"
        "  focus set [--lists A,B] [--calendars C] show only these lists and calendars\n"
        "  focus off                               show every list and calendar again\n"
        "  focus status                            what the filter holds now\n");
}

int run(const QStringList &arguments, Defaults &suite, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        out << usage();
        // The usage text goes to the normal output either way, but only an explicit request for
        // help counts as success.
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString command = arguments.first();
    if (command == QLatin1String("entities")) {
        if (arguments.size() != 2)
            return wrong(err, QStringLiteral("entities takes lists or calendars"));
        if (arguments.at(1) == QLatin1String("lists"))
            print(out, QJsonDocument(jsonOf(AppEntities::allEntities(suite, EntityKind::List))));
        else if (arguments.at(1) == QLatin1String("calendars"))
            print(out,
                  QJsonDocument(jsonOf(AppEntities::allEntities(suite, EntityKind::Calendar))));
        else
            return wrong(err, QStringLiteral("entities takes lists or calendars"));
        return 0;
    }
    if (command == QLatin1String("resolve")) {
        // Without identifiers this is empty, and the answer is two empty arrays with status 0.
        const QStringList wanted = arguments.mid(1);
        print(out, QJsonDocument(QJsonObject{
                       {QStringLiteral("lists"),
                        jsonOf(AppEntities::entities(suite, EntityKind::List, wanted))},
                       {QStringLiteral("calendars"),
                        jsonOf(AppEntities::entities(suite, EntityKind::Calendar, wanted))}}));
        return 0;
    }
    // From here on the command is "focus" with a verb; "focus" alone is reported as unknown too.
    if (command != QLatin1String("focus") || arguments.size() < 2)
        return wrong(err, QStringLiteral("unknown command “%1”").arg(arguments.join(u' ')));

    const QString verb = arguments.at(1);
    if (verb == QLatin1String("status") && arguments.size() == 2) {
        print(out, QJsonDocument(statusOf(suite)));
        return 0;
    }
    // "off" leaves this empty, so it stores two empty arrays and a false flag. "set" without
    // options does the same.
    FocusFilterChoice choice;
    if (verb == QLatin1String("set")) {
        for (qsizetype i = 2; i < arguments.size(); ++i) {
            QString flag = arguments.at(i);
            QString value;
            // Accepts "--lists=A,B" as well as "--lists A,B". The split is at the first equals
            // sign, so later ones stay in the value.
            if (const qsizetype equals = flag.indexOf(u'='); equals >= 0) {
                value = flag.mid(equals + 1);
                flag = flag.left(equals);
            } else if (i + 1 < arguments.size()) {
                // Advancing the index here keeps the loop from reading the value as the next
                // option.
                value = arguments.at(++i);
            } else {
                return wrong(err, QStringLiteral("%1 needs a value").arg(flag));
            }
            // Values are appended, so "--lists A --lists B" chooses both. Nothing is stored until
            // every argument has been read, so a wrong one leaves the saved filter as it was.
            if (flag == QLatin1String("--lists"))
                choice.lists << identifiers(value);
            else if (flag == QLatin1String("--calendars"))
                choice.calendars << identifiers(value);
            else
                return wrong(err, QStringLiteral("focus set takes no %1").arg(flag));
        }
    } else if (verb != QLatin1String("off") || arguments.size() != 2) {
        return wrong(err, QStringLiteral("focus takes set, off or status"));
    }
    const bool stored = FocusFilter::perform(suite, choice);
    // Printed before the result is checked, so a failed write still reports the suite's state,
    // with the message on the error stream and status 1.
    print(out, QJsonDocument(statusOf(suite)));
    if (!stored) {
        err << "jorvane-appintents: the settings could not be written\n";
        return 1;
    }
    return 0;
}

} // namespace jv::AppIntentsCommandLine
