// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// What the main window asks of the task detail editor, in the window's third pane or in its
// own window; an editor that does not derive from this interface gets none of these calls.
// Main thread.
class DetailPane
{
public:
    virtual ~DetailPane() = default;

    // The title field takes the focus with the caret at its end; the sections scroll to the
    // top.
    virtual void focusTitle() {}
    virtual void focusNotesField() {}
    virtual void addSubtask() {}
    virtual bool isItemFocusMode() const { return false; }
    virtual void setItemFocusMode(bool on) { (void)on; }
    // Re-lays the sections (order, focus mode).
    virtual void adjustOrder() {}
    virtual void applyAppearance() {}
};

} // namespace jv
