// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayStages.h"

#include "model/JVUserValues.h"

#include <cmath>

namespace jv {

// Turns stored settings and what a day has to show into its walk through the stages, keeping no
// state between calls. The list built by availableStates is what nextViewState and progressText
// search, so its order is the order of the walk.
QList<int> TodayStages::availableStates(const Inputs &inputs)
{
    QList<int> states{TodayStage::Start};
    if (inputs.overdueOn && inputs.hasOverdue)
        states << TodayStage::Overdue;
    if (inputs.hasToday)
        states << TodayStage::Today;
    if (inputs.randomOn && inputs.hasSuggestions)
        states << TodayStage::Suggestions;
    if (inputs.templatesOn && inputs.hasTemplates)
        states << TodayStage::Templates;
    // Added whatever the inputs, so the list is never empty. End notes stay in even when switched
    // off; nextViewState passes over them.
    states << TodayStage::StartNotes << TodayStage::Day << TodayStage::EndNotes
           << TodayStage::Finished;
    return states;
}

int TodayStages::nextViewState(int stored, const QList<int> &available, bool endNotesOff)
{
    const qsizetype position = available.indexOf(stored);
    // In {0, 2, 90, 100, 120, 200}, stored 2 gives 90, while 200 is last and stays 200.
    const qsizetype next = position + 1;
    int state = next >= 0 && next < available.size() ? available.at(next) : TodayStage::Finished;
    if (state == TodayStage::EndNotes && endNotesOff)
        state = TodayStage::Finished;
    return state;
}

QString TodayStages::progressText(int stored, const QList<int> &available)
{
    QList<int> setup;
    for (const int state : available) {
        // Keeps stages 1 to 4 and drops the greeting (0) and everything from 90 up.
        if (state >= 1 && state <= 9)
            setup << state;
    }
    if (setup.size() < 2)
        return {};
    // A stage outside the set-up, such as the greeting, gives -1 and is raised to 0, so it shows
    // "1/n".
    const qsizetype position = std::max<qsizetype>(0, setup.indexOf(stored));
    return QString::number(position + 1) + QLatin1Char('/') + QString::number(setup.size());
}

int TodayStages::storedStage(const QVariant &value)
{
    // A day file read back from JSON may carry the number as a whole double.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // The range is tested before the cast, since converting a double too large for int is
        // undefined. 2.0 gives 2; 2.5 gives 0.
        return std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e6
                   ? int(number)
                   : 0;
    }
    const std::optional<qint64> number = SettingsValue::integer(value);
    return number && *number > -1000000 && *number < 1000000 ? int(*number) : 0;
}

bool TodayStages::switchOn(const QVariant &value)
{
    return SettingsValue::integer(value).value_or(0) != 1;
}

} // namespace jv
