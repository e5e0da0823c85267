// SPDX-License-Identifier: GPL-3.0-or-later

#include "LocalNotices.h"

#include "NoticeDelivery.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimeZone>

#include <algorithm>

namespace jv {

namespace {

// Keeps the notices waiting for their time and those already delivered, and mirrors both lists and
// the button categories in one JSON file. arm sets a timer for the earliest due moment; checkDue
// then passes what is due to deliver, which hands it to the NoticeDelivery. Answers come back by
// server id and are matched against the delivered list. A change to the pending list has to be
// followed by arm, or the timer waits for the wrong moment. m_saved holds the file's last known
// bytes, so that unchanged content is neither written nor loaded again.
Q_LOGGING_CATEGORY(lcNotices, "jorvane.notices")

constexpr int kWatchIntervalMs = 60 * 1000;

// An invalid date becomes an empty string, which dateFromText reads back as an invalid date.
QString dateText(const QDateTime &date)
{
    return date.isValid() ? date.toString(Qt::ISODateWithMs) : QString();
}

QDateTime dateFromText(const QJsonValue &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

} // namespace

LocalNotices::LocalNotices(const QString &folder, NoticeDelivery *delivery, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_delivery(delivery)
{
    m_timer.setSingleShot(true);
    // Qt's coarse timers may be off by about 5 percent, which is three minutes on a wait of an
    // hour.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LocalNotices::checkDue);
    // The wall clock can jump (suspend, a set clock, another zone); a monotonic timer alone
    // would then fire late. The watch looks again every minute.
    m_watch.setInterval(kWatchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &LocalNotices::checkDue);
    // Without a delivery the notices are still recorded and announced through `delivered`, with
    // server id 0.
    if (m_delivery) {
        connect(m_delivery, &NoticeDelivery::actionInvoked, this, &LocalNotices::onAction);
        connect(m_delivery, &NoticeDelivery::closed, this, &LocalNotices::onClosed);
    }
    // Entries already overdue in the file are not delivered here: arm gives them a timer of 0 ms,
    // which fires from the event loop, so the creator has time to connect to the signals.
    reload();
}

QString LocalNotices::path() const
{
    return QDir(m_folder).filePath(QString::fromLatin1(kFileName));
}

void LocalNotices::reloadIfChanged()
{
    const std::optional<FileContent> content = AtomicFile::read(path());
    // A missing file compares as empty bytes. Our own writes are already in m_saved and cause no
    // reload.
    if ((content ? content->data : QByteArray()) != m_saved)
        reload();
}

void LocalNotices::reload()
{
    m_pending.clear();
    m_delivered.clear();
    QString error;
    const std::optional<FileContent> content = AtomicFile::read(path(), &error);
    m_saved = content ? content->data : QByteArray();
    if (content) {
        const QJsonObject root = QJsonDocument::fromJson(content->data).object();
        const QJsonObject categories = root.value(QStringLiteral("categories")).toObject();
        // Categories in the file replace those in memory as a whole. A file without any leaves the
        // present ones in force, unlike the two lists, which were emptied above.
        if (!categories.isEmpty())
            m_categories.clear();
        for (auto it = categories.constBegin(); it != categories.constEnd(); ++it) {
            QList<NoticeButton> buttons;
            for (const QJsonValue &button : it.value().toArray()) {
                const QJsonObject object = button.toObject();
                const QString identifier = object.value(QStringLiteral("identifier")).toString();
                // A button without an identifier is dropped, as its answer could not be told
                // apart.
                if (!identifier.isEmpty())
                    buttons.append({identifier, object.value(QStringLiteral("title")).toString()});
            }
            m_categories.insert(it.key(), buttons);
        }
        for (const QJsonValue &value : root.value(QStringLiteral("pending")).toArray()) {
            const QJsonObject object = value.toObject();
            Pending pending{
                NoticeRequest::fromJson(object.value(QStringLiteral("request")).toObject()),
                dateFromText(object.value(QStringLiteral("since")))};
            // Daily triggers are counted from `since`, so an unreadable value starts the count
            // now.
            if (!pending.since.isValid())
                pending.since = Clock::currentDateTime();
            if (!pending.request.identifier.isEmpty())
                m_pending.append(pending);
        }
        for (const QJsonValue &value : root.value(QStringLiteral("delivered")).toArray()) {
            const QJsonObject object = value.toObject();
            Delivered notice{
                NoticeRequest::fromJson(object.value(QStringLiteral("request")).toObject()),
                dateFromText(object.value(QStringLiteral("date"))),
                quint32(object.value(QStringLiteral("serverId")).toInteger())};
            if (notice.request.identifier.isEmpty())
                continue;
            // Lets the delivery accept answers to a notice shown before this load, perhaps by an
            // earlier run of the program. FreedesktopNotices ignores ids it does not know.
            if (m_delivery)
                m_delivery->adopt(notice.serverId);
            m_delivered.append(notice);
        }
    }
    arm();
}

void LocalNotices::save()
{
    // Inside a batch nothing is written; the flag records that a save is owed.
    if (m_batchDepth > 0) {
        m_dirty = true;
        return;
    }
    m_dirty = false;
    QJsonArray pending;
    for (const Pending &entry : std::as_const(m_pending)) {
        pending.append(QJsonObject{{QStringLiteral("request"), entry.request.toJson()},
                                   {QStringLiteral("since"), dateText(entry.since)}});
    }
    QJsonArray delivered;
    for (const Delivered &entry : std::as_const(m_delivered)) {
        delivered.append(QJsonObject{{QStringLiteral("request"), entry.request.toJson()},
                                     {QStringLiteral("date"), dateText(entry.date)},
                                     {QStringLiteral("serverId"), qint64(entry.serverId)}});
    }
    // QJsonObject keeps its keys sorted, so the same state gives the same bytes whatever the order
    // of the hash. The comparison with m_saved relies on that.
    QJsonObject categories;
    for (auto it = m_categories.constBegin(); it != m_categories.constEnd(); ++it) {
        QJsonArray buttons;
        for (const NoticeButton &button : it.value())
            buttons.append(QJsonObject{{QStringLiteral("identifier"), button.identifier},
                                       {QStringLiteral("title"), button.title}});
        categories.insert(it.key(), buttons);
    }
    const QJsonObject root{{QStringLiteral("version"), 1},
                           {QStringLiteral("categories"), categories},
                           {QStringLiteral("pending"), pending},
                           {QStringLiteral("delivered"), delivered}};
    // Last writer wins: the file is replaced whole, never merged.
    const QByteArray data = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (data == m_saved)
        return;
    if (!Paths::ensureFolder(m_folder)) {
        qCWarning(lcNotices) << "cannot create" << m_folder;
        return;
    }
    // The stamp is taken right before the write, so a conflict means that the file changed in
    // between. One more try with a fresh stamp replaces that change; a second conflict ends in the
    // warning below.
    FileResult result = AtomicFile::write(path(), data, FileStamp::of(path()));
    if (result.error == FileResult::Error::Conflict)
        result = AtomicFile::write(path(), data, FileStamp::of(path()));
    if (!result.ok()) {
        qCWarning(lcNotices) << "cannot write" << path() << result.description;
        return;
    }
    // Set only after a successful write, so that after a failure the next save tries again.
    m_saved = data;
}

void LocalNotices::add(const NoticeRequest &request)
{
    const QDateTime now = Clock::currentDateTime();
    // An identifier waits at most once: a new request replaces the waiting one.
    m_pending.removeIf(
        [&](const Pending &p) { return p.request.identifier == request.identifier; });
    // A request that will not fire any more is not stored, yet the waiting one with its identifier
    // is already gone. Adding such a request therefore amounts to cancelling.
    if (request.trigger.nextFireDate(now))
        m_pending.append({request, now});
    save();
    arm();
}

void LocalNotices::deliverNow(const NoticeRequest &request)
{
    // A waiting copy is dropped, or the same notice would appear again at its planned time.
    m_pending.removeIf(
        [&](const Pending &p) { return p.request.identifier == request.identifier; });
    deliver(request);
    save();
    arm();
}

QList<NoticeRequest> LocalNotices::pendingRequests() const
{
    QList<NoticeRequest> requests;
    for (const Pending &pending : m_pending)
        requests.append(pending.request);
    return requests;
}

void LocalNotices::removePending(const QStringList &identifiers)
{
    const qsizetype removed = m_pending.removeIf(
        [&](const Pending &p) { return identifiers.contains(p.request.identifier); });
    if (removed > 0) {
        save();
        arm();
    }
}

void LocalNotices::removeAllPending()
{
    if (m_pending.isEmpty())
        return;
    m_pending.clear();
    save();
    arm();
}

void LocalNotices::removeDelivered(const QStringList &identifiers)
{
    QList<Delivered> kept;
    QList<quint32> closing;
    for (const Delivered &notice : std::as_const(m_delivered)) {
        // A matching notice with server id 0 just leaves the list, as the server has nothing to
        // close.
        if (!identifiers.contains(notice.request.identifier))
            kept.append(notice);
        else if (notice.serverId != 0)
            closing.append(notice.serverId);
    }
    if (kept.size() == m_delivered.size())
        return;
    m_delivered = kept;
    save();
    // The server's answer that the notices closed finds them gone already.
    if (m_delivery) {
        for (quint32 serverId : std::as_const(closing))
            m_delivery->close(serverId);
    }
}

void LocalNotices::removeAllDelivered()
{
    QStringList identifiers;
    for (const Delivered &notice : std::as_const(m_delivered))
        identifiers.append(notice.request.identifier);
    removeDelivered(identifiers);
}

void LocalNotices::setCategories(const QHash<QString, QList<NoticeButton>> &categories)
{
    if (m_categories == categories)
        return;
    m_categories = categories;
    save();
}

bool LocalNotices::isAuthorised() const
{
    return m_delivery && m_delivery->isAuthorised();
}

std::optional<QDateTime> LocalNotices::dueMoment(const Pending &pending) const
{
    const NoticeTrigger &trigger = pending.request.trigger;
    // Counted from `since` and not from now, so that an occurrence that has passed but was not
    // delivered is still found.
    if (trigger.kind == NoticeTrigger::Kind::Daily)
        return trigger.nextFireDate(pending.since);
    // A one-off moment is worked out from the trigger alone and stays the same after it has
    // passed, which lets checkDue deliver an overdue notice late.
    if (!trigger.date.isValid() || !trigger.time.isValid())
        return std::nullopt;
    // Without a zone id the time is read in the device's present zone: a notice for 09:00 stays at
    // 09:00 local time when the device moves. With a zone id the moment is fixed.
    const QDateTime moment =
        trigger.timeZoneId.isEmpty()
            ? QDateTime(trigger.date, trigger.time)
            : QDateTime(trigger.date, trigger.time, QTimeZone(trigger.timeZoneId));
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}

std::optional<QDateTime> LocalNotices::nextDue() const
{
    std::optional<QDateTime> next;
    for (const Pending &pending : m_pending) {
        const std::optional<QDateTime> due = dueMoment(pending);
        // QDateTime compares moments, so entries in different zones sort correctly. Entries
        // without a moment are passed over.
        if (due && (!next || *due < *next))
            next = due;
    }
    return next;
}

void LocalNotices::checkDue()
{
    if (m_gate && !m_gate()) {
        arm();
        return;
    }
    // One reading of the clock serves the whole pass, so that all entries are judged against the
    // same moment.
    const QDateTime now = Clock::currentDateTime();
    QList<NoticeRequest> due;
    QList<Pending> kept;
    for (Pending pending : std::as_const(m_pending)) {
        const std::optional<QDateTime> moment = dueMoment(pending);
        if (!moment) {
            // A one-off moment that cannot be reached any more (a zone that skipped it).
            continue;
        }
        if (*moment > now) {
            kept.append(pending);
            continue;
        }
        due.append(pending.request);
        if (pending.request.trigger.kind == NoticeTrigger::Kind::Daily) {
            // The count restarts now, not at the missed moment. After three days switched off, a
            // daily notice is delivered once and not three times.
            pending.since = now;
            kept.append(pending);
        }
    }
    // An entry dropped for lack of a moment has to reach the file too, even when nothing was due.
    const bool changed = !due.isEmpty() || kept.size() != m_pending.size();
    // The list is settled before deliver emits its signal. A slot may add or remove pending
    // notices, and assigning afterwards would undo that.
    m_pending = kept;
    for (const NoticeRequest &request : std::as_const(due))
        deliver(request);
    if (changed)
        save();
    arm();
}

void LocalNotices::deliver(const NoticeRequest &request)
{
    // The server id of the notice shown earlier under this identifier lets the server swap it in
    // place; 0 asks for a new one.
    quint32 replaces = 0;
    for (const Delivered &notice : std::as_const(m_delivered)) {
        if (notice.request.identifier == request.identifier)
            replaces = notice.serverId;
    }
    // Keeps one delivered entry per identifier, the latest.
    m_delivered.removeIf(
        [&](const Delivered &d) { return d.request.identifier == request.identifier; });
    quint32 serverId = 0;
    if (m_delivery)
        serverId =
            m_delivery->show(request, m_categories.value(request.categoryIdentifier), replaces);
    // Recorded even if the server refused it, then with id 0. Saving is left to the callers, which
    // write once after all their changes.
    m_delivered.append({request, Clock::currentDateTime(), serverId});
    emit delivered(request);
}

void LocalNotices::onAction(quint32 serverId, const QString &actionKey)
{
    // Id 0 marks notices the server never showed. Several entries can share it, so it identifies
    // none.
    if (serverId == 0)
        return;
    const auto notice = std::find_if(m_delivered.cbegin(), m_delivered.cend(),
                                     [&](const Delivered &d) { return d.serverId == serverId; });
    if (notice == m_delivered.cend())
        return;
    // A copy, because a slot of `responded` may change m_delivered and leave the iterator
    // dangling.
    const NoticeRequest request = notice->request;
    // The key comes from outside the program. Only the default action and the buttons of the
    // notice's own category are let through.
    bool offered = actionKey == NoticeDelivery::kDefaultAction;
    for (const NoticeButton &button : m_categories.value(request.categoryIdentifier))
        offered = offered || button.identifier == actionKey;
    if (!offered)
        return;
    emit responded(request, actionKey);
}

void LocalNotices::onClosed(quint32 serverId)
{
    if (serverId == 0)
        return;
    // After removeDelivered the entry is already gone, so the server's confirmation causes no
    // second save.
    if (m_delivered.removeIf([&](const Delivered &d) { return d.serverId == serverId; }) > 0)
        save();
}

void LocalNotices::arm()
{
    const std::optional<QDateTime> next = nextDue();
    // With nothing to wait for, both timers stop and the idle program is not woken every minute.
    if (!next) {
        m_timer.stop();
        m_watch.stop();
        return;
    }
    // A moment an hour ago gives -3600000 and becomes 0, so the check runs on the next turn of the
    // event loop. A distant one is cut to kLongestTimerMs; checkDue then finds nothing due and
    // arms again.
    const qint64 ms =
        std::clamp<qint64>(Clock::currentDateTime().msecsTo(*next), 0, kLongestTimerMs);
    m_timer.start(int(ms));
    // Starting a running timer begins its interval anew, so frequent calls of arm could keep
    // pushing the watch back.
    if (!m_watch.isActive())
        m_watch.start();
}

} // namespace jv
