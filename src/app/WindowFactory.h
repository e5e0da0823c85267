// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/MainWindowPanes.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace jv {

// Builds the application's windows and the main window's panes by the identifiers the rest of
// the program names them by ("windowController", "introWindowController", ...). An identifier
// whose window is not part of this build gives no window, and the caller shows nothing.
class WindowFactory
{
public:
    static inline const QString kMainWindow = QStringLiteral("windowController");
    static inline const QString kIntroWindow = QStringLiteral("introWindowController");
    static inline const QString kAboutWindow = QStringLiteral("aboutWindowController");
    static inline const QString kWhatsNewWindow = QStringLiteral("whatsNewMacWindowController");
    static inline const QString kHelpWindow = QStringLiteral("helpWindowController");
    static inline const QString kPreferencesWindow = QStringLiteral("prefWindowController");
    static inline const QString kTodayPageWindow = QStringLiteral("todayPageWindowController");
    static inline const QString kNextPageWindow = QStringLiteral("nextWindowController");
    static inline const QString kGoalsWindow = QStringLiteral("goalsMacWindowController");
    // The reports sheet; its opener makes it a sheet of the main window (`ReportsSheet::openOn`).
    static inline const QString kReportsSheet = QStringLiteral("reportMacViewController");

    // A new top-level window, owned by the caller; nullptr for an identifier not built.
    static QWidget *make(const QString &identifier);
    static QStringList identifiers();
    // The panes of the main window: the sidebar and the task list stand in until their own
    // widgets exist; the board and the detail editor are empty pages.
    static MainWindowPanes mainWindowPanes();
};

} // namespace jv
