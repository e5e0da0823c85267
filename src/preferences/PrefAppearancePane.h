// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

namespace jv {

class PrefForm;
class ViewState;

// The "Appearance" tab: theme ("themeMac" on this device), the three font sizes, what the
// sidebar shows beside each list, the highlights, the row icons, compact rows, and the buttons
// of the task display presets, task-detail order, dock icon and bottom bar sheets. Every change
// is written and applied at once.
class PrefAppearancePane : public QWidget
{
    Q_OBJECT

public:
    // `viewState`: asked to show the rows again after a change of how they look.
    explicit PrefAppearancePane(ViewState &viewState, QWidget *parent = nullptr);

    PrefForm *form() const { return m_form; }
    QWidget *openSheet() const { return m_sheet; }

    // "Show Completed Count" is enabled exactly while "Show Count" is on.
    void updateCompletedCountButton();

    void taskDisplayAction();
    void taskDetailAction();
    void dockIconAction();
    void bottomBarAction();

private:
    void present(QWidget *sheet);

    ViewState &m_viewState;
    PrefForm *m_form;
    QPointer<QWidget> m_sheet;
};

namespace PrefAppearanceRules {
// The font sizes (title, detail, menu) of the pop-up's item; "Default" for any other index.
struct FontSizes
{
    int title, detail, menu;
};
FontSizes fontSizes(int index);
// The item a stored title size shows: 13, 15, 17, 20 give 0-3; any other none (-1).
int fontIndex(qint64 titleSize);
// The item a stored "themeMac" shows: 0, 1 and 3 themselves, any other value the third.
int themeIndex(const QVariant &stored);
} // namespace PrefAppearanceRules

} // namespace jv
