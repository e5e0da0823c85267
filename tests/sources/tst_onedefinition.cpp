// SPDX-License-Identifier: GPL-3.0-or-later

// A class of ours has one definition. Two definitions of one `jv::` class name in different
// files (fields, defaults or members that differ) compile without a word and link into one
// program, where the linker keeps one copy of each inline member for both: one file's code then
// constructs, copies and destroys the other's objects. Nothing in the built programs shows it
// reliably (two layouts of the same size leave identical symbols, and the linker has merged the
// rest), so this test reads every source file under src/ and reports each class, struct or
// union of namespace jv (nested classes by their full name) defined in more than one file.
// Classes in an unnamed namespace or inside a function body are each file's own and are not
// counted.

#include "SourceText.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

struct Definition
{
    QString name; // qualified, "jv::SavedLocation"
    int line = 0;
};

struct Scope
{
    enum class Kind { Namespace, Class, Internal, Transparent };
    Kind kind = Kind::Internal;
    QStringList names; // a namespace's names ("jv::calstore" gives two), a class's one
};

// The text from the last `;`, `{` or `}` before `position`, on one line.
QString headBefore(const QString &code, qsizetype position)
{
    qsizetype start = position;
    while (start > 0) {
        const QChar c = code.at(start - 1);
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            break;
        --start;
    }
    return code.mid(start, position - start).simplified();
}

// What the brace at the end of `head` opens.
Scope scopeOf(const QString &head)
{
    static const QRegularExpression namespacePattern(
        QStringLiteral(R"((?:^|\s)(?:inline\s+)?namespace\s*([\w:\s]*)$)"));
    static const QRegularExpression classPattern(QStringLiteral(
        R"((?:^|[\s:>])(enum\s+)?(?:class|struct|union)\s+)"
        R"((?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*)*([A-Za-z_][\w:]*)\s*(?:final\s*)?)"
        R"((?::(?!:)[^;{}]*)?$)"));
    static const QRegularExpression linkagePattern(QStringLiteral(R"(^extern\s*"\s*"$)"));

    if (const QRegularExpressionMatch match = namespacePattern.match(head); match.hasMatch()) {
        const QString names = match.captured(1).simplified().remove(QLatin1Char(' '));
        if (names.isEmpty())
            return {Scope::Kind::Internal, {}};
        return {Scope::Kind::Namespace, names.split(QStringLiteral("::"), Qt::SkipEmptyParts)};
    }
    if (const QRegularExpressionMatch match = classPattern.match(head);
        match.hasMatch() && match.captured(1).isEmpty())
        return {Scope::Kind::Class,
                match.captured(2).split(QStringLiteral("::"), Qt::SkipEmptyParts)};
    if (linkagePattern.match(head).hasMatch())
        return {Scope::Kind::Transparent, {}};
    // A function body, an initializer, an enumeration, a lambda: nothing in it has linkage of
    // its own, or it is not a class.
    return {Scope::Kind::Internal, {}};
}

// The classes of namespace jv that `text` defines, with the line of each.
QList<Definition> classDefinitions(const QString &text)
{
    const QString code = jvtest::codeWithoutDirectives(jvtest::codeOnly(text));
    QList<Definition> found;
    QList<Scope> stack;
    int line = 1;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (c == QLatin1Char('{')) {
            Scope scope = scopeOf(headBefore(code, i));
            bool internal = false;
            QStringList qualified;
            for (const Scope &outer : std::as_const(stack)) {
                internal = internal || outer.kind == Scope::Kind::Internal;
                qualified += outer.names;
            }
            if (scope.kind == Scope::Kind::Class && !internal) {
                qualified += scope.names;
                if (qualified.size() > 1 && qualified.first() == QLatin1String("jv")) {
                    // The line of the name, which may stand lines above its brace.
                    const qsizetype name = code.lastIndexOf(scope.names.last(), i);
                    const int above = int(code.mid(name, i - name).count(QLatin1Char('\n')));
                    found.append({qualified.join(QStringLiteral("::")), line - above});
                }
            }
            stack.append(scope);
        } else if (c == QLatin1Char('}') && !stack.isEmpty()) {
            stack.removeLast();
        }
    }
    return found;
}

// "jv::Name: a.h:3, b.h:9" for each class defined in more than one of `files` (path to text).
QStringList duplicates(const QMap<QString, QString> &files)
{
    QMap<QString, QStringList> places;
    QMap<QString, QStringList> filesOf;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        for (const Definition &definition : classDefinitions(it.value())) {
            places[definition.name].append(
                QStringLiteral("%1:%2").arg(it.key()).arg(definition.line));
            // Alternatives in one file under the preprocessor are one file's business.
            if (!filesOf[definition.name].contains(it.key()))
                filesOf[definition.name].append(it.key());
        }
    }
    QStringList report;
    for (auto it = filesOf.cbegin(); it != filesOf.cend(); ++it) {
        if (it.value().size() > 1)
            report.append(it.key() + QStringLiteral(": ") +
                          places.value(it.key()).join(QStringLiteral(", ")));
    }
    return report;
}

} // namespace

class TestOneDefinition : public QObject
{
    Q_OBJECT

private slots:
    // Planted files: the definitions found, by name and line, and what is not a definition of
    // a class of ours.
    void definitionsFound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("struct and class, with bases and final")
            << QStringLiteral(
                   "namespace jv {\n\nstruct SavedLocation\n{\n    int proximity = 1;\n};\n"
                   "class Pane final : public QWidget, private Base<int, 2>\n{\n};\n}\n")
            << QStringList{QStringLiteral("jv::SavedLocation@3"), QStringLiteral("jv::Pane@7")};
        QTest::newRow("nested namespaces and classes, after access labels and macros")
            << QStringLiteral("namespace jv::calstore {\nclass Store : public QObject\n{\n"
                              "    Q_OBJECT\npublic:\n    struct Options\n    {\n    };\n};\n"
                              "namespace inner { union Bits { int a; float b; }; }\n}")
            << QStringList{QStringLiteral("jv::calstore::Store@2"),
                           QStringLiteral("jv::calstore::Store::Options@6"),
                           QStringLiteral("jv::calstore::inner::Bits@10")};
        QTest::newRow("templates, attributes, inline namespace and extern C")
            << QStringLiteral(
                   "extern \"C\" {\nnamespace jv {\ninline namespace v1 {\n"
                   "template <typename T, int N = 3>\nstruct [[nodiscard]] Result\n{\n};\n}\n}\n}")
            << QStringList{QStringLiteral("jv::v1::Result@5")};
        QTest::newRow("not definitions of ours")
            << QStringLiteral(
                   "namespace jv {\nclass JVItem;\nenum class Kind { A, B };\n"
                   "enum class Wide : int { C };\nstruct Row;\n"
                   "template <> struct Traits<Row> { };\n"
                   "namespace {\nstruct Local { };\n}\n"
                   "void f()\n{\n    struct Inside { };\n    auto g = [] { struct L { }; };\n}\n"
                   "int values[] = {1, 2};\n"
                   "// struct Commented { };\nconst char *text = \"struct Quoted { }\";\n"
                   "#define MAKE struct Made {\n}\n"
                   "struct Outside { };\nnamespace other { struct Theirs { }; }\n")
            << QStringList{};
        QTest::newRow("a definition after a brace-initialised member")
            << QStringLiteral(
                   "namespace jv {\nclass Outer\n{\n    int a{0};\n    QList<int> b = {1};\n"
                   "    struct Inner\n    {\n    };\n};\n}\n")
            << QStringList{QStringLiteral("jv::Outer@2"), QStringLiteral("jv::Outer::Inner@6")};
    }

    void definitionsFound()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QStringList names;
        for (const Definition &definition : classDefinitions(text))
            names.append(definition.name + QLatin1Char('@') + QString::number(definition.line));
        QCOMPARE(names, found);
    }

    // Two files defining one name are reported with both places; one file's alternatives and
    // one name in two namespaces are not.
    void duplicatesReported_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("report");

        const QString first = QStringLiteral(
            "namespace jv {\nstruct SavedLocation\n{\n    int proximity = 1;\n};\n}\n");
        const QString second = QStringLiteral("#pragma once\nnamespace jv {\n\nstruct "
                                              "SavedLocation\n{\n    int proximity = 0;\n};\n}\n");
        QTest::newRow("two files")
            << QStringList{first, second}
            << QStringList{QStringLiteral("jv::SavedLocation: a.h:2, b.h:4")};
        QTest::newRow("one file") << QStringList{first} << QStringList{};
        QTest::newRow("alternatives in one file")
            << QStringList{QStringLiteral("namespace jv {\n#if A\nstruct Row { int a; };\n#else\n"
                                          "struct Row { long a; };\n#endif\n}\n")}
            << QStringList{};
        QTest::newRow("one name in two namespaces")
            << QStringList{first, QStringLiteral(
                                      "namespace jv::widgets {\nstruct SavedLocation { };\n}\n")}
            << QStringList{};
        QTest::newRow("unnamed namespace in the second file")
            << QStringList{first,
                           QStringLiteral(
                               "namespace jv {\nnamespace {\nstruct SavedLocation { };\n}\n}\n")}
            << QStringList{};
    }

    void duplicatesReported()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, report);
        QMap<QString, QString> files;
        for (qsizetype i = 0; i < texts.size(); ++i)
            files.insert(QString(QLatin1Char(char('a' + i))) + QStringLiteral(".h"), texts.at(i));
        QCOMPARE(duplicates(files), report);
    }

    void sourcesDefineEachClassOnce()
    {
        const QDir root(QStringLiteral(JV_SOURCE_DIR));
        QVERIFY2(root.exists(), qPrintable(root.path()));
        QMap<QString, QString> files;
        QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        int classes = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            classes += int(classDefinitions(text).size());
            files.insert(QStringLiteral("src/") + root.relativeFilePath(path), text);
        }
        QVERIFY2(classes > 0, "no class definitions found");
        const QStringList report = duplicates(files);
        QVERIFY2(report.isEmpty(),
                 qPrintable(QStringLiteral("a class of namespace jv defined in more than one file "
                                           "(one definition, or different names):\n") +
                            report.join(QLatin1Char('\n'))));
    }
};

JV_TEST_MAIN(TestOneDefinition)
#include "tst_onedefinition.moc"
