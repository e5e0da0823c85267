// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/PickerPanel.h"
#include "platform/calstore/CalendarTypes.h"

namespace jv {

class LocationEditor;
class MapTileSource;

// The location panel (`AddLocationMacWindowController`): the location-alarm editor in a small
// frameless panel, a child of the opener's window, placed with its top-left corner at the point
// the opener gives and kept on the screen. It runs no modal loop. The opener connects
// `locationSelected` (apply the alarm to the item, e.g. with `TaskEdits::changeLocation`) and
// `cancelled` (nothing to do).
class LocationPanel : public PickerPanel
{
    Q_OBJECT

public:
    explicit LocationPanel(QWidget *parent = nullptr);

    LocationEditor *editor() const { return m_editor; }
    void setTileSource(MapTileSource *source);

    void showAsChildWindow(QWidget *parent, const QPoint &topLeft);
    // Closes the panel without an answer (the opener's selection changed).
    void dismissPanel();

    // Escape answers as Cancel does.
    void reject() override;

signals:
    void locationSelected(const jv::calstore::Alarm &alarm);
    void cancelled();

private:
    LocationEditor *m_editor = nullptr;
};

} // namespace jv
