// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// What the Today widget shows and how (the design's `MacWidgetManager`): the chosen list, the
// view and its further days from "v3Widget", and the row fonts from "v3TitleFontSizeMac" and
// "v3DetailFontSizeMac". One object for the program; the list and the further days carry over
// a reload that does not name new ones.
class TodayWidgetSettings
{
public:
    static TodayWidgetSettings &shared();

    // Reads the settings (the registered defaults first) and chooses the list among `lists`;
    // the fonts are the application font at the stored sizes.
    void load(const QList<List> &lists);

    const QFont &titleFont() const { return m_titleFont; }
    const QFont &detailFont() const { return m_detailFont; }
    const std::optional<List> &currentList() const { return m_currentList; }
    int currentView() const { return m_currentView; }
    int moreDays() const { return m_moreDays; }

    // The list a "listIdentifier" names among `lists`: the first list of that identifier; when
    // none has it (or the identifier is empty), `current`; without one, the first list that is
    // neither a folder nor a blank.
    static std::optional<List> chooseList(const QList<List> &lists, const QString &identifier,
                                          const std::optional<List> &current);

    // Back to the starting state. Tests only.
    void reset() { *this = TodayWidgetSettings(); }

private:
    QFont m_titleFont;
    QFont m_detailFont;
    std::optional<List> m_currentList;
    int m_currentView = 1;
    int m_moreDays = 0;
};

} // namespace jv
