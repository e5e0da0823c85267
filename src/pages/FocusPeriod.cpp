// SPDX-License-Identifier: GPL-3.0-or-later

#include "FocusPeriod.h"

#include "itemstore/FocusPeriodFiles.h"
#include "itemstore/JVData.h"
#include "model/JVUserValues.h"
#include "platform/DateConversion.h"

namespace jv {

namespace {

// Runs one focus period from start to finish. Entering focus sets the flags and opens a record in
// the view state of JVData; the counting methods raise the members and copy them into that record;
// ending turns the record into a finished file or drops it. takeCountsFromRecord goes the other
// way and fills the members from a record that is already there.
const QString kStartTime = QStringLiteral("startTime");
const QString kEndTime = QStringLiteral("endTime");
const QString kTaskCount = QStringLiteral("taskCount");
const QString kSubtaskCount = QStringLiteral("subtaskCount");
const QString kActions = QStringLiteral("actions");

} // namespace

// Hours are not wrapped at a day, and a negative count shows as zero: 3725 seconds give "01:02"
// and "05", 360000 give "100:00" and "00".
std::pair<QString, QString> FocusPeriod::elapsedTimeStrings(qint64 seconds)
{
    const qint64 s = std::max<qint64>(seconds, 0);
    return {QString::asprintf("%02lld:%02lld", s / 3600, (s / 60) % 60),
            QString::asprintf("%02lld", s % 60)};
}

FocusPeriod::FocusPeriod(JVData &data)
    : m_data(data)
{}

bool FocusPeriod::isRunningRecord(const QVariantMap &record)
{
    return SettingsValue::integer(record.value(kStartTime)).has_value() &&
           !SettingsValue::integer(record.value(kEndTime)).has_value();
}

void FocusPeriod::begin(const QVariantMap &entry, const QList<List> &lists, const QDateTime &now)
{
    m_onFocus = true;
    m_data.viewState().setFocusRunning(true);
    // Resuming stops here with the flags set, so the old start time stays and the elapsed time
    // runs on. The counts are not read back here; takeCountsFromRecord does that.
    if (isRunningRecord(m_data.currentFocusData()))
        return;
    const QVariant identifier = entry.value(QStringLiteral("identifier"));
    const std::optional<qint64> view = SettingsValue::integer(entry.value(QStringLiteral("view")));
    // Without a text identifier and an integer view no record is made, although focus mode is
    // already on.
    if (!SettingsValue::isText(identifier) || !view)
        return;
    QString title;
    for (const List &list : lists) {
        if (list.identifier == identifier.toString()) {
            title = list.title.value_or(QString());
            break;
        }
    }
    m_data.setCurrentFocusData({{kStartTime, toReferenceSeconds(now)},
                                {QStringLiteral("identifier"), identifier.toString()},
                                {QStringLiteral("view"), *view},
                                {QStringLiteral("title"), title}});
}

FocusPeriod::Ending FocusPeriod::end(const QDateTime &now)
{
    m_onFocus = false;
    m_data.viewState().setFocusRunning(false);
    QVariantMap record = m_data.currentFocusData();
    const std::optional<qint64> start = SettingsValue::integer(record.value(kStartTime));
    const qint64 nowSeconds = toReferenceSeconds(now);
    Ending ending = Ending::Saved;
    // The members decide, not the counts in the record. With nothing done, a period begun at 1000
    // is dropped at 1059 and kept at 1060, while one counted task keeps it at any length.
    if (m_taskCount == 0 && m_subtaskCount == 0 && m_actions.isEmpty() &&
        (!start || nowSeconds - *start < kMinimumSeconds)) {
        FocusPeriodFiles::removeActiveFocusFile();
        ending = Ending::Discarded;
    } else {
        record.insert(kEndTime, nowSeconds);
        record.insert(kTaskCount, m_taskCount);
        record.insert(kSubtaskCount, m_subtaskCount);
        record.insert(kActions, m_actions);
        FocusPeriodFiles::endFocusPeriod(record);
    }
    m_taskCount = 0;
    m_subtaskCount = 0;
    m_actions.clear();
    // An empty record fails isRunningRecord, so the next begin opens a new one instead of resuming
    // this one.
    m_data.setCurrentFocusData({});
    return ending;
}

// A field that is missing or of another type leaves its member as it was.
void FocusPeriod::takeCountsFromRecord()
{
    const QVariantMap &record = m_data.currentFocusData();
    if (const auto tasks = SettingsValue::integer(record.value(kTaskCount)))
        m_taskCount = int(*tasks);
    if (const auto subtasks = SettingsValue::integer(record.value(kSubtaskCount)))
        m_subtaskCount = int(*subtasks);
    const QVariant actions = record.value(kActions);
    if (SettingsValue::isList(actions))
        m_actions = actions.toList();
}

// Puts the whole record back with one key changed, so the view state keeps step with the members.
void FocusPeriod::store(const QString &key, const QVariant &value)
{
    QVariantMap record = m_data.currentFocusData();
    record.insert(key, value);
    m_data.setCurrentFocusData(record);
}

void FocusPeriod::countTask()
{
    if (!m_onFocus)
        return;
    store(kTaskCount, ++m_taskCount);
}

void FocusPeriod::countSubtask()
{
    if (!m_onFocus)
        return;
    store(kSubtaskCount, ++m_subtaskCount);
}

void FocusPeriod::addAction(const QVariantMap &action)
{
    if (!m_onFocus)
        return;
    m_actions << action;
    store(kActions, m_actions);
}

std::optional<qint64> FocusPeriod::startTime() const
{
    return SettingsValue::integer(m_data.currentFocusData().value(kStartTime));
}

// Negative when `now` lies before the start; elapsedTimeStrings shows that as zero.
std::optional<qint64> FocusPeriod::elapsedSeconds(const QDateTime &now) const
{
    const std::optional<qint64> start = startTime();
    if (!start)
        return std::nullopt;
    return toReferenceSeconds(now) - *start;
}

} // namespace jv
