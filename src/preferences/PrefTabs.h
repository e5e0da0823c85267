// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QSize>
#include <QWidget>

#include <functional>

class QTabWidget;

namespace jv {

class JVData;

// The preferences window: one tab per pane, in a fixed order ("General", "Notifications",
// "New Task", "Sort", "Lists", "Appearance", "Quick Actions", "Sync", "Advanced"); a tab whose
// pane this build has no maker for is left out. The window cannot be resized by the user and
// opens at 630 × 545 every time; each tab's pane keeps the size it had when first selected,
// and selecting it again sizes the window to it with the top edge kept. A pane under "Sort",
// "New Task" or "Lists" that has an invokable `refreshForTab()` is refreshed before its tab
// shows. Closing the window hands the edits to the rest of the program: pending quick actions
// saved, the shown dates back to today, the main window redrawn, a refetch. A settings file
// applied from another computer makes the panes anew, so they show the values it brought.
class PrefTabs : public QWidget
{
    Q_OBJECT

public:
    static inline const QSize kOpeningSize{630, 545};

    struct Tab
    {
        QString label; // the English label, also the key of the recorded size
        std::function<QWidget *(JVData &)> make; // none: not in this build
    };
    // The nine tabs in order, with the makers this build has.
    static QList<Tab> tabs();

    // `data`: the dates and view state the panes and the close sequence set.
    explicit PrefTabs(JVData &data, QWidget *parent = nullptr);

    QTabWidget *tabWidget() const { return m_tabs; }
    // The size of each opening: 630 x 545, wider when the tab labels need more room, so that
    // every tab shows without scrolling the tab bar.
    QSize openingSize() const;
    // `size` made to fit the available area of the window's screen.
    QSize fittingSize(const QSize &size) const;
    // Moves the window inside its screen's available area where its frame reaches past it.
    void keepWhole();
    // The pane of the tab labelled `label` (English), nullptr when it is left out.
    QWidget *pane(const QString &label) const;
    void selectTab(const QString &label);
    const QHash<QString, QSize> &originalSizes() const { return m_originalSizes; }

    // The close sequence (run by closing the window).
    void windowWillClose();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Makes every pane anew from the stored values (after a fetched settings file).
    void rebuildPanes();
    void willSelect(int index);
    void didSelect(int index);

    JVData &m_data;
    QTabWidget *m_tabs;
    QStringList m_labels;
    QList<std::function<QWidget *(JVData &)>> m_makers;
    QHash<QString, QSize> m_originalSizes;
    QSize m_chrome; // the window's size less the shown page's

    int tabLabelsWidth() const;
};

} // namespace jv
