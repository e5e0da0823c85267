#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

namespace jv {

// The small pieces of interface state that the panes of the main window share: which pane has
// the keyboard focus, whether task rows are being dragged, compact rows and the one-shot flags
// between the Today page, the board and the detail editor. One instance for the process, used on
// the main thread only.
class JVMac
{
public:
    enum class FocusOnType { notDetermined = 0, left = 1, mid = 2, right = 3 };
    // The pane for a stored raw value; none outside 0..3.
    static std::optional<FocusOnType> focusOnFromRaw(int raw);

    static JVMac &shared();

    FocusOnType focusOn = FocusOnType::notDetermined;
    // The title of the board column whose table last took the selection.
    QString titleString;
    // A drag of task rows out of the task list or the board is under way.
    bool isMoving = false;
    // The rows were refreshed during that drag: its drop is refused.
    bool cancelLongPressMove = false;
    bool ignoreOnBoard = false;
    bool addedThroughTodayPage = false;
    // Per section index of the task list, the value a new task added from that header gets (a
    // date for date sections, a text for priority, list and tag sections).
    QHash<int, QVariant> addHelperDict;
    bool isCompact = false;

    // Back to the state at start (for tests).
    void reset();

private:
    JVMac() = default;
};

} // namespace jv
