// SPDX-License-Identifier: GPL-3.0-or-later

// screenshots [--dark] [--icon-theme NAME] [--text-fit] [--screen WxH] OUTDIR [--vdir DIR]
//
// Renders each screen of the application offscreen into OUTDIR, one PNG per screen named after
// it, on a copy of a vdir (the test fixture unless --vdir names another) in a temporary home, so
// a reviewer sees every screen without a desktop and the user's own files are never touched.
// --icon-theme renders under the desktop icon theme NAME ("hicolor", "Adwaita", "breeze"), as a
// desktop with that theme would; without it, under the theme Qt finds by itself. --dark renders
// every screen in the dark theme (the screens that show both themes show dark twice).
// --screen renders on a screen of that size (the offscreen default is 800x600), a window larger
// than it made to fit it as the program does. --text-fit also reads every shown text against
// the room its widget has, in the one font family the test machines install, and lists each
// text cut without an ellipsis; the run then ends with status 1.

#include "ScreenSet.h"
#include "TextFit.h"
#include "app/Appearance.h"
#include "app/FrameAutosave.h"
#include "app/IntroWindow.h"
#include "integration/CompositionRoot.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/DeviceDefaults.h"
#include "model/JVUser.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <map>

#if defined(__SANITIZE_ADDRESS__)
// The tool renders every screen once and ends; what the screens' singletons still hold at exit
// is not worth failing the run for; the test command turns leak checks off the same way.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {

// The theme every screen starts in: 0 light, 1 dark (--dark).
int baseTheme = 0;
// Whether each screen's texts are read against their room (--text-fit), and how many were cut.
bool checkTextFit = false;
int cutTextCount = 0;

std::map<QString, screenshots::ScreenSetFunction> &screenSets()
{
    static std::map<QString, screenshots::ScreenSetFunction> sets;
    return sets;
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

// Where every widget of the window stands, to tell when its layout holds still.
QByteArray layoutOf(const QWidget &window)
{
    QByteArray places;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        const QRect rect = widget->isVisible() ? widget->geometry() : QRect();
        places += QByteArray::number(rect.x()) + ',' + QByteArray::number(rect.y()) + ',' +
                  QByteArray::number(rect.width()) + ',' + QByteArray::number(rect.height()) + ';';
    }
    return places;
}

// A window's panes take their sizes over several turns of the event loop (a splitter's sizes,
// a row's height once its text is set), later on a loaded machine: the texts are measured once
// the window's layout has held still for three turns 20 ms apart (at most ten seconds).
void settle(QWidget &window)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray last;
    int still = 0;
    while (still < 3 && clock.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray now = layoutOf(window);
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

bool save(QWidget &window, const QString &outDir, const QString &name, QTextStream &err)
{
    if (checkTextFit)
        jv::FrameAutosave::keepOnScreen(&window);
    window.show();
    QApplication::processEvents();
    if (checkTextFit) {
        settle(window);
        const QStringList cut = screenshots::cutTexts(window);
        for (const QString &text : cut)
            err << "screenshots: " << name << ": cut text: " << text << '\n';
        cutTextCount += int(cut.size());
    }
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (!window.grab().save(path)) {
        err << "screenshots: cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

class FileShooter : public screenshots::Shooter
{
public:
    FileShooter(QString outDir, QTextStream &err)
        : m_outDir(std::move(outDir))
        , m_err(err)
    {}
    bool save(QWidget &widget, const QString &name) override
    {
        return ::save(widget, m_outDir, name, m_err);
    }
    void setTheme(int theme) override
    {
        jv::Appearance::sharedInstance().setTheme(theme == 0 ? baseTheme : theme);
    }

private:
    QString m_outDir;
    QTextStream &m_err;
};

} // namespace

bool screenshots::registerScreenSet(const char *name, ScreenSetFunction render)
{
    screenSets().emplace(QString::fromLatin1(name), render);
    return true;
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    for (const char *folder : {"data", "config", "cache", "runtime", "calendars"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("JORVANE_CALENDAR_ROOT", home.filePath(QStringLiteral("calendars")).toUtf8());
    // The screen's size comes before the application: the offscreen platform reads it at start.
    QByteArray platform("offscreen");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--screen") != 0)
            continue;
        const QList<QByteArray> size = QByteArray(argv[i + 1]).split('x');
        const int width = size.value(0).toInt();
        const int height = size.value(1).toInt();
        if (size.size() != 2 || width < 320 || height < 240) {
            QTextStream(stderr) << "screenshots: --screen needs a size such as 1600x1000\n";
            return 2;
        }
        QFile config(home.filePath(QStringLiteral("screen.json")));
        if (!config.open(QIODevice::WriteOnly) ||
            config.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, "
                                        "\"y\": 0, \"width\": %1, \"height\": %2, "
                                        "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
                                        "\"dpr\": 1}]}")
                             .arg(width)
                             .arg(height)
                             .toUtf8()) <= 0)
            return 1;
        config.close();
        platform += ":configfile=" + QFile::encodeName(config.fileName());
    }
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    QTextStream err(stderr);

    QStringList arguments = QApplication::arguments().mid(1);
    QString vdir = QStringLiteral(JV_DEFAULT_VDIR);
    const qsizetype vdirFlag = arguments.indexOf(QStringLiteral("--vdir"));
    if (vdirFlag >= 0 && vdirFlag + 1 < arguments.size()) {
        vdir = arguments.at(vdirFlag + 1);
        arguments.remove(vdirFlag, 2);
    }
    if (arguments.removeAll(QStringLiteral("--dark")) > 0)
        baseTheme = 1;
    if (arguments.removeAll(QStringLiteral("--text-fit")) > 0) {
        checkTextFit = true;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        QApplication::setFont(font);
    }
    if (const qsizetype screenFlag = arguments.indexOf(QStringLiteral("--screen")); screenFlag >= 0)
        arguments.remove(screenFlag, 2);
    const qsizetype themeFlag = arguments.indexOf(QStringLiteral("--icon-theme"));
    if (themeFlag >= 0) {
        const QString theme = arguments.value(themeFlag + 1);
        if (theme.isEmpty() || theme.startsWith(QLatin1Char('-'))) {
            err << "screenshots: --icon-theme needs a theme name\n";
            return 2;
        }
        // The installed themes live in the data folders, which a session without a desktop's
        // platform theme does not search.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder))
                paths.append(folder);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
        if (!QIcon::hasThemeIcon(QStringLiteral("edit-find")) &&
            theme.compare(QStringLiteral("hicolor"), Qt::CaseInsensitive) != 0)
            err << "screenshots: icon theme " << theme << " is not installed\n";
        arguments.remove(themeFlag, 2);
    }
    if (arguments.size() != 1) {
        err << "usage: screenshots [--dark] [--icon-theme NAME] [--text-fit] [--screen WxH] "
               "OUTDIR [--vdir DIR]\n";
        return 2;
    }
    const QString outDir = arguments.constFirst();
    if (!QDir().mkpath(outDir) || !copyTree(vdir, home.filePath(QStringLiteral("calendars")))) {
        err << "screenshots: cannot prepare " << outDir << " or copy " << vdir << '\n';
        return 1;
    }

    jv::integration::installServices();
    jv::JVUser::shared().registerDefaults();
    jv::DeviceDefaults::registerLocalDefaults();
    jv::Appearance::sharedInstance().setTheme(baseTheme);
    bool ok = true;
    {
        // The intro window as a user with an unusable calendar folder sees it.
        const QString notAFolder = home.filePath(QStringLiteral("not-a-folder"));
        QFile file(notAFolder);
        if (file.open(QIODevice::WriteOnly))
            file.close();
        jv::calstore::CalendarStore::Options options;
        options.root = notAFolder;
        jv::StoreBridge::setStoreOptions(options);
        jv::IntroWindow intro;
        ok &= save(intro, outDir, QStringLiteral("intro-window"), err);
        jv::StoreBridge::setStoreOptions({});
    }
    jv::StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
    jv::JVData::shared().setup();

    // The store's first publication, or ten seconds.
    QEventLoop loop;
    QObject::connect(&jv::JVDB::shared(), &jv::JVDB::tasksPublished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    jv::JVDB::shared().refreshData();
    loop.exec();

    FileShooter shooter(outDir, err);
    for (const auto &[name, render] : screenSets()) {
        ok &= render(shooter);
        jv::Appearance::sharedInstance().setTheme(baseTheme);
    }
    if (cutTextCount > 0)
        err << "screenshots: " << cutTextCount << " texts cut without an ellipsis\n";
    return ok && cutTextCount == 0 ? 0 : 1;
}
