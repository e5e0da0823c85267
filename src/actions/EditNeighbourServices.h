// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace jv {

// What the edit transactions ask of the subsystems above them: the coordinator's review
// request, the task list's board drop, the settings sync's attachment folders, resolve records
// and per-item data upload. Each subsystem installs its part when it exists; until then the
// default services do nothing, except that resolve records are kept and the per-item data goes
// to the store writers' upload. Main thread.
class EditNeighbourServices
{
public:
    virtual ~EditNeighbourServices() = default;

    static EditNeighbourServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<EditNeighbourServices> services);

    // --- the application coordinator
    // May ask the system for a store review under the coordinator's own rules.
    virtual void requestReviewIfNeeded() = 0;

    // --- the task list
    // Applies a board column's value (date, priority, list or tag) to the item through the
    // change operations; `view` 10 to 13 names the board.
    virtual void dropItemOnBoardColumn(JVItem &item, const QString &columnTitle, int view,
                                       const List &list) = 0;

    // --- the settings sync
    // Moves an item's attachments folder from the old to the new item identifier.
    virtual void moveAttachmentsFolder(const QString &from, const QString &to) = 0;
    // The same keyed by external identifiers (restoring a deleted task).
    virtual void renameAttachmentsFolder(const QString &from, const QString &to) = 0;
    // Keeps a local copy of the item's attachments, for undoing its deletion.
    virtual void copyAttachments(const QString &externalIdentifier) = 0;
    // Hands over a record ("title", "creationDateInt", "prevID", maybe "isAttachments" and the
    // per-item values) that moves a new task's data to the identifier its reminder has once it
    // is fetched; the settings sync looks for the reminder 3 s later and then every 3 s.
    virtual void appendTempJorvaneData(const QVariantMap &record) = 0;
    // Uploads the per-item data "jorvaneData".
    virtual void uploadTasks() = 0;
};

class DefaultEditNeighbourServices : public EditNeighbourServices
{
public:
    void requestReviewIfNeeded() override {}
    void dropItemOnBoardColumn(JVItem &, const QString &, int, const List &) override {}
    void moveAttachmentsFolder(const QString &, const QString &) override {}
    void renameAttachmentsFolder(const QString &, const QString &) override {}
    void copyAttachments(const QString &) override {}
    void appendTempJorvaneData(const QVariantMap &record) override;
    void uploadTasks() override;

    // The records waiting for their reminders, and whether a look for them is requested.
    QList<QVariantMap> tempJorvaneData;
    bool isAlreadyWaitingForTempJorvaneData = false;
};

} // namespace jv
