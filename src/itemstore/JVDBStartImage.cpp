// SPDX-License-Identifier: GPL-3.0-or-later

// The start image of the item store: read at start-up while the store loads, written after a
// refresh that published (or found unchanged) the store's items.

#include "itemstore/EditTransactionServices.h"
#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StartImage.h"
#include "itemstore/StoreBridge.h"
#include "platform/BackgroundRelease.h"
#include "platform/WorkQueue.h"
#include "platform/calstore/CalendarStore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace jv {

namespace {

const QString kSaveStartImage = QStringLiteral("saveStartImage");
// After a refresh: the image is written this long afterwards, once per interval.
constexpr double kStartImageDelaySeconds = 1.0;

std::optional<QString> storeRoot()
{
    const calstore::CalendarStore *store = StoreBridge::shared().eventStore();
    if (!store)
        return std::nullopt;
    return store->rootPath();
}

std::optional<QDate> shownDay()
{
    const std::optional<QDateTime> today = JVData::shared().today();
    if (!today)
        return std::nullopt;
    return today->date();
}

// The arrays go on the release thread: they may hold the last copy of a replaced array.
void releaseArrays(ItemArray &tasks, ItemArray &events)
{
    BackgroundRelease::release(std::exchange(tasks, ItemArray()));
    BackgroundRelease::release(std::exchange(events, ItemArray()));
}

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

bool sameFields(const JVItem &a, const JVItem &b)
{
    // isEqual leaves out four fields; the image must stand for the items whole.
    return a.isEqual(&b) && a.creationDate == b.creationDate &&
           a.modifiedDateInt == b.modifiedDateInt && a.remindersTags == b.remindersTags &&
           a.isFutureRecurring == b.isFutureRecurring;
}

bool sameInOrder(const ItemArray &a, const ItemArray &b)
{
    if (a.size() != b.size())
        return false;
    if (a.isSharedWith(b))
        return true;
    auto other = b.cbegin();
    for (const JVItem &item : a) {
        if (!sameFields(item, *other))
            return false;
        ++other;
    }
    return true;
}

} // namespace

bool JVDB::sameAsStartImage(const ItemArray &shownTasks, const ItemArray &shownEvents,
                            const ItemArray &tasks, const ItemArray &events)
{
    return sameInOrder(shownTasks, tasks) && sameInOrder(shownEvents, events);
}

void JVDB::loadStartImageInBackground()
{
    const std::optional<QString> root = storeRoot();
    const std::optional<QDate> day = shownDay();
    if (!root || !day)
        return;
    QPointer<JVDB> self(this);
    const quint64 generation = m_tasksGeneration;
    QThreadPool::globalInstance()->start([self, root = *root, day = *day, generation] {
        QElapsedTimer taken;
        taken.start();
        QString why;
        std::optional<StartImage::Contents> contents = StartImage::load(root, day, &why);
        if (!contents) {
            if (!why.isEmpty())
                qCInfo(lcItemStore, "start image not used: %s", qPrintable(why));
            return;
        }
        const qint64 ms = taken.elapsed();
        MainQueue::async([self, generation, ms, image = std::move(*contents)] {
            // Anything published meanwhile came from the store, and is newer.
            // Once the store's items were taken (even unchanged ones), the image is too late.
            if (!self || self->m_tasksGeneration != generation || self->m_hasPublishedTasks ||
                self->m_storeFetchTaken)
                return;
            qCInfo(lcItemStore, "start image: %lld tasks and %lld events, read in %lld ms",
                   qlonglong(image.tasks.size()), qlonglong(image.events.size()), qlonglong(ms));
            self->m_showsStartImage = true;
            self->m_imageOnDiskShown = true;
            self->m_published.tasksInList.clear();
            self->setTasksArray(image.tasks);
            BackgroundRelease::replace(self->m_published.eventsArray, image.events);
            self->refreshAllListCounts(image.tasks);
            self->postTasksPublished();
            self->postListsRefreshed();
        });
    });
}

void JVDB::beginStartImageCycle()
{
    if (!m_usesStartImage || m_compactList)
        return;
    // Before the fetch: a file changed from here on is newer than what the cycle reads.
    m_imageCycle = {m_published.tasksArray, m_published.eventsArray, nowNs(), true};
}

void JVDB::noteStartImagePublication()
{
    if (!m_imageCycle.valid)
        return;
    BackgroundRelease::replace(m_imageCycle.tasks, m_published.tasksArray);
    BackgroundRelease::replace(m_imageCycle.events, m_published.eventsArray);
    // What is shown now is no longer what the image on disk holds.
    m_imageOnDiskShown = false;
}

void JVDB::takeStoreArraysForImage(const ItemArray &tasks, const ItemArray &events)
{
    // Only while the arrays are still the image's: an edit or a publication since stays.
    if (!m_showsStartImage || !m_imageCycle.valid ||
        !m_published.tasksArray.isSharedWith(m_imageCycle.tasks) ||
        !m_published.eventsArray.isSharedWith(m_imageCycle.events))
        return;
    setTasksArray(tasks);
    BackgroundRelease::replace(m_published.eventsArray, events);
    BackgroundRelease::replace(m_imageCycle.tasks, tasks);
    BackgroundRelease::replace(m_imageCycle.events, events);
}

void JVDB::finishStartImageCycle(bool fetched)
{
    if (!m_usesStartImage)
        return;
    ImageArrays cycle = std::exchange(m_imageCycle, ImageArrays());
    if (!fetched) {
        releaseArrays(cycle.tasks, cycle.events);
        return;
    }
    m_storeFetchTaken = true;
    if (m_showsStartImage) {
        // The first fetch has been compared with the image: what is shown is the store's now.
        m_showsStartImage = false;
        if (!m_hasPublishedTasks) {
            m_hasPublishedTasks = true;
            emit publishedTasksConfirmed();
        }
    }
    // The published arrays stand for the store only when they are what this refresh published
    // or found unchanged, with no edit laid over them and none made in place since it began.
    if (!cycle.valid || m_compactList || !m_published.tasksArray.isSharedWith(cycle.tasks) ||
        !m_published.eventsArray.isSharedWith(cycle.events) ||
        !EditTransactionServices::shared().actionItems().isEmpty()) {
        releaseArrays(cycle.tasks, cycle.events);
        return;
    }
    // The image on disk holds what the store just confirmed.
    if (m_imageOnDiskShown)
        return;
    m_imageConfirmed = std::move(cycle);
    PerformScheduler::shared().perform(this, kSaveStartImage, kStartImageDelaySeconds,
                                       [this] { saveStartImage(); });
}

void JVDB::noteStoreChanged()
{
    m_storeChangedNs = nowNs();
}

void JVDB::saveStartImage()
{
    ImageArrays confirmed = std::exchange(m_imageConfirmed, ImageArrays());
    const std::optional<QString> root = storeRoot();
    const std::optional<QDate> day = shownDay();
    // Changed in place since (an edit shown before the store has it), or published again.
    if (!confirmed.valid || !root || !day || m_imageOnDiskShown ||
        !m_published.tasksArray.isSharedWith(confirmed.tasks) ||
        !m_published.eventsArray.isSharedWith(confirmed.events)) {
        releaseArrays(confirmed.tasks, confirmed.events);
        return;
    }
    // A file changed right before the refresh began: its change may not show in the stamps, so
    // the image would be refused; the stamps of every file are not taken for that (the image on
    // disk is of older files and goes).
    if (m_storeChangedNs >= confirmed.readNs - StartImage::kStampMarginNs) {
        releaseArrays(confirmed.tasks, confirmed.events);
        m_fileQueue.async([path = StartImage::pathFor(*root)] { QFile::remove(path); });
        return;
    }
    QPointer<JVDB> self(this);
    m_fileQueue.async([self, root = *root, day = *day, confirmed, cancel = m_cancelFileWrites] {
        if (cancel->load())
            return;
        StartImage::Contents contents{confirmed.tasks, confirmed.events, day};
        QString why;
        if (!StartImage::save(root, confirmed.readNs, contents, &why)) {
            qCInfo(lcItemStore, "start image not written: %s", qPrintable(why));
            return;
        }
        MainQueue::async([self, confirmed]() mutable {
            if (self && self->m_published.tasksArray.isSharedWith(confirmed.tasks) &&
                self->m_published.eventsArray.isSharedWith(confirmed.events))
                self->m_imageOnDiskShown = true;
            releaseArrays(confirmed.tasks, confirmed.events);
        });
    });
}

} // namespace jv
