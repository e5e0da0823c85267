// SPDX-License-Identifier: GPL-3.0-or-later

// Settings keys, notification names and perform names are named by their constants
// (`SettingsKey`, `NotificationNames`, `PerformNames`), never spelled at the call: a misspelt text
// compiles and then reads the wrong setting, reaches no observer or cancels nothing. This test
// reads every source file under src/ and reports each call of a settings, notification or
// perform function whose key or name is a string literal, by file and line.

#include "SourceText.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// What starts a string literal as an argument: a bare literal or one wrapped the usual ways.
const QString kLiteral = QStringLiteral(
    R"((?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QString::fromLatin1|)"
    R"(QString::fromUtf8|QString)\s*\(\s*)?(?:u8|u|L)?)"
    "\"");

// Receivers of the settings facade's shorthands, whose names are too common to look for on
// any object.
const QString kSettingsFacade = QStringLiteral(R"((?:JVUser::shared\(\)|\buser\(\)|\buser))");
// Any receiver, or none (a file's own posting helper).
const QString kAnyReceiver;

struct Checked
{
    const char *function;
    // Empty: any receiver or none.
    QString receiver;
    // The literal is the second argument (the first is the observer's context).
    bool secondArgument = false;
    // The argument is a settings key.
    bool settings = true;
};

// The functions whose key or name must come from a constant.
const QList<Checked> &checkedFunctions()
{
    static const QList<Checked> table = {
        // `JVUser`'s shorthands.
        {"object", kSettingsFacade},
        {"boolValue", kSettingsFacade},
        {"integer", kSettingsFacade},
        {"string", kSettingsFacade},
        {"array", kSettingsFacade},
        {"dictionary", kSettingsFacade},
        {"remove", kSettingsFacade},
        // The settings store (`Defaults`) and the facade's setter.
        {"setValue", kAnyReceiver},
        {"objectForKey", kAnyReceiver},
        {"boolForKey", kAnyReceiver},
        {"integerForKey", kAnyReceiver},
        {"doubleForKey", kAnyReceiver},
        {"stringForKey", kAnyReceiver},
        {"dataForKey", kAnyReceiver},
        {"dateForKey", kAnyReceiver},
        {"arrayForKey", kAnyReceiver},
        {"stringArrayForKey", kAnyReceiver},
        {"dictionaryForKey", kAnyReceiver},
        {"setBool", kAnyReceiver},
        {"setInteger", kAnyReceiver},
        {"setDouble", kAnyReceiver},
        {"setString", kAnyReceiver},
        {"removeObjectForKey", kAnyReceiver},
        {"observe", kAnyReceiver},
        // `NotificationCenter`, and the posting helpers files keep beside it.
        {"post", kAnyReceiver, false, false},
        {"addObserver", kAnyReceiver, false, false},
        {"removeObservers", kAnyReceiver, true, false},
        // Delayed performs: `JVAction`'s own take the name first, `PerformScheduler`'s and
        // `DelayedPerform`'s after the target.
        {"perform", kAnyReceiver, false, false},
        {"perform", kAnyReceiver, true, false},
        {"cancel", kAnyReceiver, false, false},
        {"cancel", kAnyReceiver, true, false},
    };
    return table;
}

struct Hit
{
    QString file;
    int line = 0;
    QString text;
};

QList<Hit> scan(const QString &file, const QString &text)
{
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> list;
        for (const Checked &checked : checkedFunctions()) {
            const QString receiver = checked.receiver.isEmpty()
                                         ? QStringLiteral(R"(\b)")
                                         : checked.receiver + QStringLiteral(R"(\s*(?:\.|->)\s*)");
            const QString otherArguments =
                checked.secondArgument ? QStringLiteral(R"([^,()]*,\s*)") : QString();
            // The argument may choose between two literals (`done ? "a:" : "b:"`).
            const QString choice = QStringLiteral(R"((?:[^,();?]*\?\s*)?)");
            list.append(QRegularExpression(receiver + QLatin1String(checked.function) +
                                           QStringLiteral(R"(\s*\(\s*)") + otherArguments + choice +
                                           kLiteral));
        }
        return list;
    }();
    const QString code = jvtest::codeOnly(text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<Hit> hits;
    QList<int> seenLines;
    for (const QRegularExpression &pattern : patterns) {
        QRegularExpressionMatchIterator it = pattern.globalMatch(code);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            const int line = int(code.left(match.capturedEnd()).count(QLatin1Char('\n'))) + 1;
            if (seenLines.contains(line))
                continue;
            const QString lineText = lines.value(line - 1).trimmed();
            seenLines.append(line);
            hits.append({file, line, lineText});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.line < b.line; });
    return hits;
}

// The keys registered in the settings registry (`X(name)` in model/SettingsKeys.h).
QSet<QString> registeredKeys(const QString &registryText)
{
    static const QRegularExpression entry(QStringLiteral(R"(^\s*X\((\w+)\))"),
                                          QRegularExpression::MultilineOption);
    QSet<QString> keys;
    QRegularExpressionMatchIterator it = entry.globalMatch(registryText);
    while (it.hasNext())
        keys.insert(it.next().captured(1));
    return keys;
}

// The constants of `text` that spell a registered settings key and are handed to a settings
// function: `const QString kShown = QStringLiteral("showCompleted");` and then
// `boolForKey(kShown)`. A source file's constant is looked for in that file; a header's, shared by
// every file that includes it, also in `otherCodes` (the other files, comments and texts blanked
// out), by its name or a qualified one (`AppKeys::Shown`). A constant of the same text used only
// as a dictionary's key is not one.
QList<Hit> keyConstants(const QString &file, const QString &text, const QSet<QString> &keys,
                        const QStringList &otherCodes = {})
{
    static const QRegularExpression definition(
        QStringLiteral(R"(\b(\w+)\s*(?:\[\s*\])?\s*(?:=\s*|\{\s*))") + kLiteral);
    const QString code = jvtest::codeOnly(text);
    const bool header = file.endsWith(QLatin1String(".h"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<Hit> hits;
    QRegularExpressionMatchIterator it = definition.globalMatch(code);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The literal's text, from the source (the code has it blanked out).
        const qsizetype open = match.capturedEnd() - 1;
        const qsizetype close = text.indexOf(QLatin1Char('"'), open + 1);
        if (close < 0 || !keys.contains(text.mid(open + 1, close - open - 1)))
            continue;
        qsizetype statement = match.capturedStart();
        while (statement > 0 && !QStringView(u";{}").contains(code.at(statement - 1)))
            --statement;
        static const QRegularExpression constant(QStringLiteral(R"(\bconst(?:expr)?\b)"));
        if (!constant.match(code.mid(statement, match.capturedStart() - statement)).hasMatch())
            continue;
        const QString name = match.captured(1);
        bool handed = false;
        for (const Checked &checked : checkedFunctions()) {
            if (!checked.settings)
                continue;
            const QString receiver = checked.receiver.isEmpty()
                                         ? QStringLiteral(R"(\b)")
                                         : checked.receiver + QStringLiteral(R"(\s*(?:\.|->)\s*)");
            const QRegularExpression use(
                receiver + QLatin1String(checked.function) +
                QStringLiteral(R"(\s*\(\s*(?:[^,();?]*\?\s*)?(?:QString\s*\(\s*)?)") +
                QStringLiteral(R"((?:\w+\s*::\s*)*)") + QRegularExpression::escape(name) +
                QStringLiteral(R"(\b)"));
            handed = use.match(code).hasMatch();
            if (header) {
                for (qsizetype k = 0; !handed && k < otherCodes.size(); ++k)
                    handed = use.match(otherCodes.at(k)).hasMatch();
            }
            if (handed)
                break;
        }
        if (!handed)
            continue;
        const int line = int(code.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
        hits.append({file, line, lines.value(line - 1).trimmed()});
    }
    return hits;
}

} // namespace

class TestLiteralKeys : public QObject
{
    Q_OBJECT

private slots:
    // A planted literal is found, with its line; constants, comments and other objects'
    // functions of the same name are not.
    void scanFindsLiterals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lines");

        QTest::newRow("facade read")
            << QStringLiteral(
                   "int a;\nbool b = JVUser::shared().boolValue(QStringLiteral(\"v3AutoSync\"));\n")
            << QList<int>{2};
        QTest::newRow("facade write, broken over lines")
            << QStringLiteral(
                   "JVUser::shared()\n    .setValue(\n        QStringLiteral(\"x\"), 1);")
            << QList<int>{3};
        QTest::newRow("facade through a reference")
            << QStringLiteral("JVUser &user = JVUser::shared();\nuser.integer(\"v3StartWeek\");")
            << QList<int>{2};
        QTest::newRow("store read")
            << QStringLiteral(
                   "x;\ny;\nDefaults::standard().boolForKey(QLatin1String(\"showCompleted\"));")
            << QList<int>{3};
        QTest::newRow("store write")
            << QStringLiteral("suite->setInteger(u\"previousView\"_s, 2);") << QList<int>{1};
        QTest::newRow("store observer")
            << QStringLiteral("defaults().observe(QString::fromLatin1(\"focusFilterActive\"), "
                              "this, [] {});")
            << QList<int>{1};
        QTest::newRow("post")
            << QStringLiteral(
                   "center.post(QStringLiteral(\"FetchFinishedNotification\"));\npost(\"x\");")
            << QList<int>{1, 2};
        QTest::newRow("observer")
            << QStringLiteral(
                   "center.addObserver(QStringLiteral(\"RefreshItemsNotification\"), this, f);")
            << QList<int>{1};
        QTest::newRow("observers removed by name")
            << QStringLiteral(
                   "center.removeObservers(this, QStringLiteral(\"DateSelectedNotification\"));")
            << QList<int>{1};
        QTest::newRow("delayed performs and their cancels")
            << QStringLiteral(
                   "perform(QStringLiteral(\"runAction\"), {}, 1.0, f);\n"
                   "PerformScheduler::shared().cancel(this, "
                   "QStringLiteral(\"openFav:\"));\n"
                   "DelayedPerform::perform(this, QStringLiteral(\"x\"), {}, 0.1, f);\n"
                   "cancel(done ? QStringLiteral(\"a:\")\n"
                   "            : QStringLiteral(\"b:\"), identifier);\n"
                   "scheduler.perform(\n    this, QStringLiteral(\"n%1\").arg(1), 2, f);")
            << QList<int>{1, 2, 3, 4, 7};
        QTest::newRow("performs by their constants")
            << QStringLiteral("cancel(PerformNames::completeTaskCommitAction, identifier);\n"
                              "scheduler.perform(this, PerformNames::hideBanner, 2.0, f);\n"
                              "cancel(done ? PerformNames::a : PerformNames::b, identifier);\n"
                              "perform(name, {}, 0.1, [] { post(NotificationNames::X); });")
            << QList<int>{};
        QTest::newRow("constants")
            << QStringLiteral(
                   "JVUser::shared().boolValue(SettingsKey::v3AutoSync);\n"
                   "center.post(NotificationNames::FetchFinished);\n"
                   "standard.setBool(settingsKeyName(SettingsKey::showCompleted), true);")
            << QList<int>{};
        QTest::newRow("comments and texts")
            << QStringLiteral("// post(\"FetchFinishedNotification\")\n"
                              "/* user.integer(\"v3StartWeek\") */\n"
                              "const char *help = \"call boolForKey(\\\"x\\\") first\";\n"
                              "const char *raw = R\"(post(\"y\"))\";")
            << QList<int>{};
        QTest::newRow("other objects' functions of the same name")
            << QStringLiteral("map.remove(QStringLiteral(\"title\"));\n"
                              "json.object(\"x\");\nconst int n = integer(\"priority\");\n"
                              "repost(\"x\");\nmy_post(\"x\");")
            << QList<int>{};
    }

    void scanFindsLiterals()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lines);
        QList<int> found;
        for (const Hit &hit : scan(QStringLiteral("sample.cpp"), text))
            found.append(hit.line);
        QCOMPARE(found, lines);
    }

    // A constant spelling a registered key and handed to a settings function is found, a
    // header's also where another file hands it on; one of the same text used as a dictionary's
    // key, one of another text, one taken from the registry, a variable and a source file's
    // constant named alike in another file are not.
    void keyConstantsFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QList<int>>("lines");

        QTest::newRow("store read")
            << QStringLiteral("sample.cpp")
            << QStringLiteral(
                   "namespace {\nconst QString kShown = QStringLiteral(\"showCompleted\");\n}\n"
                   "bool f() { return standard().boolForKey(kShown); }")
            << QString() << QList<int>{2};
        QTest::newRow("facade and store write, other spellings")
            << QStringLiteral("sample.cpp")
            << QStringLiteral("constexpr char kSorts[] = \"v3Sorts\";\n"
                              "static const QLatin1StringView kLocations{\"v3Locations\"};\n"
                              "void f()\n{\n    JVUser::shared().object(QString(kSorts));\n"
                              "    suite.setValue(kLocations, QVariant());\n}")
            << QString() << QList<int>{1, 2};
        QTest::newRow("a dictionary's key")
            << QStringLiteral("sample.cpp")
            << QStringLiteral("const QString kCurrentView = QStringLiteral(\"currentView\");\n"
                              "int f(const QVariantMap &widget) { return "
                              "widget.value(kCurrentView).toInt(); }")
            << QString() << QList<int>{};
        QTest::newRow("not a registered key, from the registry, not constant")
            << QStringLiteral("sample.cpp")
            << QStringLiteral(
                   "const QString kOther = QStringLiteral(\"notAKeyOfOurs\");\n"
                   "const QString kFromRegistry = settingsKeyName(SettingsKey::v3Sorts);\n"
                   "QString name = QStringLiteral(\"v3Sorts\");\n"
                   "void f() { standard().boolForKey(kOther); standard().boolForKey(kFromRegistry);"
                   " standard().boolForKey(name); }")
            << QString() << QList<int>{};
        QTest::newRow("a shared header's constant handed on by another file")
            << QStringLiteral("Keys.h")
            << QStringLiteral("namespace jv::Keys {\n"
                              "inline constexpr QLatin1StringView Shown{\"showCompleted\"};\n"
                              "inline constexpr QLatin1StringView Other{\"notAKeyOfOurs\"};\n}")
            << QStringLiteral("bool f() { return Defaults::standard().boolForKey(Keys::Shown)"
                              " && standard().boolForKey(jv::Keys::Other); }")
            << QList<int>{2};
        QTest::newRow("a shared header's constant only a dictionary's key elsewhere")
            << QStringLiteral("Keys.h")
            << QStringLiteral("inline const QString kCurrentView = "
                              "QStringLiteral(\"currentView\");")
            << QStringLiteral("int f(const QVariantMap &m) { return "
                              "m.value(Keys::kCurrentView).toInt(); }")
            << QList<int>{};
        QTest::newRow("a source file's constant, a name alike handed on elsewhere")
            << QStringLiteral("sample.cpp")
            << QStringLiteral("const QString kShown = QStringLiteral(\"showCompleted\");")
            << QStringLiteral("bool f() { return standard().boolForKey(kShown); }") << QList<int>{};
    }

    void keyConstantsFound()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, elsewhere);
        QFETCH(QList<int>, lines);
        const QSet<QString> keys{QStringLiteral("showCompleted"), QStringLiteral("v3Sorts"),
                                 QStringLiteral("v3Locations"), QStringLiteral("currentView")};
        QList<int> found;
        const QStringList otherCodes =
            elsewhere.isEmpty() ? QStringList() : QStringList{jvtest::codeOnly(elsewhere)};
        for (const Hit &hit : keyConstants(file, text, keys, otherCodes))
            found.append(hit.line);
        QCOMPARE(found, lines);
    }

    // Every registered key is spelled once, in the registry: a file's own constant of the same
    // text would go on reading the old key after a rename. The platform layer lies below the
    // registry and keeps its own names.
    void sourcesKeepNoOwnConstantOfARegisteredKey()
    {
        const QDir root(QStringLiteral(JV_SOURCE_DIR));
        QFile registry(root.filePath(QStringLiteral("model/SettingsKeys.h")));
        QVERIFY2(registry.open(QIODevice::ReadOnly), qPrintable(registry.fileName()));
        const QSet<QString> keys = registeredKeys(QString::fromUtf8(registry.readAll()));
        QVERIFY2(keys.size() > 100, "the registry's keys were not found");
        // Every file first: a header's constant is handed on in the files that include it.
        QStringList names;
        QStringList texts;
        QStringList codes;
        QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            names.append(root.relativeFilePath(path));
            texts.append(QString::fromUtf8(file.readAll()));
            codes.append(jvtest::codeOnly(texts.constLast()));
        }
        QStringList report;
        for (qsizetype k = 0; k < names.size(); ++k) {
            const QString &name = names.at(k);
            if (name.startsWith(QLatin1String("platform/")) ||
                name.startsWith(QLatin1String("model/SettingsKeys.")))
                continue;
            for (const Hit &hit : keyConstants(name, texts.at(k), keys, codes))
                report.append(
                    QStringLiteral("src/%1:%2: %3").arg(hit.file).arg(hit.line).arg(hit.text));
        }
        QVERIFY2(
            report.isEmpty(),
            qPrintable(QStringLiteral("a registered settings key spelt as a file's own "
                                      "constant instead of settingsKeyName(SettingsKey::...):\n") +
                       report.join(QLatin1Char('\n'))));
    }

    void sourcesNameNoKeyOrNotificationAsLiteral()
    {
        const QDir root(QStringLiteral(JV_SOURCE_DIR));
        QVERIFY2(root.exists(), qPrintable(root.path()));
        QStringList report;
        int files = 0;
        QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            const QString name = root.relativeFilePath(path);
            for (const Hit &hit : scan(name, QString::fromUtf8(file.readAll())))
                report.append(
                    QStringLiteral("src/%1:%2: %3").arg(hit.file).arg(hit.line).arg(hit.text));
        }
        QVERIFY2(files > 0, "no source files found");
        QVERIFY2(report.isEmpty(),
                 qPrintable(QStringLiteral("a settings key, notification name or perform name "
                                           "spelt at the call instead of its constant:\n") +
                            report.join(QLatin1Char('\n'))));
    }
};

JV_TEST_MAIN(TestLiteralKeys)
#include "tst_literalkeys.moc"
