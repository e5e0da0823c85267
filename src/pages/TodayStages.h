// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace jv {

// The stages of the Today page, stored per day as "currentViewState", and the order a day
// walks through them: the greeting, the set-up stages that have something to show and are
// switched on, the start notes, the day, the end notes and the finished page. Preparing (99)
// is stored only while the page waits for notes or template tasks; it is never a position of
// the order, so a page loaded on it starts again at the greeting.
namespace TodayStage {
inline constexpr int Start = 0;
inline constexpr int Overdue = 1;
inline constexpr int Today = 2;
inline constexpr int Suggestions = 3;
inline constexpr int Templates = 4;
inline constexpr int Idle = 20; // shows nothing of its own
inline constexpr int StartNotes = 90;
inline constexpr int Preparing = 99;
inline constexpr int Day = 100;
inline constexpr int EndNotes = 120;
inline constexpr int Finished = 200;
} // namespace TodayStage

class TodayStages
{
public:
    // What decides which set-up stages a day has.
    struct Inputs
    {
        bool overdueOn = true;   // "todayProcessOverdue" is not 1
        bool randomOn = true;    // "todayProcessRandom" is not 1
        bool templatesOn = true; // "todayProcessTemplate" is not 1
        bool hasOverdue = false;
        bool hasToday = false;
        bool hasSuggestions = false;
        bool hasTemplates = false;
    };

    static QList<int> availableStates(const Inputs &inputs);
    // The stage after `stored` in `available`: a value not in the list counts as position -1,
    // so it leads to the first entry; past the end it is the finished page; the end notes are
    // skipped when `endNotesOff`.
    static int nextViewState(int stored, const QList<int> &available, bool endNotesOff);
    // "2/4" in the second of four set-up stages; empty with fewer than two.
    static QString progressText(int stored, const QList<int> &available);

    // The stored stage: missing or not an integer reads as the greeting.
    static int storedStage(const QVariant &value);
    // A switch of the Today settings: 1 is off, anything else (missing included) on.
    static bool switchOn(const QVariant &value);
};

} // namespace jv
