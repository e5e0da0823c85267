// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "preferences/PrefAppServices.h"

namespace jv {

// What the Appearance and Advanced tabs ask of the program: `Appearance`, the main window's
// rebuild through `AppDelegate`, the window icon, `AnalyticsClient` and `UsageCounters`, and the
// loading sheet's jobs.
class ApplicationPrefServices : public PrefAppServices
{
public:
    // Installs them, and the sort and tag order sheets of the list editors, once.
    static void installOnce();

    void setTheme(int value) override;
    void setFonts(int title, int detail, int menu) override;
    void reloadMainWindowKeepingList(QWidget *front) override;
    void selectList(const QString &identifier) override;
    void setApplicationIcon(const QIcon &icon) override;
    void setAnalyticsCollection(bool on) override;
    void runLoadingJob(int type, QWidget *parent) override;
};

} // namespace jv
