// SPDX-License-Identifier: GPL-3.0-or-later

// The program's texts speak of this desktop: a launcher or taskbar icon, a click, the desktop's
// calendar accounts. This test reads every translatable source string under src/ (the texts of
// tr(), QCoreApplication::translate() and QT_TR_NOOP(), adjacent literals joined) and reports
// each that uses a word of another platform or of a touch screen, by file and line.

#include "testmain/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

struct Hit
{
    int line = 0;
    QString text;
    QString word;
};

// Words of another platform or of touch screens, as whole words, in any case.
const QList<QRegularExpression> &foreignWords()
{
    static const QList<QRegularExpression> words = [] {
        QList<QRegularExpression> list;
        for (const char *word : {"dock", "dock icon", "taps?", "tapp(ed|ing)", "swip(e|ed|es|ing)",
                                 "exchange", "finder", "menu bar extra", "this mac", "macos",
                                 "iphone", "ipad", "force touch", "command-click", "option-click",
                                 "control-click", "places and contacts", "open in reminders"})
            list.append(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(word)),
                                           QRegularExpression::CaseInsensitiveOption));
        return list;
    }();
    return words;
}

// The translatable strings of a source text with the line each starts on.
QList<std::pair<int, QString>> sourceStrings(const QString &text)
{
    // The call, an optional context literal (translate's first argument), then one or more
    // adjacent literals.
    // (Plain literals: moc reads this file too.)
    const QString quoted = QStringLiteral("\"(?:[^\"\\\\]|\\\\.)*\"");
    static const QRegularExpression call(
        QStringLiteral("(?:\\btr|\\btranslate|QT_TR_NOOP|QT_TRANSLATE_NOOP)\\s*\\(\\s*(?:") +
        quoted + QStringLiteral("\\s*,\\s*)?((?:") + quoted + QStringLiteral("\\s*)+)"));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QList<std::pair<int, QString>> found;
    QRegularExpressionMatchIterator calls = call.globalMatch(text);
    while (calls.hasNext()) {
        const QRegularExpressionMatch match = calls.next();
        QString joined;
        QRegularExpressionMatchIterator parts = literal.globalMatch(match.captured(1));
        while (parts.hasNext())
            joined += parts.next().captured(1);
        const int line = int(QStringView(text).left(match.capturedStart(0)).count(u'\n')) + 1;
        found.append({line, joined});
    }
    return found;
}

QList<Hit> scan(const QString &text)
{
    QList<Hit> hits;
    for (const auto &[line, string] : sourceStrings(text)) {
        for (const QRegularExpression &word : foreignWords()) {
            const QRegularExpressionMatch match = word.match(string);
            if (match.hasMatch()) {
                hits.append({line, string, match.captured(0)});
                break;
            }
        }
    }
    return hits;
}

} // namespace

class TestPlatformWords : public QObject
{
    Q_OBJECT

private slots:
    // The scan itself: which source texts it reports, on which line.
    void scanFindsForeignWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("a tap") << QStringLiteral("x = tr(\"Tap to add\");") << QList<int>{1};
        QTest::newRow("joined literals")
            << QStringLiteral("\n\nx = tr(\"Snooze when you ta\"\n       \"p here\");")
            << QList<int>{3};
        QTest::newRow("a word across joined literals")
            << QStringLiteral("\nx = tr(\"Choose the \"\n       \"Dock Icon\");") << QList<int>{2};
        QTest::newRow("translate with its context")
            << QStringLiteral("QCoreApplication::translate(\"Ctx\", \"Tapping arrows\")")
            << QList<int>{1};
        QTest::newRow("a word inside another is none")
            << QStringLiteral("tr(\"Tape and a dockyard\")") << QList<int>{};
        QTest::newRow("a literal outside tr is none")
            << QStringLiteral("QStringLiteral(\"Exchange\")") << QList<int>{};
        QTest::newRow("the desktop's words")
            << QStringLiteral("tr(\"Taskbar Icon\"); tr(\"Click anywhere\");") << QList<int>{};
    }

    void scanFindsForeignWords()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lines);
        QList<int> found;
        for (const Hit &hit : scan(text))
            found.append(hit.line);
        QCOMPARE(found, lines);
    }

    void sourceStringsUseThisDesktopsWords()
    {
        const QDir root(QStringLiteral(JV_SOURCE_DIR));
        QVERIFY2(root.exists(), qPrintable(root.path()));
        QStringList report;
        int strings = 0;
        QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            strings += int(sourceStrings(text).size());
            for (const Hit &hit : scan(text))
                report.append(QStringLiteral("src/%1:%2: \"%3\" (%4)")
                                  .arg(root.relativeFilePath(path))
                                  .arg(hit.line)
                                  .arg(hit.text, hit.word));
        }
        QVERIFY2(strings > 0, "no translatable strings found");
        QVERIFY2(report.isEmpty(),
                 qPrintable(QStringLiteral("a text in another platform's words:\n") +
                            report.join(QLatin1Char('\n'))));
    }
};

JV_TEST_MAIN(TestPlatformWords)
#include "tst_platformwords.moc"
