// SPDX-License-Identifier: GPL-3.0-or-later

// Settings keys and notification names are named by their constants (`SettingsKey`,
// `NotificationNames`), never spelled at the call: a misspelt text compiles and then reads the
// wrong setting or reaches no observer. This test reads every source file under src/ and
// reports each call of a settings or notification function whose key or name is a string
// literal, by file and line.

#include "SourceText.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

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
        {"post", kAnyReceiver},
        {"addObserver", kAnyReceiver},
        {"removeObservers", kAnyReceiver, true},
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
            list.append(QRegularExpression(receiver + QLatin1String(checked.function) +
                                           QStringLiteral(R"(\s*\(\s*)") + otherArguments +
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
                 qPrintable(QStringLiteral("a settings key or notification name spelt at the "
                                           "call instead of its constant:\n") +
                            report.join(QLatin1Char('\n'))));
    }
};

JV_TEST_MAIN(TestLiteralKeys)
#include "tst_literalkeys.moc"
