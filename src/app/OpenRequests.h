// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "UrlSchemeHandler.h"
#include "model/JVItem.h"
#include "model/List.h"

#include <QObject>
#include <QVariantMap>

class QWidget;

namespace jv {

// Requests from outside the main window (URLs, a task a URL created, a continued activity)
// to show a list or a task. Each acts at once when the main window is visible; otherwise it
// brings the windows titled with the product name forward and tries once more after 1.0 s
// (the retry never tries again). Also the application's answers to the URL scheme.
class OpenRequests : public QObject, public UrlSchemeActions
{
    Q_OBJECT

public:
    explicit OpenRequests(QObject *parent = nullptr);

    static OpenRequests &shared();

    // Answers a "jorvane3" URL; anything else is ignored.
    void handleURL(const QString &text);

    // --- the open requests; `retry` is the second form, which never tries again
    void openSpecificList(const List &list, bool retry = false);
    void openList(const QVariantMap &description, bool retry = false);
    void openTaskWithTitle(const QString &title, bool retry = false);
    void openTaskWithIdentifier(const QString &identifier, bool retry = false);
    void openTaskWithExternalIdentifier(const QString &identifier, bool retry = false);
    void openTask(const JVItem &item, bool retry = false);
    // After a URL created a task: shows it once the store has it.
    void openCreatedTask(bool success, const QString &externalIdentifier);

    // A continued activity: its user info is checked, stored under "HandOffDict" with
    // "HandOff" true, and the main window is told. False (nothing stored) for a bad record.
    bool continueUserActivity(const QVariantMap &userInfo);

    // --- UrlSchemeActions
    void addTasks(const UrlAddParameters &parameters, const QStringList &titles) override;
    void smartAdd(const QString &text) override;
    void openItem(const QString &identifier) override;
    void openNewTaskWindow() override;
    void openPage(UrlAction action) override;
    void confirmImport(ImportKind kind, const QVariantMap &payload) override;
    void refuseImport(ImportKind kind, const QString &error) override;
    void showTaskWithTitle(const QString &title) override;
    void showTaskWithExternalIdentifier(const QString &identifier) override;
    void showWidgetItem(const QString &identifier, const std::optional<QString> &listIdentifier,
                        int view) override;
    void search(const QString &keyword, const QString &listTitle) override;
    void openListDescription(const QVariantMap &description) override;
    std::optional<UrlGrammar::SelectedTask> selectedTask() const override;
    void sendReply(const QString &reply, bool carriesTitle) override;

    // The main window, when it exists.
    static QWidget *mainWindow();
    static bool isMainWindowVisible();

private:
    void bringForward();
    void later(std::function<void()> action);
    void showFoundItem(const JVItem &item);
};

} // namespace jv
