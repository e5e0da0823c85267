// SPDX-License-Identifier: GPL-3.0-or-later

#include "DefaultQuickActions.h"

#include "ModelUtils.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace jv {

namespace {

// Leaves "detailType" out altogether, which is not the same map as the two-argument form with a
// detailType of 0.
QVariantMap step(qint64 type)
{
    return {{QStringLiteral("type"), type}};
}

// The qint64 parameters fix the integer type held in the variants, whatever literal the caller
// writes.
QVariantMap step(qint64 type, qint64 detailType)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("detailType"), detailType}};
}

// The map is taken by value, as in the other helpers that add a key, so the caller's own map stays
// as it was and calls can be nested: withNumber(step(21, 105), 1) gives type 21, detailType 105
// and number 1. Inside these helpers the parameter hides the function step().
QVariantMap withNumber(QVariantMap step, qint64 number)
{
    step.insert(QStringLiteral("number"), number);
    return step;
}

QVariantMap withText(QVariantMap step, const QString &text)
{
    step.insert(QStringLiteral("text"), text);
    return step;
}

// The key is present with true or not present at all; no step here is written with a false flag.
QVariantMap withFlag(QVariantMap step, const QString &key)
{
    step.insert(key, true);
    return step;
}

// Builds on the one-argument step(), so the result has "type" and "text" but no "detailType". A
// text step that needs one has to combine withText() with the two-argument form, as timeStep()
// does.
QVariantMap textStep(qint64 type, const QString &text)
{
    return withText(step(type), text);
}

// A due time, given as "H:mm" or "HH:mm".
QVariantMap timeStep(const QString &time)
{
    return withText(step(21, 1), time);
}

// The order of `steps` is kept in the stored list and matters, as the steps run in that order.
QVariantMap action(const QString &identifier, const QVariantList &steps)
{
    return {{QStringLiteral("identifier"), identifier}, {QStringLiteral("actions"), steps}};
}

// Applied only to some actions; the others have no "title" key, rather than an empty title.
QVariantMap titled(QVariantMap action, const QString &title)
{
    action.insert(QStringLiteral("title"), title);
    return action;
}

// Wraps an action, not a step: the flag sits beside "identifier" and "actions" and so belongs to
// the action as a whole.
QVariantMap deselecting(QVariantMap action)
{
    action.insert(QStringLiteral("deselect"), true);
    return action;
}

} // namespace

QVariantList defaultQuickActions()
{
    // Begins with a space because it is appended directly to a translated day word: "Today"
    // becomes "Today 9am". This piece itself isn't translated, and neither is the '+' after some
    // titles.
    const QString nineAm = QStringLiteral(" 9am");
    const QString select = QStringLiteral("select");
    const QString simple = QStringLiteral("simple");

    // The one nested step of the list: under "select" it holds three complete time steps of its
    // own, for 9:00, 13:00 and 19:00, each flagged "simple". It is built beforehand because no
    // helper adds a list to a step.
    QVariantMap chooseTime = step(24, 8);
    chooseTime.insert(select, QVariantList{withFlag(timeStep(QStringLiteral("9:00")), simple),
                                           withFlag(timeStep(QStringLiteral("13:00")), simple),
                                           withFlag(timeStep(QStringLiteral("19:00")), simple)});

    // Identifiers are fixed texts and must stay unique and unchanged, as the favourites below
    // refer to them; only titles go through translate(). "Default20" is written out by hand
    // because no helper makes a "textArray"; its type is cast to qint64 so that the variant holds
    // the same integer type as the one step() stores.
    return {
        action(QStringLiteral("Default1"), {step(16)}),
        deselecting(titled(
            action(QStringLiteral("Default2"),
                   {step(0, 1),
                    withFlag(textStep(1, QStringLiteral("FU:")), QStringLiteral("isStart")),
                    step(21, 0), step(24, 5)}),
            QCoreApplication::translate("DefaultQuickActions", "Follow up") + QLatin1Char('+'))),
        deselecting(titled(
            action(QStringLiteral("Default3"),
                   {step(0, 2), step(21, 0), withNumber(step(21, 105), 1), step(24, 0)}),
            QCoreApplication::translate("DefaultQuickActions", "Proceed") + QLatin1Char('+'))),
        titled(action(QStringLiteral("Default3a"), {chooseTime}),
               QCoreApplication::translate("DefaultQuickActions", "Time")),
        titled(action(QStringLiteral("Default3ba"), {step(27, 0)}),
               QCoreApplication::translate("DefaultQuickActions", "Tags")),
        titled(action(QStringLiteral("Default3bc"), {step(27, 10)}),
               QCoreApplication::translate("DefaultQuickActions", "Lists")),
        deselecting(action(QStringLiteral("Default4"), {step(24, 5)})),
        action(QStringLiteral("Default5"), {step(4, 0)}),
        action(QStringLiteral("Default6"), {step(19)}),
        action(QStringLiteral("Default7"), {step(21, 0)}),
        action(QStringLiteral("Default8"), {step(21, 2)}),
        titled(action(QStringLiteral("Default8a"),
                      {step(26, 0), textStep(2, QStringLiteral("-")), step(24, 1)}),
               QCoreApplication::translate("DefaultQuickActions", "Log")),
        action(QStringLiteral("Default9"), {textStep(5, QStringLiteral("#Home"))}),
        action(QStringLiteral("Default10"), {textStep(5, QStringLiteral("#Later"))}),
        action(QStringLiteral("Default11"), {step(20, 0)}),
        action(QStringLiteral("Default12"), {withNumber(step(21, 101), 5)}),
        action(QStringLiteral("Default13"), {withNumber(step(21, 101), 30)}),
        action(QStringLiteral("Default14"), {withNumber(step(21, 103), 1)}),
        action(QStringLiteral("Default15"), {withNumber(step(21, 103), 3)}),
        action(QStringLiteral("Default16"), {withNumber(step(21, 105), 1)}),
        action(QStringLiteral("Default17"), {withNumber(step(21, 106), 1)}),
        action(QStringLiteral("Default18"), {step(0, 0)}),
        action(QStringLiteral("Default19"), {step(8, 0)}),
        action(QStringLiteral("Default20"),
               {QVariantMap{{QStringLiteral("type"), qint64(6)},
                            {QStringLiteral("textArray"),
                             QVariantList{QStringLiteral("#ToDo"), QStringLiteral("#Doing"),
                                          QStringLiteral("#Done"), QStringLiteral("#Someday"),
                                          QStringLiteral("#Hide"), QString()}}}}),
        action(QStringLiteral("Default21"), {timeStep(QStringLiteral("09:00"))}),
        titled(action(QStringLiteral("Default22"),
                      {step(21, 0), withFlag(timeStep(QStringLiteral("09:00")), simple)}),
               QCoreApplication::translate("DefaultQuickActions", "Today") + nineAm),
        titled(action(QStringLiteral("Default23"), {step(21, 0), withNumber(step(21, 105), 1),
                                                    timeStep(QStringLiteral("09:00"))}),
               QCoreApplication::translate("DefaultQuickActions", "Tomorrow") + nineAm),
        titled(
            action(QStringLiteral("Default24"), {step(21, 5), timeStep(QStringLiteral("09:00"))}),
            QCoreApplication::translate("DefaultQuickActions", "Monday") + nineAm),
    };
}

// Holds identifiers only, not copies of the actions. Each has to match one in
// defaultQuickActions() letter for letter, and nothing here checks that, so renaming or removing
// an action there means changing this list as well.
QVariantList defaultFavouriteQuickActions()
{
    return {QStringLiteral("Default1"), QStringLiteral("Default2"), QStringLiteral("Default4"),
            QStringLiteral("Default5")};
}

} // namespace jv
