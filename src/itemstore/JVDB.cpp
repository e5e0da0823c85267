#include "itemstore/JVDB.h"

#include "itemstore/CalendarColorCache.h"
#include "itemstore/EKBridge.h"
#include "itemstore/EKBridgeNotification.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QColor>
#include <QUuid>

namespace jv {

namespace {

QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QVariantMap rule(std::initializer_list<std::pair<const char *, QVariant>> entries)
{
    QVariantMap map;
    for (const auto &[key, value] : entries)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

List smartList(const QString &title, ListType type, int icon, const QColor &color,
               const QList<QVariantMap> &filters, int defaultView, bool showCalendars)
{
    return List::make(newIdentifier(), title, icon, color, QStringList(), QStringList(), type,
                      std::nullopt, std::nullopt, std::nullopt, std::nullopt, showCalendars, false,
                      false, defaultView, QString(), QString(), filters, {});
}

} // namespace

JVDB &JVDB::shared()
{
    return ItemStoreInstances::jvdb();
}

JVDB::JVDB()
    : listsArray(defaultLists())
    , m_workQueue(QStringLiteral("JVDB.Work"))
{}

JVDB::~JVDB()
{
    m_workQueue.shutdown();
}

QList<List> JVDB::defaultLists()
{
    const qlonglong scheduled = 1;
    QString withinDays = localized("Within %i days");
    withinDays.replace(QStringLiteral("%i"), QStringLiteral("3"));
    return {
        List::folder(localized("Smart Lists")),
        smartList(localized("All Lists"), ListType::All, 20, QColor(39, 69, 95), {}, 0, true),
        smartList(localized("Today"), ListType::NewFilter, 291, QColor(230, 103, 89),
                  {rule({{"type", scheduled}, {"not", false}, {"today", true}})}, 0, true),
        smartList(localized("High Priorities"), ListType::NewFilter, 274, QColor(251, 1, 91),
                  {rule({{"type", qlonglong(7)}, {"high", true}})}, 0, true),
        smartList(localized("Overdue"), ListType::NewFilter, 271,
                  QColor::fromRgbF(0.886f, 0.141f, 0.0f),
                  {rule({{"type", scheduled}, {"not", false}, {"overdue", true}})}, 0, true),
        smartList(withinDays, ListType::NewFilter, 238, QColor(255, 146, 125),
                  {rule({{"type", scheduled}, {"not", false}, {"ndays", qlonglong(3)}})}, 10, true),
        smartList(localized("Recent"), ListType::NewFilter, 267, QColor(64, 139, 209),
                  {rule({{"type", qlonglong(4)}, {"count", qlonglong(10)}})}, 10, true),
        smartList(QStringLiteral("#Later"), ListType::NewFilter, 226, QColor(149, 197, 227),
                  {rule({{"type", qlonglong(6)}, {"text", QStringLiteral("#Later")}})}, 0, true),
        smartList(localized("5 Scheduled tasks"), ListType::NewFilter, 372, QColor(230, 103, 29),
                  {rule({{"type", scheduled}, {"not", false}, {"count", qlonglong(5)}})}, 10, true),
        smartList(localized("10 Recently Completed Tasks"), ListType::NewFilter, 227,
                  QColor(152, 211, 159), {rule({{"type", qlonglong(9)}, {"count", qlonglong(10)}})},
                  10, false),
        List::folder(localized("Lists")),
    };
}

void JVDB::setup()
{
    standardEventsDate = JVData::shared().today();
    if (needsListMigration())
        migrateLists();
    else
        loadLists();
    loadCalendarColorCache();
    loadFiles();
    loadQuickActions();

    EKBridgeNotification &changes = EKBridgeNotification::shared();
    changes.stopObserving();
    changes.startObserving();

    if (!m_observingFocusFilter) {
        m_observingFocusFilter = true;
        JVUser::shared().defaults().observe(QStringLiteral("focusFilterActive"), this,
                                            [this] { focusFilterActiveChanged(); });
    }
}

void JVDB::focusFilterActiveChanged()
{
    NotificationCenter::defaultCenter().post(QStringLiteral("FocusFilterChangedNotification"));
    refreshData();
}

void JVDB::toggleFocusFilter()
{
    if (!JVUser::shared().boolValue(QStringLiteral("focusFilterActive")))
        return;
    const bool sounds = JVUser::shared().boolValue(QStringLiteral("sound3"));
    isFocusFilterOn = !isFocusFilterOn;
    if (sounds)
        NotificationServices::shared().soundEffect(isFocusFilterOn ? 6 : 9);
    refreshData();
}

void JVDB::clearCalendarCaches()
{
    _allRemindersListsCache.reset();
    _allEventCalendarsCache.reset();
    _selectedEventCalendars.reset();
    _selectedRemindersLists.reset();
}

void JVDB::resetEventStore()
{
    if (calstore::CalendarStore *store = EKBridge::shared().eventStore())
        store->reset();
    clearCalendarCaches();
}

void JVDB::scheduleEventStoreRefresh()
{
    // The store never needs the connection reset that older systems made between a write and
    // its commit.
}

} // namespace jv
