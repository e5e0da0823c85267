// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives widgets in the running host on a copied fixture vdir: the host's own fetch writes the
// caches, items of a widget's view are found by name and clicked, and todoman reads back what
// a tick completed.

#include "testmain/FixtureCopy.h"

#include "extensions/widgets/WidgetHost.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetAppIntents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QTest>

namespace jv::test {

class WidgetHostDriver
{
public:
    // The fixture's lists ("All Lists" with "Buy milk" and "Pack for the trip", and `extra`
    // files by their path in the vdir) in a vdir of this run, and the caches of them written
    // by Refresh Data: in this process, or (`Refresh::byProgram`) by `jorvane-widgets`, which
    // leaves this process without a store connection, as a host is until its first tick.
    enum class Refresh { here, byProgram };
    bool prepare(const QString &home, const QMap<QString, QByteArray> &extra = {},
                 Refresh refresh = Refresh::here)
    {
        m_home = home;
        m_vdir = std::make_unique<FixtureCopy>(QStringLiteral("extensions/widgets/vdir"));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
            if (!m_vdir->write(it.key(), it.value()))
                return false;
        }
        qputenv("JORVANE_CALENDAR_ROOT", m_vdir->root().toLocal8Bit());
        JVWidgetManager::shared().setTiming({100, 50});
        if (refresh == Refresh::byProgram) {
            QProcess process;
            process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"),
                          {QStringLiteral("--perform"), QStringLiteral("RefreshData"),
                           QStringLiteral("--step-ms"), QStringLiteral("50")});
            return process.waitForFinished(120000) &&
                   process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        }
        bool refreshed = false;
        WidgetAppIntents::Timing timing;
        timing.stepMs = 50;
        WidgetAppIntents::performRefreshData([&refreshed] { refreshed = true; }, timing);
        return QTest::qWaitFor([&refreshed] { return refreshed; }, 60000);
    }

    QStringList completedSummaries() const
    {
        const QString config = m_home + QStringLiteral("/todoman.py");
        QFile file(config);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                      "time_format = \"%H:%M\"\ndefault_due = 0\n"
                                      "color = \"never\"\ncache_path = \"%2/todoman.sqlite3\"\n")
                           .arg(m_vdir->root(), m_home)
                           .toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // todoman refuses a locale that is not installed.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("todoman"),
                      {QStringLiteral("--config"), config, QStringLiteral("--porcelain"),
                       QStringLiteral("list"), QStringLiteral("--status"),
                       QStringLiteral("COMPLETED")});
        process.waitForFinished(60000);
        QStringList summaries;
        const QJsonArray tasks = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        for (const QJsonValue task : tasks)
            summaries.append(task.toObject().value(QLatin1String("summary")).toString());
        return summaries;
    }

    // Items a Repeater made are reached through the item tree, not the object tree; the first
    // shown one of that name.
    static QQuickItem *item(QQuickItem *from, const QString &name)
    {
        if (!from)
            return nullptr;
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = item(child, name))
                return found;
        }
        return nullptr;
    }

    static void click(QWidget *window, QQuickItem *item)
    {
        const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
    }

    ~WidgetHostDriver()
    {
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().reset();
        qunsetenv("JORVANE_CALENDAR_ROOT");
    }

private:
    QString m_home;
    std::unique_ptr<FixtureCopy> m_vdir;
};

} // namespace jv::test
