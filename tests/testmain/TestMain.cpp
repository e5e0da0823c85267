// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include <QDir>
#include <QHashSeed>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <ctime>

namespace jv::test {

namespace {

// The folder is made on the first call and each later call returns the same one, so the paths
// handed out stay valid until the process ends.
QTemporaryDir *temporaryHome()
{
    // Deliberately leaked until exit: it must outlive every test object.
    static QTemporaryDir *dir = [] {
        auto *d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/jorvane-test-XXXXXX"));
        // Deleting a QTemporaryDir removes its folder from disk. The lambda captures nothing
        // because atexit takes a plain function pointer, so it reaches the object by calling this
        // function again.
        std::atexit([] { delete temporaryHome(); });
        return d;
    }();
    return dir;
}

void setEnv(const char *name, const QByteArray &value)
{
    qputenv(name, value);
}

} // namespace

QString prepareEnvironment()
{
    setEnv("TZ", "Europe/Berlin");
    // The C library reads TZ again here, so its local time functions use the new zone.
    tzset();
    setEnv("LANG", "en_US.UTF-8");
    setEnv("LC_ALL", "en_US.UTF-8");
    setEnv("LANGUAGE", "en_US");
    std::setlocale(LC_ALL, "C.UTF-8");
    // The variable reaches programs a test starts, which inherit the environment; the call below
    // fixes the seed of this process.
    setEnv("QT_HASH_SEED", "0");
    QHashSeed::setDeterministicGlobalSeed();
    if (qEnvironmentVariableIsEmpty("JV_TEST_KEEP_PLATFORM"))
        setEnv("QT_QPA_PLATFORM", "offscreen");

    const QString home = temporaryHome()->path();
    const QStringList folders = {QStringLiteral("data"), QStringLiteral("config"),
                                 QStringLiteral("cache"), QStringLiteral("runtime"),
                                 QStringLiteral("home")};
    for (const QString &folder : folders)
        QDir(home).mkpath(folder);
    // XDG asks for a runtime folder that only its owner can enter, and Qt checks these permissions
    // when it looks the folder up.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("HOME", (home + QStringLiteral("/home")).toUtf8());
    setEnv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    setEnv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    setEnv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    setEnv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toUtf8());
    // The path overrides a developer may have set must not leak into tests.
    for (const char *name : {"JORVANE_CALENDAR_ROOT", "JORVANE_GROUP_DIR", "JORVANE_SYNC_DIR",
                             "JORVANE_CONFIG_DIR", "JORVANE_CACHE_DIR"})
        qunsetenv(name);
    return home;
}

void prepareApplication()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

QString dataPath(const QString &relative)
{
    return QStringLiteral(JV_TEST_DATA_DIR "/") + relative;
}

QString plainText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A mark is skipped and the character after it is taken unread, so "&&" yields one "&". A
        // lone "&" at the very end has nothing to mark and stays.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        result.append(text.at(i));
    }
    return result;
}

} // namespace jv::test
