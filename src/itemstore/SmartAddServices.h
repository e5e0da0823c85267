// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace jv {

// What the Smart Add path of the store writer asks of Smart Add: the scan that finds a rule's
// word in a text, and applying recorded rules and the new-task default due date to a new item.
// The composition root installs Smart Add (src/actions/SmartAdd); the default ones find no
// rule in any text and change nothing. Main thread.
class SmartAddServices
{
public:
    virtual ~SmartAddServices() = default;

    static SmartAddServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<SmartAddServices> services);

    // One report of a scan: the text to cut (the word with the space or spaces that belong
    // to it; lower case for a plain word), the rule, whether the word stood between two
    // spaces, the bare token of a code or prefix word (empty for a plain word); `found` false
    // when no rule matched.
    using Report = std::function<void(const QString &cutText, const QVariantMap &rule,
                                      bool betweenSpaces, const QString &value, bool found)>;

    // Walks the rules in order and reports the first that matches `text` as a whole word
    // (at the end only with `allowAtEnd`), or reports that none did. Exactly one report.
    virtual void smartAddScan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules,
                              const Report &report) = 0;
    // Applies one recorded rule (its "resultType": dates, times, priorities, alerts) to the
    // new item.
    virtual void applySmartAddResults(const QVariantMap &rule, JVItem &item) = 0;
    // Gives the new item the due date and time of the new-task defaults on `day`.
    virtual void applyNewTaskDefaultDue(const QDateTime &day, const QDateTime &reference,
                                        JVItem &item) = 0;
};

class DefaultSmartAddServices : public SmartAddServices
{
public:
    void smartAddScan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules,
                      const Report &report) override;
    void applySmartAddResults(const QVariantMap &rule, JVItem &item) override;
    void applyNewTaskDefaultDue(const QDateTime &day, const QDateTime &reference,
                                JVItem &item) override;
};

} // namespace jv
