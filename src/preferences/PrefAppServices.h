// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

class QIcon;
class QWidget;

namespace jv {

// What the Appearance and Advanced tabs ask of the application above them: the theme and
// fonts, the main window's rebuild, the window icon, the analytics client and the long jobs
// on the user's data with their loading sheet. The application installs its own; until then
// nothing happens, as in the tests (the recording fake there says what was asked).
class PrefAppServices
{
public:
    virtual ~PrefAppServices() = default;

    static PrefAppServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<PrefAppServices> services);

    // Stores "themeMac", recolours the open windows and announces the change.
    virtual void setTheme(int value) = 0;
    // The fonts of task titles, details and menus, in points.
    virtual void setFonts(int title, int detail, int menu) = 0;
    // Rebuilds the main window, reselects the list it showed and raises `front` again.
    virtual void reloadMainWindowKeepingList(QWidget *front) = 0;
    // Reselects the list the main window showed before a theme change (none: nothing).
    virtual void selectList(const QString &identifier) = 0;
    // The running program's window icon; the null icon restores the standard one.
    virtual void setApplicationIcon(const QIcon &icon) = 0;
    // Switches the analytics client's recording on, or saves its counters and switches it off.
    virtual void setAnalyticsCollection(bool on) = 0;
    // Runs a long job under the loading sheet over `parent`: 1 the URL move, 0 the conversion of
    // the previous data, 10 the reset of the calendar connection.
    virtual void runLoadingJob(int type, QWidget *parent) = 0;
};

class DefaultPrefAppServices : public PrefAppServices
{
public:
    void setTheme(int) override {}
    void setFonts(int, int, int) override {}
    void reloadMainWindowKeepingList(QWidget *) override {}
    void selectList(const QString &) override {}
    void setApplicationIcon(const QIcon &) override {}
    void setAnalyticsCollection(bool) override {}
    void runLoadingJob(int, QWidget *) override {}
};

// The uploads of the appearance and lists categories, asked only while "v3AutoSync" is on.
namespace PrefUploads {
void uploadAppearance();
void uploadLists();
} // namespace PrefUploads

} // namespace jv
