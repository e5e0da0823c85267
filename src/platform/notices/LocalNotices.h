// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NoticeRequest.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace jv {

class NoticeDelivery;

// The local notification centre: pending requests with their triggers, the notices already
// delivered, the button sets by category, and the answers. Pending and delivered notices are
// kept in "notices.json" in a folder (the app-group folder), replaced whole on every change, so
// the notifier program can deliver them while the application does not run. Timers follow the
// wall clock (`Clock`): the next due moment is re-checked at least once a minute, so a suspend,
// a clock change or a time-zone change delays no notice by more than that.
//
// Main thread only.
class LocalNotices : public QObject
{
    Q_OBJECT

public:
    // A notice shown by the server.
    struct Delivered
    {
        NoticeRequest request;
        QDateTime date;       // when it was shown
        quint32 serverId = 0; // the server's number; 0 when it could not be shown
    };

    static constexpr const char *kFileName = "notices.json";
    // Timers longer than this are cut (the longest QTimer interval, about 24.8 days).
    static constexpr qint64 kLongestTimerMs = 2147483647;

    // Reads "notices.json" in `folder`; `delivery` shows the notices (not owned; may be null:
    // nothing is shown, requests are still kept and become delivered).
    LocalNotices(const QString &folder, NoticeDelivery *delivery, QObject *parent = nullptr);

    // Holds the file's rewrite until the outermost batch ends: a rebuild writes it once.
    class Batch
    {
    public:
        explicit Batch(LocalNotices &notices)
            : m_notices(notices)
        {
            ++m_notices.m_batchDepth;
        }
        ~Batch()
        {
            if (--m_notices.m_batchDepth == 0 && m_notices.m_dirty)
                m_notices.save();
        }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        LocalNotices &m_notices;
    };

    // Adds a request; a pending one with the same identifier is replaced. A one-off trigger
    // whose moment has passed never fires: such a request only removes the one it replaces.
    void add(const NoticeRequest &request);
    // Shows a request at once, in place of a pending one with the same identifier.
    void deliverNow(const NoticeRequest &request);
    QList<NoticeRequest> pendingRequests() const;
    void removePending(const QStringList &identifiers);
    void removeAllPending();

    QList<Delivered> deliveredNotices() const { return m_delivered; }
    void removeDelivered(const QStringList &identifiers);
    void removeAllDelivered();

    // The buttons of the notices of each category; replaces the earlier set whole. They are kept
    // in the file with the requests, so the notifier shows the same buttons.
    void setCategories(const QHash<QString, QList<NoticeButton>> &categories);
    bool isAuthorised() const;

    // Delivers every pending request that is due now and arms the timer for the next one.
    // Called by the timers; tests call it after moving the clock.
    void checkDue();
    // Reads the file again (another program changed it).
    void reload();
    // Reads the file again only when its content differs from what this object last read or
    // wrote.
    void reloadIfChanged();
    // Asked before every delivery of due notices: false holds them (they stay pending). The
    // notifier holds them while the application runs and delivers them itself.
    void setDeliveryGate(std::function<bool()> gate) { m_gate = std::move(gate); }

    // The moment the timer is armed for; none without pending requests.
    std::optional<QDateTime> nextDue() const;

signals:
    // A notice was shown (the application plays its sound).
    void delivered(const jv::NoticeRequest &request);
    // The user answered a notice: "default" for a click on it, else the button's identifier.
    // The request is the one kept here, never what the server sent.
    void responded(const jv::NoticeRequest &request, const QString &actionIdentifier);

private:
    struct Pending
    {
        NoticeRequest request;
        QDateTime since; // a daily trigger fires for occurrences after this moment
    };

    std::optional<QDateTime> dueMoment(const Pending &pending) const;
    void deliver(const NoticeRequest &request);
    void onAction(quint32 serverId, const QString &actionKey);
    void onClosed(quint32 serverId);
    void arm();
    void save();
    QString path() const;

    QString m_folder;
    QPointer<NoticeDelivery> m_delivery;
    QList<Pending> m_pending;
    QList<Delivered> m_delivered;
    QHash<QString, QList<NoticeButton>> m_categories;
    std::function<bool()> m_gate;
    QTimer m_timer;
    QTimer m_watch;
    int m_batchDepth = 0;
    bool m_dirty = false;
    QByteArray m_saved; // the file's content as last read or written
};

} // namespace jv
